/*
 * Computes a bilinear one-pole low- or high-pass. Both constructors and every setter end in
 * update, which rebuilds b0, b1 and a1 from the stored fields.
 */
#include "FirstOrderFilter.h"

#include <algorithm>
#include <cmath>

FirstOrderFilter::FirstOrderFilter() noexcept
{
    update();
}

FirstOrderFilter::FirstOrderFilter (Type shape, double frequencyHz, double rate) noexcept
    : sampleRate (rate), frequency (frequencyHz), type (shape)
{
    update();
}

void FirstOrderFilter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    update();
    clearState();
}

void FirstOrderFilter::setLowPass (double frequencyHz) noexcept
{
    type = Type::lowPass;
    setFrequency (frequencyHz);
}

void FirstOrderFilter::setHighPass (double frequencyHz) noexcept
{
    type = Type::highPass;
    setFrequency (frequencyHz);
}

void FirstOrderFilter::setFrequency (double frequencyHz) noexcept
{
    frequency = frequencyHz;
    update();
}

void FirstOrderFilter::update() noexcept
{
    // Beyond 0.5 x fs sin (w) turns negative and the pole leaves the unit circle
    // (a 20 kHz low-pass at 32 kHz diverges); below 0 likewise.
    const double f = std::max (0.0, std::min (frequency, 0.49 * sampleRate));
    const double w = 6.28318530718 * f / sampleRate;
    // Example: 1000 Hz at 44.1 kHz gives w = 0.1425 and p about 0.867, so the low-pass b0 is about
    // 0.067.
    const double p = std::cos (w) / (1.0 + std::sin (w));

    if (type == Type::lowPass)
    {
        // Here b0 + b1 = 1 - p matches 1 + a1, giving unity gain at DC. The high-pass's b0 + b1 =
        // 0 blocks DC.
        b0 = (1.0 - p) / 2.0;
        b1 = b0;
    }
    else
    {
        b0 = (1.0 + p) / 2.0;
        b1 = -(1.0 + p) / 2.0;
    }

    a1 = -p;
}
