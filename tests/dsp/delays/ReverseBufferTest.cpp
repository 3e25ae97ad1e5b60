#include "HostTempo.h"
#include "ReverseBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

double hann (int i, int length)
{
    return (1.0 - std::cos (6.283185307179586 * i / (length - 1))) / 2.0;
}
} // namespace

TEST (HostTempo, MissingOrUnusableTempoBecomes120ThenClamps)
{
    struct Case { double in, out; };
    const Case cases[] = {
        { 120.0, 120.0 }, { 137.5, 137.5 }, { 20.0, 20.0 }, { 999.0, 999.0 },
        { 0.0, 120.0 }, { -60.0, 120.0 }, { notANumber, 120.0 }, { inf, 120.0 }, { -inf, 120.0 },
        { 1e-300, 20.0 }, { 19.99, 20.0 }, { 1.0, 20.0 }, { 999.01, 999.0 }, { 1e9, 999.0 },
    };

    for (auto c : cases)
        EXPECT_EQ (sanitiseHostTempo (c.in), c.out) << c.in;
}

TEST (ReverseBuffer, OneBeatAtTheSanitisedTempo)
{
    // (int) (60000 / bpm / 1000 x fs), bpm sanitised first
    struct Case { double bpm, fs; int32_t length; };
    const Case cases[] = {
        { 120.0, 48000.0, 24000 },
        { 120.0, 44100.0, 22050 },
        { 137.5, 48000.0, 20945 },
        { 0.0, 48000.0, 24000 },       // missing tempo: 120
        { notANumber, 48000.0, 24000 },
        { -5.0, 48000.0, 24000 },
        { 1.0, 48000.0, 144000 },      // 20 BPM: 3 s
        { 20.0, 96000.0, 288000 },
        { 5000.0, 48000.0, 2882 },     // 999 BPM: 60.06 ms
        { 999.0, 44100.0, 2648 },
        { 999.0, 10.0, 2 },            // a window needs two points
        { 120.0, 0.0, 2 },
        { 120.0, notANumber, 2 },
        { 20.0, 1e12, ReverseBuffer::maxLength },
    };

    for (auto c : cases)
        EXPECT_EQ (ReverseBuffer::beatLength (c.bpm, c.fs), c.length) << c.bpm << " BPM at " << c.fs;
}

TEST (ReverseBuffer, PrepareAllocatesOneBeatWithAHannWindow)
{
    ReverseBuffer rb;
    rb.prepare (48000.0);

    ASSERT_EQ (rb.length, 24000);
    for (const auto* v : { &rb.bufferLeft, &rb.bufferRight, &rb.window, &rb.savedLeft, &rb.savedRight })
        EXPECT_EQ (v->size(), 24000u);

    // (1 - cos (2 pi i / 23999)) / 2, from a separate script
    EXPECT_EQ (rb.window[0], 0.0);
    EXPECT_NEAR (rb.window[23999], 0.0, 1e-15);
    EXPECT_NEAR (rb.window[11999], 0.9999999957159605, 1e-15);
    EXPECT_NEAR (rb.window[12000], 0.9999999957159605, 1e-15);
    EXPECT_NEAR (rb.window[6000], 0.5000327262870468, 1e-15);
    EXPECT_EQ (rb.position, 0.0);
}

TEST (ReverseBuffer, PlaysThePreviousBeatReversedAndWindowed)
{
    ReverseBuffer rb;
    rb.prepare (1000.0); // 120 BPM: 500 samples a beat
    ASSERT_EQ (rb.length, 500);
    const int n = 500;

    // Beat 1 with reverse off: recorded, passed through unchanged.
    for (int i = 0; i < n; ++i)
    {
        double l = i + 1.0, r = -2.0 * (i + 1.0);
        rb.processSample (&l, &r, false);
        ASSERT_EQ (l, i + 1.0);
        ASSERT_EQ (r, -2.0 * (i + 1.0));
    }

    // Beat 2 with reverse on: position i plays the sample recorded at n - 1 - i,
    // which was n - i, under the window.
    for (int i = 0; i < n; ++i)
    {
        double l = 1000.0 + i, r = 0.5;
        rb.processSample (&l, &r, true);
        ASSERT_NEAR (l, (n - i) * hann (i, n), 1e-9) << i;
        ASSERT_NEAR (r, -2.0 * (n - i) * hann (i, n), 1e-9) << i;
    }

    // Spot values of the window at 500 points, from a separate script.
    EXPECT_NEAR (rb.window[1], 3.963628259290308e-05, 1e-17);
    EXPECT_NEAR (rb.window[100], 0.3466895194061128, 1e-15);
    EXPECT_NEAR (rb.window[250], 0.9999900908311601, 1e-15);

    // Beat 3: beat 2 reversed.
    for (int i = 0; i < n; ++i)
    {
        double l = 0.0, r = 0.0;
        rb.processSample (&l, &r, true);
        ASSERT_NEAR (l, (1000.0 + (n - 1 - i)) * hann (i, n), 1e-9) << i;
        ASSERT_NEAR (r, 0.5 * hann (i, n), 1e-12) << i;
    }
}

TEST (ReverseBuffer, ClearSilencesUntilTheNextBeatBoundary)
{
    ReverseBuffer rb;
    rb.prepare (1000.0);

    for (int i = 0; i < 700; ++i) // one and a half beats of a constant
    {
        double l = 1.0, r = 1.0;
        rb.processSample (&l, &r, false);
    }

    rb.clear();
    EXPECT_EQ (rb.position, 200.0); // the position stays
    EXPECT_NEAR (rb.window[250], 0.9999900908311601, 1e-15);

    // The rest of this beat plays what the clear emptied: silence.
    for (int i = 200; i < 500; ++i)
    {
        double l = 1.0, r = 1.0;
        rb.processSample (&l, &r, true);
        ASSERT_EQ (l, 0.0) << i;
        ASSERT_EQ (r, 0.0) << i;
    }

    // The next beat plays the 300 samples recorded since, reversed: they sat at
    // positions 200..499, so they come out at 0..299; 300..499 stay silent.
    for (int i = 0; i < 500; ++i)
    {
        double l = 0.0, r = 0.0;
        rb.processSample (&l, &r, true);
        ASSERT_NEAR (l, i < 300 ? hann (i, 500) : 0.0, 1e-15) << i;
    }
}

TEST (ReverseBuffer, OnlyATempoChangeReallocates)
{
    ReverseBuffer rb;
    rb.prepare (48000.0);

    for (int i = 0; i < 100; ++i)
    {
        double l = 0.25, r = 0.5;
        rb.processSample (&l, &r, false);
    }

    const double* memory = rb.bufferLeft.data();
    rb.setTempo (120.0); // same tempo: nothing happens
    EXPECT_EQ (rb.position, 100.0);
    EXPECT_EQ (rb.bufferLeft.data(), memory);
    EXPECT_EQ (rb.bufferLeft[99], 0.25);

    rb.setTempo (0.0); // a missing tempo is 120 as well
    EXPECT_EQ (rb.position, 100.0);

    rb.setTempo (90.0); // 60000 / 90 / 1000 x 48000 = 32000
    EXPECT_EQ (rb.bpm, 90.0);
    EXPECT_EQ (rb.length, 32000);
    EXPECT_EQ (rb.position, 0.0);
    EXPECT_EQ (rb.bufferLeft.size(), 32000u);
    EXPECT_EQ (rb.bufferLeft[99], 0.0);
    EXPECT_EQ (rb.window[0], 0.0);

    rb.setTempo (1e-6); // clamped to 20 BPM: 144000 samples, not gigabytes
    EXPECT_EQ (rb.bpm, 20.0);
    EXPECT_EQ (rb.length, 144000);
    EXPECT_EQ (rb.window.size(), 144000u);
}

TEST (ReverseBuffer, SafeBeforePrepareAndWithOddLengths)
{
    ReverseBuffer rb;
    rb.clear();

    double l = 0.3, r = 0.4;
    rb.processSample (&l, &r, false);
    EXPECT_EQ (l, 0.3);
    rb.processSample (&l, &r, true);
    EXPECT_EQ (l, 0.0); // nothing recorded yet

    // An owner writing a length directly still gets a usable buffer.
    rb.length = 0;
    rb.allocate();
    EXPECT_EQ (rb.length, 2);
    EXPECT_EQ (rb.window[0], 0.0);
    EXPECT_EQ (rb.window[1], 0.0);

    for (int i = 0; i < 10; ++i)
    {
        double a = 1.0, b = 1.0;
        rb.processSample (&a, &b, true);
        ASSERT_TRUE (std::isfinite (a));
    }

    // A shorter length written under a later position rewinds instead of reading past the end.
    rb.prepare (1000.0);
    rb.position = 300.0;
    rb.length = 100;
    rb.allocate();
    EXPECT_EQ (rb.position, 0.0);
    EXPECT_EQ (rb.window.size(), 100u);
}

TEST (ReverseBuffer, BlocksGiveWhatSingleSamplesGive)
{
    // Blocks that end inside beats and across beat boundaries, reverse
    // switched on and off between them, a position that is not a whole
    // number, and a buffer not prepared yet.
    struct Case
    {
        const char* name;
        bool prepared;
        double startPosition;
    };

    const Case cases[] { { "from the start", true, 0.0 }, { "from half a sample in", true, 0.5 }, { "not prepared", false, 0.0 } };
    const int blockSizes[] { 64, 37, 500, 1, 211 };

    for (const auto& c : cases)
    {
        ReverseBuffer blocked, single;

        for (auto* rb : { &blocked, &single })
        {
            if (c.prepared)
                rb->prepare (1000.0); // 500 samples a beat

            rb->position = c.startPosition;
        }

        double energy = 0.0;

        for (int pos = 0, b = 0; pos < 3000; pos += blockSizes[b % 5], ++b)
        {
            const int n = blockSizes[b % 5];
            const bool reverse = b % 3 != 0;
            std::vector<double> left ((size_t) n), right ((size_t) n);

            for (int k = 0; k < n; ++k)
            {
                left[(size_t) k] = std::sin (0.01 * (pos + k));
                right[(size_t) k] = 0.5 - 0.001 * (pos + k);
            }

            auto expectedLeft = left, expectedRight = right;
            blocked.processBlock (left.data(), right.data(), n, reverse);

            for (int k = 0; k < n; ++k)
                single.processSample (&expectedLeft[(size_t) k], &expectedRight[(size_t) k], reverse);

            ASSERT_TRUE (left == expectedLeft && right == expectedRight) << c.name << ", block at " << pos;
            ASSERT_EQ (blocked.position, single.position) << c.name << ", block at " << pos;

            for (double x : left)
                energy += x * x;
        }

        // Something was played back.
        if (c.prepared)
        {
            EXPECT_GT (energy, 1.0) << c.name;
        }
    }
}
