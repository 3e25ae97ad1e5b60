/*
 * Checks the level meters, the spectrum's dB read-out and DisplayData, which sends input and
 * output pairs to four meters and, as these tests expect, feeds the output through a high-pass and
 * a trim into a spectrum analyser. Meter tests trace the instant attack, the dB-domain release
 * towards the -72 dB floor and the mapping 1 + dB / 72 onto 0..1. Spectrum tests interpolate
 * between bins in dB and clamp any position to bins 0..1023. DisplayData tests cover channel
 * clamping, reset, and a block path that must match per-sample pushes exactly. A small effect then
 * serves the read-outs through both interfaces.
 */
#include "DataSource.h"
#include "DisplayData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// The phase uses n % 1024, so every frame repeats exactly the same samples and the argument to sin
// stays small.
constexpr double twoPi = 6.283185307179586;

/** A fully settled full-scale sine at the centre of bin 64: magnitudes 0.5 at
    bin 64, 0.25 at bins 63 and 65, nothing elsewhere. */
std::unique_ptr<SpectrumAnalyser> analyserWithBin64Sine()
{
    // Three hundred frames at the 44100 smoothing step of 0.1925 leave (1 - 0.1925)^300 of the
    // start, far below any tolerance used here.
    auto a = std::make_unique<SpectrumAnalyser>();
    a->prepare (44100.0);
    for (int n = 0; n < 300 * 1024; ++n)
        a->pushSample (std::sin (twoPi * 64 * (n % 1024) / 1024));
    return a;
}
} // namespace

//==============================================================================
TEST (LevelMeter, ReleaseCoefficientIsForFortyFourPointOneKilohertz)
{
    LevelMeter meter;
    // An attack coefficient of 1 lets the first sample set the level outright, which the
    // normalisation cases below rely on.
    EXPECT_EQ (meter.getAttackCoefficient(), 1.0);
    // 1 - exp (-4.605 / (44100 x 2.5))
    EXPECT_NEAR (meter.getReleaseCoefficient(), 4.176783518272664e-05, 1e-18);
    // An unfed meter reads the floor.
    EXPECT_EQ (meter.getLevelDb(), -72.0);
}

TEST (LevelMeter, GetLevelNormalisesTheLevel)
{
    // 1 + min (dB, 0) / 72 after one sample into a fresh meter (instant attack):
    // 0.5 -> -6.0206 dB -> 0.91638058; -36 dB -> 0.5; below 10^-3.6 stays at the floor.
    struct Case { double sample; float expected; };
    // Worked case: 0.5 gives 20 log10 0.5 = -6.0206 dB, and 1 + (-6.0206) / 72 = 0.91638; a
    // negative sample reads by its magnitude.
    const Case cases[] = {
        { 1.0, 1.0f },
        { 0.5, 0.9163805842399597f },
        { -0.5, 0.9163805842399597f },
        { 2.0, 1.0f },                           // above full scale reads as full scale
        { 0.015848931924611134, 0.5f },          // 10^(-36 / 20)
        { 1.0e-4, 0.0f },                        // below the -72 dB floor
        { 0.0, 0.0f },
    };

    // Channels 0 and 1 go through pushInput, channels 2 and 3 through pushOutput; the other side
    // gets 0, so only the meter under test sees the sample.
    for (int channel = 0; channel < DisplayData::numMeters; ++channel)
    {
        for (auto c : cases)
        {
            // A fresh display per case, so no release from an earlier case carries over.
            auto display = std::make_unique<DisplayData>();
            if (channel < 2)
                display->pushInput (channel == 0 ? c.sample : 0.0, channel == 1 ? c.sample : 0.0);
            else
                display->pushOutput (channel == 2 ? c.sample : 0.0, channel == 3 ? c.sample : 0.0);

            EXPECT_NEAR (display->getLevel (channel), c.expected, 1e-6f) << "channel " << channel << " sample " << c.sample;
        }
    }
}

// Normalised after 1 s: 1 + (-60.588) / 72 = 0.15850; after 2.5 s: 1 + (-71.280) / 72 = 0.0100017.
TEST (LevelMeter, SilenceReleasesTowardsTheFloor)
{
    // env(n) = -72 + 72 (1 - 4.176783518272664e-05)^n after a 0 dB sample:
    // 1 s (44100 samples) -> -60.58799217521619 dB, level 0.15850010514259338;
    // 2.5 s (110250 samples) -> -71.27987745566524 dB, 99 % of the way.
    LevelMeter meter;
    // A 1.0 sample reads exactly 0 dB, which gives the release a known start.
    meter.pushSample (1.0);
    EXPECT_EQ (meter.getLevelDb(), 0.0);

    // The release is followed in dB, not in linear amplitude, so the level is the closed form
    // above after any number of zeros.
    for (int n = 0; n < 44100; ++n)
        meter.pushSample (0.0);
    EXPECT_NEAR (meter.getLevelDb(), -60.58799217521619, 1e-9);
    EXPECT_NEAR (meter.getNormalisedLevel(), 0.15850010514259338f, 1e-6f);

    for (int n = 44100; n < 110250; ++n)
        meter.pushSample (0.0);
    EXPECT_NEAR (meter.getLevelDb(), -71.27987745566524, 1e-9);
    EXPECT_NEAR (meter.getNormalisedLevel(), 0.01000170223414898f, 1e-6f);
}

TEST (LevelMeter, FloorAmplitudeIsTenToTheFloorOverTwenty)
{
    // Python: 10 ** (-72 / 20) = 0.00025118864315095795, 10 ** (-96 / 20) = 1.584893192461114e-05.
    EXPECT_EQ (LevelMeter::floorAmplitude, 0.00025118864315095795);
    // Spectrum values read -96 dB at this floor, as the interpolation tests below expect.
    EXPECT_EQ (SpectrumAnalyser::floorAmplitude, 1.584893192461114e-05);

    // A sample just above 10^(-72/20) is measured, not floored:
    // 20 log10 (0.000251188643150959) = -71.99999999999997 (Python).
    LevelMeter meter;
    // The threshold is exact: amplitudes at or above the floor are measured through the logarithm,
    // and those below read -72 without one.
    meter.pushSample (0.000251188643150959);
    EXPECT_EQ (meter.getLevelDb(), -71.99999999999997);

    // One just below it counts as silence.
    LevelMeter quiet;
    quiet.pushSample (0.0002511886431509579);
    EXPECT_EQ (quiet.getLevelDb(), -72.0);
}

TEST (LevelMeter, NonFiniteSamplesAreIgnored)
{
    LevelMeter meter;
    // A finite level first, so that ignored samples can be told apart from a reset.
    meter.pushSample (0.5);
    const double before = meter.getLevelDb();

    meter.pushSample (std::numeric_limits<double>::infinity());
    meter.pushSample (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (meter.getLevelDb(), before);

    // After the non-finite samples a zero still releases the level, so neither infinity nor NaN
    // stayed in the state.
    meter.pushSample (0.0);
    EXPECT_TRUE (std::isfinite (meter.getLevelDb()));
    EXPECT_LT (meter.getLevelDb(), before);
}

//==============================================================================
TEST (SpectrumValueDb, InterpolatesNeighbouringBinsInDecibels)
{
    auto a = analyserWithBin64Sine();

    // dB(64) = 20 log10 0.5, dB(63) = dB(65) = 20 log10 0.25, elsewhere -96;
    // result = (dB(j) - dB(i)) x frac + dB(i) in single precision.
    struct Case { float position; float expected; };
    // Worked case 64.75: i = 64, j = 65, frac 0.75, so -6.0206 + 0.75 x (-12.0412 + 6.0206) =
    // -10.5360. For 65.25: -12.0412 + 0.25 x (-96 + 12.0412) = -33.0309.
    const Case cases[] = {
        { 64.0f, -6.020599842071533f },
        { 63.0f, -12.041199684143066f },
        { 63.5f, -9.030900001525879f },
        { 64.75f, -10.536049842834473f },
        { 65.25f, -33.03089904785156f },
        { 200.0f, -96.0f },
        { 1023.5f, -96.0f },   // j is clamped to 1023
    };

    for (auto c : cases)
        EXPECT_NEAR (a->getValueDb (c.position), c.expected, 2e-5f) << c.position;
}

TEST (SpectrumValueDb, ClampsPositionsOutsideTheBins)
{
    auto a = analyserWithBin64Sine();
    // Bins 0 and 1023 are the references: NaN, negatives and minus infinity must read bin 0, and
    // anything past the end must read bin 1023.
    const float bin0 = a->getValueDb (0.0f);
    const float bin1023 = a->getValueDb (1023.0f);

    EXPECT_EQ (a->getValueDb (std::numeric_limits<float>::quiet_NaN()), bin0);
    EXPECT_EQ (a->getValueDb (-3.5f), bin0);
    EXPECT_EQ (a->getValueDb (-std::numeric_limits<float>::infinity()), bin0);
    EXPECT_EQ (a->getValueDb (5000.0f), bin1023);
    EXPECT_EQ (a->getValueDb (std::numeric_limits<float>::infinity()), bin1023);
}

TEST (SpectrumValueDb, ZeroMagnitudeReadsTheFloor)
{
    // A never-prepared, never-fed analyser has all magnitudes zero, and zero must read the -96
    // floor rather than the logarithm of zero.
    SpectrumAnalyser a;
    for (float position : { 0.0f, 10.5f, 1023.0f })
        EXPECT_EQ (a.getValueDb (position), -96.0f);
}

//==============================================================================
TEST (DisplayData, ReportsBinsAndSampleRate)
{
    auto display = std::make_unique<DisplayData>();
    EXPECT_EQ (display->getNumBins (0), 1024);
    EXPECT_EQ (display->getSampleRate (0), 44100);

    display->prepare (48000.0);
    EXPECT_EQ (display->getSampleRate (0), 48000);
    // The reported rate is truncated to an int, while the frame rate keeps the fraction: 88200.9 /
    // 1024.
    display->prepare (88200.9);
    EXPECT_EQ (display->getSampleRate (0), 88200);   // truncated
    EXPECT_NEAR (display->analyser.getFrameRate(), 88200.9 / 1024.0, 1e-9);
}

TEST (DisplayData, LevelChannelIsClampedToTheFourMeters)
{
    // Only input left (1.0) and output right (0.5) are fed, so the clamped ends are told apart by
    // their values.
    auto display = std::make_unique<DisplayData>();
    display->pushInput (1.0, 0.0);
    display->pushOutput (0.0, 0.5);

    EXPECT_EQ (display->getLevel (-1), display->getLevel (0));
    EXPECT_EQ (display->getLevel (-1), 1.0f);
    EXPECT_EQ (display->getLevel (9), display->getLevel (3));
    EXPECT_NEAR (display->getLevel (9), 0.9163805842399597f, 1e-6f);
}

TEST (DisplayData, OutputFeedsTheMidThroughHighPassAndTrim)
{
    auto display = std::make_unique<DisplayData>();
    // Worked amplitude: 0.5 x 10^-0.6 = 0.125594, times |H| = 0.999839, gives 0.125574, which is
    // 20 log10 = -18.022 dB.
    display->prepare (44100.0);

    // Full-scale sine at the centre of bin 64 (2756.25 Hz) on both sides:
    // 0.5 x 10^-0.6 x |H| with the 100 Hz high-pass (q 2/3) giving
    // |H| = 0.999838883032241 -> 0.125574086199219 = -18.021999470229613 dB.
    for (int n = 0; n < 300 * 1024; ++n)
    {
        const double x = std::sin (twoPi * 64 * (n % 1024) / 1024);
        display->pushOutput (x, x);
    }
    EXPECT_NEAR (display->analyser.getMagnitude (64), 0.125574086199219, 1e-6);
    EXPECT_NEAR (display->getValueDb (0, 64.0f), -18.021999470229613f, 1e-4f);
    // The meter sees full scale rather than -18 dB, so the meters read the output before the
    // high-pass and trim.
    EXPECT_NEAR (display->getLevel (DisplayData::outputLeft), 1.0f, 1e-4f); // a few samples past the last peak

    // Opposite sides cancel in the mid signal: the spectrum goes silent, the meters do not.
    display->reset();
    // Reset cleared the smoothing, so four frames of a mid signal that cancels to zero keep every
    // magnitude at exactly 0.
    for (int n = 0; n < 4 * 1024; ++n)
    {
        const double x = std::sin (twoPi * 64 * (n % 1024) / 1024);
        display->pushOutput (x, -x);
    }
    EXPECT_EQ (display->getValueDb (0, 64.0f), -96.0f);
    EXPECT_NEAR (display->getLevel (DisplayData::outputRight), 1.0f, 1e-4f);
}

TEST (DisplayData, ResetClearsTheSpectrumButKeepsTheMeters)
{
    auto display = std::make_unique<DisplayData>();
    display->prepare (44100.0);
    display->pushInput (0.5, 0.5);
    // Two whole frames of 0.7 DC, so at least one frame has reached the analyser and bin 0 is
    // nonzero.
    for (int n = 0; n < 2048; ++n)
        display->pushOutput (0.7, 0.7);
    ASSERT_GT (display->analyser.getMagnitude (0), 0.0);

    display->reset();
    EXPECT_EQ (display->analyser.getMagnitude (0), 0.0);
    EXPECT_EQ (display->analyser.getFifoIndex(), 0);
    // Reset must also clear the high-pass memory, or the old output would leak into the next
    // frames.
    EXPECT_EQ (display->spectrumHighPass.channel.x1, 0.0);
    EXPECT_EQ (display->spectrumHighPass.channel.y1, 0.0);
    EXPECT_NEAR (display->getLevel (DisplayData::inputLeft), 0.9163805842399597f, 1e-6f);
}

TEST (DisplayData, ABlockFeedsTheMetersAndTheSpectrumAsSingleSamplesDo)
{
    // Inputs and outputs at different levels and shapes: a block at a time
    // (the meters side by side) against pushInput and pushOutput per sample.
    auto blocked = std::make_unique<DisplayData>();
    auto single = std::make_unique<DisplayData>();
    blocked->prepare (48000.0);
    single->prepare (48000.0);
    // Four shapes: a decaying sine, a 0.6 spike every 97 samples over a quiet sine, a modulated
    // sine, and a cosine that stops halfway.
    std::vector<double> signals[4];

    for (int n = 0; n < 3000; ++n)
    {
        const double decay = std::exp (-n / 700.0);
        signals[0].push_back (0.9 * decay * std::sin (0.05 * n));
        signals[1].push_back (n % 97 == 0 ? 0.6 : 0.01 * std::sin (0.3 * n));
        signals[2].push_back (0.3 * std::sin (0.011 * n) * std::sin (0.17 * n));
        signals[3].push_back (n < 1500 ? 0.7 * std::cos (0.02 * n) : 0.0);
    }

    // Twelve blocks of 250. The meters are compared after each block with exact equality, so the
    // block path must give the same bits.
    for (int pos = 0; pos < 3000; pos += 250)
    {
        blocked->pushBlock (signals[0].data() + pos, signals[1].data() + pos, signals[2].data() + pos,
                            signals[3].data() + pos, 250);

        for (int n = pos; n < pos + 250; ++n)
        {
            single->pushInput (signals[0][(size_t) n], signals[1][(size_t) n]);
            single->pushOutput (signals[2][(size_t) n], signals[3][(size_t) n]);
        }

        for (int m = 0; m < DisplayData::numMeters; ++m)
            ASSERT_EQ (blocked->meters[m].getLevelDb(), single->meters[m].getLevelDb()) << "meter " << m << " at " << pos;
    }

    // Two frames went into the analyser, and a level that is no longer the attack.
    EXPECT_GT (single->analyser.getMagnitude (5), 0.0);
    // The exp(-n / 700) decay pulls input left well below its first peak, so the release path is
    // compared as well.
    EXPECT_LT (single->meters[DisplayData::inputLeft].getLevelDb(), -1.0);

    for (int bin = 0; bin < SpectrumAnalyser::numBins; ++bin)
        ASSERT_EQ (blocked->analyser.getMagnitude (bin), single->analyser.getMagnitude (bin)) << bin;
}

//==============================================================================
namespace
{
/** How an effect exposes the read-outs: it implements both interfaces and forwards. */
struct ForwardingEffect final : public PeakMeterDataSource, public DataSource
{
    // Each read-out forwards to the display, with the same channel and position arguments.
    float getLevel (int channel) const override                          { return display.getLevel (channel); }
    int getNumBins (int channel) const override                          { return display.getNumBins (channel); }
    int getSampleRate (int channel) const override                       { return display.getSampleRate (channel); }
    float getValueDb (int channel, float position) const override        { return display.getValueDb (channel, position); }

    DisplayData display;
};
} // namespace

TEST (DataSourceInterfaces, ReadThroughEitherInterfaceAndDeleteThroughEither)
{
    {
        // The effect is created and destroyed through a DataSource pointer alone.
        std::unique_ptr<DataSource> spectrum = std::make_unique<ForwardingEffect>();
        EXPECT_EQ (spectrum->getNumBins (0), 1024);
        EXPECT_EQ (spectrum->getValueDb (0, 3.0f), -96.0f);
    }
    {
        auto effect = std::make_unique<ForwardingEffect>();
        // One output sample of 1.0 sets output left to full scale; the inputs are never fed, so
        // they stay at the floor, which normalises to 0.
        effect->display.pushOutput (1.0, 1.0);
        std::unique_ptr<PeakMeterDataSource> meters = std::move (effect);
        EXPECT_EQ (meters->getLevel (DisplayData::outputLeft), 1.0f);
        EXPECT_EQ (meters->getLevel (DisplayData::inputLeft), 0.0f);
    }
}
