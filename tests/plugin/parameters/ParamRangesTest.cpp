#include "ParamRanges.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ParamRanges;

TEST (LogFrequencyRange, MapsToAndFromTheUnitRange)
{
    // 40 x 2^(0.5 x log2 500) = 40 x sqrt 500 = 894.4271909999159, the geometric mean.
    EXPECT_NEAR (logFrequencyFrom0To1 (40.0f, 20000.0f, 0.5f), 894.4271909999159, 1.0e-3);
    EXPECT_NEAR (logFrequencyFrom0To1 (20.0f, 20000.0f, 0.5f), 632.4555320336759, 1.0e-3);
    EXPECT_EQ (logFrequencyFrom0To1 (40.0f, 20000.0f, 0.0f), 40.0f);

    struct Case { float value, expected; };
    const Case cases[] = {
        { 40.0f, 0.0f }, { 20000.0f, 1.0f },
        { 10.0f, 0.0f }, { -5.0f, 0.0f }, { 30000.0f, 1.0f },   // clamped to the range
    };

    for (const auto& c : cases)
        EXPECT_EQ (logFrequencyTo0To1 (40.0f, 20000.0f, c.value), c.expected) << c.value;

    // log2 (894.4 / 40) / log2 500 = 0.49999510815103443
    EXPECT_NEAR (logFrequencyTo0To1 (40.0f, 20000.0f, 894.4f), 0.49999510815103443, 1.0e-6);
}

TEST (LogFrequencyRange, PrecisionMixIsSingleThenDouble)
{
    // Python, with f32 = round to single precision:
    //   l = f32 (log2 (f32 (500)))        = 8.965784072875977
    //   p = f32 (f32 (x) * l)
    //   result = f32 (40 * 2 ** p)         (power and product in double)
    // x = 0.3 -> 258.0780334472656; x = 1 -> 19999.99609375 (not 20000: the
    // logarithm is rounded to single precision before the power).
    EXPECT_EQ (logFrequencyFrom0To1 (40.0f, 20000.0f, 0.3f), 258.0780334472656f);
    EXPECT_EQ (logFrequencyFrom0To1 (40.0f, 20000.0f, 1.0f), 19999.99609375f);
}

TEST (LogFrequencyRange, RangeUsesTheFunctionsWithoutSnapping)
{
    auto range = logFrequency (40.0f, 20000.0f);
    EXPECT_EQ (range.start, 40.0f);
    EXPECT_EQ (range.end, 20000.0f);
    EXPECT_EQ (range.interval, 0.0f);
    EXPECT_EQ (range.skew, 1.0f);
    EXPECT_NEAR (range.convertFrom0to1 (0.5f), 894.4271909999159, 1.0e-3);
    EXPECT_NEAR (range.convertTo0to1 (894.4271909999159f), 0.5f, 1.0e-6);
    EXPECT_EQ (range.snapToLegalValue (894.4f), 894.4f);
    EXPECT_EQ (range.snapToLegalValue (5.0f), 40.0f);

    // Each range holds its own pair of functions; copies behave the same.
    auto sides = logFrequency (20.0f, 20000.0f);
    auto copy = sides;
    EXPECT_EQ (copy.convertFrom0to1 (0.25f), sides.convertFrom0to1 (0.25f));
    EXPECT_NEAR (sides.convertFrom0to1 (0.5f), 632.4555320336759, 1.0e-3);
}

TEST (SkewedRange, CentreLandsAtHalfTravel)
{
    // skew = ln 0.5 / ln ((250 - 0) / (1000 - 0)) = ln 0.5 / ln 0.25 = 0.5
    auto start = skewedForCentre (0.0f, 1000.0f, 1.0f, 250.0f);
    EXPECT_FLOAT_EQ (start.skew, 0.5f);
    EXPECT_FALSE (start.symmetricSkew);
    EXPECT_NEAR (start.convertFrom0to1 (0.5f), 250.0f, 1.0e-3);
    EXPECT_NEAR (start.convertTo0to1 (250.0f), 0.5f, 1.0e-6);
    EXPECT_EQ (start.snapToLegalValue (250.4f), 250.0f);

    auto end = skewedForCentre (0.0f, 10000.0f, 1.0f, 2500.0f);
    EXPECT_FLOAT_EQ (end.skew, 0.5f);
    EXPECT_NEAR (end.convertFrom0to1 (0.5f), 2500.0f, 1.0e-2);

    auto plain = linear (-60.0f, 0.0f, 1.0f);
    EXPECT_EQ (plain.skew, 1.0f);
    EXPECT_EQ (plain.interval, 1.0f);
    EXPECT_EQ (plain.convertFrom0to1 (0.5f), -30.0f);
    EXPECT_EQ (plain.snapToLegalValue (-59.6f), -60.0f);
}

TEST (NumericUtilities, Values)
{
    EXPECT_DOUBLE_EQ (scaledSin (2.0, 0.5235987755982988), 1.0);          // 2 sin 30 degrees
    EXPECT_DOUBLE_EQ (scaledCos (2.0, 1.0471975511965976), 1.0);          // 2 cos 60 degrees
    EXPECT_DOUBLE_EQ (angle (1.0, 1.0), 0.7853981633974483);              // atan2 (1, 1) = pi / 4
    EXPECT_DOUBLE_EQ (angle (0.0, -1.0), -1.5707963267948966);            // b comes first
    EXPECT_DOUBLE_EQ (magnitude (3.0, 4.0), 5.0);
    EXPECT_DOUBLE_EQ (decibelsToGain (-6.0), 0.5011872336272722);         // 10^(-6/20)
    EXPECT_DOUBLE_EQ (decibelsToGain (0.0), 1.0);

    EXPECT_DOUBLE_EQ (gainToDecibels (0.5, 1.0e-5, -100.0), -6.020599913279624);
    EXPECT_DOUBLE_EQ (gainToDecibels (1.0e-6, 1.0e-5, -100.0), -100.0);  // below the floor
    EXPECT_DOUBLE_EQ (gainToDecibels (0.0, 0.0, -96.0), -96.0);          // never -inf
}
