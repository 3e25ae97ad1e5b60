/*
 * Builds the function objects that turn a parameter's plain value into display text and back.
 * Every integer reading goes through one rounding helper, so the integer, signed, unit and
 * magnitude families all show the same number for a given value.
 */
#include "ParamText.h"

namespace ParamText
{

namespace
{
    int roundedInteger (float value)
    {
        // The framework's rounding: to nearest, halves to the even neighbour.
        return juce::roundToInt ((double) value);
    }
}

juce::String integerText (float value)
{
    return juce::String (roundedInteger (value));
}

ParamSpec::ValueToText integer()
{
    return [] (float value, int) { return integerText (value); };
}

ParamSpec::ValueToText signedInteger()
{
    // The sign follows the unrounded value, so 0.4 reads "+0".
    return [] (float value, int)
    {
        return value > 0.0f ? "+" + integerText (value) : integerText (value);
    };
}

ParamSpec::ValueToText integerWithUnit (juce::String suffix)
{
    return [suffix] (float value, int) { return integerText (value) + suffix; };
}

ParamSpec::ValueToText prefixedMagnitude (juce::String positivePrefix, juce::String otherPrefix)
{
    return [positivePrefix, otherPrefix] (float value, int)
    {
        // The magnitude comes from the rounded value, but the prefix follows the unrounded sign:
        // -0.4 gives otherPrefix and "0", while 0.4 gives positivePrefix and "0".
        const auto magnitude = juce::String (std::abs (roundedInteger (value)));
        return (value > 0.0f ? positivePrefix : otherPrefix) + magnitude;
    };
}

ParamSpec::ValueToText switchToText (juce::String offWord, juce::String onWord)
{
    return [offWord, onWord] (float value, int) { return value < 0.5f ? offWord : onWord; };
}

ParamSpec::TextToValue switchFromText (juce::String onWord)
{
    return [onWord] (const juce::String& text) { return text == onWord ? 1.0f : 0.0f; };
}

ParamSpec::ValueToText wordListToText (juce::StringArray words)
{
    return [words] (float value, int) -> juce::String
    {
        // Word i covers the values below i + 0.5 that no earlier word took, and negatives fall to
        // word 0. With three words, 1.49 gives word 1 and 2.5 gives the empty text.
        for (int i = 0; i < words.size(); ++i)
            if (value < (float) i + 0.5f)
                return words[i];

        return {};
    };
}

ParamSpec::TextToValue wordListFromText (juce::StringArray words)
{
    return [words] (const juce::String& text)
    {
        // indexOf returns -1 for an unknown text, and jmax turns that into index 0. The false
        // argument keeps the match case-sensitive.
        return (float) juce::jmax (0, words.indexOf (text, false));
    };
}

} // namespace ParamText
