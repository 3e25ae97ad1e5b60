#pragma once

#include "ORMOLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** What the editor's on/off switches share.

    A switch is a framework slider attached to a two-state parameter, so host
    automation, the parameter state and the switch always agree. It is never
    dragged: a mouse release on it steps the value by one, wrapping to 0 past
    the maximum, and the framework's wheel handling stays (wheel up switches
    on, down off). Each concrete switch installs its own look, which draws the
    whole component from the value, the theme and, for the icon switches, the
    hover state.

    While the pointer is over it a switch shows its caption (the value text or
    a fixed name) and, in help mode, writes its help sentence into the help
    label. Message thread; the looks also paint on the OpenGL rendering thread
    under the message-thread lock. */
class OrmoAudioToggleBase  : public juce::Slider
{
public:
    ~OrmoAudioToggleBase() override;

    /** Runs the value-change action, shows the caption and, in help mode,
        the help sentence. Nothing while disabled. */
    void mouseEnter (const juce::MouseEvent&) override;
    /** Hides what mouseEnter showed. Nothing while disabled. */
    void mouseExit (const juce::MouseEvent&) override;
    /** A press, a drag and a double-click do nothing: only the release acts. */
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    /** Steps the value: v + 1, or 0 past the maximum; notified asynchronously.
        Ignored while disabled and, on most switches, with Ctrl and Alt held. */
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** The value text of the current value, as the parameter writes it. */
    juce::String getValueText();

    /** The hover members (see HoverLabels.h), either label may be null.
        Switches without a help text (colour, eco, help) never show the help
        label; the time mode switches have no caption. helpMode is written by
        the editor's periodic update from "helpModeID". */
    ORMOLabel* captionLabel = nullptr;
    ORMOLabel* helpLabel = nullptr;
    juce::String helpText { "HELP TEXT" };
    bool helpMode = false;

protected:
    /** What a switch writes into its caption. */
    enum class Caption { valueText, colourName, none };

    struct Behaviour
    {
        Caption caption = Caption::valueText;
        bool ignoresCtrlAltRelease = true;
        bool writesHelp = true;
    };

    /** Attaches the switch to the parameter and sets up the rotary style
        without a text box, the cursor, the value-change action and the
        component property naming the parameter. Labels may be null. */
    OrmoAudioToggleBase (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                         ORMOLabel* captionLabel, ORMOLabel* helpLabel, const juce::String& helpText,
                         Behaviour behaviour);

    /** Called by mouseEnter (true) and mouseExit (false) for looks that follow the hover. */
    virtual void hoverChanged (bool) {}

private:
    void valueChangeAction();

    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
    const Behaviour behaviour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrmoAudioToggleBase)
};

//==============================================================================
/** The shimmer switch: a blue pill reading "ON" or "OFF". While disabled (eco
    mode) it draws "OFF" whatever its value. */
class OrmoAudioToggleControlOff  : public OrmoAudioToggleBase
{
public:
    class OrmoAudioLookAndFeel  : public juce::LookAndFeel_V4
    {
    public:
        OrmoAudioLookAndFeel();
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                               float startAngle, float endAngle, juce::Slider&) override;

        static constexpr juce::uint32 pillColour = 0xff329bff;

        juce::Font font;
        bool darkTheme = false;
    };

    OrmoAudioToggleControlOff (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                               ORMOLabel* captionLabel, ORMOLabel* helpLabel, const juce::String& helpText);
    ~OrmoAudioToggleControlOff() override;

    OrmoAudioLookAndFeel look;
};

//==============================================================================
/** The colour theme switch: a small rounded box, white at 0 (dark theme) and
    black otherwise. Its caption always reads "COLOR". */
class OrmoAudioToggleControl2  : public OrmoAudioToggleBase
{
public:
    class OrmoAudioLookAndFeel  : public juce::LookAndFeel_V4
    {
    public:
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                               float startAngle, float endAngle, juce::Slider&) override;
    };

    OrmoAudioToggleControl2 (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                             ORMOLabel* captionLabel);
    ~OrmoAudioToggleControl2() override;

    OrmoAudioLookAndFeel look;
};

//==============================================================================
/** Look of the eco and help switches: a strip of three icon frames (off,
    hover, on); the hover frame replaces the state frame while the pointer is
    over the switch with no button down. */
class OrmoAudioIconToggleLook  : public juce::LookAndFeel_V4
{
public:
    OrmoAudioIconToggleLook (juce::Image lightThemeImage, juce::Image darkThemeImage);
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider&) override;

    /** Black artwork for the light theme, light artwork for the dark one. */
    juce::Image lightThemeImage, darkThemeImage;
    bool darkTheme = false;
    bool hovered = false;
};

/** What the eco and help switches share: the icon look, which follows the hover. */
class OrmoAudioIconToggle  : public OrmoAudioToggleBase
{
public:
    ~OrmoAudioIconToggle() override;

    OrmoAudioIconToggleLook look;

protected:
    OrmoAudioIconToggle (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                         ORMOLabel* captionLabel, Behaviour behaviour,
                         juce::Image lightThemeImage, juce::Image darkThemeImage);

    void hoverChanged (bool isOver) override;
};

/** The eco mode switch (leaf icon). */
class OrmoAudioToggleControl2a  : public OrmoAudioIconToggle
{
public:
    using OrmoAudioLookAndFeel = OrmoAudioIconToggleLook;

    OrmoAudioToggleControl2a (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                              ORMOLabel* captionLabel);
};

/** The help mode switch (info icon); also toggles with Ctrl and Alt held. */
class OrmoAudioToggleControl2b  : public OrmoAudioIconToggle
{
public:
    using OrmoAudioLookAndFeel = OrmoAudioIconToggleLook;

    OrmoAudioToggleControl2b (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                              ORMOLabel* captionLabel);
};

//==============================================================================
/** The reverse (type 0) and freeze (type 1) buttons: a round well whose lamp
    lights when on. */
class OrmoAudioToggleControl3  : public OrmoAudioToggleBase
{
public:
    class OrmoAudioLookAndFeel  : public juce::LookAndFeel_V4
    {
    public:
        OrmoAudioLookAndFeel();
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                               float startAngle, float endAngle, juce::Slider&) override;

        juce::Image freezeLightImage, freezeDarkImage, reverseLightImage, reverseDarkImage;
        bool darkTheme = true;
        juce::uint8 switchType = 1;
    };

    OrmoAudioToggleControl3 (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                             ORMOLabel* captionLabel, ORMOLabel* helpLabel, const juce::String& helpText);
    ~OrmoAudioToggleControl3() override;

    /** 0 the reverse pictures, 1 the freeze pictures; repaints. */
    void setType (int type);

    OrmoAudioLookAndFeel look;
};

//==============================================================================
/** The time mode switches: "SYNC" above 0.5, "MS" otherwise. No caption. */
class OrmoAudioToggleControl3a  : public OrmoAudioToggleBase
{
public:
    class OrmoAudioLookAndFeel  : public juce::LookAndFeel_V4
    {
    public:
        OrmoAudioLookAndFeel();
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                               float startAngle, float endAngle, juce::Slider&) override;

        juce::Image lightThemeImage, darkThemeImage;
        bool darkTheme = true;
    };

    OrmoAudioToggleControl3a (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                              ORMOLabel* helpLabel, const juce::String& helpText);
    ~OrmoAudioToggleControl3a() override;

    OrmoAudioLookAndFeel look;
};

//==============================================================================
/** The gentle ducker and wet lock switches: a small outlined square, with a
    filled inner square when on. */
class OrmoAudioToggleControl4  : public OrmoAudioToggleBase
{
public:
    class OrmoAudioLookAndFeel  : public juce::LookAndFeel_V4
    {
    public:
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position,
                               float startAngle, float endAngle, juce::Slider&) override;

        bool darkTheme = true;
    };

    OrmoAudioToggleControl4 (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                             ORMOLabel* captionLabel, ORMOLabel* helpLabel, const juce::String& helpText);
    ~OrmoAudioToggleControl4() override;

    OrmoAudioLookAndFeel look;
};
