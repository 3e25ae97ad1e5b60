/*
 * Implements the parameter table's range mappings and numeric helpers. The two log-frequency
 * functions travel as a conversion pair inside each range that logFrequency builds, so equal steps
 * of the 0..1 travel give equal frequency ratios between start and end.
 */
#include "ParamRanges.h"

#include <cmath>

namespace ParamRanges
{

float logFrequencyFrom0To1 (float start, float end, float proportion)
{
    // For example, with start 20 and end 20000, log2(1000) is about 9.97, so a proportion of 0.5
    // gives an exponent of about 4.98 and a result of about 632 Hz.
    const float exponent = proportion * std::log2 (end / start);
    return (float) ((double) start * std::pow (2.0, (double) exponent));
}

float logFrequencyTo0To1 (float start, float end, float value)
{
    // Clamping keeps the result within 0..1 and keeps a value of 0 or below from reaching log2 of
    // a non-positive ratio.
    const float clamped = value <= start ? start : (value >= end ? end : value);
    return std::log2 (clamped / start) / std::log2 (end / start);
}

juce::NormalisableRange<float> linear (float start, float end, float interval)
{
    return { start, end, interval };
}

juce::NormalisableRange<float> skewedForCentre (float start, float end, float interval, float centre)
{
    juce::NormalisableRange<float> range { start, end, interval };
    range.setSkewForCentre (centre);
    return range;
}

juce::NormalisableRange<float> logFrequency (float start, float end)
{
    // No snap function: typed frequencies are kept as they are.
    return { start, end, logFrequencyFrom0To1, logFrequencyTo0To1, nullptr };
}

double scaledSin (double a, double b)       { return a * std::sin (b); }
double scaledCos (double a, double b)       { return a * std::cos (b); }
double angle (double a, double b)           { return std::atan2 (b, a); }
double magnitude (double a, double b)       { return std::sqrt (a * a + b * b); }
double decibelsToGain (double decibels)     { return std::pow (10.0, decibels / 20.0); }

double gainToDecibels (double gain, double floorGain, double floorDb)
{
    // A zero gain reads as the floor even with a floor of 0, never as -inf.
    if (gain < floorGain || gain == 0.0)
        return floorDb;

    return 20.0 * std::log10 (std::abs (gain));
}

} // namespace ParamRanges
