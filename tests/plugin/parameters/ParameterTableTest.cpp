/*
 * Checks every host parameter of the processor against a fixed table of expected values. The table
 * gives, for each parameter, its position, identifier, display name, unit label, normalised
 * default and step count. It also lists the text shown at chosen normalised positions and the
 * plain value parsed back from typed text. One freshly built processor is walked row by row
 * through the framework's RangedAudioParameter interface. Row order must therefore match the
 * processor's parameter order exactly.
 */
#include "plugin/ProcessorFixture.h"

#include <cmath>
#include <vector>

using namespace ProcessorTesting;

namespace
{
    // The three continuous rows (loCut, hiCut, cleanSidesParam) compare getNumSteps against this
    // value directly.
    constexpr int continuous = 0x7fffffff;   // the framework's step count for a range without steps

    // A normalised position in 0..1 and the exact text getText must return there; for example, row
    // 6 at 8/18 expects "3/8".
    struct TextCase { float normalised; const char* text; };
    // Typed text and the plain value expected after parsing and converting back. Worked cases from
    // the table: "150" for Sparkle gives 100 (clamped to the top). "12.6 ms" gives 13 (a whole
    // step). "on" for Power gives 0, so that parser matches case exactly and falls back to the
    // bottom of the range.
    struct ParseCase { const char* text; float plain; };

    // One expected parameter; index is both its position in getParameters() and the value
    // getParameterIndex must report.
    struct Row
    {
        int index;
        const char* id;
        const char* name;
        const char* label;
        // Compared with both getDefaultValue and getValue, so a fresh processor must already sit
        // at its default.
        float defaultNormalised;
        // For stepped ranges, plain values run 0..numSteps-1; for example, End Time Sync has 30
        // steps, so plain 15 is normalised 15/29.
        int numSteps;
        // Positions need not be in order; each one is checked on its own.
        std::vector<TextCase> texts;
        std::vector<ParseCase> parses;
    };

    // Expected numbers from the parameter table. Normalised defaults:
    //   linear a..b: (default - a) / (b - a)
    //   skewed for centre c on 0..e: skew = ln 0.5 / ln (c / e) = 0.5, so c sits at 0.5
    //   log s..e: log2 (v / s) / log2 (e / s)
    //     loCut 110:           log2 (2.75) / log2 (500)  = 0.16277791
    //     hiCut 15000:         log2 (375) / log2 (500)   = 0.95370877
    //     cleanSidesParam 160: log2 (8) / log2 (1000)    = 0.30103000
    //   log s..e at 0.5: s x sqrt (e / s): 40 x sqrt (500) = 894.43, 20 x sqrt (1000) = 632.46
    const std::vector<Row> table = {
        { 0, "power", "Power", "", 1.0f, 2,
          { { 0.0f, "OFF" }, { 1.0f, "ON" } },
          { { "ON", 1.0f }, { "OFF", 0.0f }, { "on", 0.0f } } },
        { 1, "colorID", "Color", "", 1.0f, 2,
          { { 0.0f, "DARK" }, { 1.0f, "LIGHT" } },
          { { "LIGHT", 1.0f }, { "DARK", 0.0f }, { "light", 0.0f } } },
        { 2, "lightModeID", "Eco Mode", "", 0.0f, 2,
          { { 0.0f, "ECO OFF" }, { 1.0f, "ECO ON" } },
          { { "ECO ON", 1.0f }, { "ECO OFF", 0.0f } } },
        { 3, "helpModeID", "Help Mode", "", 0.0f, 2,
          { { 0.0f, "HELP OFF" }, { 1.0f, "HELP ON" } },
          { { "HELP ON", 1.0f }, { "ON", 0.0f } } },
        { 4, "host_bypass", "Bypass", "", 0.0f, 2,
          { { 0.0f, "Off" }, { 1.0f, "On" } },
          { { "on", 1.0f }, { "yes", 1.0f }, { "off", 0.0f } } },
        { 5, "resolution", "Resolution", "", 0.5f, 3,
          { { 0.0f, "BASIC" }, { 0.5f, "HIGH" }, { 1.0f, "PRISTINE" } },
          { { "PRISTINE", 2.0f }, { "HIGH", 1.0f }, { "ULTRA", 0.0f } } },
        { 6, "startTimdID", "Start Time Sync", "", 0.0f, 19,
          { { 0.0f, "ZERO" }, { 8.0f / 18.0f, "3/8" }, { 1.0f, "1" } },
          { { "3/8", 8.0f }, { "1/64", 1.0f }, { "1", 18.0f } } },
        { 7, "StartTimeMsID", "Start Time Ms", " ms", 0.0f, 1001,
          { { 0.5f, "250" }, { 1.0f, "1000" }, { 0.0f, "0" } },
          { { "250", 250.0f }, { "12.6 ms", 13.0f } } },
        { 8, "startTimeSync", "Start Time Mode", "", 1.0f, 2,
          { { 0.0f, "MS" }, { 1.0f, "SYNC" } },
          { { "SYNC", 1.0f }, { "sync", 0.0f }, { "MS", 0.0f } } },
        { 9, "endTimdID", "End Time Sync", "", 15.0f / 29.0f, 30,
          { { 15.0f / 29.0f, "1" }, { 1.0f, "4" }, { 0.0f, "1/16" }, { 16.0f / 29.0f, "1+1/8" } },
          { { "1+1/8", 16.0f }, { "4", 29.0f }, { "5", 0.0f } } },
        { 10, "EndTimeMsID", "End Time Ms", " ms", 0.5f, 10001,
          { { 0.5f, "2500" }, { 0.1f, "100" }, { 1.0f, "10000" } },
          { { "2500", 2500.0f }, { "40", 40.0f } } },
        { 11, "endTimeSync", "End Time Mode", "", 1.0f, 2,
          { { 0.0f, "MS" }, { 1.0f, "SYNC" } },
          { { "SYNC", 1.0f }, { "Sync", 0.0f } } },
        { 12, "freeze", "Freeze", "", 0.0f, 2,
          { { 0.0f, "OFF" }, { 1.0f, "ON" } },
          { { "ON", 1.0f }, { "yes", 0.0f } } },
        { 13, "size", "Size", "", 0.5f, 5,
          { { 0.0f, "TINY" }, { 0.5f, "MEDIUM" }, { 0.75f, "LARGE" }, { 1.0f, "SPACEY" } },
          { { "LARGE", 3.0f }, { "SMALL", 1.0f }, { "HUGE", 0.0f } } },
        { 14, "loCut", "Damping Low", " Hz", 0.16277791f, continuous,
          { { 0.0f, "40" }, { 0.5f, "894" }, { 1.0f, "20000" } },
          { { "110", 110.0f }, { "894.4", 894.4f } } },
        { 15, "hiCut", "Damping High", " Hz", 0.95370877f, continuous,
          { { 0.0f, "40" }, { 0.5f, "894" }, { 1.0f, "20000" } },
          { { "894.4", 894.4f }, { "15000 Hz", 15000.0f } } },
        { 16, "spark", "Sparkle", " %", 0.5f, 101,
          { { 0.5f, "50" }, { 0.0f, "0" }, { 1.0f, "100" } },
          { { "73", 73.0f }, { "150", 100.0f } } },
        { 17, "gateThreshold", "Gate Threshold", " db", 0.0f, 61,
          { { 0.0f, "OFF" }, { 1.0f / 60.0f, "-59" }, { 1.0f, "0" } },
          { { "OFF", -60.0f }, { "-59", -59.0f }, { "-20 db", -20.0f }, { "0", 0.0f } } },
        { 18, "gateRelease", "Gate Release", " ms", 199.0f / 999.0f, 1000,
          { { 0.0f, "1" }, { 199.0f / 999.0f, "200" }, { 1.0f, "1000" } },
          { { "200", 200.0f }, { "0", 1.0f } } },
        { 19, "tilt_eq", "Tone", " %", 0.575f, 201,
          { { 0.575f, "+15" }, { 0.5f, "0" }, { 0.0f, "-100" } },
          { { "-40", -40.0f }, { "+15", 15.0f } } },
        { 20, "tilt_trans", "Transient", " %", 0.5f, 201,
          { { 0.5f, "ATTACK +0" }, { 0.675f, "SUSTAIN +35" }, { 0.325f, "ATTACK +35" } },
          { { "35", 35.0f }, { "SUSTAIN +35", 0.0f } } },
        { 21, "cleanSidesParam", "Sides", " hz", 0.30103f, continuous,
          { { 0.30103f, "160 hz" }, { 0.0f, "20 hz" }, { 0.5f, "632 hz" } },
          { { "160", 160.0f }, { "160 hz", 160.0f } } },
        { 22, "filterCurve", "Smoothing", " %", 0.7f, 101,
          { { 0.7f, "70" } },
          { { "30", 30.0f } } },
        { 23, "shimmerPower", "Shimmer Power", "", 1.0f, 2,
          { { 0.0f, "OFF" }, { 1.0f, "ON" } },
          { { "ON", 1.0f } } },
        { 24, "shimmerFreq", "Shimmer Frequency", "", 0.5f, 3,
          { { 0.0f, "2khz" }, { 0.5f, "4khz" }, { 1.0f, "8khz" } },
          { { "2khz", 0.0f }, { "4khz", 1.0f }, { "8khz", 2.0f }, { "16khz", 0.0f } } },
        { 25, "shimmerMultiplier", "Shimmer Multiplier", "", 0.5f, 3,
          { { 0.0f, "2x" }, { 0.5f, "4x" }, { 1.0f, "6x" } },
          { { "6x", 2.0f }, { "4X", 0.0f } } },
        { 26, "width", "Width", " %", 0.5f, 201,
          { { 0.5f, "0" }, { 1.0f, "+100" }, { 0.0f, "-100" } },
          { { "-25", -25.0f } } },
        { 27, "ducker", "Ducker", " %", 0.0f, 101,
          { { 0.0f, "0" }, { 1.0f, "100" } },
          { { "60", 60.0f } } },
        { 28, "duckerEasy", "Ducker Gentle Mode", "", 1.0f, 2,
          { { 0.0f, "GENTLE OFF" }, { 1.0f, "GENTLE ON" } },
          { { "GENTLE ON", 1.0f }, { "GENTLE OFF", 0.0f } } },
        { 29, "reverse", "Reverse", "", 0.0f, 2,
          { { 0.0f, "OFF" }, { 1.0f, "ON" } },
          { { "ON", 1.0f } } },
        { 30, "dryWet", "Dry Wet Mix", " %", 0.5f, 101,
          { { 0.5f, "50" }, { 0.25f, "25" } },
          { { "100", 100.0f } } },
        { 31, "wetLock", "Wet Lock Mode", "", 0.0f, 2,
          { { 0.0f, "WET LOCK OFF" }, { 1.0f, "WET LOCK ON" } },
          { { "WET LOCK ON", 1.0f }, { "ON", 0.0f } } },
        { 32, "modDepth", "Modulation", " %", 0.5f, 101,
          { { 0.5f, "50" }, { 0.0f, "0" } },
          { { "20", 20.0f } } },
    };
}

// The host's view: index, identity, default, steps and texts of every parameter.
TEST_F (ProcessorTest, EveryHostParameterAsHostsSeeIt)
{
    // A new processor per test, so every value read below is still the default.
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    const auto& parameters = processor->getParameters();

    // Fails as soon as a parameter exists without a row, or a row without a parameter, before any
    // per-row check runs.
    ASSERT_EQ (parameters.size(), (int) table.size());

    for (const auto& row : table)
    {
        // Tags every failure inside this iteration with the parameter's id, since one loop covers
        // all rows.
        SCOPED_TRACE (row.id);

        // Every parameter must be ranged: paramID and convertFrom0to1 below come from that type. A
        // null here stops the whole test.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[row.index]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterIndex(), row.index);
        EXPECT_EQ (parameter->paramID, row.id);
        // A length limit of 100 is longer than any name in the table, so names are compared
        // unshortened.
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_EQ (parameter->getLabel(), row.label);
        // A tolerance of 1e-6 absorbs float rounding of fractions such as 199/999 and the
        // logarithmic defaults.
        EXPECT_NEAR (parameter->getDefaultValue(), row.defaultNormalised, 1.0e-6);
        EXPECT_NEAR (parameter->getValue(), row.defaultNormalised, 1.0e-6);
        EXPECT_EQ (parameter->getNumSteps(), row.numSteps);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());

        for (const auto& t : row.texts)
            EXPECT_EQ (parameter->getText (t.normalised, 1024), t.text) << "at " << t.normalised;

        for (const auto& p : row.parses)
        {
            // Parses to normalised and converts back, so expectations stay in the parameter's own
            // units. For example, Gate Release "0" comes back as 1, the bottom of its range.
            const float plain = parameter->convertFrom0to1 (parameter->getValueForText (p.text));
            // The margin is relative plus absolute: 15000 allows 0.15001, and an expected 0 still
            // allows 1e-5.
            EXPECT_NEAR (plain, p.plain, std::abs (p.plain) * 1.0e-5 + 1.0e-5) << "from \"" << p.text << "\"";
        }
    }

    // Only the bypass is a framework boolean; everything else is a float.
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (parameters[i]->isBoolean(), i == 4) << i;
}
