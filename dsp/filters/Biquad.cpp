/*
 * Turns filter settings into normalised cookbook coefficients and hands them to three holders: a
 * mono Biquad, a StereoBiquad sharing one design, and a SmoothedBiquad. SmoothedBiquad steps two
 * smoothers before each design. Every setter stores its field and redesigns at once. Only
 * setSampleRate and prepare clear filter state.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

BiquadCoefficients BiquadDesigner::design (int type, double frequencyHz, double width,
                                           double gainDb, double sampleRate) noexcept
{
    // Above Nyquist the designs turn unstable; 0.49 leaves every rate from 44.1 kHz unchanged.
    frequencyHz = std::min (frequencyHz, 0.49 * sampleRate);

    const double w0 = 6.28318530718 * frequencyHz / sampleRate;
    // A is the square root of the linear gain: 12 dB gives 10^0.3, about 1.995.
    const double A = std::pow (10.0, gainDb / 40.0);
    const bool isShelf = type == BiquadType::lowShelf || type == BiquadType::highShelf;
    // Shelves map width linearly from 0.2..12 onto 0.3..1.5; the other shapes use width unchanged.
    const double v = isShelf ? (width - 0.2) / 11.8 * 1.2 + 0.3 : width;
    const double ln2 = (double) 0.693147182464599609375f; // ln 2 in single precision
    // v is a bandwidth in octaves turned into Q. For v = 1, sinh (0.3466) is about 0.354, giving Q
    // about 1.414. The default 0.5 gives Q about 0.667.
    const double q = 1.0 / (2.0 * std::sinh ((ln2 / 2.0) / v));
    const double alpha = std::sin (w0) / (2.0 * q);
    const double c = std::cos (w0);
    const double sqrtA2alpha = 2.0 * std::sqrt (A) * alpha;

    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

    switch (type)
    {
        case BiquadType::peaking:
            b0 = 1.0 + alpha * A;
            b1 = -2.0 * c;
            b2 = 1.0 - alpha * A;
            a0 = 1.0 + alpha / A;
            a1 = -2.0 * c;
            a2 = 1.0 - alpha / A;
            break;

        case BiquadType::lowShelf:
            b0 = A * ((A + 1.0) - (A - 1.0) * c + sqrtA2alpha);
            b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c);
            b2 = A * ((A + 1.0) - (A - 1.0) * c - sqrtA2alpha);
            a0 = (A + 1.0) + (A - 1.0) * c + sqrtA2alpha;
            a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c);
            a2 = (A + 1.0) + (A - 1.0) * c - sqrtA2alpha;
            break;

        case BiquadType::highShelf:
            b0 = A * ((A + 1.0) + (A - 1.0) * c + sqrtA2alpha);
            b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c);
            b2 = A * ((A + 1.0) + (A - 1.0) * c - sqrtA2alpha);
            a0 = (A + 1.0) - (A - 1.0) * c + sqrtA2alpha;
            a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c);
            a2 = (A + 1.0) - (A - 1.0) * c - sqrtA2alpha;
            break;

        case BiquadType::lowPass:
            b0 = (1.0 - c) / 2.0;
            b1 = 1.0 - c;
            b2 = (1.0 - c) / 2.0;
            a0 = 1.0 + alpha;
            a1 = -2.0 * c;
            a2 = 1.0 - alpha;
            break;

        case BiquadType::highPass:
        // Any type outside 0..3 falls through to the high-pass design.
        default:
            b0 = (1.0 + c) / 2.0;
            b1 = -(1.0 + c);
            b2 = (1.0 + c) / 2.0;
            a0 = 1.0 + alpha;
            a1 = -2.0 * c;
            a2 = 1.0 - alpha;
            break;
    }

    // a0 stays raw while the other five are divided by it, so BiquadChannel::processSample needs
    // no division and never reads a0.
    BiquadCoefficients result;
    result.a0 = a0;
    result.a1 = a1 / a0;
    result.a2 = a2 / a0;
    result.b0 = b0 / a0;
    result.b1 = b1 / a0;
    result.b2 = b2 / a0;
    return result;
}

void Biquad::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // Clears the state before the redesign; the other setters keep it.
    channel.clearState();
    update();
}

void Biquad::setWidth (double newWidth) noexcept
{
    width = newWidth;
    update();
}

void Biquad::setHighPassType() noexcept
{
    type = BiquadType::highPass;
    update();
}

void Biquad::update() noexcept
{
    channel.setCoefficients (BiquadDesigner::design (type, frequency, width, gainDb, sampleRate));
}

void StereoBiquad::update() noexcept
{
    const auto c = BiquadDesigner::design (type, frequency, width, gainDb, sampleRate);
    left.setCoefficients (c);
    right.setCoefficients (c);
}

SmoothedBiquad::SmoothedBiquad()
{
    // Both smoothers start at 0, so the first updates begin from 0 Hz and 0 dB rather than from
    // the stored targets.
    for (auto* s : { &frequencySmoother, &gainSmoother })
    {
        s->timeMs = 50.0;
        s->current = 0.0;
        s->updateCoefficient();
    }
}

void SmoothedBiquad::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    left.clearState();
    right.clearState();
    frequencySmoother.setSampleRate (newSampleRate);
    gainSmoother.setSampleRate (newSampleRate);
    update();
}

void SmoothedBiquad::update() noexcept
{
    bool frequencyMoving = false, gainMoving = false;
    const double f = frequencySmoother.nextValue (frequency, frequencyMoving);
    const double g = gainSmoother.nextValue (gainDb, gainMoving);
    // The owner keeps calling update only while this stays true.
    moving = frequencyMoving || gainMoving;

    // Width and type are not smoothed, so a change to either lands in full on the next update.
    const auto c = BiquadDesigner::design (type, f, width, g, sampleRate);
    left.setCoefficients (c);
    right.setCoefficients (c);
}
