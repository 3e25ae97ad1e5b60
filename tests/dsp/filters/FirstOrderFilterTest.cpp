#include "FirstOrderFilter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct DesignCase
{
    const char* name;
    FirstOrderFilter::Type type;
    double frequency, sampleRate;
    double b0, b1, a1;
};

using Type = FirstOrderFilter::Type;

// From a separate script: w = 6.28318530718 f / fs, p = cos w / (1 + sin w);
// low-pass b0 = b1 = (1 - p) / 2, high-pass b0 = (1 + p) / 2, b1 = -b0; a1 = -p;
// f clamped to 0.49 fs (20 kHz at 32 kHz designs 15680 Hz, at 22.05 kHz 10804.5 Hz).
const DesignCase designCases[] = {
    { "low-pass 1 kHz", Type::lowPass, 1000.0, 44100.0, 0.06660578025018654, 0.06660578025018654, -0.8667884394996269 },
    { "high-pass 20 Hz", Type::highPass, 20.0, 44100.0, 0.9985772675145632, -0.9985772675145632, -0.9971545350291265 },
    { "low-pass 20 kHz", Type::lowPass, 20000.0, 44100.0, 0.8717750754523566, 0.8717750754523566, 0.7435501509047132 },
    { "high-pass 110 Hz", Type::highPass, 110.0, 48000.0, 0.9928518562733226, -0.9928518562733226, -0.9857037125466452 },
    { "low-pass 20 kHz at 32 kHz", Type::lowPass, 20000.0, 32000.0, 0.9695312529088416, 0.9695312529088416, 0.9390625058176832 },
    { "high-pass 20 kHz at 22.05 kHz", Type::highPass, 20000.0, 22050.0, 0.030468747091158377, -0.030468747091158377, 0.9390625058176832 },
};
} // namespace

TEST (FirstOrderFilter, DesignsMatchTheBilinearFormulas)
{
    for (const auto& c : designCases)
    {
        FirstOrderFilter f (c.type, c.frequency, c.sampleRate);
        EXPECT_NEAR (f.b0, c.b0, 1e-15) << c.name;
        EXPECT_NEAR (f.b1, c.b1, 1e-15) << c.name;
        EXPECT_NEAR (f.a1, c.a1, 1e-15) << c.name;
        EXPECT_EQ (f.frequency, c.frequency) << c.name; // the request is kept, only the design is clamped
        EXPECT_LT (std::abs (f.a1), 1.0) << c.name;
    }
}

TEST (FirstOrderFilter, ProcessesTheDifferenceEquation)
{
    // y = b0 x + b1 x1 - a1 y1 for the 1 kHz low-pass, by the same script.
    FirstOrderFilter f (Type::lowPass, 1000.0, 44100.0);
    const double in[] = { 1.0, 0.5, -0.25, 0.0 };
    const double expected[] = { 0.06660578025018654, 0.15764179069999407, 0.1532935268233213, 0.11622161183803424 };

    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (f.processSample (in[i]), expected[i], 1e-15) << i;
}

TEST (FirstOrderFilter, DcAndNyquistGains)
{
    // The low-pass passes DC at unity and blocks Nyquist; the high-pass the opposite.
    const FirstOrderFilter lp (Type::lowPass, 3000.0, 48000.0);
    const FirstOrderFilter hp (Type::highPass, 3000.0, 48000.0);
    EXPECT_NEAR ((lp.b0 + lp.b1) / (1.0 + lp.a1), 1.0, 1e-14);
    EXPECT_NEAR ((lp.b0 - lp.b1) / (1.0 - lp.a1), 0.0, 1e-14);
    EXPECT_NEAR ((hp.b0 + hp.b1) / (1.0 + hp.a1), 0.0, 1e-14);
    EXPECT_NEAR ((hp.b0 - hp.b1) / (1.0 - hp.a1), 1.0, 1e-14);
}

TEST (FirstOrderFilter, FrequencyChangesKeepTheStatePrepareClearsIt)
{
    FirstOrderFilter f (Type::lowPass, 1000.0, 44100.0);
    f.processSample (1.0);
    const double y1 = f.y1;

    f.setLowPass (20000.0);
    EXPECT_EQ (f.x1, 1.0);
    EXPECT_EQ (f.y1, y1);

    f.setHighPass (20.0);
    EXPECT_EQ (f.type, Type::highPass);
    EXPECT_NEAR (f.b0, 0.9985772675145632, 1e-15);
    EXPECT_EQ (f.y1, y1);

    f.prepare (48000.0);
    EXPECT_EQ (f.x1, 0.0);
    EXPECT_EQ (f.y1, 0.0);
    EXPECT_EQ (f.type, Type::highPass);
    EXPECT_EQ (f.frequency, 20.0);
}

TEST (FirstOrderFilter, NegativeFrequencyDesignsAsZero)
{
    const FirstOrderFilter negative (Type::highPass, -500.0, 44100.0);
    const FirstOrderFilter zero (Type::highPass, 0.0, 44100.0);
    EXPECT_EQ (negative.b0, zero.b0);
    EXPECT_EQ (negative.a1, zero.a1);
    EXPECT_LE (std::abs (negative.a1), 1.0);
}
