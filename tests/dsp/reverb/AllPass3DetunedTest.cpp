#include "AllPass3Detuned.h"

#include "dsp/ImpulseResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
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

namespace
{
/** Two allpasses and a ring as a reverb line holds them, at 1000 Hz (one
    sample per millisecond, memories of 1000 samples). */
struct Chain
{
    Chain (double fixedMs, double sweptMs, bool fixedSwept, bool sweptSwept)
    {
        for (auto* ap : { &fixed, &swept })
        {
            ap->setCoefficient (lineG);
            ap->setLfoRate (3.0);
            ap->setDepthMs (5.0);
        }

        fixed.setModulated (fixedSwept);
        swept.setModulated (sweptSwept);
        fixed.setBaseDelayMs (fixedMs);
        swept.setBaseDelayMs (sweptMs);
        swept.setLfoPhaseOffset (1.0);
        fixed.prepare (1000.0);
        swept.prepare (1000.0);
        ring.allocate (1000);
    }

    LineAllPass fixed, swept;
    AudioDev::FractionalDelayBuffer<float> ring;
};

struct ChainCase
{
    const char* name;
    double fixedMs, sweptMs;
    bool fixedSwept, sweptSwept;
};

const ChainCase chainCases[] = {
    { "delays longer than a block", 80.0, 120.0, false, true },
    // Under a block: the reads meet samples written in it.
    { "short delays", 2.5, 6.0, false, true },
    { "swept allpass first, fixed one second", 90.0, 70.0, true, false },
};
} // namespace

TEST (AllPass3Detuned, ChainMatchesBothAllpassesAndTheRingWriteOneAfterTheOther)
{
    // Blocks of varied length (one longer than a stretch), sometimes with a
    // depth per sample, over three turns of the memories.
    constexpr int blockSizes[] { 64, 37, 100, 1, 64 };

    for (const auto& c : chainCases)
    {
        Chain chained (c.fixedMs, c.sweptMs, c.fixedSwept, c.sweptSwept);
        Chain stepped (c.fixedMs, c.sweptMs, c.fixedSwept, c.sweptSwept);
        uint64_t state = 0x2545f4914f6cdd1dull;
        auto noise = [&state]
        {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return (double) (state >> 11) * (1.0 / 9007199254740992.0) - 0.5;
        };

        for (int pos = 0, b = 0; pos < 3000; pos += blockSizes[b % 5], ++b)
        {
            const int n = blockSizes[b % 5];
            std::vector<double> gain ((size_t) n), from ((size_t) n), dry ((size_t) n), depth ((size_t) n);

            for (int k = 0; k < n; ++k)
            {
                gain[(size_t) k] = 0.5 + 0.25 * noise();
                from[(size_t) k] = noise();
                dry[(size_t) k] = noise();
                depth[(size_t) k] = 6.0 + 4.0 * noise();
            }

            const bool perSample = b % 3 == 1;
            const AudioDev::AllPassKernels::ChainInput input { gain.data(), from.data(), dry.data() };
            LineAllPass::processChain (chained.fixed, chained.swept, chained.ring, input, n, perSample ? depth.data() : nullptr);

            for (int k = 0; k < n; ++k)
            {
                if (perSample)
                {
                    stepped.fixed.setDepthMs (depth[(size_t) k]);
                    stepped.swept.setDepthMs (depth[(size_t) k]);
                }

                double x = gain[(size_t) k] * from[(size_t) k] + dry[(size_t) k];
                stepped.fixed.processSample (&x);
                stepped.swept.processSample (&x);
                stepped.ring.write ((float) x);
                stepped.ring.advance();
            }
        }

        EXPECT_TRUE (chained.ring.getMemory() == stepped.ring.getMemory()) << c.name;
        EXPECT_EQ (chained.ring.getWriteIndex(), stepped.ring.getWriteIndex()) << c.name;
        EXPECT_EQ (chained.ring.getReadIndex(), stepped.ring.getReadIndex()) << c.name;

        for (auto [a, b] : { std::pair { &chained.fixed, &stepped.fixed }, std::pair { &chained.swept, &stepped.swept } })
        {
            EXPECT_EQ (a->getReadIndex(), b->getReadIndex()) << c.name;
            EXPECT_EQ (a->getWriteIndex(), b->getWriteIndex()) << c.name;
            EXPECT_EQ (a->getFraction(), b->getFraction()) << c.name;
            EXPECT_EQ (a->getLfoPhase(), b->getLfoPhase()) << c.name;
            EXPECT_EQ (a->getDepthMs(), b->getDepthMs()) << c.name;
        }

        // Something went through: the ring is not silent.
        double energy = 0.0;

        for (float s : chained.ring.getMemory())
            energy += (double) s * s;

        EXPECT_GT (energy, 1.0) << c.name;
    }
}
