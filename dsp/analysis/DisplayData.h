#pragma once

#include "Biquad.h"
#include "LevelMeter.h"
#include "SpectrumAnalyser.h"

/** What an effect measures for its editor: four peak meters (input and output,
    left and right) and the spectrum of its output, with the read-outs of
    DataSource and PeakMeterDataSource.

    The owning effect feeds it from its audio loop (pushBlock after each
    stretch it processes; pushInput and pushOutput are the same a sample at a
    time) and forwards its data-source overrides to the read-outs,
    which may be called from the editor's thread at any time. The meters keep
    their 44.1 kHz ballistics whatever the rate; only the spectrum is prepared. */
class DisplayData
{
public:
    static constexpr int numMeters = 4;

    enum Meter
    {
        inputLeft = 0,
        inputRight = 1,
        outputLeft = 2,
        outputRight = 3
    };

    DisplayData();

    /** Prepares the analyser (rate, frame rate, smoothing) and the spectrum high-pass. */
    void prepare (double sampleRate) noexcept;

    /** Clears the spectrum high-pass state and the analyser; the meters keep their levels. */
    void reset() noexcept;

    /** Meters 0 and 1 follow the input samples. */
    void pushInput (double left, double right) noexcept;

    /** Meters 2 and 3 follow the output samples, then the mid signal
        (L + R) / 2 goes through the 100 Hz high-pass and the -12 dB trim
        into the analyser. */
    void pushOutput (double left, double right) noexcept;

    /** numSamples of pushInput and of pushOutput: the same levels and
        spectrum, with the four meters following side by side. */
    void pushBlock (const double* inLeft, const double* inRight, const double* outLeft, const double* outRight,
                    int numSamples) noexcept;

    /** Normalised level (0..1) of meter channel 0..3; other channels are clamped to that range. */
    float getLevel (int channel) const noexcept;
    /** 1024 for every channel. */
    int getNumBins (int channel) const noexcept;
    /** The analysed signal's sample rate truncated to int. */
    int getSampleRate (int channel) const noexcept;
    /** The spectrum in dB at a fractional bin position (see SpectrumAnalyser::getValueDb). */
    float getValueDb (int channel, float binPosition) const noexcept;

    LevelMeter meters[numMeters];
    SpectrumAnalyser analyser;
    double spectrumTrim;
    Biquad spectrumHighPass;

private:
    /** The mid signal (L + R) / 2 through the high-pass and the trim into the analyser. */
    void pushSpectrum (const double* left, const double* right, int numSamples) noexcept;
};
