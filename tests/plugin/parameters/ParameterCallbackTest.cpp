/*
 * Tests that the parameter callbacks of ORMOTemplateAudioProcessor set the effect chain and its
 * engine, and only when queued values are drained. prepareToPlay does the first drain and the
 * start of each processed block does the later ones. The tests queue a plain value with
 * setParameter, run one block of silence so the drain applies it, then read the state straight
 * from getEffect(). Further tests check settings that no parameter drives, that two parameters
 * clear the reverse tail, that eco mode and resolution set the line counts, and that extreme
 * filter settings stay finite at low sample rates.
 */
#include "plugin/ProcessorFixture.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace ProcessorTesting;

namespace
{
    // Used for gains worked out in double precision from decibel formulas.
    constexpr double tolerance = 1.0e-12;
}

// Nothing reaches the effect chain before the first drain; the first drain
// (in prepareToPlay) runs every callback with the parameter's default.
TEST_F (ProcessorTest, FirstDrainAppliesEveryDefault)
{
    // Built without makeProcessor so that the state before prepareToPlay, and so before any drain,
    // can be seen.
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    auto& effect = processor->getEffect();
    auto& engine = effect.engine;

    EXPECT_EQ (effect.endIndex, 3) << "the effect chain's own value until the first drain";
    EXPECT_EQ (effect.getMixPercent(), 100.0);

    processor->prepareToPlay (sampleRate, blockSize);

    EXPECT_TRUE (processor->isPowerOn());
    EXPECT_FALSE (processor->isBypassInProgress());
    EXPECT_FALSE (effect.eco);
    EXPECT_FALSE (engine.eco);
    EXPECT_EQ (effect.resolution, 1);
    EXPECT_EQ (effect.startIndex, 0);
    EXPECT_EQ (effect.startMs, 0.0);
    EXPECT_TRUE (effect.startSync);
    EXPECT_TRUE (engine.startSync);
    EXPECT_EQ (effect.endIndex, 15);
    EXPECT_EQ (effect.endMs, 2500.0);
    EXPECT_TRUE (effect.endSync);
    EXPECT_FALSE (engine.frozen);
    // size indexes steps of 25: index 3 gives 75 and index 0 gives 0 in the cases below.
    EXPECT_EQ (effect.size, 50.0);                                  // index 2 x 25
    EXPECT_NEAR (engine.earlyHighPassLeft.frequency, 110.0, 1.0e-4);
    EXPECT_NEAR (engine.earlyHighPassRight.frequency, 110.0, 1.0e-4);
    EXPECT_NEAR (engine.earlyLowPassLeft.frequency, 15000.0, 1.0e-2);
    EXPECT_NEAR (engine.earlyLowPassRight.frequency, 15000.0, 1.0e-2);
    EXPECT_EQ (engine.sparklePre.gainDb, 4.5);                      // 50 / 100 x 9
    EXPECT_EQ (engine.sparklePost.gainDb, 4.5);
    EXPECT_EQ (effect.gate.threshold, -60.0);
    EXPECT_FALSE (effect.gateOn);
    EXPECT_EQ (effect.gate.follower.releaseMs, 3000.0);             // 200 x 15
    EXPECT_EQ (engine.toneLowShelf.gainDb, -0.5625);                // -3.75 x 0.15
    EXPECT_EQ (engine.toneHighShelf.gainDb, 0.5625);
    EXPECT_EQ (engine.transientShaper.transientGain, 1.0);          // 0 dB
    EXPECT_EQ (engine.transientShaper.sustainGain, 1.0);
    EXPECT_NEAR (engine.sideHighPass.frequency, 160.0, 1.0e-3);
    // filterCurve maps percent to a fraction, as 30 gives 0.3 below.
    EXPECT_NEAR (engine.eqAmount, 0.7, 1.0e-7);
    EXPECT_TRUE (engine.dualBand);
    EXPECT_EQ (engine.lowBand.frequency, 4000.0);
    EXPECT_EQ (engine.highBand.frequency, 4000.0);
    EXPECT_EQ (engine.shimmerMultiplier, 4.0);
    EXPECT_EQ (engine.sideGain, 1.0);
    EXPECT_EQ (engine.monoAmount, 0.0);
    EXPECT_EQ (engine.ducker.thresholdDb, 0.0);
    EXPECT_FALSE (engine.duckerOn);
    EXPECT_TRUE (engine.duckerGentle);
    EXPECT_EQ (engine.ducker.follower.releaseMs, 320.0);            // 80 ms, gentle x 4
    EXPECT_FALSE (engine.reverse);
    // Mix 50 is the peak of the makeup curve, t = 1, so both makeups get 10^(2 / 20).
    EXPECT_EQ (effect.getMixPercent(), 50.0);
    EXPECT_NEAR (effect.dryMakeup.target, 1.2589254117941673, tolerance);   // 10^(2 / 20)
    EXPECT_NEAR (effect.wetMakeup.target, 1.2589254117941673, tolerance);
    EXPECT_EQ (effect.modDepth, 50.0);
}

TEST_F (ProcessorTest, FixedSettingsOfTheEffectChain)
{
    // No drain runs here: these values must hold before prepareToPlay and are not set by any
    // callback.
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    auto& effect = processor->getEffect();
    auto& engine = effect.engine;

    EXPECT_EQ (effect.gate.follower.attackMs, 2.0);
    EXPECT_EQ (effect.gate.follower.holdMs, 100.0);
    EXPECT_EQ (effect.gate.hysteresis, 1.0);

    const double frequencies[] = { 30.0, 805.0, 10145.0, 17287.0 };   // band 3: the engine's own
    const double gains[] = { -6.0, -2.5, -11.0, -4.25 };
    const double widths[] = { 1.0, 0.41, 1.0, 0.309 };

    for (int band = 0; band < 4; ++band)
    {
        EXPECT_EQ (engine.eqFrequency[band], frequencies[band]) << band;
        EXPECT_EQ (engine.eqGainDb[band], gains[band]) << band;
        EXPECT_EQ (engine.eqWidth[band], widths[band]) << band;
    }

    // Only the effect chain keeps its wet signal at zero mix; the processor's own flag is off and
    // its mix stays at 100.
    EXPECT_TRUE (effect.keepWetAtZeroMix);
    EXPECT_FALSE (processor->keepWetAtZeroMix);
    EXPECT_EQ (processor->getMixPercent(), 100.0);
}

//==============================================================================
// What each callback sets, applied by the drain at the start of the next block.
namespace
{
    // One queued plain value and the check to run after the block that drains it.
    struct CallbackCase
    {
        const char* id;
        float value;
        std::function<void (ORMOTemplateAudioProcessor&)> check;
    };

    // The cases run in order on one processor, so each sees what earlier ones left. For example,
    // "ducker" 0 expects a release of 80.0 because the "duckerEasy" case before it turned the
    // gentle times-4 factor off. Likewise power and host_bypass end on their enabled settings
    // before the later cases.
    const std::vector<CallbackCase> callbackCases = {
        { "power", 0.0f, [] (auto& p) { EXPECT_FALSE (p.isPowerOn()); EXPECT_FALSE (p.enabled); } },
        { "power", 1.0f, [] (auto& p) { EXPECT_TRUE (p.isPowerOn()); EXPECT_TRUE (p.enabled); } },
        { "lightModeID", 1.0f, [] (auto& p) { EXPECT_TRUE (p.getEffect().eco); EXPECT_TRUE (p.getEffect().engine.eco); } },
        { "lightModeID", 0.0f, [] (auto& p) { EXPECT_FALSE (p.getEffect().eco); EXPECT_FALSE (p.getEffect().engine.eco); } },
        { "host_bypass", 1.0f, [] (auto& p) { EXPECT_TRUE (p.isBypassInProgress()); EXPECT_FALSE (p.enabled); } },
        { "host_bypass", 0.0f, [] (auto& p) { EXPECT_FALSE (p.isBypassInProgress()); EXPECT_TRUE (p.enabled); } },
        { "resolution", 2.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().resolution, 2); } },
        { "resolution", 0.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().resolution, 0); } },
        { "startTimdID", 8.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().startIndex, 8); } },
        { "StartTimeMsID", 300.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().startMs, 300.0); } },
        { "startTimeSync", 0.0f, [] (auto& p) { EXPECT_FALSE (p.getEffect().startSync); EXPECT_FALSE (p.getEffect().engine.startSync); } },
        { "startTimeSync", 1.0f, [] (auto& p) { EXPECT_TRUE (p.getEffect().startSync); EXPECT_TRUE (p.getEffect().engine.startSync); } },
        { "endTimdID", 29.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().endIndex, 29); } },
        { "EndTimeMsID", 4000.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().endMs, 4000.0); } },
        { "endTimeSync", 0.0f, [] (auto& p) { EXPECT_FALSE (p.getEffect().endSync); } },
        { "freeze", 1.0f, [] (auto& p)
            {
                auto& e = p.getEffect().engine;
                EXPECT_TRUE (e.frozen);
                EXPECT_TRUE (e.core1.isFrozen());
                EXPECT_TRUE (e.core2.isFrozen());
            } },
        { "freeze", 0.0f, [] (auto& p) { EXPECT_FALSE (p.getEffect().engine.frozen); EXPECT_FALSE (p.getEffect().engine.core2.isFrozen()); } },
        { "size", 3.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().size, 75.0); } },
        { "size", 0.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().size, 0.0); } },
        { "loCut", 500.0f, [] (auto& p)
            {
                auto& e = p.getEffect().engine;
                EXPECT_NEAR (e.earlyHighPassLeft.frequency, 500.0, 1.0e-3);
                EXPECT_NEAR (e.earlyHighPassRight.frequency, 500.0, 1.0e-3);
                EXPECT_EQ (e.earlyHighPassLeft.type, FirstOrderFilter::Type::highPass);
                EXPECT_NEAR (e.core1.getLine (0).getHighPass().frequency, 500.0, 1.0e-3);
                EXPECT_NEAR (e.core2.getLine (15).getHighPass().frequency, 500.0, 1.0e-3);
            } },
        { "hiCut", 8000.0f, [] (auto& p)
            {
                auto& e = p.getEffect().engine;
                EXPECT_NEAR (e.earlyLowPassLeft.frequency, 8000.0, 1.0e-2);
                EXPECT_NEAR (e.earlyLowPassRight.frequency, 8000.0, 1.0e-2);
                EXPECT_EQ (e.earlyLowPassRight.type, FirstOrderFilter::Type::lowPass);
                EXPECT_NEAR (e.core1.getLine (3).getLowPass().frequency, 8000.0, 1.0e-2);
                EXPECT_NEAR (e.core2.getLine (8).getLowPass().frequency, 8000.0, 1.0e-2);
            } },
        { "spark", 100.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().engine.sparklePre.gainDb, 9.0); EXPECT_EQ (p.getEffect().engine.sparklePost.gainDb, 9.0); } },
        { "spark", 0.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().engine.sparklePre.gainDb, 0.0); EXPECT_EQ (p.getEffect().engine.sparklePost.gainDb, 0.0); } },
        { "gateThreshold", -59.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().gate.threshold, -59.0); EXPECT_TRUE (p.getEffect().gateOn); } },
        { "gateThreshold", -60.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().gate.threshold, -60.0); EXPECT_FALSE (p.getEffect().gateOn); } },
        { "gateThreshold", 0.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().gate.threshold, 0.0); EXPECT_TRUE (p.getEffect().gateOn); } },
        { "gateRelease", 10.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().gate.follower.releaseMs, 150.0); } },
        { "gateRelease", 1000.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().gate.follower.releaseMs, 15000.0); } },
        { "tilt_eq", 40.0f, [] (auto& p) { EXPECT_NEAR (p.getEffect().engine.toneLowShelf.gainDb, -1.5, tolerance); EXPECT_NEAR (p.getEffect().engine.toneHighShelf.gainDb, 1.5, tolerance); } },
        { "tilt_eq", -100.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().engine.toneLowShelf.gainDb, 3.75); EXPECT_EQ (p.getEffect().engine.toneHighShelf.gainDb, -3.75); } },
        // -10.8 in single precision is -10.800000190734863: 10^(-10.800000190734863 / 20) = 0.28840314397956895
        { "tilt_trans", -100.0f, [] (auto& p)
            {
                auto& shaper = p.getEffect().engine.transientShaper;
                EXPECT_EQ (shaper.transientGain, 1.0);
                EXPECT_NEAR (shaper.sustainGain, 0.28840314397956895, tolerance);
            } },
        // 35 x 0.01 x -10.800000190734863 = -3.7800000667572027 dB: 0.6471426107748347
        { "tilt_trans", 35.0f, [] (auto& p)
            {
                auto& shaper = p.getEffect().engine.transientShaper;
                EXPECT_NEAR (shaper.transientGain, 0.6471426107748347, tolerance);
                EXPECT_EQ (shaper.sustainGain, 1.0);
            } },
        { "cleanSidesParam", 20000.0f, [] (auto& p) { EXPECT_NEAR (p.getEffect().engine.sideHighPass.frequency, 20000.0, 0.1); } },
        { "filterCurve", 30.0f, [] (auto& p) { EXPECT_NEAR (p.getEffect().engine.eqAmount, 0.3, tolerance); } },
        { "shimmerPower", 0.0f, [] (auto& p) { EXPECT_FALSE (p.getEffect().engine.dualBand); } },
        { "shimmerPower", 1.0f, [] (auto& p) { EXPECT_TRUE (p.getEffect().engine.dualBand); } },
        { "shimmerFreq", 0.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().engine.lowBand.frequency, 2000.0); EXPECT_EQ (p.getEffect().engine.highBand.frequency, 2000.0); } },
        { "shimmerFreq", 2.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().engine.lowBand.frequency, 8000.0); EXPECT_EQ (p.getEffect().engine.highBand.frequency, 8000.0); } },
        { "shimmerMultiplier", 2.0f, [] (auto& p)
            {
                auto& e = p.getEffect().engine;
                EXPECT_EQ (e.shimmerMultiplier, 6.0);
                EXPECT_EQ (e.core1.getDecayMs(), e.decayMs);
                EXPECT_EQ (e.core2.getDecayMs(), e.decayMs * 6.0);
            } },
        { "shimmerMultiplier", 0.0f, [] (auto& p)
            {
                auto& e = p.getEffect().engine;
                EXPECT_EQ (e.shimmerMultiplier, 2.0);
                EXPECT_EQ (e.core2.getDecayMs(), e.decayMs * 2.0);
            } },
        // 10^((100 / 100 x 4) / 20) = 10^0.2
        { "width", 100.0f, [] (auto& p) { EXPECT_NEAR (p.getEffect().engine.sideGain, 1.5848931924611136, tolerance); EXPECT_EQ (p.getEffect().engine.monoAmount, 0.0); } },
        { "width", -100.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().engine.sideGain, 1.0); EXPECT_EQ (p.getEffect().engine.monoAmount, 1.0); } },
        { "width", -40.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().engine.sideGain, 1.0); EXPECT_NEAR (p.getEffect().engine.monoAmount, 0.4, tolerance); } },
        { "width", 0.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().engine.sideGain, 1.0); EXPECT_EQ (p.getEffect().engine.monoAmount, 0.0); } },
        // 100 x 0.75 / 100 x -48 = -36 dB; hard knee; release (10 x 0.01^2 + 80) x 4 = 320.004 ms
        { "ducker", 100.0f, [] (auto& p)
            {
                auto& e = p.getEffect().engine;
                EXPECT_EQ (e.ducker.thresholdDb, -36.0);
                EXPECT_EQ (e.ducker.kneeWidthDb, 0.0);
                EXPECT_EQ (e.ducker.kneeLowDb, -36.0);
                EXPECT_EQ (e.ducker.kneeHighDb, -36.0);
                EXPECT_TRUE (e.duckerOn);
                EXPECT_NEAR (e.ducker.follower.releaseMs, 320.004, 1.0e-9);
            } },
        { "duckerEasy", 0.0f, [] (auto& p)
            {
                auto& e = p.getEffect().engine;
                EXPECT_FALSE (e.duckerGentle);
                EXPECT_NEAR (e.ducker.follower.releaseMs, 80.001, 1.0e-9);
            } },
        { "ducker", 0.0f, [] (auto& p)
            {
                auto& e = p.getEffect().engine;
                EXPECT_EQ (e.ducker.thresholdDb, 0.0);
                EXPECT_FALSE (e.duckerOn);
                EXPECT_EQ (e.ducker.follower.releaseMs, 80.0);
            } },
        { "reverse", 1.0f, [] (auto& p) { EXPECT_TRUE (p.getEffect().engine.reverse); } },
        // t = 25 / 50 = 0.5: 10^(2 x 0.5 / 20) = 10^0.05
        { "dryWet", 25.0f, [] (auto& p)
            {
                auto& e = p.getEffect();
                EXPECT_EQ (e.getMixPercent(), 25.0);
                EXPECT_NEAR (e.dryMakeup.target, 1.1220184543019633, tolerance);
                EXPECT_NEAR (e.wetMakeup.target, 1.1220184543019633, tolerance);
            } },
        // t = 1 - (75 - 50) / 50 = 0.5
        { "dryWet", 75.0f, [] (auto& p) { EXPECT_NEAR (p.getEffect().wetMakeup.target, 1.1220184543019633, tolerance); } },
        { "dryWet", 100.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().getMixPercent(), 100.0); EXPECT_EQ (p.getEffect().dryMakeup.target, 1.0); } },
        { "dryWet", 0.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().getMixPercent(), 0.0); EXPECT_EQ (p.getEffect().wetMakeup.target, 1.0); } },
        { "modDepth", 20.0f, [] (auto& p) { EXPECT_EQ (p.getEffect().modDepth, 20.0); } },
    };
}

TEST_F (ProcessorTest, EachCallbackSetsItsPartOfTheEffectChain)
{
    auto processor = makeProcessor();

    for (const auto& c : callbackCases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + juce::String (c.value));
        // One block is enough because the drain runs at the start of the block, before the check.
        setParameter (*processor, c.id, c.value);
        processSilence (*processor, blockSize);
        c.check (*processor);
    }
}

TEST_F (ProcessorTest, SizeAndShimmerPowerClearTheTail)
{
    // Each id gets a fresh processor, so the two runs do not share a tail.
    for (const char* id : { "size", "shimmerPower" })
    {
        SCOPED_TRACE (id);
        auto processor = makeProcessor();
        juce::Random random (23);

        processNoise (*processor, random);
        // One silent block after the noise still leaves the reverse buffers holding samples; the
        // assertion makes sure there is a tail to clear.
        processSilence (*processor, blockSize);
        ASSERT_FALSE (isSilent (processor->getEffect().engine.reverseBuffer));

        // A change of either clears the tail.
        const float current = processor->getParameterManager().getRawValue (id);
        // Picks a value different from the current one (1 if it is 0, otherwise 0), so the drain
        // always sees a change.
        setParameter (*processor, id, current == 0.0f ? 1.0f : 0.0f);
        processSilence (*processor, blockSize);

        EXPECT_TRUE (isSilent (processor->getEffect().engine.reverseBuffer));
    }
}

TEST_F (ProcessorTest, EcoModeAndResolutionSetTheLineCounts)
{
    auto processor = makeProcessor();
    auto& engine = processor->getEffect().engine;

    struct Case { float eco, resolution; int lines1, lines2; };

    // Without eco, resolution 0, 1 and 2 give 4/4, 6/6 and 8/6 lines for core1/core2. With eco on,
    // both cores stay at 4 whatever the resolution. Both values are queued before one block, so
    // they apply in the same drain.
    for (const auto& c : { Case { 0, 0, 4, 4 }, Case { 0, 1, 6, 6 }, Case { 0, 2, 8, 6 },
                           Case { 1, 2, 4, 4 }, Case { 1, 1, 4, 4 } })
    {
        setParameter (*processor, "lightModeID", c.eco);
        setParameter (*processor, "resolution", c.resolution);
        processSilence (*processor, blockSize);

        EXPECT_EQ (engine.core1.getActiveLines(), c.lines1) << c.eco << " " << c.resolution;
        EXPECT_EQ (engine.core2.getActiveLines(), c.lines2) << c.eco << " " << c.resolution;
    }
}

//==============================================================================
// Below 44.1 kHz the highest settings lie above half the sample rate.
class LowSampleRate  : public ProcessorTest,
                       public ::testing::WithParamInterface<double>
{
};

TEST_P (LowSampleRate, HighestFilterSettingsStayFinite)
{
    // The tested rates 22050 and 32000 put Nyquist at 11025 and 16000 Hz, below the 20000 Hz
    // filter settings set here.
    const double rate = GetParam();
    auto processor = makeProcessor (rate, blockSize);

    setParameter (*processor, "hiCut", 20000.0f);
    setParameter (*processor, "cleanSidesParam", 20000.0f);
    setParameter (*processor, "spark", 100.0f);
    setParameter (*processor, "dryWet", 100.0f);

    juce::Random random (29);
    juce::AudioBuffer<float> buffer (2, blockSize);
    float loudest = 0.0f;

    // Two seconds of noise, then two of silence.
    const int blocks = (int) (2.0 * rate) / blockSize;

    for (int block = 0; block < 2 * blocks; ++block)
    {
        if (block < blocks)
            fillNoise (buffer, random);
        else
            buffer.clear();

        process (*processor, buffer);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << block;

        for (int c = 0; c < 2; ++c)
            loudest = juce::jmax (loudest, buffer.getMagnitude (c, 0, blockSize));
    }

    // Noise of at most 0.5 stays within a few times its level.
    EXPECT_LT (loudest, 20.0f);
}

INSTANTIATE_TEST_SUITE_P (Rates, LowSampleRate, ::testing::Values (22050.0, 32000.0));
