/*
 * Tests a multi-tap delay whose tap times come from a seeded generator that must repeat the C
 * runtime's rand() sequence. Each tap's time in milliseconds sets a read index and a fractional
 * offset into a ring buffer sized for 250 ms at the current sample rate. The scaled variant gives
 * each tap a gain that falls linearly with its time. The pair variant builds two delays from one
 * seed, with equal times and opposite gains. prepare reallocates the buffers and recomputes every
 * read position for a new rate.
 */
#include "TapDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace AudioDev::ReverbAlgo;

namespace
{
using Scaled = TapDelayScaled<25, 250>;
using Pair = TapDelayPair<25, 250>;

/** Tap i of seed 0: the first of its two draws, t = draw / 32767 x 250, the
    first delay's gain (1 - t / 250, negated on odd taps), and the read position
    at 44.1 and 48 kHz: D = t x 0.001 x fs, readIndex = 0 - (int) D + size,
    fraction = D - (int) D (a Python script with the same generator). */
struct ExpectedTap
{
    int tap;
    int draw;
    double ms;
    double gain;
    int32_t readIndex44, readIndex48;
    double fraction44, fraction48;
};

// Seed 0's sequence 38, 7719, 21238, 2437, 8855 shows that tap i takes draw 2i: tap 1 gets 21238
// and tap 2 gets 8855. For tap 0 at 44.1 kHz, D = 0.28992584 x 44.1 = 12.7857, so readIndex =
// 11025 - 12 = 11013 and fraction = 0.7857.
const ExpectedTap seedZeroTaps[] = {
    { 0, 38, 0.2899258400219733, 0.9988402966399121, 11013, 11987, 0.7857295449690245, 0.9164403210547203 },
    { 1, 21238, 162.0380260628071, -0.3518478957487716, 3880, 4223, 0.8769493697927828, 0.8252510147403882 },
    { 2, 8855, 67.56035035248878, 0.7297585985900449, 8046, 8758, 0.41145054475509824, 0.8968169194613438 },
    { 13, 28881, 220.35126804406875, -0.11859492782372505, 1308, 1424, 0.4909207434320706, 0.8608661152993591 },
    { 22, 31597, 241.07333597827082, 0.0357066560869167, 394, 429, 0.3341166417430941, 0.5201269569988654 },
    { 24, 7578, 57.81731620227668, 0.7687307351908933, 8476, 9225, 0.7436445204016309, 0.23117770928092796 },
};
} // namespace

TEST (TapRandom, MatchesTheCRuntimeSequence)
{
    // The C runtime's rand() after srand (1), and after srand (0).
    TapRandom random;
    for (int expected : { 41, 18467, 6334, 26500, 19169 })
        EXPECT_EQ (random.next(), expected);

    random.seed (0);
    for (int expected : { 38, 7719, 21238, 2437, 8855, 11797 })
        EXPECT_EQ (random.next(), expected);
}

// 200000 draws are enough to hit both ends of the range, so this checks the bounds themselves, not
// only that values stay inside them.
TEST (TapRandom, StaysWithin0To32767)
{
    TapRandom random;
    random.seed (123456789u);
    int lowest = 32767, highest = 0;

    for (int i = 0; i < 200000; ++i)
    {
        const int v = random.next();
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
    }

    EXPECT_EQ (lowest, 0);
    EXPECT_EQ (highest, 32767);
}

TEST (TapDelay, ConstructionAllocatesAQuarterSecondAt44100)
{
    auto delay = std::make_unique<Scaled>();
    EXPECT_EQ (delay->getSampleRate(), 44100.0);
    // 250 ms x 44.1 samples per ms = 11025 samples.
    EXPECT_EQ (delay->getBufferSize(), 11025);
    EXPECT_EQ (delay->getBuffer().size(), 11025u);
    EXPECT_EQ (delay->getWriteIndex(), 0);

    for (int i = 0; i < 25; ++i)
    {
        EXPECT_EQ (delay->getTap (i).tapMs, 0.0);
        EXPECT_EQ (delay->getTap (i).readIndex, 0);
        EXPECT_EQ (delay->getTap (i).fraction, 0.0);
        EXPECT_EQ (delay->tapGain[i], 1.0);
    }
}

// The table pins the exact draws and positions for a few taps; the loop checks the relations for
// all 25.
TEST (TapDelay, SeedZeroGivesEqualTimesAndOppositeGains)
{
    auto pair = std::make_unique<Pair> (0);

    for (const auto& e : seedZeroTaps)
    {
        const auto& a = pair->first.getTap (e.tap);
        EXPECT_NEAR (a.tapMs, e.ms, 1e-12) << e.tap;
        EXPECT_NEAR (pair->first.tapGain[e.tap], e.gain, 1e-12) << e.tap;
        EXPECT_EQ (a.readIndex, e.readIndex44) << e.tap;
        EXPECT_NEAR (a.fraction, e.fraction44, 1e-9) << e.tap;
    }

    for (int i = 0; i < 25; ++i)
    {
        const auto& a = pair->first.getTap (i);
        const auto& b = pair->second.getTap (i);
        EXPECT_EQ (a.tapMs, b.tapMs) << i;
        EXPECT_EQ (a.readIndex, b.readIndex) << i;
        EXPECT_EQ (a.fraction, b.fraction) << i;
        EXPECT_EQ (pair->first.tapGain[i], -pair->second.tapGain[i]) << i;
        // Even taps start with a positive gain and odd taps with a negative one.
        EXPECT_EQ (pair->first.tapGain[i] > 0.0, i % 2 == 0) << i;
        // The gain's size falls linearly from 1 at 0 ms toward 0 at 250 ms.
        EXPECT_NEAR (std::abs (pair->first.tapGain[i]), 1.0 - a.tapMs / 250.0, 1e-15) << i;
    }
}

TEST (TapDelay, RedrawingWithTheSameSeedChangesNothing)
{
    auto pair = std::make_unique<Pair> (0);
    auto again = std::make_unique<Pair> (0);
    // Equal results after this extra draw hold only if each randomizeTaps restarts the generator
    // from the pair's seed.
    again->randomizeTaps(); // the engine draws twice at construction

    for (int i = 0; i < 25; ++i)
    {
        EXPECT_EQ (again->first.getTap (i).tapMs, pair->first.getTap (i).tapMs);
        EXPECT_EQ (again->second.tapGain[i], pair->second.tapGain[i]);
    }

    // Another seed draws other taps: srand (1) starts with 41 -> 41 / 32767 x 250 ms.
    auto other = std::make_unique<Pair> (1);
    EXPECT_NEAR (other->first.getTap (0).tapMs, 0.3128147221289712, 1e-12);
}

TEST (TapDelay, PrepareReallocatesAndMovesTheReadPositions)
{
    auto pair = std::make_unique<Pair> (0);

    struct Case { double fs; int32_t size; };
    // The cases end at 44.1 kHz so the pair returns to its construction rate; each pass expects
    // the write index back at 0.
    for (auto c : { Case { 96000.0, 24000 }, Case { 48000.0, 12000 }, Case { 44100.0, 11025 } })
    {
        pair->prepare (c.fs);
        for (const auto* d : { &pair->first, &pair->second })
        {
            EXPECT_EQ (d->getSampleRate(), c.fs);
            EXPECT_EQ (d->getBufferSize(), c.size);
            EXPECT_EQ (d->getBuffer().size(), (size_t) c.size);
            EXPECT_EQ (d->getWriteIndex(), 0);

            for (int i = 0; i < 25; ++i)
            {
                const auto& tap = d->getTap (i);
                ASSERT_GE (tap.readIndex, 0);
                ASSERT_LT (tap.readIndex, c.size);
            }
        }
    }

    // At 48 kHz, tap 0 reads D = 13.9164, so readIndex = 12000 - 13 = 11987 with fraction 0.9164.
    pair->prepare (48000.0);
    for (const auto& e : seedZeroTaps)
    {
        EXPECT_EQ (pair->second.getTap (e.tap).readIndex, e.readIndex48) << e.tap;
        EXPECT_NEAR (pair->second.getTap (e.tap).fraction, e.fraction48, 1e-9) << e.tap;
    }
}

TEST (TapDelay, TapTimesStayInsideTheMemory)
{
    // 250 ms is the whole memory at 44.1 kHz (11025 samples); it reads one sample
    // short of a full turn. Out-of-range and NaN times are clamped.
    auto delay = std::make_unique<Scaled>();
    struct Case { double ms, storedMs; int32_t readIndex; double fraction; };
    // A full 250 ms would give D = 11025 and readIndex 0, but the expected readIndex is 1, one
    // sample short of a full turn. Times below 0 or NaN store 0 ms. The 10 ms case gives D = 441,
    // so readIndex = 11025 - 441.
    const Case cases[] = {
        { 250.0, 250.0, 1, 0.0 },
        { 1000.0, 250.0, 1, 0.0 },
        { -5.0, 0.0, 0, 0.0 },
        { std::numeric_limits<double>::quiet_NaN(), 0.0, 0, 0.0 },
        { 10.0, 10.0, 11025 - 441, 0.0 },
    };

    for (auto c : cases)
    {
        delay->setTapMs (3, c.ms);
        EXPECT_EQ (delay->getTap (3).tapMs, c.storedMs) << c.ms;
        EXPECT_EQ (delay->getTap (3).readIndex, c.readIndex) << c.ms;
        EXPECT_NEAR (delay->getTap (3).fraction, c.fraction, 1e-9) << c.ms;
    }

    // Indices outside 0..24 are ignored. The check relies on tap 24 still holding its constructed
    // time of 0 ms.
    delay->setTapMs (25, 100.0); // no such tap
    delay->setTapMs (-1, 100.0);
    EXPECT_EQ (delay->getTap (24).tapMs, 0.0);
}

TEST (TapDelay, ScaledTapsApplyTheirGain)
{
    auto pair = std::make_unique<Pair> (0);

    // The unscaled delay's processTap leaves the sample unchanged.
    TapDelay<25, 250> plain;
    double x = 0.5;
    plain.processTap (1, &x);
    EXPECT_EQ (x, 0.5);

    for (const auto& e : seedZeroTaps)
    {
        double s = 2.0;
        pair->first.processTap (e.tap, &s);
        EXPECT_NEAR (s, 2.0 * e.gain, 1e-12) << e.tap;
    }

    double s = 2.0;
    // Tap 25 does not exist, so the sample passes through untouched.
    pair->first.processTap (25, &s);
    EXPECT_EQ (s, 2.0);
}

TEST (TapDelay, ResetZeroesTheMemoryBeforeAndAfterPrepare)
{
    auto pair = std::make_unique<Pair> (0);
    // reset is called both before and after prepare, and the freshly sized 48 kHz buffers must
    // read all zeros.
    pair->reset();
    pair->prepare (48000.0);
    pair->reset();

    for (const auto* d : { &pair->first, &pair->second })
        for (double v : d->getBuffer())
            ASSERT_EQ (v, 0.0);
}
