#pragma once

#include "ParamSpec.h"

/** The families of value/text conversions that the parameter table builds its
    records from. Each returns a small function object of the signature of the
    ParamSpec field it fills; none captures anything but its words. Texts are
    matched case-sensitively, as whole texts. */
namespace ParamText
{
    /** The value rounded to the nearest integer, halves to the even neighbour
        (juce::roundToInt), as decimal text: 2.5 -> "2", 3.5 -> "4", -0.4 -> "0". */
    juce::String integerText (float value);

    /** integerText. */
    ParamSpec::ValueToText integer();

    /** "+" and the integer text for values above 0, else the integer text:
        0.4 -> "+0", 0 -> "0", -1 -> "-1". */
    ParamSpec::ValueToText signedInteger();

    /** The integer text followed by a fixed suffix. */
    ParamSpec::ValueToText integerWithUnit (juce::String suffix);

    /** Values above 0: positivePrefix and the magnitude of the rounded value;
        otherwise otherPrefix and that magnitude. */
    ParamSpec::ValueToText prefixedMagnitude (juce::String positivePrefix, juce::String otherPrefix);

    /** The off word below 0.5, the on word from 0.5 up. */
    ParamSpec::ValueToText switchToText (juce::String offWord, juce::String onWord);

    /** 1 for exactly the on word, 0 for every other text (the off word included). */
    ParamSpec::TextToValue switchFromText (juce::String onWord);

    /** Word i for the first i with value < i + 0.5; the empty text from n - 0.5 up. */
    ParamSpec::ValueToText wordListToText (juce::StringArray words);

    /** The index of the first word equal to the text; 0 when none is. */
    ParamSpec::TextToValue wordListFromText (juce::StringArray words);
}
