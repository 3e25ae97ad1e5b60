#pragma once

/** A bilinear first-order low- or high-pass with the pole
    p = cos (w) / (1 + sin (w)), w = 2 pi f / fs.

    Changing the frequency or the shape keeps the state; prepare clears it.
    The design clamps the frequency to 0 .. 0.49 x the sample rate, so the
    pole stays inside the unit circle at every rate. */
struct FirstOrderFilter
{
    enum class Type
    {
        lowPass,
        highPass
    };

    FirstOrderFilter() noexcept;
    FirstOrderFilter (Type shape, double frequencyHz, double rate = 44100.0) noexcept;

    /** Stores the rate, recomputes the coefficients and clears the state. */
    void prepare (double newSampleRate) noexcept;

    /** Low-pass at the given frequency for the stored rate; the state stays. */
    void setLowPass (double frequencyHz) noexcept;
    /** High-pass at the given frequency for the stored rate; the state stays. */
    void setHighPass (double frequencyHz) noexcept;
    /** Same shape, new frequency; the state stays. */
    void setFrequency (double frequencyHz) noexcept;

    /** Recomputes b0, b1 and a1 from type, frequency and sampleRate. */
    void update() noexcept;

    void clearState() noexcept      { x1 = y1 = 0.0; }

    double processSample (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 - a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }

    double sampleRate = 44100.0;
    double frequency = 1000.0;
    double b0 = 0.0, b1 = 0.0, a1 = 0.0;
    double x1 = 0.0, y1 = 0.0;
    Type type = Type::lowPass;
};
