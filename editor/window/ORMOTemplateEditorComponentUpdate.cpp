// The content component's periodic update: the seven parameters that change
// the editor's own look, polled every 33 ms, and the colours of the two
// themes. A step acts only when its parameter changed since the last call, so
// a steady tick costs seven reads.
#include "ORMOTemplateEditorComponent.h"

#include "ORMOTemplateAudioProcessor.h"
#include "ParamIds.h"

namespace
{
    /** The colours of one theme that are not pictures. */
    struct ThemeColours
    {
        // Some colours are stored as 32-bit ARGB numbers and used directly, others as hex text
        // that colour() parses; each row of themeColours lists them in this field order.
        juce::uint32 menuText, menuHighlightedText, comboText;
        const char* menuBackground;
        const char* browserLine;
        const char* browserBackground;
        juce::uint32 browserRowText, browserSelectedRowText;
        const char* overlayText;
    };

    // [0] dark, [1] light.
    const ThemeColours themeColours[2] = {
        { 0xffd3d3d3, 0xffffffff, 0xffffffff, "ff202020", "ffa2a2a2", "ff202020", 0xffd3d3d3, 0xffffffff, "ff8f8f8f" },
        { 0xff555555, 0xff000000, 0xff000000, "ffe7e7e7", "ff4a4a4a", "ffe7e7e7", 0xff555555, 0xff000000, "ff6c6c6c" },
    };

    // Parses the hex text through juce::Colour::fromString.
    juce::Colour colour (const char* hex)     { return juce::Colour::fromString (hex); }
}

// The steps run in a fixed order: power, eco, help, shimmer, colour theme, then the start and end
// time modes; the meters are asked to repaint on every call, whether or not anything changed.
void ORMOTemplateEditorComponent::updateFromParameters()
{
    auto& parameters = audioProcessor->getParameterManager();

    // Switches: 0 or 1 (a missing parameter reads 0, and power then counts as off).
    const auto read = [&parameters] (const char* id) { return (int) parameters.getRawValue (id); };

    // Each step acts only when its value differs from the one it applied last.
    const auto step = [] (int& last, int value, auto&& apply)
    {
        // Example: on the first call last is -1 and the value 1 differs, so last becomes 1 and
        // apply (1) runs; a later call that reads 1 again does nothing.
        if (value != last)
        {
            // last is stored before apply runs, so anything apply triggers already sees the new
            // value.
            last = value;
            apply (value);
        }
    };

    // A raw power of exactly 0 gives powerOff 1; any other value, 0.3 included, gives 0. The
    // spectrum shows only while powerOff is 0.
    step (lastApplied.lastPowerOff, parameters.getRawValue (ParamIds::power) == 0.0f ? 1 : 0, [this] (int powerOff)
    {
        applyPower (powerOff);
        spectrum.setVisible (powerOff == 0);
    });

    // read truncates the raw value toward zero, so 0.7 reads as 0 and 1.0 as 1.
    step (lastApplied.lastEco, read (ParamIds::lightModeID), [this] (int eco) { applyEco (eco); });
    step (lastApplied.lastHelp, read (ParamIds::helpModeID), [this] (int help) { applyHelp (help); });
    step (lastApplied.lastShimmerPower, read (ParamIds::shimmerPower), [this] (int shimmer) { applyShimmer (shimmer); });
    step (lastApplied.lastColourTheme, read (ParamIds::colorID), [this] (int theme) { applyColourTheme (theme); });

    step (lastApplied.lastStartTimeMode, read (ParamIds::startTimeSync), [this] (int mode)
    {
        applyTimeMode (mode, startSyncFader, startSyncReadout, startMsFader, startMsReadout);
    });

    step (lastApplied.lastEndTimeMode, read (ParamIds::endTimeSync), [this] (int mode)
    {
        applyTimeMode (mode, endSyncFader, endSyncReadout, endMsFader, endMsReadout);
    });

    // Kept current although they are not on screen.
    for (auto& meter : peakMeters)
        meter.repaint();
}

void ORMOTemplateEditorComponent::applyPower (int powerOff)
{
    // Read again: the overlay's own parameter decides, not the value that triggered this.
    auto& parameters = audioProcessor->getParameterManager();
    const bool exists = parameters.getParameter (ParamIds::power) != nullptr;
    const float value = parameters.getRawValue (ParamIds::power);

    // The overlay changes only when power crosses 0.5 away from its current side: shown, it hides
    // once power is above 0.5; hidden, it shows once power is below 0.5 or the parameter is
    // missing. At exactly 0.5 it stays as it was.
    if (bypassScreen.isVisible())
    {
        if (exists && value > 0.5f)
            bypassScreen.setVisible (false);
    }
    else if (! exists || value < 0.5f)
    {
        bypassScreen.setVisible (true);
    }

    // The browser is closed only on switching off; switching on leaves it as it is.
    if (powerOff == 1)
        presetWindow.setVisible (false);
}

void ORMOTemplateEditorComponent::applyEco (int eco)
{
    const bool on = eco != 0;

    for (auto& trigger : shimmerTriggers)
    {
        // Each trigger gets the eco flag and recomputes its state at once; updateState also runs
        // after shimmer and theme changes, with whatever flags the trigger already holds.
        trigger.ecoOn = on;
        trigger.updateState();
    }

    // Eco mode runs the reverb without shimmer and at the lowest resolution.
    for (juce::Component* c : { static_cast<juce::Component*> (&shimmerToggle), static_cast<juce::Component*> (&resolutionControl) })
    {
        // Disabled, the two controls take no clicks; alpha 0.5 marks them while eco is on and 1.0
        // restores them.
        c->setEnabled (! on);
        c->setAlpha (on ? 0.5f : 1.0f);
    }

    resolutionControl.updateAnimationFrame();
}

void ORMOTemplateEditorComponent::applyHelp (int help)
{
    // Only the helpMode flags change here; nothing is repainted and the help labels are not
    // touched.
    const bool on = help != 0;

    sizeControl.helpMode = on;
    sparkleControl.helpMode = on;
    widthControl.helpMode = on;
    resolutionControl.helpMode = on;
    modulationControl.helpMode = on;
    dampControl.helpMode = on;
    trimControl.helpMode = on;
    sidesControl.helpMode = on;
    toneControl.helpMode = on;
    smoothingControl.helpMode = on;
    transientsControl.helpMode = on;
    shimmerToggle.helpMode = on;

    for (auto& trigger : shimmerTriggers)
        trigger.helpMode = on;

    startSyncFader.helpMode = on;
    startMsFader.helpMode = on;
    endSyncFader.helpMode = on;
    endMsFader.helpMode = on;
    duckerFader.helpMode = on;
    mixFader.helpMode = on;
    startModeSwitch.helpMode = on;
    endModeSwitch.helpMode = on;
    reverseSwitch.helpMode = on;
    freezeSwitch.helpMode = on;
    gentleToggle.helpMode = on;
    wetLockToggle.helpMode = on;
}

void ORMOTemplateEditorComponent::applyShimmer (int shimmer)
{
    for (auto& trigger : shimmerTriggers)
    {
        // 0 turns the flag off; any other value turns it on.
        trigger.shimmerOn = shimmer != 0;
        trigger.updateState();
    }
}

void ORMOTemplateEditorComponent::applyColourTheme (int theme)
{
    // Only theme 0 counts as dark; every other value gives the light flags, alpha and colours.
    const bool dark = theme == 0;

    // step has already stored the new theme in lastApplied, so this repaint draws the matching
    // face through getAppliedTheme.
    repaint();

    for (auto& button : bypassButtons)
    {
        button.darkTheme = dark;
        button.repaint();
    }

    // The animated controls and the dials sit slightly dimmed on the dark face.
    juce::Component* const dimmed[] = { &sizeControl, &sparkleControl, &widthControl, &resolutionControl,
                                        &modulationControl, &dampControl, &trimControl, &sidesControl,
                                        &toneControl, &smoothingControl, &transientsControl, &shimmerToggle };

    // The dimmed controls drop to 0.85 on the dark face and return to 1.0 on the light one.
    for (auto* c : dimmed)
        c->setAlpha (dark ? 0.85f : 1.0f);

    for (auto& trigger : shimmerTriggers)
    {
        trigger.darkTheme = dark;
        trigger.updateState();
    }

    reverseSwitch.look.darkTheme = dark;
    reverseSwitch.repaint();
    freezeSwitch.look.darkTheme = dark;
    freezeSwitch.repaint();
    gentleToggle.look.darkTheme = dark;
    gentleToggle.repaint();
    wetLockToggle.look.darkTheme = dark;
    wetLockToggle.repaint();

    // The repaint of the whole face above covers the faders.
    duckerFader.darkTheme = dark;
    mixFader.darkTheme = dark;

    for (auto* fader : { &startSyncFader, &startMsFader, &endSyncFader, &endMsFader })
        fader->getLook().darkTheme = dark;

    startModeSwitch.look.darkTheme = dark;
    startModeSwitch.repaint();
    endModeSwitch.look.darkTheme = dark;
    endModeSwitch.repaint();
    shimmerToggle.look.darkTheme = dark;
    ecoToggle.look.darkTheme = dark;
    ecoToggle.repaint();
    helpToggle.look.darkTheme = dark;
    helpToggle.repaint();

    // Index 1 holds the light icons, drawn on the dark face.
    for (auto& button : presetButtons)
    {
        // Theme 1 gives index 0, and any other theme gives index 1.
        button.themeIndex = theme == 1 ? 0 : 1;
        button.repaint();
    }

    ORMOLabel* const labels[] = { &ecoCaption, &helpCaption, &colourCaption, &savePresetCaption,
                                  &bypassCaptions[0], &bypassCaptions[1], &loadPresetCaption,
                                  &loadDefaultCaption, &saveDefaultsCaption,
                                  &sizeCaption, &sparkleCaption, &widthCaption, &resolutionCaption,
                                  &modulationCaption, &dampCaption, &trimCaption, &sidesCaption,
                                  &toneCaption, &smoothingCaption, &transientsCaption, &reverseCaption,
                                  &freezeCaption, &gentleCaption, &wetLockCaption, &duckerCaption,
                                  &mixCaption, &shimmerCaption, &helpLabelLow, &helpLabelHigh };

    for (auto* label : labels)
    {
        // Any theme other than 0 marks the labels light.
        label->lightTheme = theme != 0;
        label->repaint();
    }

    // Row 0 of themeColours serves the dark theme, row 1 the light one.
    const auto& c = themeColours[dark ? 0 : 1];

    presetLookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (c.menuText));
    presetLookAndFeel.setColour (juce::Label::textColourId, juce::Colour (c.menuText));
    presetCombo.setColour (juce::ComboBox::textColourId, juce::Colour (c.comboText));
    presetLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (c.menuHighlightedText));
    presetLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, colour (c.menuBackground));
    // The highlighted background takes the same colour as the background, so a highlighted menu
    // row differs only by its text colour.
    presetLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, colour (c.menuBackground));
    presetLookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (c.menuText));

    // The browser gets its line, background, row text and selected row text colours, each followed
    // by a repaint.
    presetWindow.setLineColour (colour (c.browserLine));
    presetWindow.repaint();
    presetWindow.setBackgroundColour (colour (c.browserBackground));
    presetWindow.repaint();
    presetWindow.setRowTextColour (juce::Colour (c.browserRowText));
    presetWindow.repaint();
    presetWindow.setSelectedRowTextColour (juce::Colour (c.browserSelectedRowText));
    presetWindow.repaint();

    // The overlay was built with the dark and the light picture; themeIndex 0 goes with the dark
    // theme.
    bypassScreen.themeIndex = dark ? 0 : 1;
    bypassScreen.textColour = colour (c.overlayText);
    bypassScreen.repaint();
}

void ORMOTemplateEditorComponent::applyTimeMode (int mode, juce::Component& syncFader, juce::Component& syncReadout,
                                                 juce::Component& msFader, juce::Component& msReadout)
{
    // Mode 1 shows the sync fader and its readout, mode 0 the millisecond pair; any other value
    // hides all four.
    syncFader.setVisible (mode == 1);
    syncReadout.setVisible (mode == 1);
    msFader.setVisible (mode == 0);
    msReadout.setVisible (mode == 0);
}
