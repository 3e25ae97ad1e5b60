#include "AudioDevEffect.h"
#include "ReverbAPL.h"

#include "dsp/EffectSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Guards the exact output of the effect chain and of the reverb core across
// refactorings and speed work: every configuration below is run over a fixed
// input and the bit patterns of all output samples (and of the meter levels
// after every block) are hashed.
//
// The pinned hashes were taken from the reference implementation before any
// optimisation of the reverb core. The per-sample arithmetic, its order and
// its rounding (single-precision memories and LFO, the smoothers' snapping)
// are part of the sound, so a faster version must reproduce them bit for bit.
// A hash that changes means the output changed; never update a pinned value
// to make this test pass unless the change of sound itself is intended.

namespace
{
namespace fx = effectSettings;

/** FNV-1a over 64-bit words. */
struct Hash
{
    void add (uint64_t word) noexcept
    {
        for (int i = 0; i < 8; ++i)
        {
            value ^= (word >> (8 * i)) & 0xffu;
            value *= 0x100000001b3ull;
        }
    }

    void add (double x) noexcept
    {
        uint64_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        add (bits);
    }

    void add (float x) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        add ((uint64_t) bits);
    }

    uint64_t value = 0xcbf29ce484222325ull;
};

std::string hex (uint64_t h)
{
    char text[24];
    std::snprintf (text, sizeof text, "0x%016llx", (unsigned long long) h);
    return text;
}

/** A fixed test signal that needs no library generator: xorshift noise with a
    slow amplitude swell for the first 40 %, then silence with two clicks, so
    the tails, the freeze and the denormal region are all reached. */
struct TestSignal
{
    explicit TestSignal (uint64_t seed) : state (seed) {}

    double operator() (int n, int length) noexcept
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double noise = (double) (state >> 11) * (1.0 / 9007199254740992.0) - 0.5;

        if (n < length * 2 / 5)
            return noise * (0.2 + 0.6 * (double) n / (double) length);

        if (n == length / 2 || n == length * 3 / 4)
            return 0.7;

        return 0.0;
    }

    uint64_t state;
};

struct ChainEvent
{
    /** Applied before the block that starts at or after this fraction of the run. */
    double at;
    std::function<void (AudioDevEffect&)> apply;
};

struct ChainCase
{
    const char* name;
    double sampleRate;
    int numChannels;
    std::function<void (AudioDevEffect&)> configure;
    std::vector<ChainEvent> events;
    uint64_t expected;
};

/** Runs the chain as the processor does (fixed settings, prepare, the first
    drain of defaults, then the case's settings) over `seconds` of the test
    signal in blocks of 512, 37 and 256 samples. */
uint64_t hashChain (const ChainCase& c, double seconds = 1.0)
{
    auto effect = std::make_unique<AudioDevEffect>();
    fx::applyFixedSettings (*effect);
    effect->prepare (c.sampleRate, c.numChannels, 512);
    fx::applyDefaults (*effect);

    if (c.configure)
        c.configure (*effect);

    const int length = (int) (seconds * c.sampleRate);
    TestSignal leftSignal (0x9e3779b97f4a7c15ull), rightSignal (0x2545f4914f6cdd1dull);
    std::vector<double> left ((size_t) length), right ((size_t) length);

    for (int n = 0; n < length; ++n)
    {
        left[(size_t) n] = leftSignal (n, length);
        right[(size_t) n] = rightSignal (n, length);
    }

    static constexpr int blockSizes[] { 512, 37, 256 };
    size_t nextEvent = 0;
    Hash hash;

    for (int pos = 0, b = 0; pos < length; ++b)
    {
        while (nextEvent < c.events.size() && pos >= (int) (c.events[nextEvent].at * length))
            c.events[nextEvent++].apply (*effect);

        const int n = std::min (blockSizes[b % 3], length - pos);
        double* channels[2] { left.data() + pos, right.data() + pos };
        effect->process (channels, c.numChannels, n);

        for (int i = pos; i < pos + n; ++i)
        {
            hash.add (left[(size_t) i]);

            if (c.numChannels > 1)
                hash.add (right[(size_t) i]);
        }

        for (int m = 0; m < DisplayData::numMeters; ++m)
            hash.add (effect->getLevel (m));

        pos += n;
    }

    return hash.value;
}

const ChainCase chainCases[] = {
    { "defaults 48 kHz stereo", 48000.0, 2, nullptr, {}, 0x399e5070c0c3add5ull },
    { "defaults 44.1 kHz mono", 44100.0, 1, nullptr, {}, 0xcf34d8729b0753ddull },
    { "pristine shimmer, depth changes, 96 kHz", 96000.0, 2,
      [] (AudioDevEffect& e)
      {
          fx::resolution (e, 2.0);
          fx::shimmerPower (e, 1.0);
          fx::shimmerMultiplier (e.engine, 2.0);
      },
      { { 0.2, [] (AudioDevEffect& e) { fx::modDepth (e, 100.0); } },
        { 0.45, [] (AudioDevEffect& e) { fx::modDepth (e, 0.0); } },
        { 0.6, [] (AudioDevEffect& e) { fx::modDepth (e, 73.0); } } },
      0x3d265c72d7c9963eull },
    { "freeze toggled, size changed while frozen, 44.1 kHz", 44100.0, 2, nullptr,
      { { 0.3, [] (AudioDevEffect& e) { fx::freeze (e.engine, 1.0); } },
        { 0.5, [] (AudioDevEffect& e) { fx::size (e, 3.5); } },
        { 0.55, [] (AudioDevEffect& e) { fx::endIndex (e, 25.0); } },
        { 0.7, [] (AudioDevEffect& e) { fx::freeze (e.engine, 0.0); } } },
      0xa8d783a89f8e0f7eull },
    { "size, damping and rate changes, 48 kHz mono", 48000.0, 1,
      [] (AudioDevEffect& e) { fx::size (e, 0.0); },
      { { 0.15, [] (AudioDevEffect& e) { fx::size (e, 4.0); } },
        { 0.3, [] (AudioDevEffect& e) { fx::hiCut (e.engine, 3000.0); } },
        { 0.35, [] (AudioDevEffect& e) { fx::loCut (e.engine, 400.0); } },
        { 0.5, [] (AudioDevEffect& e) { e.setModRate (80.0); } },
        { 0.65, [] (AudioDevEffect& e) { fx::size (e, 1.0); } } },
      0x51c7cbcea1d576bdull },
    { "eco, start in ms, 48 kHz", 48000.0, 2,
      [] (AudioDevEffect& e)
      {
          fx::lightMode (e, 1.0);
          fx::startTimeSync (e, 0.0);
          fx::startMs (e, 35.0);
      },
      { { 0.5, [] (AudioDevEffect& e) { fx::lightMode (e, 0.0); } } },
      0xd0d6d4126005d260ull },
    { "basic without shimmer, zero decay, 96 kHz mono", 96000.0, 1,
      [] (AudioDevEffect& e)
      {
          fx::resolution (e, 0.0);
          fx::shimmerPower (e, 0.0);
      },
      { { 0.25, [] (AudioDevEffect& e) { fx::endTimeSync (e, 0.0); fx::endMs (e, 0.0); } },
        { 0.6, [] (AudioDevEffect& e) { fx::endMs (e, 4000.0); } } },
      0x8522b3f9c4fa7947ull },
    { "every stage at work, pristine, 48 kHz", 48000.0, 2,
      [] (AudioDevEffect& e)
      {
          fx::resolution (e, 2.0);
          fx::shimmerPower (e, 1.0);
          fx::shimmerMultiplier (e.engine, 2.0);
          fx::startIndex (e, 4.0);
          fx::endIndex (e, 29.0);
          fx::gateThreshold (e, -50.0);
          fx::ducker (e.engine, 100.0);
          fx::reverse (e.engine, 1.0);
          fx::tiltTrans (e.engine, 60.0);
          fx::width (e.engine, -40.0);
          fx::spark (e.engine, 100.0);
          fx::modDepth (e, 100.0);
      },
      { { 0.4, [] (AudioDevEffect& e) { fx::freeze (e.engine, 1.0); } },
        { 0.6, [] (AudioDevEffect& e) { fx::freeze (e.engine, 0.0); fx::width (e.engine, 60.0); } } },
      0x6409ea0e9fa96f88ull },
};
} // namespace

TEST (OutputHash, EffectChainIsBitExact)
{
    for (const auto& c : chainCases)
        EXPECT_EQ (hex (hashChain (c)), hex (c.expected)) << c.name;
}

namespace
{
struct CoreEvent
{
    int at;
    std::function<void (ReverbAPL&)> apply;
};

/** One core on its own, as the effect chain drives it (depth every sample),
    with any number of active lines and settings changed without a reset.
    Sample by sample (blockSize 0) or through processBlock in blocks of
    blockSize, which must give the very same output. */
uint64_t hashCore (int activeLines, double sampleRate, const std::vector<CoreEvent>& events, int blockSize = 0)
{
    ReverbAPL core;
    core.setActiveLines (activeLines);
    core.setModRate (3.0);
    core.setSize (50.0);
    core.setDecay (1800.0);
    core.setLowPass (9000.0);
    core.setHighPass (90.0);
    core.prepare (sampleRate);

    const int length = (int) (0.5 * sampleRate);
    TestSignal leftSignal (0x123456789abcdefull), rightSignal (0xfedcba987654321ull);
    size_t nextEvent = 0;
    Hash hash;

    auto depthAt = [] (int n) { return 40.0 + 20.0 * (double) (n % 4800) / 4800.0; };

    if (blockSize <= 0)
    {
        for (int n = 0; n < length; ++n)
        {
            while (nextEvent < events.size() && n >= events[nextEvent].at)
                events[nextEvent++].apply (core);

            core.setModDepth (depthAt (n));
            double l = leftSignal (n, length);
            double r = rightSignal (n, length);
            core.processSample (&l, &r);
            hash.add (l);
            hash.add (r);
        }

        return hash.value;
    }

    std::vector<double> left ((size_t) blockSize), right ((size_t) blockSize), depth ((size_t) blockSize);

    for (int pos = 0; pos < length; pos += blockSize)
    {
        while (nextEvent < events.size() && pos >= events[nextEvent].at)
            events[nextEvent++].apply (core);

        const int n = std::min (blockSize, length - pos);

        for (int k = 0; k < n; ++k)
        {
            left[(size_t) k] = leftSignal (pos + k, length);
            right[(size_t) k] = rightSignal (pos + k, length);
            depth[(size_t) k] = depthAt (pos + k);
        }

        core.processBlock (left.data(), right.data(), n, depth.data());

        for (int k = 0; k < n; ++k)
        {
            hash.add (left[(size_t) k]);
            hash.add (right[(size_t) k]);
        }
    }

    return hash.value;
}

struct CoreCase
{
    int activeLines;
    double sampleRate;
    uint64_t expected;
};

const CoreCase coreCases[] = {
    { 1, 48000.0, 0x1599e9e8665a4388ull }, { 2, 44100.0, 0x93adf18d89868f4bull },
    { 3, 48000.0, 0x647f3632997daf8full }, { 4, 96000.0, 0x839883fe49a3b28bull },
    { 5, 48000.0, 0x4240bfdeeaead8a3ull }, { 6, 44100.0, 0x39bf516d487fd618ull },
    { 7, 48000.0, 0x52bbfb73d4caffc3ull }, { 8, 48000.0, 0x4ba087524736af8cull },
};
} // namespace

TEST (OutputHash, ReverbCoreIsBitExactForEveryLineCount)
{
    // Freeze, a size change while frozen, a line count change, a decay of 0
    // and a reset, all while the core runs.
    const std::vector<CoreEvent> events {
        { 4000, [] (ReverbAPL& c) { c.setFreeze (true); } },
        { 6000, [] (ReverbAPL& c) { c.setSize (90.0); } },
        { 9000, [] (ReverbAPL& c) { c.setFreeze (false); } },
        { 11000, [] (ReverbAPL& c) { c.setModRate (60.0); c.setLowPass (2500.0); } },
        { 13000, [] (ReverbAPL& c) { c.setActiveLines (c.getActiveLines() % 8 + 1); c.updateFeedback(); } },
        { 15000, [] (ReverbAPL& c) { c.setDecay (0.0); } },
        { 17000, [] (ReverbAPL& c) { c.setDecay (5000.0); c.setSize (10.0); } },
        { 19000, [] (ReverbAPL& c) { c.reset(); } },
    };

    for (const auto& c : coreCases)
    {
        EXPECT_EQ (hex (hashCore (c.activeLines, c.sampleRate, events)), hex (c.expected))
            << c.activeLines << " lines at " << c.sampleRate;

        // The events fall on block boundaries (multiples of 250 samples).
        EXPECT_EQ (hex (hashCore (c.activeLines, c.sampleRate, events, 250)), hex (c.expected))
            << c.activeLines << " lines at " << c.sampleRate << " in blocks";
    }
}
