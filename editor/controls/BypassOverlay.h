#pragma once

#include "ORMOLabel.h"
#include "ParameterManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The full-window picture shown while the effect is switched off ("power"
    at 0): it says that the effect is bypassed and that a click anywhere
    continues, with the version text under it. Any mouse release on it
    switches power back on; the editor's periodic update hides it once it
    sees power on, and applies the colour theme to it. Message thread. */
class BypassScreen  : public juce::Component
{
public:
    /** darkImage and lightImage are the overlay pictures of the two themes. */
    BypassScreen (ParameterManager* parameterManager, const juce::String& parameterId,
                  const juce::Image& darkImage, const juce::Image& lightImage);
    ~BypassScreen() override;

    /** Any button, any modifiers: power on, without a change gesture. */
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The text under the picture: "v" and the plug-in's version. */
    static juce::String getVersionText();

    /** 0 dark theme, 1 light theme: which picture is drawn. */
    juce::int32 themeIndex = 0;
    /** Colour of the version text. */
    juce::Colour textColour { 0x00000000 };

private:
    juce::String parameterId;
    juce::Font font;
    juce::Image images[2];
    ParameterManager* parameterManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BypassScreen)
};

//==============================================================================
/** The maker's logo in the top bar, which switches the effect off ("power"
    at 0) on a click. Drawn in its strongest frame, fading to its faintest
    while the pointer is over it; shows its caption on hover. Message thread. */
class OpenBypass  : public juce::Component
{
public:
    OpenBypass (ParameterManager* parameterManager, const juce::String& parameterId);
    ~OpenBypass() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    /** Any button, any modifiers: power off, without a change gesture. */
    void mouseUp (const juce::MouseEvent&) override;
    /** The strongest logo frame, or the faintest while the pointer is over it. */
    void paint (juce::Graphics&) override;

    /** True while the dark theme is applied: the light logo is drawn. */
    bool darkTheme = false;
    /** Shown while the pointer is over the button; may be null. */
    ORMOLabel* captionLabel = nullptr;

private:
    juce::String parameterId;
    ParameterManager* parameterManager;
    juce::Image lightThemeImage, darkThemeImage;
    // Between mouseEnter and mouseExit: the pointer is over the button.
    bool pointerOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OpenBypass)
};

//==============================================================================
/** Draws the mask picture (light bands around the fader slots) over its
    bounds and lets every click through to what lies below. */
class MaskComponent  : public juce::Component
{
public:
    MaskComponent();
    ~MaskComponent() override;

    void paint (juce::Graphics&) override;

private:
    juce::Image maskImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MaskComponent)
};
