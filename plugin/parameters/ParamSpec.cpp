/*
 * Implements the default text conversions that fill a ParamSpec's empty fields, and the Float
 * adapter handed to the framework; the factories capture the record by value, so their functions
 * outlive the spec passed in.
 */
#include "ParamSpec.h"

juce::String defaultFloatToText (float value, int)
{
    return juce::String (value, 1);
}

float defaultTextToFloat (const juce::String& text)
{
    return text.getFloatValue();
}

ParamSpec::IntToText defaultChoiceToText (const ParamSpec& spec)
{
    return [record = spec] (int index, int) -> juce::String
    {
        if (juce::isPositiveAndBelow (index, record.choices.size()))
            return record.choices[index];

        return {};
    };
}

ParamSpec::TextToInt defaultTextToChoice (const ParamSpec& spec)
{
    return [record = spec] (const juce::String& text)
    {
        // indexOf gives -1 when no choice matches; jmax turns that into 0, the first choice.
        return juce::jmax (0, record.choices.indexOf (text, true));
    };
}

ParamSpec::ValueToText floatTextAdapter (const ParamSpec& spec)
{
    return [record = spec] (float value, int) -> juce::String
    {
        // Our own texts never depend on the host's length limit.
        return record.valueToText != nullptr ? record.valueToText (value, 100)
                                             : defaultFloatToText (value, 100);
    };
}
