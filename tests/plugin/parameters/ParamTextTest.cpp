/*
 * Tests the ParamSpec record and the text conversions that parameters use. They cover the defaults
 * of a fresh record, how copies and moves treat its fields and callbacks, and the ParamText
 * factories and default conversions in both directions. Each test builds a converter once and runs
 * it over a table of cases, so a failing case reports its own input. Value-to-text functions are
 * always called through the local helper with a maximum length of 100.
 */
#include "ParamSpec.h"
#include "ParamText.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
    // Passes 100 as the maximum length, the same length floatTextAdapter hands on whatever the
    // host asks for (see the last test), so these results match what a host sees.
    juce::String text (const ParamSpec::ValueToText& f, float value)     { return f (value, 100); }
}

TEST (ParamSpec, FreshRecordIsAQueuedFloatOnTheUnitRange)
{
    const ParamSpec spec;
    EXPECT_EQ (spec.kind, ParamKind::Float);
    EXPECT_TRUE (spec.name.isEmpty());
    EXPECT_TRUE (spec.id.isEmpty());
    EXPECT_TRUE (spec.label.isEmpty());
    EXPECT_TRUE (spec.choices.isEmpty());
    EXPECT_EQ (spec.range.start, 0.0f);
    EXPECT_EQ (spec.range.end, 1.0f);
    EXPECT_EQ (spec.range.interval, 0.0f);
    EXPECT_EQ (spec.range.skew, 1.0f);
    EXPECT_FALSE (spec.range.symmetricSkew);
    EXPECT_EQ (spec.defaultValue, 0.0f);
    EXPECT_EQ (spec.valueToText, nullptr);
    EXPECT_EQ (spec.textToValue, nullptr);
    EXPECT_EQ (spec.boolToText, nullptr);
    EXPECT_EQ (spec.textToBool, nullptr);
    EXPECT_EQ (spec.intToText, nullptr);
    EXPECT_EQ (spec.textToInt, nullptr);
    EXPECT_EQ (spec.onChange, nullptr);
    EXPECT_FALSE (spec.isMetaParameter);
    // isAutomatable is the only flag here that defaults to true; every callback slot starts empty.
    EXPECT_TRUE (spec.isAutomatable);
    EXPECT_FALSE (spec.isDiscrete);
    EXPECT_EQ (spec.category, 0);
    EXPECT_FALSE (spec.callImmediately);

    // The kinds keep their numbers: they are stored as 32-bit integers.
    EXPECT_EQ ((int) ParamKind::Bool, 0);
    EXPECT_EQ ((int) ParamKind::Int, 1);
    EXPECT_EQ ((int) ParamKind::Float, 2);
    EXPECT_EQ ((int) ParamKind::Choice, 3);
}

TEST (ParamSpec, CopiesShareTheTargetButOwnTheirCallbacks)
{
    struct Target { float last = -1.0f; };
    Target target;

    auto original = std::make_unique<ParamSpec>();
    original->id = "size";
    // The lambda captures a pointer, not the target, so every copy of the record writes into the
    // same Target.
    original->onChange = [t = &target] (float v) { t->last = v; };

    ParamSpec copy = *original;
    copy.onChange (3.0f);
    EXPECT_EQ (target.last, 3.0f);

    {
        // This copy is destroyed at the closing brace. The original's callback must still work
        // afterwards, which shows each copy holds its own function object.
        ParamSpec second = *original;
        second.onChange (4.0f);
    }
    original->onChange (5.0f);   // the destroyed copy took nothing with it
    EXPECT_EQ (target.last, 5.0f);

    // Destroying the original leaves the earlier copy's callback and id intact.
    original.reset();
    copy.onChange (6.0f);
    EXPECT_EQ (target.last, 6.0f);
    EXPECT_EQ (copy.id, "size");

    ParamSpec moved = std::move (copy);
    EXPECT_EQ (moved.id, "size");
    EXPECT_TRUE (copy.id.isEmpty());          // NOLINT: moved-from state is documented
    EXPECT_TRUE (copy.choices.isEmpty());     // NOLINT
}

// Halves go to the even neighbour: 2.5 gives "2", 3.5 gives "4", -2.5 gives "-2". -0.4 gives "0",
// not "-0". The factory and integerText must agree on every case.
TEST (ParamText, IntegerRoundsHalvesToEven)
{
    struct Case { float value; const char* expected; };
    const Case cases[] = {
        { 2.5f, "2" }, { 3.5f, "4" }, { -0.4f, "0" }, { 110.6f, "111" },
        { -2.5f, "-2" }, { -1.5f, "-2" }, { 0.0f, "0" }, { 250.0f, "250" }, { -12.0f, "-12" },
    };

    const auto f = ParamText::integer();

    for (const auto& c : cases)
    {
        EXPECT_EQ (text (f, c.value), c.expected) << c.value;
        EXPECT_EQ (ParamText::integerText (c.value), c.expected) << c.value;
    }
}

// The sign is taken before rounding: 0.4 rounds to 0 but prints "+0", while exactly 0.0 prints "0"
// with no sign.
TEST (ParamText, SignedIntegerSignFollowsTheUnroundedValue)
{
    struct Case { float value; const char* expected; };
    const Case cases[] = { { 0.0f, "0" }, { 0.4f, "+0" }, { 1.0f, "+1" }, { -1.0f, "-1" }, { 15.0f, "+15" }, { -40.0f, "-40" } };
    const auto f = ParamText::signedInteger();

    for (const auto& c : cases)
        EXPECT_EQ (text (f, c.value), c.expected) << c.value;
}

TEST (ParamText, IntegerWithUnitAndPrefixedMagnitude)
{
    const auto hz = ParamText::integerWithUnit (" hz");
    EXPECT_EQ (text (hz, 160.0f), "160 hz");
    // 19.5 rounds to 20 before the unit is appended.
    EXPECT_EQ (text (hz, 19.5f), "20 hz");

    // A value above zero takes the first prefix. Zero or below takes the second, followed by the
    // rounded magnitude: -35 gives "ATTACK +35", 0 gives "ATTACK +0", and 0.3 gives "SUSTAIN +0".
    const auto prefixed = ParamText::prefixedMagnitude ("SUSTAIN +", "ATTACK +");

    struct Case { float value; const char* expected; };
    const Case cases[] = {
        { 0.0f, "ATTACK +0" }, { 35.0f, "SUSTAIN +35" }, { -35.0f, "ATTACK +35" },
        { 0.3f, "SUSTAIN +0" }, { -100.0f, "ATTACK +100" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (text (prefixed, c.value), c.expected) << c.value;
}

TEST (ParamText, SwitchTextsBothWaysAreCaseSensitive)
{
    const auto toText = ParamText::switchToText ("OFF", "ON");
    EXPECT_EQ (text (toText, 0.0f), "OFF");
    EXPECT_EQ (text (toText, 0.4999f), "OFF");
    EXPECT_EQ (text (toText, 0.5f), "ON");
    EXPECT_EQ (text (toText, 1.0f), "ON");

    const auto fromText = ParamText::switchFromText ("ON");
    struct Case { const char* text; float expected; };
    // Only an exact match of the on-word gives 1. Other case, trailing space, empty text or "1"
    // all give 0.
    const Case cases[] = { { "ON", 1.0f }, { "on", 0.0f }, { "OFF", 0.0f }, { "", 0.0f }, { "ON ", 0.0f }, { "1", 0.0f } };

    for (const auto& c : cases)
        EXPECT_EQ (fromText (c.text), c.expected) << c.text;
}

TEST (ParamText, WordListTextsBothWays)
{
    const juce::StringArray words { "2x", "4x", "6x" };
    const auto toText = ParamText::wordListToText (words);

    struct ValueCase { float value; const char* expected; };
    // The value rounds to a list index with halves going up (0.5 gives index 1, 2.5 gives index
    // 3). An index past the end gives empty text, and a negative value gives the first word.
    const ValueCase values[] = {
        { 0.0f, "2x" }, { 0.49f, "2x" }, { 0.5f, "4x" }, { 1.0f, "4x" }, { 2.0f, "6x" },
        { 2.49f, "6x" }, { 2.5f, "" }, { 7.0f, "" }, { -3.0f, "2x" },
    };

    for (const auto& c : values)
        EXPECT_EQ (text (toText, c.value), c.expected) << c.value;

    EXPECT_EQ (text (toText, std::numeric_limits<float>::quiet_NaN()), "");

    const auto fromText = ParamText::wordListFromText (words);
    struct TextCase { const char* text; float expected; };
    // The match is exact and case-sensitive. Unknown text gives index 0, the same as the first
    // word.
    const TextCase texts[] = { { "2x", 0.0f }, { "4x", 1.0f }, { "6x", 2.0f }, { "4X", 0.0f }, { "", 0.0f }, { "8x", 0.0f }, { "4x ", 0.0f } };

    for (const auto& c : texts)
        EXPECT_EQ (fromText (c.text), c.expected) << c.text;

    // The first matching word wins.
    EXPECT_EQ (ParamText::wordListFromText ({ "A", "B", "B" }) ("B"), 1.0f);
}

TEST (DefaultConversions, FloatTexts)
{
    EXPECT_EQ (defaultFloatToText (1.0f, 100), "1.0");
    EXPECT_EQ (defaultFloatToText (0.5f, 100), "0.5");
    EXPECT_EQ (defaultFloatToText (250.0f, 2), "250.0");   // the length is ignored
    EXPECT_EQ (defaultFloatToText (-3.0f, 100), "-3.0");

    const auto quarter = defaultFloatToText (0.25f, 100);
    // 0.25 sits halfway between the one-decimal texts, so either rounding is accepted.
    EXPECT_TRUE (quarter == "0.2" || quarter == "0.3") << quarter;

    struct Case { const char* text; float expected; };
    // The leading number is read after leading spaces and any trailing text is ignored. Text that
    // begins with anything else gives 0.
    const Case cases[] = {
        { "12.5 ms", 12.5f }, { "12.5", 12.5f }, { "-3", -3.0f }, { "  7", 7.0f },
        { "ms 12", 0.0f }, { "", 0.0f }, { "abc", 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (defaultTextToFloat (c.text), c.expected) << c.text;
}

TEST (DefaultConversions, ChoiceTextsHoldTheirOwnRecord)
{
    auto spec = std::make_unique<ParamSpec>();
    spec->kind = ParamKind::Choice;
    spec->choices = { "Dark", "Light" };

    const auto toText = defaultChoiceToText (*spec);
    const auto toIndex = defaultTextToChoice (*spec);
    // The record is destroyed before the converters are called, so the converters must hold their
    // own choices.
    spec.reset();

    EXPECT_EQ (toText (0, 100), "Dark");
    EXPECT_EQ (toText (1, 100), "Light");
    EXPECT_EQ (toText (1, 2), "Light");   // the length is ignored
    EXPECT_EQ (toText (2, 100), "");
    EXPECT_EQ (toText (-1, 100), "");

    EXPECT_EQ (toIndex ("Light"), 1);
    EXPECT_EQ (toIndex ("LIGHT"), 1);     // ignoring case, unlike the word lists
    EXPECT_EQ (toIndex ("dark"), 0);
    // Text that matches no choice, including empty text, gives index 0.
    EXPECT_EQ (toIndex ("Dim"), 0);
    EXPECT_EQ (toIndex (""), 0);
}

TEST (DefaultConversions, FloatTextAdapterAlwaysPassesLength100)
{
    ParamSpec spec;
    int lengthSeen = -1;
    spec.valueToText = [&lengthSeen] (float v, int maximumLength)
    {
        lengthSeen = maximumLength;
        return juce::String (v) + " units";
    };

    const auto adapter = floatTextAdapter (spec);
    spec.valueToText = nullptr;   // the adapter has its own copy

    for (int hostLength : { 0, 4, 1024 })
    {
        lengthSeen = -1;
        EXPECT_EQ (adapter (3.0f, hostLength), "3 units");
        EXPECT_EQ (lengthSeen, 100) << hostLength;
    }
}
