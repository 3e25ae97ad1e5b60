#pragma once

#include "SmootherGeneric.h"

#include <cstdint>

/** Filter shapes understood by BiquadDesigner. */
struct BiquadType
{
    enum : int32_t
    {
        peaking = 0,
        lowShelf = 1,
        highShelf = 2,
        lowPass = 3,
        highPass = 4
    };
};

/** Raw a0, then the other five coefficients normalised by it. */
struct BiquadCoefficients
{
    double a0 = 0.0, a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
};

/** One channel's coefficients and direct-form-I state. */
struct BiquadChannel
{
    double a0 = 0.0, a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        a0 = c.a0; a1 = c.a1; a2 = c.a2; b0 = c.b0; b1 = c.b1; b2 = c.b2;
    }

    void clearState() noexcept      { x1 = x2 = y1 = y2 = 0.0; }

    /** Filters one sample; outputs below the smallest normal double become 0. */
    double processSample (double x) noexcept
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;

        if (y != 0.0 && (y < 0.0 ? -y : y) < 2.22507e-308)
            y = 0.0;

        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/** Audio-EQ-cookbook biquad designs. */
struct BiquadDesigner
{
    /** Designs one of the five BiquadType shapes. The frequency is clamped to at
        most 0.49 x the sample rate so that the filter stays stable at low rates. */
    static BiquadCoefficients design (int type, double frequencyHz, double width, double gainDb, double sampleRate) noexcept;
};

/** A mono biquad. */
struct Biquad
{
    /** Stores the rate, clears the state and recomputes. */
    void setSampleRate (double newSampleRate) noexcept;
    void setWidth (double newWidth) noexcept;
    void setHighPassType() noexcept;
    /** Recomputes the coefficients from the stored fields; the state stays. */
    void update() noexcept;

    double processSample (double x) noexcept    { return channel.processSample (x); }

    BiquadChannel channel;
    double sampleRate = 44100.0;
    double frequency = 1000.0;
    double width = 0.5;
    double gainDb = 0.0;
    int32_t type = BiquadType::lowPass;
};

/** Two channels sharing one design. */
struct StereoBiquad
{
    /** One design from the stored fields, copied into both channels; states kept. */
    void update() noexcept;
    void clearState() noexcept      { left.clearState(); right.clearState(); }

    BiquadChannel left, right;
    double sampleRate = 44100.0;
    double frequency = 1000.0;
    double width = 0.5;
    double gainDb = 0.0;
    int32_t type = BiquadType::lowPass;
};

/** Two channels whose frequency and gain glide over 50 ms.

    To change it, write frequency and/or gainDb and set moving; per sample call
    update() while moving is true, then filter both channels. */
struct SmoothedBiquad
{
    SmoothedBiquad();

    /** Stores the rate, clears the states, re-rates the smoothers, then update(). */
    void prepare (double newSampleRate) noexcept;
    /** One smoother step towards frequency and gainDb, then one design for both channels. */
    void update() noexcept;

    BiquadChannel left, right;
    AudioDev::Smoothing::SmootherGeneric<double> frequencySmoother;
    AudioDev::Smoothing::SmootherGeneric<double> gainSmoother;
    double sampleRate = 44100.0;
    double frequency = 1000.0;
    double width = 0.5;
    double gainDb = 0.0;
    int32_t type = BiquadType::lowPass;
    bool moving = false;
};
