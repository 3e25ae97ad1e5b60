#include "AudioDevEffect.h"
#include "ReverbAPL.h"
#include "VectorPath.h"

#include "dsp/EffectSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// The hottest loops are built twice, for any x86-64 processor and for AVX2,
// and chosen at run time. Both builds must give the very same output: each
// scenario below runs once on each path and every output bit is compared.
// (The pinned hashes in OutputHashTest check the path this machine picks.)

namespace
{
namespace fx = effectSettings;
using AudioDev::VectorPath::allowWide;
using AudioDev::VectorPath::wideActive;
using AudioDev::VectorPath::wideAvailable;

/** Selects a path for the lifetime of the object, then allows the wide one again. */
struct PathChoice
{
    explicit PathChoice (bool wide)     { allowWide (wide); }
    ~PathChoice()                       { allowWide (true); }
};

std::vector<uint64_t> bitsOf (const std::vector<double>& values)
{
    std::vector<uint64_t> bits (values.size());
    std::memcpy (bits.data(), values.data(), values.size() * sizeof (double));
    return bits;
}

/** Noise with a swell, then silence with a click, so tails and the quiet region are reached. */
double testSignal (uint64_t& state, int n, int length)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const double noise = (double) (state >> 11) * (1.0 / 9007199254740992.0) - 0.5;

    if (n < length / 2)
        return noise * (0.1 + 0.8 * (double) n / (double) length);

    return n == length * 3 / 4 ? 0.6 : 0.0;
}

struct ChainCase
{
    const char* name;
    double sampleRate;
    int numChannels;
    std::function<void (AudioDevEffect&)> configure;
    /** Applied before the block that starts at or after half of the run. */
    std::function<void (AudioDevEffect&)> halfway;
};

/** Every output sample of the chain and the four meter levels after every
    block, in blocks of 512, 37 and 64 samples (37 leaves partial vectors). */
std::vector<double> runChain (const ChainCase& c, bool wide)
{
    const PathChoice path (wide);
    auto effect = std::make_unique<AudioDevEffect>();
    fx::applyFixedSettingsAndDefaults (*effect);
    effect->prepare (c.sampleRate, c.numChannels, 512);

    if (c.configure)
        c.configure (*effect);

    const int length = (int) (0.6 * c.sampleRate);
    uint64_t leftState = 0x1f83d9abfb41bd6bull, rightState = 0x5be0cd19137e2179ull;
    std::vector<double> left ((size_t) length), right ((size_t) length), result;

    for (int n = 0; n < length; ++n)
    {
        left[(size_t) n] = testSignal (leftState, n, length);
        right[(size_t) n] = testSignal (rightState, n, length);
    }

    static constexpr int blockSizes[] { 512, 37, 64 };
    bool halfwayDone = false;

    for (int pos = 0, b = 0; pos < length; ++b)
    {
        if (! halfwayDone && pos >= length / 2 && c.halfway)
        {
            c.halfway (*effect);
            halfwayDone = true;
        }

        const int n = std::min (blockSizes[b % 3], length - pos);
        double* channels[2] { left.data() + pos, right.data() + pos };
        effect->process (channels, c.numChannels, n);

        for (int i = pos; i < pos + n; ++i)
        {
            result.push_back (left[(size_t) i]);
            result.push_back (right[(size_t) i]);
        }

        for (int m = 0; m < DisplayData::numMeters; ++m)
            result.push_back (effect->getLevel (m));

        pos += n;
    }

    return result;
}

const ChainCase chainCases[] = {
    { "defaults, 48 kHz stereo", 48000.0, 2, nullptr, nullptr },
    { "pristine with shimmer, depth gliding, 96 kHz", 96000.0, 2,
      [] (AudioDevEffect& e)
      {
          fx::resolution (e, 2.0);
          fx::shimmerPower (e, 1.0);
          fx::modDepth (e, 100.0);
      },
      [] (AudioDevEffect& e) { fx::modDepth (e, 10.0); } },
    // The smallest room at a low rate: the swept allpasses' delays fall below
    // a block, so they take the one-sample-at-a-time way.
    { "smallest room, deepest sweep, 8 kHz mono", 8000.0, 1,
      [] (AudioDevEffect& e)
      {
          fx::size (e, 0.0);
          fx::modDepth (e, 100.0);
          e.setModRate (100.0);
      },
      [] (AudioDevEffect& e) { fx::size (e, 2.0); } },
    { "freeze, then a size change while frozen, 44.1 kHz", 44100.0, 2,
      [] (AudioDevEffect& e) { fx::freeze (e.engine, 1.0); },
      [] (AudioDevEffect& e)
      {
          fx::size (e, 3.0);
          fx::freeze (e.engine, 0.0);
      } },
    { "every stage at work, eco from halfway, 48 kHz", 48000.0, 2, fx::applyEveryStageAtWork,
      [] (AudioDevEffect& e) { fx::lightMode (e, 1.0); } },
};
} // namespace

TEST (VectorPath, BaselineIsChosenWhenTheWidePathIsSwitchedOff)
{
    {
        const PathChoice path (false);
        EXPECT_FALSE (wideActive());
    }

    EXPECT_EQ (wideActive(), wideAvailable());
}

TEST (VectorPath, BothPathsGiveTheSameEffectOutput)
{
    if (! wideAvailable())
        GTEST_SKIP() << "this processor has no AVX2: only the baseline path runs";

    for (const auto& c : chainCases)
    {
        const auto baseline = runChain (c, false);
        const auto wide = runChain (c, true);
        ASSERT_EQ (baseline.size(), wide.size()) << c.name;

        // Not silence: the comparison has something to compare.
        double energy = 0.0;

        for (double x : baseline)
            energy += x * x;

        EXPECT_GT (energy, 1.0) << c.name;
        EXPECT_TRUE (bitsOf (baseline) == bitsOf (wide)) << c.name;
    }
}

namespace
{
/** One core on its own in blocks of 61 samples, the depth swept over its
    whole range every 4000 samples, with a freeze and size changes on the way. */
std::vector<double> runCore (int activeLines, bool wide)
{
    const PathChoice path (wide);
    ReverbAPL core;
    core.setActiveLines (activeLines);
    core.setModRate (90.0);
    core.setSize (0.0);
    core.setDecay (3000.0);
    core.setLowPass (7000.0);
    core.setHighPass (60.0);
    core.prepare (16000.0);

    constexpr int length = 16000, blockSize = 61;
    uint64_t leftState = 0x123456789abcdefull, rightState = 0xfedcba987654321ull;
    std::vector<double> left (blockSize), right (blockSize), depth (blockSize), result;

    for (int pos = 0; pos < length; pos += blockSize)
    {
        if (pos == 4026)
            core.setFreeze (true);
        else if (pos == 6039)
            core.setSize (100.0);
        else if (pos == 8052)
            core.setFreeze (false);
        else if (pos == 12078)
            core.setSize (0.0);

        const int n = std::min (blockSize, length - pos);

        for (int k = 0; k < n; ++k)
        {
            left[(size_t) k] = testSignal (leftState, pos + k, length);
            right[(size_t) k] = testSignal (rightState, pos + k, length);
            depth[(size_t) k] = (double) ((pos + k) % 4000) / 40.0;
        }

        core.processBlock (left.data(), right.data(), n, depth.data());
        result.insert (result.end(), left.begin(), left.begin() + n);
        result.insert (result.end(), right.begin(), right.begin() + n);
    }

    return result;
}
} // namespace

TEST (VectorPath, BothPathsGiveTheSameCoreOutputForEveryLineCount)
{
    if (! wideAvailable())
        GTEST_SKIP() << "this processor has no AVX2: only the baseline path runs";

    for (int lines = 1; lines <= ReverbAPL::linesPerChannel; ++lines)
    {
        const auto baseline = runCore (lines, false);
        EXPECT_TRUE (bitsOf (baseline) == bitsOf (runCore (lines, true))) << lines << " lines";

        double energy = 0.0;

        for (double x : baseline)
            energy += x * x;

        EXPECT_GT (energy, 1.0) << lines << " lines";
    }
}
