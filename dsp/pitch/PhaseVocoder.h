#pragma once

#include "Fft.h"

#include <cstdint>

namespace AudioDev::Vocoder
{
/** Base of the frame-based spectral blocks: frames of FrameSize samples,
    taken every FrameSize / Overlap samples and overlap-added back.

    It holds the memory an overlap-add feeder works in; a derived block only
    says what happens to one frame. Held by value, so no virtual destructor. */
template <int FrameSize, int Overlap>
class OverlapAddMono
{
public:
    static_assert (Overlap > 0 && FrameSize % Overlap == 0, "the hop must be a whole number of samples");

    static constexpr int frameSize = FrameSize;
    static constexpr int overlap = Overlap;
    static constexpr int hopSize = FrameSize / Overlap;

    /** Processes one frame of frameSize samples in place. */
    virtual void processFrame (double* frame) noexcept = 0;

    /** Zeroes the overlap-add memory and rewinds its position. */
    void clearOverlapMemory() noexcept;

    int32_t position = 0;
    /** Input and output frames of the overlap-add. */
    double overlapMemory[FrameSize * Overlap] {};

protected:
    ~OverlapAddMono() = default;
};

/** A phase vocoder frame: window, forward transform, spectrum processing,
    inverse transform, window again, times 2.

    With the square-root Hann window (the default) and an untouched spectrum a
    frame comes back as 2 x Hann x frame, so processed frames overlap-added
    every hop sum to Overlap times the input: a feeder scales its sum by
    1 / Overlap. */
template <int FrameSize, int Overlap>
class PhaseVocoderMono : public OverlapAddMono<FrameSize, Overlap>
{
public:
    static_assert (FrameSize == 2048, "the vocoder runs on the 2048-point transform and window set");

    void processFrame (double* frame) noexcept override;

    /** Works on bins 0..FrameSize / 2 of the frame's spectrum, in place. */
    virtual void processSpectrum (double* real, double* imag) noexcept = 0;

    /** Imaginary parts of the frame's spectrum. */
    double imaginary[FrameSize] {};
    RealFft<FrameSize> fft;
    /** The ten analysis/synthesis windows; selected starts at square-root Hann. */
    WindowSet2048 windows;

protected:
    ~PhaseVocoderMono() = default;
};

/** Shifts the pitch of a frame by pitchFactor: every bin's magnitude moves to
    bin (int) (k x pitchFactor) and its true frequency is multiplied by the
    factor; bins that land above FrameSize / 2 are dropped.

    Instantiated for <2048, 4>. The engine builds its shifters with a factor of 2
    (one octave up). */
template <int FrameSize, int Overlap>
class PitchShifterGenericMono final : public PhaseVocoderMono<FrameSize, Overlap>
{
public:
    static constexpr int numBins = FrameSize / 2 + 1;
    static constexpr double pi = 3.14159265359;
    static constexpr double halfPi = 1.570796326795;
    static constexpr double twoPi = 2.0 * pi;
    /** The factor of the reverb engine's shifters: one octave up. */
    static constexpr double enginePitchFactor = 2.0;

    explicit PitchShifterGenericMono (double newPitchFactor = 1.0) noexcept : pitchFactor (newPitchFactor) {}

    /** Bin spacing for the rate: sampleRate / FrameSize (a rate that is not
        positive and finite is ignored). Phases and memory stay. */
    void prepare (double sampleRate) noexcept;

    /** Clears both phase memories and the overlap-add memory; settings stay. Safe at any time. */
    void reset() noexcept;

    void setPitchFactor (double newPitchFactor) noexcept     { pitchFactor = newPitchFactor; }

    /** Analysis of bins 0..FrameSize / 2 against the previous frame, shift,
        and synthesis from the accumulated phases. A bin with a non-finite part
        is taken as empty, so no NaN ever settles in the phase memories. */
    void processSpectrum (double* real, double* imag) noexcept override;

    double pitchFactor = 1.0;
    /** Hz between neighbouring bins. */
    double binHz = 44100.0 / FrameSize;
    double previousPhase[numBins] {};
    double accumulatedPhase[numBins] {};

    // Work arrays of the last processSpectrum, kept here rather than on the audio thread's stack.
    double analysisMagnitude[numBins] {};
    double analysisFrequency[numBins] {};
    double synthesisMagnitude[numBins] {};
    double synthesisFrequency[numBins] {};
};
} // namespace AudioDev::Vocoder
