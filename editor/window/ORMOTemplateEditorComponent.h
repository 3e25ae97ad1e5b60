#pragma once

#include "BypassOverlay.h"
#include "LottieSmoothSlider.h"
#include "ORMOLabel.h"
#include "OrmoAudioDials.h"
#include "OrmoAudioPeakMeterSingle.h"
#include "OrmoAudioToggleControls.h"
#include "PresetCombo.h"
#include "PresetComboLNF.h"
#include "PresetWindow.h"
#include "QELPresetButton.h"
#include "RLottieManager.h"
#include "SmoothSlider.h"
#include "SmoothTrigger2.h"
#include "Spectrum2.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ORMOTemplateAudioProcessor;

/** Everything the user sees of the editor, laid out in a fixed frame of
    770 x 302 units: the face of the current colour theme, every control with
    its caption and help labels, the spectrum display, the preset bar with its
    browser, and the overlay shown while the effect is switched off.

    The editor window gives it the bounds (0, 0, 770, 302) and scales it with
    a transform, so every position here is in those units. Each control
    follows its own parameter; how the face, the eco and help modes, the
    power overlay and the time modes follow theirs is updateFromParameters,
    which the window calls every 33 ms.

    The members are public so that the window and the tests can reach them;
    only this component and its periodic update change them. The four level
    meters and the mask are laid out but never made children, so they are
    never drawn.

    Message thread; paint also runs on the OpenGL rendering thread while it
    holds the message-thread lock. */
class ORMOTemplateEditorComponent  : public juce::Component
{
public:
    using ORMOLabel = ::ORMOLabel;
    using ORMOLabel2 = ::ORMOLabel2;

    /** Builds, wires and adds every member, then applies the parameters once.
        The processor must outlive the component. */
    explicit ORMOTemplateEditorComponent (ORMOTemplateAudioProcessor& processor);
    ~ORMOTemplateEditorComponent() override;

    /** A click on the background (outside every child) closes the browser. */
    void mouseDown (const juce::MouseEvent&) override;
    /** The face of the theme the periodic update applied last. */
    void paint (juce::Graphics&) override;
    /** Puts every member at its fixed place. */
    void resized() override;

    /** Reads the seven parameters that change the editor's own look and
        applies each one that changed since the last call: power (overlay,
        browser, spectrum), eco mode, help mode, shimmer, colour theme, start
        and end time modes; then asks the level meters to repaint. */
    void updateFromParameters();

    /** Clears the spectrum display's history (the effect has faded to dry). */
    void resetSpectrumDisplay();

    /** What the periodic update applied last; -1 before its first run. */
    struct LastApplied
    {
        int lastColourTheme = -1;
        int lastPowerOff = -1;
        int lastShimmerPower = -1;
        int lastEco = -1;
        int lastHelp = -1;
        int lastStartTimeMode = -1;
        int lastEndTimeMode = -1;
    };

    /** The colour theme the periodic update applied last: 0 dark, 1 light. */
    int getAppliedTheme() const noexcept        { return juce::jlimit (0, 1, lastApplied.lastColourTheme); }

    //==============================================================================
    RLottieManager lottieManager;
    ORMOTemplateAudioProcessor* audioProcessor;
    /** [0] the dark face, [1] the light face. */
    juce::Image backgroundImages[2];
    PresetComboLNF presetLookAndFeel;
    PresetWindow presetWindow;
    PresetCombo presetCombo;
    /** Previous, next, save, load, load default, make default. */
    QELPresetButton presetButtons[6];
    BypassScreen bypassScreen;
    OpenBypass bypassButtons[2];
    OrmoAudioToggleControl2 colourToggle;
    OrmoAudioToggleControl2a ecoToggle;
    OrmoAudioToggleControl2b helpToggle;
    ORMOLabel ecoCaption, helpCaption;
    /** Input left and right, output left and right. */
    OrmoAudioPeakMeterSingle peakMeters[4];
    Spectrum2 spectrum;
    ORMOLabel colourCaption, savePresetCaption;
    ORMOLabel bypassCaptions[2];
    ORMOLabel loadPresetCaption, loadDefaultCaption, saveDefaultsCaption;

    SizeSlider sizeControl;
    ORMOLabel sizeCaption;
    LottieSmoothSlider sparkleControl;
    ORMOLabel sparkleCaption;
    LottieSmoothSlider widthControl;
    ORMOLabel widthCaption;
    LottieSmoothSwitch resolutionControl;
    ORMOLabel resolutionCaption;
    LottieSmoothSlider modulationControl;
    ORMOLabel modulationCaption;
    OrmoAudioFrequencyControl dampControl;
    ORMOLabel dampCaption;
    OrmoAudioGateControl trimControl;
    ORMOLabel trimCaption;
    LottieSmoothSlider sidesControl;
    ORMOLabel sidesCaption;
    LottieSmoothSlider toneControl;
    ORMOLabel toneCaption;
    LottieSmoothSlider smoothingControl;
    ORMOLabel smoothingCaption;
    LottieSmoothSlider transientsControl;
    ORMOLabel transientsCaption;
    OrmoAudioToggleControl3 reverseSwitch;
    ORMOLabel reverseCaption;
    OrmoAudioToggleControl3 freezeSwitch;
    ORMOLabel freezeCaption;
    OrmoAudioToggleControl4 gentleToggle;
    ORMOLabel gentleCaption;
    OrmoAudioToggleControl4 wetLockToggle;
    ORMOLabel wetLockCaption;
    SmoothSliderDoneRight startSyncFader, startMsFader;
    ORMOLabel2 startSyncReadout, startMsReadout;
    SmoothSliderDoneRight endSyncFader, endMsFader;
    ORMOLabel2 endSyncReadout, endMsReadout;
    OrmoAudioToggleControl3a startModeSwitch, endModeSwitch;
    SmoothSlider duckerFader;
    ORMOLabel duckerCaption;
    SmoothSlider mixFader;
    ORMOLabel mixCaption;
    OrmoAudioToggleControlOff shimmerToggle;
    ORMOLabel shimmerCaption;
    /** Multiplier 2x, 4x, 6x, then frequency 2, 4 and 8 kHz. */
    SmoothTrigger2 shimmerTriggers[6];

    MaskComponent mask;
    /** The help label under the middle section, and the one above it. */
    ORMOLabel helpLabelLow, helpLabelHigh;
    LastApplied lastApplied;

private:
    void applyPower (int powerOff);
    void applyEco (int eco);
    void applyHelp (int help);
    void applyShimmer (int shimmer);
    void applyColourTheme (int theme);
    void applyTimeMode (int mode, juce::Component& syncFader, juce::Component& syncReadout,
                        juce::Component& msFader, juce::Component& msReadout);

    /** Adds a caption, centred, with its initial text and hidden. */
    void addCaption (ORMOLabel& caption, const juce::String& text);

    /** Adds a parameter control and then its caption (as addCaption). */
    void addControlWithCaption (juce::Component& control, ORMOLabel& caption, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ORMOTemplateEditorComponent)
};
