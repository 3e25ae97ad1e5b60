#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The editor's caption and help labels.

    Every control's caption (shown while the control is hovered, holding its
    value text or its name) and the two help labels that show a control's help
    sentence in help mode are ORMOLabels owned by the content component: a
    small rounded box with centred text whose colours follow the colour theme.
    Controls write the text with setText (..., juce::dontSendNotification) and
    show and hide the label themselves (see HoverLabels.h). A caption never
    takes mouse events: the pointer and clicks reach whatever lies under it,
    also where it overlaps its own control.

    The content component ORMOTemplateEditorComponent exposes this class and
    ORMOLabel2 as its nested names (using ORMOLabel = ::ORMOLabel;), which is
    how the rest of the editor names them; they live here so that the controls
    can use them without the content component.

    Message thread; paint may run on the OpenGL rendering thread while it
    holds the message-thread lock. */
class ORMOLabel : public juce::Label
{
public:
    /** Empty text, centred, in the embedded sans font at height 6. */
    ORMOLabel();

    /** The box (0xff191919 dark, 0xffebebeb light), its 0.5-wide outline and
        the text in the outline's colour (0xffaeaeae dark, 0xff0d0d0d light). */
    void paint (juce::Graphics& g) override;

    const juce::Font& getBoxFont() const noexcept   { return font; }

    /** True while the light colour theme is applied; the periodic update
        writes it on every theme change and repaints. */
    bool lightTheme = false;

    /** Help labels draw their box half a unit in from the left and right edges. */
    bool isHelpLabel = false;

private:
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ORMOLabel)
};

/** The numeric read-out under a time fader.

    Shows the fader's value text in plain centred letters with no box and,
    when linked to a fader and made editable by its owner
    (setEditable (false, true)), takes a typed number of milliseconds: the
    in-place editor has no outline, lets only the digits 0 to 9 through, and
    when it closes hands the number to the linked fader, which constrains it
    to its range and interval. */
class ORMOLabel2 : public juce::Label
{
public:
    /** The read-out's look, also used by its in-place editor: a text editor
        drawn with it has no outline. */
    class EditorLnf : public juce::LookAndFeel_V4
    {
    public:
        void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}
    };

    /** linkedSlider, which may be null, receives typed numbers; it must
        outlive the read-out. */
    explicit ORMOLabel2 (juce::Slider* linkedSlider = nullptr);
    ~ORMOLabel2() override;

    /** The text in 0xffaeaeae (0xff0d0d0d with lightTheme), centred; nothing
        while the in-place editor is open. */
    void paint (juce::Graphics& g) override;

    juce::Slider* getLinkedSlider() const noexcept  { return linkedSlider; }
    const juce::Font& getReadoutFont() const noexcept { return font; }

    /** Selects dark letters for the read-out and its editor. Nothing sets it:
        the read-outs sit on a screen that is dark in both themes. */
    bool lightTheme = false;

protected:
    /** Restyles the in-place editor: no outline, a box reaching 22 units
        above and 18 below the read-out (only the part inside it shows),
        centred, digits only, Return ends the edit, the read-out's font and
        colours, a translucent white highlight and caret. */
    void editorShown (juce::TextEditor* textEditor) override;

    /** Gives the editor's number to the linked fader (asynchronously
        notified), whether the edit was committed or discarded, and shows the
        fader's value text, also when the fader kept its value. */
    void editorAboutToBeHidden (juce::TextEditor* textEditor) override;

private:
    juce::Colour getTextColour() const noexcept;

    std::unique_ptr<juce::TextEditor::LengthAndCharacterRestriction> inputFilter;
    juce::Slider* linkedSlider = nullptr;
    EditorLnf editorLook;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ORMOLabel2)
};
