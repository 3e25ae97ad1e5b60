#include "Delay.h"

#include "dsp/ImpulseResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// At 1000 Hz one millisecond is one sample, so a Delay<20> holds 20 samples.
Delay<20> makeDelay (double ms, double feedback)
{
    Delay<20> d;
    d.setDelayMs (ms);
    d.setFeedback (feedback);
    d.prepare (1000.0);
    return d;
}
} // namespace

TEST (Delay, MemoryLengthFollowsMaximumAndRate)
{
    Delay<5000> long5000;
    long5000.prepare (44100.0);
    EXPECT_EQ (long5000.getBufferSize(), 220500); // five seconds

    Delay<80> medium;
    medium.prepare (48000.0);
    EXPECT_EQ (medium.getBufferSize(), 3840);

    Delay<20> shortDelay;
    shortDelay.prepare (44100.0);
    EXPECT_EQ (shortDelay.getBufferSize(), 882);
}

TEST (Delay, ZeroDelayPassesTheInputThrough)
{
    Delay<5000> d;
    d.prepare (44100.0);

    for (double x : { 0.5, -0.25, 1.0, 0.0, 0.125 })
    {
        double s = x;
        d.processSample (&s);
        EXPECT_EQ (s, x);
    }
}

TEST (Delay, FeedbackGivesAnEchoTrain)
{
    // Integer delay of 3 samples, feedback 0.5: 1, 0.5, 0.25, 0.125 at 3, 6, 9, 12.
    auto d = makeDelay (3.0, 0.5);
    const auto out = impulseResponse (d, 16);

    for (int i = 0; i < 16; ++i)
    {
        const double expected = (i > 0 && i % 3 == 0) ? std::pow (0.5, i / 3 - 1) : 0.0;
        EXPECT_DOUBLE_EQ (out[(size_t) i], expected) << "sample " << i;
    }
}

TEST (Delay, FractionalDelayInterpolatesBetweenNeighbours)
{
    // 10.25 samples, feedback 0.5. By hand:
    //   n = 10: 0.75 x 1 = 0.75; n = 11: 0.25 x 1 = 0.25; memory[10] = 0.375, memory[11] = 0.125
    //   n = 20: 0.75 x 0.375 = 0.28125
    //   n = 21: 0.25 x 0.375 + 0.75 x 0.125 = 0.1875
    //   n = 22: 0.25 x 0.125 = 0.03125
    auto d = makeDelay (10.25, 0.5);
    EXPECT_EQ (d.getReadIndex(), 20 - 10);
    EXPECT_DOUBLE_EQ (d.getFraction(), 0.25);

    const auto out = impulseResponse (d, 24);
    std::vector<double> expected (24, 0.0);
    expected[10] = 0.75;
    expected[11] = 0.25;
    expected[20] = 0.28125;
    expected[21] = 0.1875;
    expected[22] = 0.03125;

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (out[i], expected[i], 1e-15) << "sample " << i;
}

TEST (Delay, DelayUnderOneSampleBlendsInputAndPreviousSample)
{
    auto d = makeDelay (0.4, 0.0);
    const auto out = impulseResponse (d, 4);
    EXPECT_NEAR (out[0], 0.6, 1e-15);
    EXPECT_NEAR (out[1], 0.4, 1e-15);
    EXPECT_EQ (out[2], 0.0);
}

TEST (Delay, LongerDelaysThanTheMemoryReadItsLengthMinusOneSample)
{
    // A 20-sample memory: every request of 19 samples or more comes out after 19.
    const double requests[] = { 19.0, 20.0, 35.0, 50.0, 1.0e9, std::numeric_limits<double>::infinity() };

    for (double ms : requests)
    {
        auto d = makeDelay (ms, 0.0);
        EXPECT_GE (d.getReadIndex(), 0) << ms;
        EXPECT_LT (d.getReadIndex(), d.getBufferSize()) << ms;
        EXPECT_EQ (d.getDelayMs(), ms);

        const auto out = impulseResponse (d, 45);

        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ (out[i], i == 19 ? 1.0 : 0.0) << ms << " ms, sample " << i;
    }
}

TEST (Delay, NegativeOrMissingDelayActsAsNoDelay)
{
    for (double ms : { -5.0, -1.0e9, std::numeric_limits<double>::quiet_NaN() })
    {
        auto d = makeDelay (ms, 0.0);
        const auto out = impulseResponse (d, 25);
        EXPECT_EQ (out[0], 1.0) << ms;

        for (size_t i = 1; i < out.size(); ++i)
            EXPECT_EQ (out[i], 0.0) << ms << " sample " << i;
    }
}

TEST (Delay, DelayChangesEverySampleStayInsideTheMemory)
{
    // The pre-delay glides its time every sample; sweep through and beyond the memory.
    Delay<20> d;
    d.prepare (1000.0);

    for (int i = 0; i < 400; ++i)
    {
        d.setDelayMs (-10.0 + i * 0.173);
        double x = std::sin (i * 0.1);
        d.processSample (&x);
        EXPECT_TRUE (std::isfinite (x));
        ASSERT_GE (d.getReadIndex(), 0);
        ASSERT_LT (d.getReadIndex(), d.getBufferSize());
    }
}

TEST (Delay, ClearSilencesTheMemoryButKeepsThePositions)
{
    auto d = makeDelay (5.0, 0.0);
    impulseResponse (d, 3);
    ASSERT_EQ (d.getWriteIndex(), 3);

    d.clear();
    EXPECT_EQ (d.getWriteIndex(), 3);
    EXPECT_EQ (d.getReadIndex(), (3 - 5 + 20) % 20);

    for (int i = 0; i < 25; ++i)
    {
        double x = 0.0;
        d.processSample (&x);
        EXPECT_EQ (x, 0.0) << i; // the impulse written before clear is gone
    }
}

TEST (Delay, PrepareRestartsFromSilence)
{
    auto d = makeDelay (5.0, 0.5);
    impulseResponse (d, 3);

    d.prepare (1000.0);
    EXPECT_EQ (d.getWriteIndex(), 0);
    EXPECT_EQ (d.getReadIndex(), 15);

    const auto out = impulseResponse (d, 11);
    EXPECT_EQ (out[2], 0.0);  // the old impulse would have come out here
    EXPECT_EQ (out[5], 1.0);
    EXPECT_EQ (out[10], 0.5);
}

TEST (Delay, BeforePrepareNothingBreaks)
{
    Delay<5000> d;
    d.clear();
    d.setDelayMs (100.0);
    EXPECT_EQ (d.getBufferSize(), 0);

    double x = 0.75;
    d.processSample (&x);
    EXPECT_EQ (x, 0.75);

    d.prepare (44100.0);
    EXPECT_EQ (d.getReadIndex(), 220500 - 4410); // the time set earlier applies
}

TEST (Delay, SettingTheSameDelayEverySampleKeepsItsPosition)
{
    // The pre-delay sets its time every sample; a repeated time must leave the
    // read position exactly that far behind as both positions move on.
    auto d = makeDelay (7.5, 0.0);
    std::vector<double> out;

    for (int i = 0; i < 60; ++i) // three turns of the 20-sample memory
    {
        d.setDelayMs (7.5);
        double x = i % 20 == 0 ? 1.0 : 0.0;
        d.processSample (&x);
        out.push_back (x);
    }

    for (int turn = 0; turn < 3; ++turn)
    {
        EXPECT_EQ (out[(size_t) (20 * turn + 7)], 0.5) << turn;
        EXPECT_EQ (out[(size_t) (20 * turn + 8)], 0.5) << turn;
        EXPECT_EQ (out[(size_t) (20 * turn + 9)], 0.0) << turn;
    }
}
