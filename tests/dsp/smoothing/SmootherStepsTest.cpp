#include "SmootherGeneric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// nextValues must be numSteps of nextValue: the same values and the same state
// after, whether the smoother glides, has snapped onto its target, or meets a
// target that is not a number.

namespace
{
uint64_t bitsOf (double x)
{
    uint64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

struct StepCase
{
    const char* name;
    double current, previous, target;
};
} // namespace

TEST (SmootherSteps, BlocksOfStepsMatchSingleSteps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const StepCase cases[] {
        { "gliding up", 0.0, 1.0, 1.0 },
        { "gliding down", 1.0, -1.0, 0.25 },
        { "snapped onto its target", 0.7, 0.7, 0.7 },
        { "snapped onto -0, target +0", -0.0, -0.0, 0.0 },
        { "snapped onto +0, target -0", 0.0, 0.0, -0.0 },
        { "at the target but not yet snapped", 0.5, 0.4, 0.5 },
        { "target not a number", 0.5, 0.5, nan },
        { "infinite target", inf, inf, inf },
    };

    for (const auto& c : cases)
    {
        SmootherGeneric<double> single, block;
        single.timeMs = block.timeMs = 20.0;
        single.setSampleRate (48000.0);
        block.setSampleRate (48000.0);
        single.current = block.current = c.current;
        single.previous = block.previous = c.previous;

        // Several blocks, long enough for the glides to snap on the way.
        for (int b = 0; b < 40; ++b)
        {
            std::vector<double> values (97);
            block.nextValues (c.target, values.data(), (int) values.size());

            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ (bitsOf (values[i]), bitsOf (single.nextValue (c.target))) << c.name << " block " << b << " step " << i;

            ASSERT_EQ (bitsOf (block.current), bitsOf (single.current)) << c.name;
            ASSERT_EQ (bitsOf (block.previous), bitsOf (single.previous)) << c.name;
        }
    }
}
