/*
 * Tests a 2048-point pitch shifter with four-fold overlap, working on 512-sample hops.
 * processFrame takes a time-domain frame and returns the windowed, processed frame.
 * processSpectrum works on separate real and imaginary arrays, carrying phase from one call to the
 * next in previousPhase and accumulatedPhase. The tests cover the bin spacing set by prepare,
 * exact reconstruction at unity, how bins move for factors 2 and 0.5, phase advance at the true
 * frequency, non-finite input, and reset. They read internal arrays directly, so renaming those
 * fields breaks the tests.
 */
#include "PhaseVocoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using Shifter = AudioDev::Vocoder::PitchShifterGenericMono<2048, 4>;

constexpr int frameSize = 2048;
// A quarter of the frame, matching four-fold overlap; 1025 bins run from DC to Nyquist.
constexpr int hop = 512;
constexpr int numBins = 1025;
constexpr double truePi = 3.141592653589793;

double wrapPhase (double x)
{
    // Maps any phase difference into [-pi, pi], so comparisons ignore whole turns.
    return std::remainder (x, 2.0 * truePi);
}

/** A test tone: three partials (one between bins) and a little deterministic noise. */
std::vector<double> testSignal (int length)
{
    std::vector<double> x ((size_t) length);
    uint32_t state = 12345;

    for (int n = 0; n < length; ++n)
    {
        // Fixed-seed linear congruential generator, so every call yields the same signal.
        state = state * 1664525u + 1013904223u;
        // Top 24 bits scaled to [0, 1), centred, then scaled to plus or minus 0.025.
        const double noise = ((double) (state >> 8) / 16777216.0 - 0.5) * 0.05;
        // At 48 kHz with 23.4375 Hz bins, 2937.7 Hz sits at about bin 125.34, between bins; 15 kHz
        // is bin 640.
        x[(size_t) n] = 0.5 * std::sin (2.0 * truePi * 440.0 * n / 48000.0)
                      + 0.3 * std::sin (2.0 * truePi * 2937.7 * n / 48000.0 + 0.4)
                      + 0.1 * std::cos (2.0 * truePi * 15000.0 * n / 48000.0)
                      + noise;
    }

    return x;
}

/** Spectrum arrays of FrameSize entries, empty. */
struct Spectrum
{
    // Full frame length, though only the first 1025 bins are checked.
    std::vector<double> re = std::vector<double> (frameSize, 0.0);
    std::vector<double> im = std::vector<double> (frameSize, 0.0);

    double magnitude (int k) const      { return std::hypot (re[(size_t) k], im[(size_t) k]); }
    double phase (int k) const          { return std::atan2 (im[(size_t) k], re[(size_t) k]); }
};
} // namespace

TEST (PitchShifter, ConstructionAndPrepareSetTheBinSpacing)
{
    auto shifter = std::make_unique<Shifter>();
    EXPECT_EQ (shifter->pitchFactor, 1.0);
    // 44100 / 2048 is exact in binary, so exact equality holds.
    EXPECT_EQ (shifter->binHz, 21.533203125); // 44100 / 2048
    EXPECT_EQ (shifter->windows.selected, WindowSet2048::sqrtHann);
    EXPECT_EQ (Shifter::hopSize, 512);

    // fs / 2048
    struct Case { double fs, binHz; };
    for (auto c : { Case { 44100.0, 21.533203125 }, Case { 48000.0, 23.4375 }, Case { 96000.0, 46.875 } })
    {
        shifter->prepare (c.fs);
        EXPECT_EQ (shifter->binHz, c.binHz);
    }

    // binHz keeps the 46.875 from the last valid prepare.
    shifter->prepare (0.0); // ignored: the synthesis divides by binHz
    EXPECT_EQ (shifter->binHz, 46.875);

    auto engineShifter = std::make_unique<Shifter> (Shifter::enginePitchFactor);
    EXPECT_EQ (engineShifter->pitchFactor, 2.0);
}

TEST (PitchShifter, OneFrameAtUnityComesBackTwiceHannWindowed)
{
    // sqrt-Hann in, untouched spectrum, sqrt-Hann out, x 2: 2 x (1 - cos (2 pi n / 2048)) / 2 x x[n].
    auto shifter = std::make_unique<Shifter>();
    const auto x = testSignal (frameSize);
    auto frame = x;

    shifter->processFrame (frame.data());

    for (int n = 0; n < frameSize; ++n)
    {
        const double hann = (1.0 - std::cos (2.0 * truePi * n / frameSize)) / 2.0;
        ASSERT_NEAR (frame[(size_t) n], 2.0 * hann * x[(size_t) n], 1e-9) << n;
    }
}

TEST (PitchShifter, OverlapAddAtUnityReproducesTheInput)
{
    // Frames every 512 samples, processed and summed back at their own place,
    // scaled by 1 / overlap. Wherever four frames overlap the sum is the input.
    auto shifter = std::make_unique<Shifter>();
    shifter->prepare (48000.0);

    constexpr int numFrames = 40;
    // 40 frames span 39 x 512 + 2048 = 22016 samples.
    const int length = (numFrames - 1) * hop + frameSize;
    const auto x = testSignal (length);
    std::vector<double> y ((size_t) length, 0.0);
    std::vector<double> frame (frameSize);

    for (int f = 0; f < numFrames; ++f)
    {
        const int start = f * hop;
        std::copy (x.begin() + start, x.begin() + start + frameSize, frame.begin());
        shifter->processFrame (frame.data());

        for (int n = 0; n < frameSize; ++n)
            y[(size_t) (start + n)] += frame[(size_t) n] / Shifter::overlap;
    }

    double worst = 0.0;
    // Skips the first and last 1536 samples, where fewer than four frames overlap.
    for (int n = frameSize - hop; n < length - (frameSize - hop); ++n)
        worst = std::max (worst, std::abs (y[(size_t) n] - x[(size_t) n]));

    EXPECT_LT (worst, 1e-8);
}

TEST (PitchShifter, OctaveUpMovesBinKToTwoKAndDropsBinsAbove512)
{
    auto shifter = std::make_unique<Shifter> (2.0);

    struct Bin { int k; double magnitude; };
    // Bin 512 lands exactly on Nyquist (1024); 513, 700 and 1024 would land past it and must
    // vanish.
    const Bin bins[] = { { 3, 0.5 }, { 100, 1.0 }, { 511, 0.25 }, { 512, 0.75 }, { 513, 2.0 }, { 700, 3.0 }, { 1024, 4.0 } };

    Spectrum s;
    for (auto b : bins)
        s.re[(size_t) b.k] = b.magnitude;

    shifter->processSpectrum (s.re.data(), s.im.data());

    std::vector<double> expected (numBins, 0.0);
    for (auto b : bins)
        if (2 * b.k <= 1024)
            expected[(size_t) (2 * b.k)] = b.magnitude;

    // Every bin is checked, so any leakage into bins expected empty fails too.
    for (int j = 0; j < numBins; ++j)
        ASSERT_NEAR (s.magnitude (j), expected[(size_t) j], 1e-12) << "bin " << j;
}

TEST (PitchShifter, BinsSharingATargetAddTheirMagnitudes)
{
    // Factor 0.5: bins 6 and 7 both land on bin 3 ((int) 3.5 = 3).
    auto shifter = std::make_unique<Shifter> (0.5);

    Spectrum s;
    s.re[6] = 0.25;
    s.re[7] = 0.5;
    shifter->processSpectrum (s.re.data(), s.im.data());

    // The two phase-zero bins both land on bin 3 and their magnitudes add, 0.25 + 0.5; their
    // source bins end up empty.
    EXPECT_NEAR (s.magnitude (3), 0.75, 1e-12);
    EXPECT_NEAR (s.magnitude (6), 0.0, 1e-12);
    EXPECT_NEAR (s.magnitude (7), 0.0, 1e-12);
}

TEST (PitchShifter, OctaveUpDoublesTheTrueFrequency)
{
    // A partial in bin k = 100 that advances by k pi/2 + d per hop has the true
    // frequency (k + 4 d / (2 pi)) x binHz. One octave up it lands in bin 200
    // with twice that frequency, so its phase there advances by twice as much.
    auto shifter = std::make_unique<Shifter> (2.0);
    shifter->prepare (48000.0);

    constexpr int k = 100;
    constexpr double d = 0.3;
    // The expected advance per hop for bin k is k x 2 pi x 512 / 2048 = k pi / 2; d is the extra
    // deviation.
    const double advance = k * truePi / 2.0 + d;
    // With d = 0.3 the partial sits 0.19099 bins above bin 100: 100.19099 x 23.4375, about 2348.23
    // Hz.
    const double trueFrequency = (k + 4.0 * d / (2.0 * truePi)) * 23.4375;

    double outPhase[3] {};
    for (int f = 0; f < 3; ++f)
    {
        Spectrum s;
        s.re[k] = 0.8 * std::cos (0.7 + f * advance);
        s.im[k] = 0.8 * std::sin (0.7 + f * advance);
        shifter->processSpectrum (s.re.data(), s.im.data());

        EXPECT_NEAR (s.magnitude (2 * k), 0.8, 1e-12);
        outPhase[f] = s.phase (2 * k);

        // The first frame has no previous phase, so frequencies are checked from the second frame
        // on.
        if (f > 0)
        {
            EXPECT_NEAR (shifter->analysisFrequency[k], trueFrequency, 1e-9);
            EXPECT_NEAR (shifter->synthesisFrequency[2 * k], 2.0 * trueFrequency, 1e-9);
        }
    }

    for (int f = 1; f < 3; ++f)
        EXPECT_NEAR (wrapPhase (outPhase[f] - outPhase[f - 1] - 2.0 * advance), 0.0, 1e-9) << f;
}

TEST (PitchShifter, NonFiniteBinsCountAsEmptyAndLeaveNoTrace)
{
    auto shifter = std::make_unique<Shifter>();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    Spectrum bad;
    bad.re[10] = nan;
    bad.im[20] = std::numeric_limits<double>::infinity();
    bad.re[30] = 1.0;
    // A NaN real part and an infinite imaginary part, next to a finite bin that must pass
    // unchanged.
    shifter->processSpectrum (bad.re.data(), bad.im.data());

    for (int j = 0; j < numBins; ++j)
    {
        ASSERT_TRUE (std::isfinite (bad.re[(size_t) j]) && std::isfinite (bad.im[(size_t) j])) << j;
        // The phase arrays must stay finite as well, or the bad value would spread into later
        // frames.
        ASSERT_TRUE (std::isfinite (shifter->previousPhase[j]) && std::isfinite (shifter->accumulatedPhase[j])) << j;
    }

    EXPECT_EQ (bad.magnitude (10), 0.0);
    EXPECT_EQ (bad.magnitude (20), 0.0);
    EXPECT_NEAR (bad.magnitude (30), 1.0, 1e-12);
}

TEST (PitchShifter, ResetForgetsThePhaseHistory)
{
    auto used = std::make_unique<Shifter> (2.0);
    auto fresh = std::make_unique<Shifter> (2.0);
    const auto x = testSignal (3 * frameSize);

    std::vector<double> frame (frameSize);
    for (int f = 0; f < 4; ++f)
    {
        std::copy (x.begin() + f * hop, x.begin() + f * hop + frameSize, frame.begin());
        used->processFrame (frame.data());
    }

    // Hand-set values that reset has to clear.
    used->overlapMemory[17] = 1.0;
    used->position = 5;
    used->reset();
    EXPECT_EQ (used->overlapMemory[17], 0.0);
    EXPECT_EQ (used->position, 0);
    EXPECT_EQ (used->pitchFactor, 2.0);

    auto a = std::vector<double> (x.begin(), x.begin() + frameSize);
    auto b = a;
    used->processFrame (a.data());
    // Bit-identical output from the reset shifter and a fresh one shows reset kept no phase
    // history.
    fresh->processFrame (b.data());

    for (int n = 0; n < frameSize; ++n)
        ASSERT_EQ (a[(size_t) n], b[(size_t) n]) << n;
}
