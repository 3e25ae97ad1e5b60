#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Range mappings of the parameter table and a few numeric helpers. */
namespace ParamRanges
{
    /** s x 2^(x x log2(e / s)): the logarithm and its product with x in single
        precision, the power and the product with s in double precision. The
        range's conversion from 0..1 for frequency parameters. */
    float logFrequencyFrom0To1 (float start, float end, float proportion);

    /** log2(c / s) / log2(e / s) in single precision, with c the value clamped to s..e. */
    float logFrequencyTo0To1 (float start, float end, float value);

    /** start..end with the given step, skew 1, not symmetric. */
    juce::NormalisableRange<float> linear (float start, float end, float interval);

    /** A linear range whose skew puts the centre value at half travel
        (the framework's setSkewForCentre). */
    juce::NormalisableRange<float> skewedForCentre (float start, float end, float interval, float centre);

    /** start..end on a logarithmic scale, no step and no snapping; each range
        holds its own pair of conversion functions. */
    juce::NormalisableRange<float> logFrequency (float start, float end);

    //==========================================================================
    double scaledSin (double a, double b);      // a x sin(b)
    double scaledCos (double a, double b);      // a x cos(b)
    double angle (double a, double b);          // atan2(b, a)
    double magnitude (double a, double b);      // sqrt(a^2 + b^2)
    double decibelsToGain (double decibels);    // 10^(dB / 20)

    /** floorDb when gain < floorGain, else 20 log10(|gain|). */
    double gainToDecibels (double gain, double floorGain, double floorDb);
}
