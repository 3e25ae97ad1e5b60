#include "SpectrumAnalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586;

/** An analyser on the heap (it holds several 1024-point arrays), prepared at a rate. */
std::unique_ptr<SpectrumAnalyser> makeAnalyser (double sampleRate)
{
    auto a = std::make_unique<SpectrumAnalyser>();
    a->prepare (sampleRate);
    return a;
}

/** Feeds whole frames of a full-scale sine at the centre of a bin. */
void pushBinCentreSine (SpectrumAnalyser& a, int bin, int numFrames)
{
    for (int n = 0; n < numFrames * SpectrumAnalyser::numBins; ++n)
        a.pushSample (std::sin (twoPi * bin * (n % SpectrumAnalyser::numBins) / SpectrumAnalyser::numBins));
}
} // namespace

TEST (SpectrumAnalyser, SmoothingCoefficientFollowsFrameRate)
{
    // coefficient = 1 - exp (-4.605 / (0.5 s x rate / 1024)), computed separately:
    // 44100 -> 43.06640625 frames/s, 48000 -> 46.875 frames/s.
    struct Case { double rate, frameRate, coefficient; };
    const Case cases[] = {
        { 44100.0, 43.06640625, 0.19253517266424824 },
        { 48000.0, 46.875, 0.17838223651379903 },
    };

    for (auto c : cases)
    {
        auto a = makeAnalyser (c.rate);
        EXPECT_EQ (a->getSampleRate(), c.rate);
        EXPECT_EQ (a->getFrameRate(), c.frameRate);
        EXPECT_NEAR (a->getCoefficient(), c.coefficient, 1e-15);
    }

    // Until prepared the frame rate is 44100: 1 - exp (-4.605 / (0.5 x 44100)).
    EXPECT_NEAR (std::make_unique<SpectrumAnalyser>()->getCoefficient(), 0.00020882173112146685, 1e-17);
}

TEST (SpectrumAnalyser, NothingIsPublishedBeforeTheFrameIsFull)
{
    auto a = makeAnalyser (44100.0);

    for (int n = 0; n < 1023; ++n)
        a->pushSample (std::sin (twoPi * 64 * n / 1024));

    EXPECT_EQ (a->getFifoIndex(), 1023);
    for (int k = 0; k < SpectrumAnalyser::numBins; ++k)
        ASSERT_EQ (a->getMagnitude (k), 0.0) << k;

    a->pushSample (std::sin (twoPi * 64 * 1023 / 1024));
    EXPECT_EQ (a->getFifoIndex(), 0);

    // First frame: 0.5 (Hann-windowed full-scale sine) times one smoothing step
    // 0.19253517266424824 -> 0.09626758633212412; the neighbours get half of that.
    EXPECT_NEAR (a->getMagnitude (64), 0.09626758633212412, 1e-12);
    EXPECT_NEAR (a->getMagnitude (63), 0.04813379316606206, 1e-12);
    EXPECT_NEAR (a->getMagnitude (65), 0.04813379316606206, 1e-12);
    EXPECT_NEAR (a->getMagnitude (100), 0.0, 1e-12);
}

TEST (SpectrumAnalyser, BinCentreSineSettlesToHalfScale)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        auto a = makeAnalyser (rate);
        pushBinCentreSine (*a, 64, 300); // (1 - 0.178)^300 leaves < 1e-25 of the step

        // Periodic Hann: coherent gain 0.5 at the bin, 0.25 at each neighbour,
        // nothing elsewhere; the upper half mirrors the lower one.
        EXPECT_NEAR (a->getMagnitude (64), 0.5, 1e-12) << rate;
        EXPECT_NEAR (a->getMagnitude (63), 0.25, 1e-12) << rate;
        EXPECT_NEAR (a->getMagnitude (65), 0.25, 1e-12) << rate;
        EXPECT_NEAR (a->getMagnitude (960), 0.5, 1e-12) << rate;
        EXPECT_NEAR (a->getMagnitude (10), 0.0, 1e-12) << rate;
        EXPECT_NEAR (a->getMagnitude (300), 0.0, 1e-12) << rate;
    }
}

TEST (SpectrumAnalyser, ResetClearsEverythingAndRestartsTheFrame)
{
    auto a = makeAnalyser (44100.0);
    pushBinCentreSine (*a, 64, 3);
    for (int n = 0; n < 100; ++n)
        a->pushSample (0.9);
    ASSERT_GT (a->getMagnitude (64), 0.1);
    ASSERT_EQ (a->getFifoIndex(), 100);

    a->reset();
    EXPECT_EQ (a->getFifoIndex(), 0);
    EXPECT_EQ (a->getMagnitude (64), 0.0);
    EXPECT_EQ (a->getValueDb (64.0f), -96.0f);

    // The 1023 samples after a reset produce no new frame, the 1024th does,
    // and it starts from a cleared smoothing state (one step of 0.5).
    for (int n = 0; n < 1023; ++n)
        a->pushSample (std::sin (twoPi * 64 * n / 1024));
    EXPECT_EQ (a->getMagnitude (64), 0.0);
    a->pushSample (std::sin (twoPi * 64 * 1023 / 1024));
    EXPECT_NEAR (a->getMagnitude (64), 0.09626758633212412, 1e-12);
}

TEST (SpectrumAnalyser, SilenceDecaysToExactlyZero)
{
    auto a = makeAnalyser (44100.0);
    pushBinCentreSine (*a, 64, 300);

    // Each silent frame keeps (1 - 0.19253517266424824) of a bin.
    for (int n = 0; n < 1024; ++n)
        a->pushSample (0.0);
    EXPECT_NEAR (a->getMagnitude (64), 0.5 * (1.0 - 0.19253517266424824), 1e-9);

    // About 3300 frames take 0.5 below the smallest normal double; the state
    // then lands on 0 instead of crawling through denormals.
    for (int n = 0; n < 4000 * 1024; ++n)
        a->pushSample (0.0);
    for (int k = 0; k < SpectrumAnalyser::numBins; ++k)
        ASSERT_EQ (a->getMagnitude (k), 0.0) << k;
    EXPECT_EQ (a->getValueDb (64.0f), -96.0f);
}

TEST (SpectrumAnalyser, NonFiniteSamplesDoNotStickInTheSpectrum)
{
    auto a = makeAnalyser (44100.0);
    a->pushSample (std::numeric_limits<double>::quiet_NaN());
    a->pushSample (std::numeric_limits<double>::infinity());
    pushBinCentreSine (*a, 64, 300);

    for (int k = 0; k < SpectrumAnalyser::numBins; ++k)
        ASSERT_TRUE (std::isfinite (a->getMagnitude (k))) << k;
    EXPECT_NEAR (a->getMagnitude (64), 0.5, 1e-3);
}

TEST (SpectrumAnalyser, BlocksGiveTheSpectrumOfSingleSamples)
{
    // Blocks of uneven length across frame boundaries, with a sample that is
    // not a number on the way: the same frames, so the same magnitudes.
    auto blocked = makeAnalyser (48000.0);
    auto single = makeAnalyser (48000.0);
    std::vector<double> x;

    for (int n = 0; n < 5 * SpectrumAnalyser::numBins + 300; ++n)
        x.push_back (std::sin (0.3 * n) * std::sin (0.0021 * n) + (n % 7 == 0 ? 0.1 : 0.0));

    x[1500] = std::numeric_limits<double>::quiet_NaN();
    const int blockSizes[] { 1, 511, 1024, 2000, 37 };

    for (size_t pos = 0, b = 0; pos < x.size(); ++b)
    {
        const size_t n = std::min ((size_t) blockSizes[b % 5], x.size() - pos);
        blocked->pushSamples (x.data() + pos, (int) n);

        for (size_t i = pos; i < pos + n; ++i)
            single->pushSample (x[i]);

        pos += n;
        ASSERT_EQ (blocked->getFifoIndex(), single->getFifoIndex());
    }

    // Five frames went through: sin (0.3 n) lies at bin 0.3 / 2 pi x 1024 = 48.9.
    EXPECT_GT (single->getMagnitude (49), 0.01);

    for (int k = 0; k < SpectrumAnalyser::numBins; ++k)
        ASSERT_EQ (blocked->getMagnitude (k), single->getMagnitude (k)) << k;
}
