#include "ReverbAPL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
constexpr double twoPi = 6.28318530718;

struct Stereo
{
    double left, right;
};

/** Runs the core over `length` samples of the given input, calling setModDepth
    every sample as the effect chain does. */
template <typename Input>
std::vector<Stereo> run (ReverbAPL& core, int length, Input input, double modDepth = 50.0)
{
    std::vector<Stereo> out;
    out.reserve ((size_t) length);

    for (int n = 0; n < length; ++n)
    {
        core.setModDepth (modDepth);
        auto s = input (n);
        core.processSample (&s.left, &s.right);
        out.push_back (s);
    }

    return out;
}

Stereo silence (int)     { return { 0.0, 0.0 }; }

double energy (const std::vector<Stereo>& v, size_t from, size_t to)
{
    double e = 0.0;

    for (size_t i = from; i < to; ++i)
        e += v[i].left * v[i].left + v[i].right * v[i].right;

    return e;
}

struct Noise
{
    explicit Noise (uint32_t seed) : engine (seed) {}
    Stereo operator() (int)     { return { dist (engine), dist (engine) }; }

    std::mt19937 engine;
    std::uniform_real_distribution<double> dist { -1.0, 1.0 };
};

/** A core set up as the effect chain leaves it: sized, with a decay and damping. */
ReverbAPL makeCore (double sampleRate, int activeLines = 8, double size = 50.0, double decayMs = 1000.0)
{
    ReverbAPL core;
    core.setActiveLines (activeLines);
    core.setModRate (3.0);
    core.setSize (size);
    core.setDecay (decayMs);
    core.setLowPass (8000.0);
    core.setHighPass (100.0);
    core.prepare (sampleRate);
    return core;
}
} // namespace

TEST (ReverbAPL, FeedbackFollowsDecayLoopTimeAndActiveLines)
{
    // S = 0.5 x (sum over the N left and N right lines of (A + B + ring) x 0.3 x 5^(size/100)),
    // feedback = (0.001^(S / decay))^(1/N); a separate script gives:
    struct Case { int lines; double size, decayMs, expected; };
    const Case cases[] = {
        { 8, 50.0, 1000.0, 0.5826468298390197 },  // S = 625.585632
        { 4, 0.0, 2000.0, 0.9013184787002457 },   // S = 120.3246
        { 6, 50.0, 1000.0, 0.6042494851977238 },
        { 8, 100.0, 500.0, 0.08930196187298599 },
        { 6, 75.0, 3000.0, 0.7779422312515144 },
        { 4, 25.0, 10000.0, 0.9694054493406311 },
        { 8, 50.0, 0.0, 0.0 },                    // no recirculation
        { 8, 50.0, -100.0, 0.0 },                 // a negative decay must not make the ring grow
    };

    for (auto c : cases)
    {
        ReverbAPL core;
        core.setActiveLines (c.lines);
        core.setSize (c.size);
        core.setDecay (c.decayMs);
        EXPECT_NEAR (core.getFeedback(), c.expected, 1e-14) << c.lines << " lines, size " << c.size << ", " << c.decayMs << " ms";
    }

    ReverbAPL core;
    core.setDecay (std::nan (""));
    EXPECT_EQ (core.getFeedback(), 0.0);
}

TEST (ReverbAPL, ActiveLinesAreOneToEightAndNeedAnUpdate)
{
    ReverbAPL core;
    core.setSize (50.0);
    core.setDecay (1000.0);
    EXPECT_NEAR (core.getFeedback(), 0.5826468298390197, 1e-14);

    core.setActiveLines (6);
    EXPECT_NEAR (core.getFeedback(), 0.5826468298390197, 1e-14); // unchanged until updated
    core.updateFeedback();
    EXPECT_NEAR (core.getFeedback(), 0.6042494851977238, 1e-14);

    core.setActiveLines (0);
    EXPECT_EQ (core.getActiveLines(), 1);
    core.setActiveLines (12);
    EXPECT_EQ (core.getActiveLines(), 8);
}

TEST (ReverbAPL, SizeScalesEveryLine)
{
    // 0.3 x 5^(size / 100)
    struct Case { double size, factor; };
    const Case cases[] = { { 0.0, 0.3 }, { 25.0, 0.44860463436636616 }, { 50.0, 0.6708203932499369 },
                           { 75.0, 1.003110457464633 }, { 100.0, 1.5 } };

    for (auto c : cases)
    {
        ReverbAPL core;
        core.setSize (c.size);

        for (int i = 0; i < ReverbAPL::numLines; ++i)
            EXPECT_NEAR (core.getLine (i).getSizeFactor(), c.factor, 1e-15) << c.size << " line " << i;
    }
}

TEST (ReverbAPL, ModulationSettingsReachEveryAllpass)
{
    ReverbAPL core;
    core.prepare (48000.0);

    // Construction ends with rate 4: 25^0.04 x 0.2 Hz.
    for (int i = 0; i < ReverbAPL::numLines; ++i)
        EXPECT_NEAR (core.getLine (i).getAllpassB().getLfoRate(), 0.22748229235120576, 1e-15);

    core.setModRate (3.0);  // 25^0.03 x 0.2
    core.setModDepth (50.0); // 50 / 100 x 6 + 0.5 ms

    for (int i = 0; i < ReverbAPL::numLines; ++i)
    {
        const auto& line = core.getLine (i);

        for (const auto* ap : { &line.getAllpassA(), &line.getAllpassB() })
        {
            EXPECT_NEAR (ap->getLfoRate(), 0.22027651451506403, 1e-15) << i;
            EXPECT_NEAR (ap->getLfoIncrement(), 0.22027651451506403 / 48000.0 * twoPi, 1e-18) << i;
            EXPECT_EQ (ap->getDepthMs(), 3.5) << i;
            EXPECT_EQ (ap->getCoefficient(), -0.71) << i;

            // Left line i sits at 2i/16 of a turn, right line 8 + i at (2i + 1)/16.
            const int sixteenths = i < 8 ? 2 * i : 2 * (i - 8) + 1;
            EXPECT_NEAR (ap->getLfoPhaseOffset(), sixteenths / 16.0 * twoPi, 1e-12) << i;
        }

        EXPECT_FALSE (line.getAllpassA().isModulated()) << i;
        EXPECT_TRUE (line.getAllpassB().isModulated()) << i;
    }

    core.setModDepth (0.0);
    EXPECT_EQ (core.getLine (3).getAllpassB().getDepthMs(), 0.5);
    core.setModDepth (100.0);
    EXPECT_EQ (core.getLine (3).getAllpassB().getDepthMs(), 6.5);
}

namespace
{
/** The input of the reference run: a left impulse at 0, a right one at 1500 and
    a short stereo burst from 3000. */
Stereo referenceInput (int n)
{
    Stereo s { n == 0 ? 1.0 : 0.0, n == 1500 ? -0.5 : 0.0 };

    if (n >= 3000 && n < 3010)
    {
        s.left += 0.25;
        s.right += 0.125 * (n - 3000) / 10;
    }

    return s;
}

struct ReferencePoint
{
    int sample;
    double left, right;
};

struct ReferenceRun
{
    int activeLines;
    double sampleRate;
    std::vector<ReferencePoint> points;
    double energyLeft, energyRight;
};

// From a separate model of the core written in Python from the algorithm text
// (smoothers, single-precision memories, the single-precision parabolic LFO,
// allpasses, rings, filters, per-index wiring), run with rate 3, size 50,
// decay 1000 ms, low-pass 8 kHz, high-pass 100 Hz and depth 50 every sample.
// The delays grow from 0 during the first 20 ms, so early samples are silent.
const ReferenceRun referenceRuns[] = {
    { 8, 48000.0,
      { { 1700, -2.425578889768405e-05, 0.0 }, { 2222, 2.1237347893755308e-06, 0.0 },
        { 2500, 3.4556020232053295e-06, 0.0 }, { 3005, 2.4282864701532405e-05, 0.0 },
        { 3500, 1.9601231153648015e-05, 0.0006478436683145295 }, { 4000, -8.481834693449848e-06, -0.0016509416238880208 },
        { 4500, -1.1653531707813817e-05, -0.0014326960754352306 }, { 5000, -0.02195183891659031, -0.04696115143606382 },
        { 5999, -0.07889902901713342, 0.003960928161869807 } },
      1.7180578685257595, 0.5555414838118294 },
    // Six lines: the per-index wiring makes one ring of twelve lines across both channels.
    { 6, 48000.0,
      { { 1700, -2.425578889768405e-05, 0.0 }, { 2222, 2.1237347893755308e-06, 0.0 },
        { 2500, 7.745670115926378e-06, 0.0 }, { 3005, 2.428863910268316e-05, 0.0 },
        { 3500, -1.234486681717126e-05, 0.0006472585942384269 }, { 4000, -8.526567638526628e-06, -0.002560273883905033 },
        { 4500, -1.0332214621169271e-05, -0.001433775516145596 }, { 5000, -0.022540114533190003, -0.04494940780763375 },
        { 5999, -0.07888113402888734, 0.0036200977892847925 } },
      1.4216174217264552, 0.43862425713137576 },
    { 4, 44100.0,
      { { 1700, -1.0550062889997713e-05, 0.0 }, { 2222, 2.9366962578314738e-05, 0.0 },
        { 2500, -1.3101501222698005e-05, 0.0 }, { 3005, -2.0755394762879924e-06, 0.0 },
        { 3500, 1.3326516585315175e-05, -0.0008639043107197694 }, { 4000, -2.391724817717702e-05, -0.0024820967470517057 },
        { 4500, -0.012866734395466914, 0.0003148946722691756 }, { 5000, 0.008970406533333444, 0.0023929099254655574 },
        { 5999, -0.007045605643792944, 0.009278390839453983 } },
      1.3301168936367052, 0.3532096886378637 },
};
} // namespace

TEST (ReverbAPL, OutputMatchesAnIndependentModel)
{
    for (const auto& r : referenceRuns)
    {
        auto core = makeCore (r.sampleRate, r.activeLines);
        const auto out = run (core, 6000, referenceInput);

        for (const auto& p : r.points)
        {
            EXPECT_NEAR (out[(size_t) p.sample].left, p.left, 1e-12) << r.activeLines << " lines, sample " << p.sample;
            EXPECT_NEAR (out[(size_t) p.sample].right, p.right, 1e-12) << r.activeLines << " lines, sample " << p.sample;
        }

        double el = 0.0, er = 0.0;

        for (const auto& s : out)
        {
            el += s.left * s.left;
            er += s.right * s.right;
        }

        EXPECT_NEAR (el, r.energyLeft, 1e-9 * r.energyLeft) << r.activeLines;
        EXPECT_NEAR (er, r.energyRight, 1e-9 * r.energyRight) << r.activeLines;
    }
}

TEST (ReverbAPL, TailDecaysAtAboutTheSetRate)
{
    // With 8 lines, size 50 and 1000 ms the rings lose 60 dB per second of their
    // nominal loop time. The allpasses' own recirculation lengthens the loops a
    // little and the damping filters take a little more, so one second of tail
    // costs somewhere around 60 dB: between 40 and 80.
    auto core = makeCore (44100.0, 8, 50.0, 1000.0);
    Noise noise (7);
    run (core, 22050, noise);
    const auto tail = run (core, 3 * 44100, silence);

    const double early = energy (tail, 0, 22050);
    const double late = energy (tail, 44100, 66150);
    ASSERT_GT (early, 0.0);
    EXPECT_LT (late / early, 1.0e-4);
    EXPECT_GT (late / early, 1.0e-8);
}

class FrozenCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Noise noise (3);
        run (core, 22050, noise);
        core.setFreeze (true);
        run (core, 4410, silence); // 100 ms: the glides are done
    }

    ReverbAPL core = makeCore (44100.0, 8, 50.0, 1000.0);
};

TEST_F (FrozenCore, KeepsItsEnergy)
{
    const auto held = run (core, 2 * 44100, silence);
    const double first = energy (held, 0, 22050);
    const double last = energy (held, 66150, 88200);
    ASSERT_GT (first, 1.0);

    // Unfrozen these 1.5 s would cost about 90 dB. Frozen, only the linear
    // interpolation of the fractional delays softens the highs pass by pass
    // (about 3 dB of white-noise energy here).
    EXPECT_GT (last / first, 0.25);
    EXPECT_LT (last / first, 1.05);
}

TEST_F (FrozenCore, IgnoresItsInputAndSettings)
{
    run (core, 17640, silence);
    ReverbAPL twin = core;
    twin.setSize (100.0);
    twin.setDecay (100.0);
    EXPECT_NE (twin.getFeedback(), core.getFeedback());

    Noise loud (11);
    const auto quiet = run (core, 22050, silence);
    const auto fed = run (twin, 22050, [&loud] (int n) { auto s = loud (n); return Stereo { 10.0 * s.left, 10.0 * s.right }; });

    // Half a second into the freeze the input gain is below 1e-50: neither the
    // input nor the new size and decay change a single output bit.
    for (size_t i = 0; i < quiet.size(); ++i)
    {
        ASSERT_EQ (fed[i].left, quiet[i].left) << i;
        ASSERT_EQ (fed[i].right, quiet[i].right) << i;
    }
}

TEST_F (FrozenCore, HoldsItsSizeAndResumesWithTheNewOne)
{
    const double heldDelay = core.getLine (0).getDelayMs();
    core.setSize (100.0);
    run (core, 4410, silence);
    EXPECT_EQ (core.getLine (0).getDelayMs(), heldDelay);

    core.setFreeze (false);
    run (core, 44100, silence);
    EXPECT_NEAR (core.getLine (0).getDelayMs(), 49.711 * 1.5, 1e-6); // glided to size 100
}

TEST (ReverbAPL, InactiveLinesKeepTheirMemory)
{
    auto core = makeCore (44100.0, 8);
    Noise noise (5);
    run (core, 8820, noise);

    std::vector<std::vector<float>> before;
    std::vector<int32_t> positions;

    for (int i = 0; i < ReverbAPL::numLines; ++i)
    {
        before.push_back (core.getLine (i).getRingMemory());
        positions.push_back (core.getLine (i).getWriteIndex());
    }

    core.setActiveLines (4);
    core.updateFeedback();
    run (core, 8820, noise);

    for (int i = 0; i < ReverbAPL::numLines; ++i)
    {
        const bool active = (i % 8) < 4;
        const auto& line = core.getLine (i);

        if (active)
        {
            EXPECT_EQ (line.getWriteIndex(), (positions[(size_t) i] + 8820) % 44100) << i;
        }
        else
        {
            EXPECT_EQ (line.getWriteIndex(), positions[(size_t) i]) << i;
            EXPECT_TRUE (line.getRingMemory() == before[(size_t) i]) << i;
        }
    }
}

TEST (ReverbAPL, ResetSilencesButKeepsPositionsAndSettings)
{
    auto core = makeCore (44100.0);
    Noise noise (9);
    run (core, 8820, noise);

    const int32_t position = core.getLine (5).getWriteIndex();
    const double feedback = core.getFeedback();
    core.reset();
    EXPECT_EQ (core.getLine (5).getWriteIndex(), position);
    EXPECT_EQ (core.getFeedback(), feedback);

    for (const auto& s : run (core, 44100, silence))
    {
        ASSERT_EQ (s.left, 0.0);
        ASSERT_EQ (s.right, 0.0);
    }
}

TEST (ReverbAPL, PrepareRestartsTheLinesButKeepsTheRingClosingOutputs)
{
    auto core = makeCore (44100.0);
    Noise noise (13);
    run (core, 8820, noise);

    core.prepare (48000.0);
    EXPECT_EQ (core.getLine (0).getDelaySize(), 48000);
    EXPECT_EQ (core.getLine (0).getWriteIndex(), 0);
    EXPECT_EQ (core.getLine (0).getAllpassB().getBufferSize(), 48000);

    // Prepare clears the memories and filters of every line but not the last
    // outputs of lines 7 and 15, which feed lines 0 and 8 on the next sample;
    // reset clears those too. After reset silence in gives exact silence out;
    // after prepare alone the old tail's last sample enters the fresh rings once.
    ReverbAPL resetToo = core;
    resetToo.reset();

    double preparedEnergy = 0.0;
    const auto prepared = run (core, 48000, silence);
    const auto cleared = run (resetToo, 48000, silence);

    for (size_t i = 0; i < prepared.size(); ++i)
    {
        ASSERT_EQ (cleared[i].left, 0.0) << i;
        ASSERT_EQ (cleared[i].right, 0.0) << i;
        preparedEnergy += prepared[i].left * prepared[i].left + prepared[i].right * prepared[i].right;
    }

    EXPECT_GT (preparedEnergy, 0.0);
}

TEST (ReverbAPL, BeforePrepareNothingBreaks)
{
    ReverbAPL core;
    core.reset();
    core.setSize (50.0);
    core.setDecay (1000.0);
    core.setFreeze (true);

    double l = 0.25, r = -0.5;
    core.processSample (&l, &r);
    EXPECT_EQ (l, 0.25);
    EXPECT_EQ (r, -0.5);
}

TEST (ReverbAPL, StaysFiniteAtEveryRateAndDamping)
{
    // White noise at the extremes of the damping ranges (40 Hz .. 20 kHz), the
    // largest room, a very long decay and full modulation. At 22.05 and 32 kHz a
    // 20 kHz low-pass lies above Nyquist and would make the loop diverge.
    struct Damping { double lowPass, highPass; };
    const Damping dampings[] = { { 20000.0, 40.0 }, { 40.0, 20000.0 }, { 20000.0, 20000.0 }, { 40.0, 40.0 } };

    for (double fs : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0 })
        for (auto d : dampings)
        {
            ReverbAPL core;
            core.setModRate (100.0);
            core.setSize (100.0);
            core.setDecay (60000.0);
            core.setLowPass (d.lowPass);
            core.setHighPass (d.highPass);
            core.prepare (fs);

            Noise noise (1);
            const auto out = run (core, (int) fs, noise, 100.0);
            double peak = 0.0;

            for (const auto& s : out)
            {
                ASSERT_TRUE (std::isfinite (s.left) && std::isfinite (s.right)) << fs << " " << d.lowPass << "/" << d.highPass;
                peak = std::max ({ peak, std::abs (s.left), std::abs (s.right) });
            }

            EXPECT_LT (peak, 1000.0) << fs << " " << d.lowPass << "/" << d.highPass;
        }
}

TEST (ReverbLine, WholeDelaysOfZeroReadTheCurrentInput)
{
    // With all three delays at 0 each allpass reads its own input:
    // y = g (x - g x) + x = 1 + g - g^2 = -0.2141 for g = -0.71, twice: 0.04583881;
    // the ring passes the sample on and the default filters (high-pass 20 Hz,
    // low-pass 20 kHz at 44.1 kHz) scale the first sample by their b0.
    ReverbLine line;
    line.setTimes (0.0, 0.0, 0.0);
    line.prepare (44100.0);

    double x = 1.0;
    line.processSample (&x);
    EXPECT_NEAR (x, 0.04583881 * 0.9985772675145632 * 0.8717750754523566, 1e-12);
}
