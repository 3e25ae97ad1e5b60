#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The hover texts that every parameter control of the editor shows.

    While the pointer is over a control, its caption label holds the control's
    value text (or its name) and, in help mode, a help label shared by a group
    of controls holds the control's help sentence. Each control keeps, as
    public members that the content component and its periodic update write:

        ORMOLabel* captionLabel   // may be null: no caption
        ORMOLabel* helpLabel      // may be null: no help text
        juce::String helpText     // the help sentence
        bool helpMode             // help mode is on

    Each control decides when its labels appear (enabled, eco mode, ...); these
    functions do the writing and showing, and accept null labels, so that no
    control repeats them. Every control class of the editor uses them. Texts
    are written without notification. Message thread. */
namespace HoverLabels
{
    /** Writes text into label; nothing when label is null. */
    inline void writeText (juce::Label* label, const juce::String& text)
    {
        if (label != nullptr)
            label->setText (text, juce::dontSendNotification);
    }

    /** Writes the slider's text for value into label: with the slider attached
        to a parameter, the parameter's own value text. */
    inline void writeValueText (juce::Label* label, juce::Slider& slider, double value)
    {
        if (label != nullptr)
            label->setText (slider.getTextFromValue (value), juce::dontSendNotification);
    }

    inline void show (juce::Label* label)
    {
        if (label != nullptr)
            label->setVisible (true);
    }

    inline void hide (juce::Label* label)
    {
        if (label != nullptr)
            label->setVisible (false);
    }

    /** Writes helpText into helpLabel and shows it; nothing when helpLabel is null. */
    inline void showHelp (juce::Label* helpLabel, const juce::String& helpText)
    {
        writeText (helpLabel, helpText);
        show (helpLabel);
    }
}
