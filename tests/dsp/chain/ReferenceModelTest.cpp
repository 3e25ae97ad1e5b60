#include "AudioDevEffect.h"

#include "dsp/EffectSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// Whole runs of the engine and of the chain's wet path against a plain model of
// their per-sample steps (tests/dsp/reference/reverb_reference.py, which prints the
// pinned values). Every stage takes part: transient shaping, reverse playback,
// sparkle, diffusion, both cores behind the band split, the early path, side
// high-pass, tilt, colour, width and mono blend, ducking, pre-delay, the final
// fade-in, and in the chain the smoothed modulation depth, quality make-up, trim,
// gate and wet make-up. A step out of order or a wrong constant moves these
// samples far beyond the tolerance; rounding-level reordering does not.

namespace
{
namespace fx = effectSettings;

/** The test input; the model uses the same generator. */
struct Lcg
{
    uint64_t state = 12345;

    double next()
    {
        state = (state * 1103515245ull + 12345ull) % 2147483648ull;
        return (double) state / 2147483648.0 - 0.5;
    }
};

struct Pinned
{
    int index;
    double left, right;
};

void expectPinned (const std::vector<double>& left, const std::vector<double>& right, const Pinned& p)
{
    EXPECT_NEAR (left[(size_t) p.index], p.left, 1e-13 + 1e-10 * std::abs (p.left)) << "sample " << p.index;
    EXPECT_NEAR (right[(size_t) p.index], p.right, 1e-13 + 1e-10 * std::abs (p.right)) << "sample " << p.index;
}
} // namespace

TEST (ReferenceModel, EngineFollowsEveryStepOverAWholeRun)
{
    auto engine = std::make_unique<ReverbEngine>();
    auto& e = *engine;
    fx::applyFixedSettings (e);
    e.prepare (48000.0);
    fx::applyRunningSettings (e);
    fx::tiltTrans (e, 50.0);
    fx::ducker (e, 60.0);
    fx::width (e, 30.0);
    e.reverseBuffer.setTempo (999.0); // a beat of 2882 samples
    e.preDelayMs = 23.7;
    e.setDecay (2000.0);

    Lcg rng;
    std::vector<double> left, right;

    for (int i = 0; i < 7000; ++i)
    {
        if (i == 3000) e.reverse = true;
        if (i == 4000) fx::width (e, -60.0);
        if (i == 5000) e.startSync = false;
        if (i == 6000)
        {
            e.eco = true;
            fx::freeze (e, 1.0);
        }

        double l = rng.next();
        double r = rng.next() * (i < 2000 ? 1.0 : 0.1);

        if (i % 997 == 0) // loud enough to duck and to count as a transient
        {
            l = 0.99;
            r = -0.95;
        }

        e.processSample (&l, &r);
        left.push_back (l);
        right.push_back (r);
    }

    for (const auto& p : { Pinned { 1, 0.17329013116466832, -0.3894769901688134 },
                           Pinned { 2999, 0.0005425987558319883, -0.007980050578291455 },
                           Pinned { 3500, -0.0036767515811609672, 0.004485127659380348 },
                           Pinned { 4500, -0.00465677891715171, -0.00103869955855629 },
                           Pinned { 5500, -0.003447345276042969, -0.010202292194478647 },
                           Pinned { 6500, 0.0026573168955932995, 0.0018100073851738186 },
                           Pinned { 6999, -0.011602278120571838, -0.010043978061426113 } })
        expectPinned (left, right, p);
}

TEST (ReferenceModel, ChainFollowsEveryStepOverAWholeRun)
{
    auto chain = std::make_unique<AudioDevEffect>();
    auto& c = *chain;
    fx::applyFixedSettings (c);
    c.prepare (48000.0, 2, 512);
    fx::applyDefaults (c);
    fx::ducker (c.engine, 60.0);
    fx::gateThreshold (c, -40.0);
    fx::width (c.engine, 30.0);
    fx::tiltTrans (c.engine, 50.0);
    fx::resolution (c, 2.0);
    c.setBpm (400.0);
    fx::startIndex (c, 4.0); // 1/8 bar: 75 - 7.5 = 67.5 ms, decay 600 - 67.5 = 532.5 ms

    Lcg rng;
    std::vector<double> left (12288), right (12288);

    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = rng.next() * (i < 3000 ? 1.0 : 0.02);
        right[i] = rng.next() * (i < 3000 ? 0.7 : 0.01);
    }

    for (int block = 0; block < 24; ++block)
    {
        if (block == 12) fx::reverse (c.engine, 1.0);

        if (block == 16)
        {
            fx::startMs (c, 40.0);
            fx::startTimeSync (c, 0.0);
        }

        if (block == 20) fx::modDepth (c, 10.0);

        double* channels[2] { left.data() + block * 512, right.data() + block * 512 };
        c.processWet (channels, 2, 512);
    }

    for (const auto& p : { Pinned { 2048, -1.0321987652782396e-06, 1.0269164431776195e-05 },
                           Pinned { 4096, 0.006835399573322719, -0.0004971677588378464 },
                           Pinned { 6144, -0.006013947018786939, 0.01663601477586483 },
                           Pinned { 8192, 0.03954908646417139, 0.03179286530619736 },
                           Pinned { 10240, 0.013470403757231563, 0.02420525822196384 },
                           Pinned { 12287, 0.03973483488586972, -0.020518232222972527 } })
        expectPinned (left, right, p);
}
