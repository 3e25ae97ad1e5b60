/*
 * Runs each frame through a phase vocoder and shifts its pitch. A frame is windowed, transformed
 * forward, handed to processSpectrum, transformed back, windowed again and doubled. The pitch
 * shifter estimates each bin's true frequency from its phase advance since the previous frame. It
 * then moves each magnitude to bin (int) (k x pitchFactor) with a scaled frequency and
 * resynthesises from accumulated phases. previousPhase and accumulatedPhase persist between calls,
 * so frames must come in order, one hop apart; prepare sets binHz, and reset clears both phase
 * memories and the overlap memory.
 */
#include "PhaseVocoder.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace AudioDev::Vocoder
{
template <int FrameSize, int Overlap>
void OverlapAddMono<FrameSize, Overlap>::clearOverlapMemory() noexcept
{
    std::fill (std::begin (overlapMemory), std::end (overlapMemory), 0.0);
    position = 0;
}

//==============================================================================
template <int FrameSize, int Overlap>
void PhaseVocoderMono<FrameSize, Overlap>::processFrame (double* frame) noexcept
{
    windows.applyWindow2048 (frame);
    fft.realTransform2048 (frame, imaginary, RealFft<FrameSize>::forwardDirection);
    processSpectrum (frame, imaginary);
    fft.realTransform2048 (frame, imaginary, RealFft<FrameSize>::inverseDirection);
    windows.applyWindow2048 (frame);

    // With the default window the two windowings multiply the frame by Hann. Hann frames a quarter
    // apart sum to 2, so doubling makes the overlap-added sum 4 = Overlap times the input.
    for (int i = 0; i < FrameSize; ++i)
        frame[i] *= 2.0;
}

//==============================================================================
template <int FrameSize, int Overlap>
void PitchShifterGenericMono<FrameSize, Overlap>::prepare (double sampleRate) noexcept
{
    if (sampleRate > 0.0 && std::isfinite (sampleRate)) // binHz divides the synthesis step
        binHz = sampleRate / FrameSize;
}

template <int FrameSize, int Overlap>
void PitchShifterGenericMono<FrameSize, Overlap>::reset() noexcept
{
    for (auto* a : { previousPhase, accumulatedPhase, analysisMagnitude, analysisFrequency,
                     synthesisMagnitude, synthesisFrequency })
        std::fill (a, a + numBins, 0.0);

    this->clearOverlapMemory();
}

template <int FrameSize, int Overlap>
void PitchShifterGenericMono<FrameSize, Overlap>::processSpectrum (double* real, double* imag) noexcept
{
    // The phase a bin-centred partial advances by in one hop: 2 pi k / Overlap.
    constexpr double stepPerBin = twoPi / Overlap;
    static_assert (Overlap != 4 || stepPerBin == halfPi, "a quarter turn per bin at overlap 4");

    for (int k = 0; k < numBins; ++k)
    {
        double re = real[k], im = imag[k];

        if (! (std::isfinite (re) && std::isfinite (im)))
            re = im = 0.0;

        const double phase = std::atan2 (im, re);
        analysisMagnitude[k] = std::sqrt (re * re + im * im);

        // The deviation from a bin-centred advance: at overlap 4, bin 3 is expected to move 3 pi /
        // 2 per hop.
        double delta = phase - previousPhase[k] - (double) k * stepPerBin;
        previousPhase[k] = phase;

        // Into [-pi, pi] by the nearest even multiple of pi. |delta| stays below
        // (k / Overlap + 1) x 2 pi, so the cast is always in range.
        int q = (int) (delta / pi);
        // Rounds q away from zero to even. For delta = 3.5 pi, q = 3 becomes 4 and leaves -0.5 pi;
        // for -3.5 pi, q = -3 becomes -4 and leaves 0.5 pi.
        if (q >= 0)
            q += q & 1;
        else
            q -= q & 1;
        delta -= pi * (double) q;

        // The deviation in bins is delta x Overlap / 2 pi. For example, pi / 4 at overlap 4 is
        // half a bin, so bin 10 reads 10.5 x binHz.
        analysisFrequency[k] = (delta * Overlap / twoPi + (double) k) * binHz;
    }

    std::fill (std::begin (synthesisMagnitude), std::end (synthesisMagnitude), 0.0);
    std::fill (std::begin (synthesisFrequency), std::end (synthesisFrequency), 0.0);

    for (int k = 0; k < numBins; ++k)
    {
        const double target = (double) k * pitchFactor;

        // With factor 2, bins from 513 upward reach 1026 or more and are dropped. A negative or
        // NaN factor drops every bin.
        if (! (target >= 0.0 && target < (double) numBins)) // also keeps the cast in range
            continue;

        const auto j = (int) target;
        // With a factor below 1, several bins share one target: at 0.5, bins 2 and 3 both land in
        // bin 1. Their magnitudes add, and the frequency of the last one is kept.
        synthesisMagnitude[j] += analysisMagnitude[k];
        synthesisFrequency[j] = analysisFrequency[k] * pitchFactor;
    }

    for (int j = 0; j < numBins; ++j)
    {
        // Advances by synthesisFrequency / binHz x 2 pi / Overlap. This is why binHz must be
        // non-zero.
        accumulatedPhase[j] += (synthesisFrequency[j] - (double) j * binHz) / binHz * twoPi / Overlap
                             + (double) j * stepPerBin;
        real[j] = std::cos (accumulatedPhase[j]) * synthesisMagnitude[j];
        imag[j] = std::sin (accumulatedPhase[j]) * synthesisMagnitude[j];
    }
}

template class OverlapAddMono<2048, 4>;
template class PhaseVocoderMono<2048, 4>;
template class PitchShifterGenericMono<2048, 4>;
} // namespace AudioDev::Vocoder
