#pragma once

#include "Biquad.h"
#include "CrossoverFilterBank.h"
#include "Delay.h"
#include "DelayInSamplesStaticStereo.h"
#include "DuckerStereo.h"
#include "EnvelopeFollower.h"
#include "FirstOrderFilter.h"
#include "GainRecord.h"
#include "InputDiffuser.h"
#include "LfoSweepFilter.h"
#include "ModulatedDelay.h"
#include "PhaseVocoder.h"
#include "ReverbAPL.h"
#include "ReverseBuffer.h"
#include "SmootherGeneric.h"
#include "TapDelay.h"
#include "TransientShaper.h"
#include "VectorPath.h"

/** The complete wet path of the reverb, one stereo sample at a time.

    In signal order: transient shaper, one-beat reverse buffer, sparkle shelf,
    input diffuser, the two cores (core 2 takes the inverted high band of a
    two-band split while dualBand is on and eco is off), the early path of the
    diffused signal, side high-pass, tone tilt, colour equaliser, width, a
    ducker keyed by the engine's own input, pre-delay, and a final crossfade
    from the input that fades the engine in over its first 20 ms.

    Owners write the public settings directly and call the setters; every
    write happens on the audio thread between samples. Several blocks start
    in a neutral state that the owner finishes: the colour bands are designed
    by updateColourEq, the cores get their size and decay from the effect
    chain.

    Beside the signal path it holds a set of library blocks that it builds,
    prepares and resets but never runs (tap delays, modulated delays, a sweep
    filter, detectors, four more colour bands, two pitch shifters, two fixed
    delays and a smoothed filter). Their fixed arrays make the engine large:
    hold it inside a heap-allocated owner. */
class ReverbEngine
{
public:
    static constexpr int numColourBands = 4;
    using TapDelays = AudioDev::ReverbAlgo::TapDelayPair<25, 250>;
    using PitchShifter = AudioDev::Vocoder::PitchShifterGenericMono<2048, 4>;
    using FixedDelay = AudioDev::Delay::DelayInSamplesStaticStereo<2048>;

    ReverbEngine();

    /** Re-rates every block for the sample rate. Delay memories and filter states
        restart from silence; envelopes, smoothers (the fade-in included) and the
        cores' ring-closing outputs carry over, and the mono blend restarts from 0. */
    void prepare (double sampleRate);

    /** Silences the tail: colour bands, band split, cores, pre-delay lines,
        reverse buffer, diffuser, side high-pass and sparkle shelves, and the
        states of the modulated delays, sweep filter, 5 kHz shelf and detectors.
        Envelopes, early filters, tone shelves, smoothers and settings stay. */
    void reset() noexcept;

    /** One stereo sample in place. */
    void processSample (double* left, double* right) noexcept;

    /** numSamples stereo samples in place: the same as processSample on each,
        with both cores' modulation depth set to modDepth[i] (0..100) before
        sample i when modDepth is given. */
    void processBlock (double* left, double* right, int numSamples, const double* modDepth) noexcept;

    /** decayMs = ms; core 1 decays in ms, core 2 in ms x shimmerMultiplier. */
    void setDecay (double ms) noexcept;

    /** Designs the four colour bands from eqFrequency, eqGainDb x eqAmount and
        eqWidth (low shelf, two peaks, high shelf); their states stay. */
    void updateColourEq() noexcept;

    /** The ducker's release from duckerOn and duckerGentle (80 ms, 320 ms gentle). */
    void updateDuckerRelease() noexcept;

    /** Longest pre-delay the lines hold at the prepared rate (one sample short of 5 s). */
    double getMaxPreDelayMs() const noexcept     { return maxPreDelayMs; }

    double outputGain;
    /** Host transport state at the previous block, kept by the owner. */
    bool wasPlaying = false;
    /** The start time is tempo-synced: the diffuser and the early path take part. */
    bool startSync = true;
    /** One core only, no band split. */
    bool eco = false;
    /** The diffuser and the early path fade out (the cores freeze through their own flag). */
    bool frozen = false;
    /** Scale of the colour-band gains. */
    double eqAmount = 1.0;
    double eqFrequency[numColourBands] { 95.0, 329.72, 4568.9, 17287.0 };
    double eqGainDb[numColourBands] { -2.09, -4.07, -6.17, -4.25 };
    double eqWidth[numColourBands] { 0.165, 0.605, 0.5, 0.309 };
    TransientShaper transientShaper;
    CrossoverFilterBank lowBand;
    CrossoverFilterBank highBand;
    /** Decay factor of core 2. */
    double shimmerMultiplier = 1.0;
    SmootherGeneric<double> finalMixSmoother;
    SmootherGeneric<double> preDelaySmoother;
    SmootherGeneric<double> earlyWeightSmoother;
    SmootherGeneric<double> diffusionWeightSmoother;
    Delay<5000> preDelayLeft;
    Delay<5000> preDelayRight;
    StereoBiquad toneLowShelf;
    StereoBiquad toneHighShelf;
    FirstOrderFilter earlyLowPassLeft { FirstOrderFilter::Type::lowPass, 1000.0 };
    FirstOrderFilter earlyHighPassLeft { FirstOrderFilter::Type::highPass, 1000.0 };
    FirstOrderFilter earlyLowPassRight { FirstOrderFilter::Type::lowPass, 1000.0 };
    FirstOrderFilter earlyHighPassRight { FirstOrderFilter::Type::highPass, 1000.0 };
    /** Pre-delay target in ms; limited to getMaxPreDelayMs() before it is smoothed. */
    double preDelayMs = 0.0;
    double decayMs = 0.0;
    TapDelays tapDelays { 0 };
    /** Full band (or the low band while split), and the high band. */
    ReverbAPL core1;
    ReverbAPL core2;
    ReverseBuffer reverseBuffer;
    bool reverse = false;
    /** Band split with core 2 (the shimmer). */
    bool dualBand = true;
    DuckerStereo ducker;
    bool duckerGentle = false;
    bool duckerOn = false;
    InputDiffuser inputDiffuser;
    ModulatedDelayLine modulatedDelays[2] { ModulatedDelayLine::reverbEngineLine (0), ModulatedDelayLine::reverbEngineLine (1) };
    ModulatedShortDelay shortDelays[2];
    LfoSweepFilter sweepFilter;
    StereoBiquad shelf5k;
    DualEnvelopeDetector detectors[2];
    /** Width: target gain of the side signal. */
    double sideGain = 1.0;
    SmootherGeneric<double> sideGainSmoother;
    /** Width: target blend towards mono, 0..1. */
    double monoAmount = 0.0;
    SmootherGeneric<double> monoSmoother;
    StereoBiquad colourEq[numColourBands];
    /** Colour bands 4..7: two 60 Hz high-passes, a 755 Hz low shelf and a 7500 Hz high shelf. */
    StereoBiquad extraColourBands[4];
    /** -15 dB ahead of the colour bands. */
    FlaggedGainRecord colourInputGain;
    PitchShifter pitchShifters[2] { PitchShifter (PitchShifter::enginePitchFactor), PitchShifter (PitchShifter::enginePitchFactor) };
    FixedDelay fixedDelays[2];
    SmoothedBiquad smoothedFilter;
    Biquad sideHighPass;
    SmoothedBiquad sparklePre;
    SmoothedBiquad sparklePost;

private:
    /** Samples run through each stage in turn. */
    static constexpr int maxChunk = 64;

    void processChunk (double* left, double* right, int numSamples, const double* modDepth) noexcept;

    /** processChunk's body, built for each vector path through Chunk. */
    LUMENFALL_KERNEL void runChunk (double* left, double* right, int numSamples, const double* modDepth) noexcept;
    struct Chunk;

    double maxPreDelayMs = 0.0;
    /** Scratch shared by the two cores over a stretch. */
    ReverbAPL::SweepMemos sweepMemos;
};
