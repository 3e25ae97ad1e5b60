#pragma once

#include "DataSource.h"
#include "DisplayData.h"
#include "GainRecord.h"
#include "GateStereo2.h"
#include "MixableEffectBase.h"
#include "ReverbEngine.h"
#include "SmootherGeneric.h"

#include <cstdint>
#include <limits>

/** The whole stereo reverb effect as the processor drives it: input meters,
    smoothed modulation depth, the reverb engine, quality and output make-up,
    the output gate, the wet make-up, output meters and the spectrum feed,
    inside the dry/wet crossfade of its base.

    It turns the time settings (milliseconds, or note values at the host
    tempo) into the engine's pre-delay and decay, and offers the meter levels
    and the output spectrum to the editor through the two data-source
    interfaces.

    The parameter callbacks write the public fields and call the setters on the
    audio thread between blocks. The owner applies the fixed settings once
    after construction (gate attack, hold and hysteresis, colour bands 0..2,
    modulation rate, keepWetAtZeroMix). Large: hold it inside a heap-allocated
    owner. */
class AudioDevEffect : public MixableEffectBase,
                       public PeakMeterDataSource,
                       public DataSource
{
public:
    /** Pre-delay note values, fractions of a 4/4 bar. */
    static constexpr int numStartValues = 19;
    /** Decay note values, fractions of a 4/4 bar. */
    static constexpr int numEndValues = 30;

    static const double startTable[numStartValues];
    static const double endTable[numEndValues];

    AudioDevEffect();
    ~AudioDevEffect() override = default;

    // The editor holds pointers to its data sources; a copy would be a second effect.
    AudioDevEffect (const AudioDevEffect&) = delete;
    AudioDevEffect& operator= (const AudioDevEffect&) = delete;

    /** Clears the reverb tail, the spectrum high-pass and the analyser. */
    void reset() noexcept;

    /** Gate hold in ms, in samples at the gate's rate. */
    void setGateHold (double ms) noexcept;

    /** Host tempo (sanitised to 20..999 BPM, 120 when missing); updates the
        times and, on a change of tempo, resizes the reverse buffer to one beat
        (within the room prepare made: no allocation). */
    void setBpm (double newBpm);

    /** Room size 0..100 on both cores. Always clears the reverb tail. */
    void setSize (double newSize) noexcept;

    /** Colour band 0..3 (others are ignored); the bands are redesigned. */
    void setColourEqFrequency (int band, double hz) noexcept;
    void setColourEqGain (int band, double dB) noexcept;
    void setColourEqQ (int band, double width) noexcept;

    /** Modulation rate 0..100 on both cores. */
    void setModRate (double rate) noexcept;

    /** Active lines and make-up gain from eco and resolution. */
    void updateQuality() noexcept;

    /** Pre-delay and decay from the start and end settings, the tempo and the size. */
    void updateTimes() noexcept;

    // MixableEffectBase
    void prepareEffect (double sampleRate, int numChannels, int blockSize) override;
    void processWet (double** channels, int numChannels, int numSamples) override;
    void processDry (double** channels, int numChannels, int numSamples) override;

    // PeakMeterDataSource: 0 input left, 1 input right, 2 output left, 3 output right.
    float getLevel (int channel) const override;

    // DataSource: the output spectrum.
    int getNumBins (int channel) const override;
    int getSampleRate (int channel) const override;
    float getValueDb (int channel, float binPosition) const override;

    GainRecord dryMakeup;
    GainRecord wetMakeup;
    GateStereo2 gate;
    bool gateOn = false;
    /** Modulation depth target in percent. */
    double modDepth = 0.0;
    SmootherGeneric<double> modDepthSmoother;
    double outputTrim;
    FlaggedGainRecord qualityMakeup;
    /** 0 basic, 1 high, 2 pristine. */
    int32_t resolution = 1;
    bool eco = false;
    double sampleRate = 44100.0;
    /** Meters, analyser, spectrum high-pass and trim. */
    DisplayData displayData;
    ReverbEngine engine;
    double bpm = 120.0;
    /** Index into startTable. */
    int32_t startIndex = 0;
    /** Index into endTable. */
    int32_t endIndex = 3;
    double size = 0.0;
    double startMs = 0.0;
    double endMs = 0.0;
    bool startSync = true;
    bool endSync = true;

private:
    /** The depth last handed to the cores; they are only rewritten when it changes. */
    double appliedModDepth = std::numeric_limits<double>::quiet_NaN();
};
