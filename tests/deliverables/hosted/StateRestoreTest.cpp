// What a host reads back after a state restore, in the sequence validators
// run and hosts run on undo, A/B compare and project reload: every parameter
// set from the host side, a few blocks processed, the state saved; then for
// each parameter in turn: read it, set it to something else, restore the
// saved state, read it again.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
    /** A parameter's range as the parameter table gives it. */
    struct Range
    {
        enum Kind { linear, skewed, logarithmic };

        Kind kind;
        double start, end;
    };

    /** Every parameter but the host bypass, by the name hosts show. Linear
        and skewed ranges step by 1; the skewed ones put a quarter of the
        range at half travel (skew 0.5); the logarithmic ones do not step. */
    const std::map<juce::String, Range>& rangesByName()
    {
        static const std::map<juce::String, Range> ranges {
            { "Power", { Range::linear, 0, 1 } },               { "Color", { Range::linear, 0, 1 } },
            { "Eco Mode", { Range::linear, 0, 1 } },            { "Help Mode", { Range::linear, 0, 1 } },
            { "Resolution", { Range::linear, 0, 2 } },          { "Start Time Sync", { Range::linear, 0, 18 } },
            { "Start Time Ms", { Range::skewed, 0, 1000 } },    { "Start Time Mode", { Range::linear, 0, 1 } },
            { "End Time Sync", { Range::linear, 0, 29 } },      { "End Time Ms", { Range::skewed, 0, 10000 } },
            { "End Time Mode", { Range::linear, 0, 1 } },       { "Freeze", { Range::linear, 0, 1 } },
            { "Size", { Range::linear, 0, 4 } },                { "Damping Low", { Range::logarithmic, 40, 20000 } },
            { "Damping High", { Range::logarithmic, 40, 20000 } }, { "Sparkle", { Range::linear, 0, 100 } },
            { "Gate Threshold", { Range::linear, -60, 0 } },    { "Gate Release", { Range::linear, 1, 1000 } },
            { "Tone", { Range::linear, -100, 100 } },           { "Transient", { Range::linear, -100, 100 } },
            { "Sides", { Range::logarithmic, 20, 20000 } },     { "Smoothing", { Range::linear, 0, 100 } },
            { "Shimmer Power", { Range::linear, 0, 1 } },       { "Shimmer Frequency", { Range::linear, 0, 2 } },
            { "Shimmer Multiplier", { Range::linear, 0, 2 } },  { "Width", { Range::linear, -100, 100 } },
            { "Ducker", { Range::linear, 0, 100 } },            { "Ducker Gentle Mode", { Range::linear, 0, 1 } },
            { "Reverse", { Range::linear, 0, 1 } },             { "Dry Wet Mix", { Range::linear, 0, 100 } },
            { "Wet Lock Mode", { Range::linear, 0, 1 } },       { "Modulation", { Range::linear, 0, 100 } },
        };

        return ranges;
    }

    /** The normalised value a parameter holds after being set to v: the plain
        value it maps to, rounded to the nearest step, mapped back. Linear:
        plain = start + (end - start) v. Skewed (start 0, skew 0.5): plain =
        end v^2, back as sqrt (plain / end). Logarithmic: no step, v itself. */
    double heldValue (const Range& range, double v)
    {
        const double span = range.end - range.start;

        switch (range.kind)
        {
            case Range::linear:
                return std::floor (span * v + 0.5) / span;

            case Range::skewed:
                return std::sqrt (std::floor (range.end * v * v + 0.5) / range.end);

            case Range::logarithmic:
                break;
        }

        return v;
    }

    juce::String mismatches (const std::map<juce::AudioProcessorParameter*, double>& expected)
    {
        juce::String text;

        for (const auto& [parameter, value] : expected)
            if (std::abs (parameter->getValue() - value) > 1.0e-4)
                text << parameter->getName (100) << " reads " << parameter->getValue() << ", holds " << value << "; ";

        return text;
    }

    class HostedStateRestore  : public ::testing::TestWithParam<int>
    {
    };
}

TEST_P (HostedStateRestore, EveryParameterReadsBackWhatItReadBeforeTheSave)
{
    juce::String error;
    auto plugin = HostedPlugin::load (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    juce::Array<juce::AudioProcessorParameter*> parameters;

    for (auto* parameter : plugin->getParameters())
        if (parameter != bypass)
            parameters.add (parameter);

    ASSERT_EQ (parameters.size(), 32);

    // 1. Every parameter to a random normalised value, most of them between
    //    two steps.
    juce::Random random (GetParam());
    std::map<juce::AudioProcessorParameter*, double> held;

    for (auto* parameter : parameters)
    {
        const auto range = rangesByName().find (parameter->getName (100));
        ASSERT_NE (range, rangesByName().end()) << parameter->getName (100);

        const float value = random.nextFloat();
        parameter->setValueNotifyingHost (value);
        held[parameter] = heldValue (range->second, value);
    }

    // 2. A few blocks. The host learns the step each parameter snapped to
    //    (the plug-in tells it from its message thread) before it saves.
    HostedPlugin::processBlocks (*plugin, 8, 512);
    EXPECT_TRUE (HostedPlugin::pumpMessagesUntil ([&] { return mismatches (held).isEmpty(); }))
        << mismatches (held);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    // 3. Each parameter in turn.
    for (auto* parameter : parameters)
    {
        const float before = parameter->getValue();

        parameter->setValueNotifyingHost (random.nextFloat());
        plugin->setStateInformation (saved.getData(), (int) saved.getSize());
        HostedPlugin::pumpMessages (20);

        EXPECT_NEAR (parameter->getValue(), before, 0.1) << parameter->getName (100);

        juce::MemoryBlock again;
        plugin->getStateInformation (again);
        EXPECT_TRUE (again == saved) << "state after restoring, for " << parameter->getName (100);
    }
}

INSTANTIATE_TEST_SUITE_P (Seeds, HostedStateRestore, ::testing::Values (1, 7, 42, 1234));
