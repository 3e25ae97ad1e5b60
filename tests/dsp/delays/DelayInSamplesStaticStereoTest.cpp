/*
 * Checks a fixed 2048-sample stereo delay: each input pair comes back unchanged exactly 2048 calls
 * later, with zeros before that, and reset empties the memory and rewinds the index to zero.
 */
#include "DelayInSamplesStaticStereo.h"

#include <gtest/gtest.h>

#include <memory>

using FixedDelay = AudioDev::Delay::DelayInSamplesStaticStereo<2048>;

TEST (DelayInSamplesStaticStereo, ReturnsEachInputExactly2048CallsLater)
{
    auto delay = std::make_unique<FixedDelay>();

    for (int i = 0; i < 3 * 2048 + 7; ++i)
    {
        double left = i + 1.0;
        double right = -0.5 * (i + 1.0);
        delay->processSample (&left, &right);

        // The first 2048 outputs read the zeroed memory; after that, output i is input i - 2048,
        // so call 2048 returns 1.0 and -0.5.
        const double expectedLeft = i < 2048 ? 0.0 : (i - 2048) + 1.0;
        ASSERT_EQ (left, expectedLeft) << i;
        ASSERT_EQ (right, -0.5 * expectedLeft) << i;
    }
}

TEST (DelayInSamplesStaticStereo, ResetSilencesTheMemory)
{
    auto delay = std::make_unique<FixedDelay>();
    delay->reset(); // before any use

    for (int i = 0; i < 1000; ++i)
    {
        double left = 1.0, right = 2.0;
        delay->processSample (&left, &right);
    }

    delay->reset();
    EXPECT_EQ (delay->getIndex(), 0);

    // Reset removed every 1.0 and 2.0 pair, so a full memory's worth of calls reads only zeros.
    for (int i = 0; i < 2048; ++i)
    {
        double left = 3.0, right = 4.0;
        delay->processSample (&left, &right);
        ASSERT_EQ (left, 0.0) << i;
        ASSERT_EQ (right, 0.0) << i;
    }

    double left = 0.0, right = 0.0;
    delay->processSample (&left, &right);
    EXPECT_EQ (left, 3.0);
    EXPECT_EQ (right, 4.0);
}
