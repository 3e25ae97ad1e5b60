#include "AllPass3Detuned.h"

#include "dsp/ImpulseResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using LineAllPass = AllPass3Detuned<1000>;
constexpr double lineG = -0.71;
constexpr double pi = 3.141592653589793;

// At 1000 Hz one millisecond is one sample and the memory holds 1000 samples.
LineAllPass makeUnmodulated (double delayMs)
{
    LineAllPass ap;
    ap.setCoefficient (lineG);
    ap.setModulated (false);
    ap.setBaseDelayMs (delayMs);
    ap.prepare (1000.0);
    return ap;
}

struct ImpulseCase
{
    const char* name;
    double delayMs;
    std::vector<double> expected;
};

// From a separate script running the steps as written with a single-precision
// memory (a = x when the whole delay is 0, v = a + (b - a) f, w = x - g v,
// memory = float (w), y = g w + v), g = -0.71. The integer case is also
// (z^-3 - 0.71) / (1 - 0.71 z^-3) by hand: -0.71, 0, 0, 1 - 0.71^2 = 0.4959, 0, 0, 0.71 x 0.4959.
const ImpulseCase impulseCases[] = {
    { "integer delay 3", 3.0, { -0.71, 0.0, 0.0, 0.4959, 0.0, 0.0, 0.3520889893591404, 0.0 } },
    { "fractional delay 2.5", 2.5,
      { -0.71, 0.0, 0.24795, 0.24795, 0.0880222473397851, 0.1760444946795702, 0.11927014392614366, 0.09374368975907565 } },
    { "delay under one sample 0.4", 0.4,
      { -0.41245999999999994, 0.28286135981082916, 0.0803326257133484, 0.022814465572535993,
        0.0064793080866336825, 0.0018401234818249943, 0.0005225950607098639, 0.000148416991699487 } },
};
} // namespace

TEST (AllPass3Detuned, ImpulseResponsesMatchTheAllpassSteps)
{
    for (const auto& c : impulseCases)
    {
        auto ap = makeUnmodulated (c.delayMs);
        EXPECT_EQ (ap.getBufferSize(), 1000);
        const auto out = impulseResponse (ap, (int) c.expected.size());

        // The memory is single precision: about 1e-8 relative.
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR (out[i], c.expected[i], 1e-12) << c.name << " sample " << i;
    }
}

TEST (AllPass3Detuned, IntegerDelayKeepsTheEnergy)
{
    auto ap = makeUnmodulated (7.0);
    double energy = 0.0;

    for (double y : impulseResponse (ap, 20000))
        energy += y * y;

    EXPECT_NEAR (energy, 1.0, 1e-6); // float memory
}

TEST (AllPass3Detuned, MemoryHoldsOneSecond)
{
    for (double fs : { 22050.0, 44100.0, 96000.0 })
    {
        LineAllPass ap;
        ap.prepare (fs);
        EXPECT_EQ (ap.getBufferSize(), (int) fs);
    }
}

TEST (AllPass3Detuned, LfoShapeApproximatesASine)
{
    // (1.312236 t - 0.417698 t^2) x 0.96525097 in single precision, odd in t;
    // values from a separate script.
    struct Case { double theta; double expected; };
    const Case cases[] = {
        { 0.0, 0.0 },
        { pi / 2, 0.9948136210441589 },
        { -pi / 2, -0.9948136210441589 },
        { pi, -3.2218727028521243e-06 },
        { -pi, 3.2218727028521243e-06 },
        { 1.0, 0.8634536266326904 },
        { -2.5, -0.6466963887214661 },
    };

    for (auto c : cases)
        EXPECT_EQ ((double) LineAllPass::lfoShape (c.theta), c.expected) << c.theta;
}

TEST (AllPass3Detuned, LfoSweepsTheDelayAroundItsBase)
{
    // Offset pi/2: the first sample sees s = 0.99481362, so with base 10 ms and a
    // 4 ms peak-to-peak depth the delay is 10 + 2 x 0.99481362 = 11.98962724 samples.
    LineAllPass ap;
    ap.setCoefficient (lineG);
    ap.setBaseDelayMs (10.0);
    ap.setDepthMs (4.0);
    ap.setLfoPhaseOffset (pi / 2);
    ap.setLfoRate (1.0);
    ap.prepare (1000.0);

    double x = 0.0;
    ap.processSample (&x);
    EXPECT_EQ (ap.getReadIndex(), (0 - 11 + 1000 + 1) % 1000); // read, then both moved on
    EXPECT_NEAR (ap.getFraction(), 0.9896272420883179, 1e-12);
}

TEST (AllPass3Detuned, SweptBelowZeroTheDelayStopsAtZero)
{
    // Base 1 ms, depth 6 ms, phase -pi/2: 1 - 3 x 0.9948 < 0, so the delay is 0 and the
    // input itself is read: y = g (x - g x) + x = -0.71 x 1.71 + 1 = -0.2141.
    LineAllPass ap;
    ap.setCoefficient (lineG);
    ap.setBaseDelayMs (1.0);
    ap.setDepthMs (6.0);
    ap.setLfoPhaseOffset (-pi / 2);
    ap.prepare (1000.0);

    EXPECT_NEAR (ap.getLfoPhaseOffset(), 1.5 * pi, 1e-9); // kept within one turn
    double x = 1.0;
    ap.processSample (&x);
    EXPECT_NEAR (x, -0.2141, 1e-12);
}

TEST (AllPass3Detuned, LfoPhaseAdvancesAndWrapsOnlyWhenModulated)
{
    LineAllPass modulated;
    modulated.setLfoRate (1.0);
    modulated.prepare (1000.0);
    EXPECT_NEAR (modulated.getLfoIncrement(), 6.28318530718 / 1000.0, 1e-18);

    LineAllPass still = modulated;
    still.setModulated (false);

    for (int i = 0; i < 600; ++i)
    {
        double a = 0.0, b = 0.0;
        modulated.processSample (&a);
        still.processSample (&b);
        ASSERT_GT (modulated.getLfoPhase(), -pi - 1e-9); // the wrap subtracts 6.28318530718, a hair over 2 pi
        ASSERT_LE (modulated.getLfoPhase(), pi);
    }

    // 600 steps of a thousandth of a turn: 0.6 turns, wrapped to -0.4 turns.
    EXPECT_NEAR (modulated.getLfoPhase(), -0.4 * 6.28318530718, 1e-9);
    EXPECT_EQ (still.getLfoPhase(), 0.0);
}

TEST (AllPass3Detuned, PrepareKeepsTheLfoPhaseAndRestartsTheMemory)
{
    LineAllPass ap;
    ap.setCoefficient (lineG);
    ap.setBaseDelayMs (3.0);
    ap.setLfoRate (2.0);
    ap.prepare (1000.0);

    for (int i = 0; i < 5; ++i)
    {
        double x = 1.0;
        ap.processSample (&x);
    }

    const double phase = ap.getLfoPhase();
    ap.prepare (2000.0);
    EXPECT_EQ (ap.getLfoPhase(), phase);
    EXPECT_NEAR (ap.getLfoIncrement(), 2.0 / 2000.0 * 6.28318530718, 1e-18);
    EXPECT_EQ (ap.getWriteIndex(), 0);

    double x = 0.0;
    ap.processSample (&x);
    EXPECT_EQ (x, 0.0);
}

TEST (AllPass3Detuned, RunawayRatesAndClearBeforePrepareAreHarmless)
{
    LineAllPass ap;
    ap.clear();
    ap.setLfoRate (1.0e300); // would never finish wrapping
    EXPECT_EQ (ap.getLfoIncrement(), 0.0);
    ap.setLfoRate (std::nan (""));
    EXPECT_EQ (ap.getLfoIncrement(), 0.0);

    double x = 0.5;
    ap.processSample (&x); // no memory yet
    EXPECT_EQ (x, 0.5);
}
