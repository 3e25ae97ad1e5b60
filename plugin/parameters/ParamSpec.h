#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <functional>

/** Which framework parameter class a ParamSpec turns into. */
enum class ParamKind : std::int32_t
{
    Bool   = 0,  // juce::AudioParameterBool
    Int    = 1,  // juce::AudioParameterInt
    Float  = 2,  // juce::AudioProcessorValueTreeState::Parameter
    Choice = 3   // juce::AudioParameterChoice
};

/** Plain description of one host parameter: its kind, identity, range and
    default, the value/text conversions, a few framework flags and the change
    callback that passes a new plain value on to the effect.

    A value type: copies carry their own copies of every function object.
    Values are plain values (milliseconds, hertz, percent, an index...), held
    as floats like the framework's parameters hold them. */
struct ParamSpec
{
    using ValueToText = std::function<juce::String (float value, int maximumLength)>;
    using TextToValue = std::function<float (const juce::String& text)>;
    using BoolToText  = std::function<juce::String (bool value, int maximumLength)>;
    using TextToBool  = std::function<bool (const juce::String& text)>;
    using IntToText   = std::function<juce::String (int value, int maximumLength)>;
    using TextToInt   = std::function<int (const juce::String& text)>;
    using OnChange    = std::function<void (float plainValue)>;

    ParamKind kind = ParamKind::Float;
    juce::String name;
    juce::String id;
    juce::String label;                      // unit suffix shown by hosts (" ms", " Hz", ...)
    juce::StringArray choices;               // item texts; read only for Choice
    juce::NormalisableRange<float> range;    // 0..1, interval 0, skew 1
    float defaultValue = 0.0f;

    ValueToText valueToText;                 // Float
    TextToValue textToValue;                 // Float
    BoolToText boolToText;                   // Bool
    TextToBool textToBool;                   // Bool
    IntToText intToText;                     // Int and Choice
    TextToInt textToInt;                     // Int and Choice

    bool isMetaParameter = false;            // Float only
    bool isAutomatable = true;               // Float only
    bool isDiscrete = false;                 // Float only
    std::int32_t category = 0;               // Float only; juce::AudioProcessorParameter::Category

    /** Receives the new plain value; empty means the parameter has no effect of its own. */
    OnChange onChange;
    /** True: onChange runs on the thread that reports the change. False: the
        change is queued and onChange runs on the audio thread. */
    bool callImmediately = false;
};

//==============================================================================
// Default conversions, put by ParameterManager into records that leave the
// corresponding field empty.

/** The value with exactly one decimal place ("0.5", "250.0"); the length is ignored. */
juce::String defaultFloatToText (float value, int maximumLength);

/** The leading decimal number of the text; 0 when the text does not start with one. */
float defaultTextToFloat (const juce::String& text);

/** The choice at the index of the record's choices, or the empty text outside them.
    The returned function holds its own copy of the record. */
ParamSpec::IntToText defaultChoiceToText (const ParamSpec& spec);

/** The index of the first of the record's choices that equals the text
    ignoring case, 0 when none does. Holds its own copy of the record. */
ParamSpec::TextToInt defaultTextToChoice (const ParamSpec& spec);

/** The value-to-text function handed to the framework for a Float record. It
    holds its own copy of the record and calls its valueToText with a maximum
    length of 100, whatever length the host asks for. */
ParamSpec::ValueToText floatTextAdapter (const ParamSpec& spec);
