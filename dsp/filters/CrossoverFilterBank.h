#pragma once

#include <cstdint>

/** The five coefficients of one crossover section. */
struct CrossoverCoefficients
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

/** One second-order section of a crossover: normalised coefficients (a0 = 1)
    and its direct-form-I state. */
struct CrossoverSection
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    void setCoefficients (const CrossoverCoefficients& c) noexcept
    {
        b0 = c.b0; b1 = c.b1; b2 = c.b2; a1 = c.a1; a2 = c.a2;
    }

    /** One sample through the section; no denormal flush (the processor runs with flush-to-zero). */
    double processSample (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/** One side of a Linkwitz-Riley band split: a stereo cascade of 2^order
    low-pass or high-pass sections at one frequency.

    Order 0 runs one Q 0.5 section per channel (second order, two coincident
    real poles); orders 1..3 run 2, 4 or 8 sections whose Q values are those of
    a Butterworth filter, each twice, i.e. 4th, 8th and 16th order. At order 0
    the low band minus the high band is allpass; at orders 1..3 their sum is.

    The owner writes sampleRate, frequency, type and order, then calls update(). */
struct CrossoverFilterBank
{
    enum : int32_t
    {
        lowPass = 0,
        highPass = 1
    };

    static constexpr int32_t maxOrder = 3;
    static constexpr int32_t maxSectionsPerChannel = 8;

    /** Low-pass at 1000 Hz and 44.1 kHz, order 0, designed. */
    CrossoverFilterBank() noexcept;

    /** Cookbook low-pass (type 0) or high-pass (type 1) with the given Q. The
        frequency is clamped to at most 0.49 x the sample rate so that the
        section stays stable at low sample rates. */
    static CrossoverCoefficients designSection (int type, double frequency, double q, double sampleRate) noexcept;

    /** Designs the sections of the current order into both channels; states are kept. */
    void update() noexcept;

    /** Left through sections 0.., right through sections 8.., in place. */
    void processSample (double* left, double* right) noexcept;

    /** Zeroes the state of all sixteen sections. */
    void reset() noexcept;

    /** Sections per channel for the current order (order clamped to 0..3). */
    int32_t numSectionsPerChannel() const noexcept;

    double sampleRate = 44100.0;
    double frequency = 1000.0;
    /** lowPass or highPass. */
    int32_t type = lowPass;
    /** 0..3: 2^order sections per channel. */
    int32_t order = 0;
    /** 0..7 left channel, 8..15 right channel. */
    CrossoverSection sections[2 * maxSectionsPerChannel];
};
