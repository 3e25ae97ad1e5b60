/*
 * Builds and lays out the content component of the editor. The constructor creates each control
 * from the processor's parameter state or manager with its parameter ids, loads the faces and
 * animations from embedded binary data, wires captions and help labels, and adds the children in
 * an order that fixes which one draws above which. resized places every member at fixed
 * coordinates of the 770 x 302 frame, which the window scales as a whole. paint draws the face of
 * the theme the periodic update applied last, and the constructor runs that update once so the
 * look matches the parameters before the first paint.
 */
#include "ORMOTemplateEditorComponent.h"

#include "EditorPictures.h"
#include "ORMOTemplateAudioProcessor.h"
#include "ParamIds.h"
#include "PresetBarActions.h"

#include <BinaryData.h>

namespace
{
    // Reads exactly size bytes of embedded animation data as UTF-8 text, so the data needs no
    // terminating zero.
    juce::String animation (const char* data, int size)
    {
        return juce::String::fromUTF8 (data, size);
    }

    // Every embedded picture used in this file, the faces and the two overlay pictures, is decoded
    // through this one helper.
    juce::Image picture (const void* data, int size)
    {
        return EditorPictures::load (data, size);
    }

    // The sync and millisecond faders of one slot share a help text, and both mode switches share
    // another, so the text stays the same whichever fader of the pair is showing.
    const char* const timeHelp = "SWITCHES BETWEEN SYNC AND MS TIME MODES";
    const char* const shimmerHelp = "ADDS A LONGER DECAY TIME TO THE HIGH FREQUENCIES";
    const char* const startTimeHelp = "SETS THE REVERB START / PRE-DELAY TIME";
    const char* const endTimeHelp = "SETS THE REVERB DECAY TIME";
}

// Members are built in their declaration order in the header, not in the order of this list; that
// order is why presetWindow exists before presetCombo is handed it, and startMsFader before
// startMsReadout takes its address. Most controls get their caption and a help label by address.
// dampControl and trimControl each follow two parameters. The six shimmer triggers pair
// shimmerMultiplier or shimmerFreq with the values 0, 1 and 2, and each also takes shimmerPower.
ORMOTemplateEditorComponent::ORMOTemplateEditorComponent (ORMOTemplateAudioProcessor& p)
    : audioProcessor (&p),
      presetWindow (p.getPresetManager()),
      presetCombo (p.getPresetManager(), presetWindow),
      bypassScreen (&p.getParameterManager(), ParamIds::power,
                    picture (BinaryData::LMFL_Bypass_B_png, BinaryData::LMFL_Bypass_B_pngSize),
                    picture (BinaryData::LMFL_Bypass_W_png, BinaryData::LMFL_Bypass_W_pngSize)),
      bypassButtons { { &p.getParameterManager(), ParamIds::power },
                      { &p.getParameterManager(), ParamIds::power } },
      colourToggle (p.getParameterState(), ParamIds::colorID, &colourCaption),
      ecoToggle (p.getParameterState(), ParamIds::lightModeID, &ecoCaption),
      helpToggle (p.getParameterState(), ParamIds::helpModeID, &helpCaption),
      peakMeters { { &p.getEffect(), 0 }, { &p.getEffect(), 1 }, { &p.getEffect(), 2 }, { &p.getEffect(), 3 } },
      spectrum (&p.getEffect()),
      sizeControl (p.getParameterState(), ParamIds::size, &sizeCaption, &helpLabelLow,
                   "CHANGES THE SIZE OF THE REVERB SPACE",
                   animation (BinaryData::Size_json, BinaryData::Size_jsonSize),
                   &lottieManager, &p.getParameterManager()),
      sparkleControl (p.getParameterState(), ParamIds::spark, &sparkleCaption, &helpLabelLow,
                      "EMPHASIZES HIGH FREQUENCIES IN THE REVERB REFLECTIONS",
                      animation (BinaryData::Sparkle_json, BinaryData::Sparkle_jsonSize),
                      &lottieManager, &p.getParameterManager()),
      widthControl (p.getParameterState(), ParamIds::width, &widthCaption, &helpLabelLow,
                    "MAKES THE REVERB SPACE GO FROM MONO TO WIDE - TO EXTRA WIDE",
                    animation (BinaryData::Witdh_json, BinaryData::Witdh_jsonSize),
                    &lottieManager, &p.getParameterManager()),
      resolutionControl (p.getParameterState(), ParamIds::resolution, &resolutionCaption, &helpLabelLow,
                         "SETS THE COMPLEXITY OF THE REVERB ALGORITHM",
                         animation (BinaryData::Resolution_json, BinaryData::Resolution_jsonSize),
                         &lottieManager, &p.getParameterManager()),
      modulationControl (p.getParameterState(), ParamIds::modDepth, &modulationCaption, &helpLabelLow,
                         "INTRODUCES MODULATION IN THE REVERB ALGORITHM",
                         animation (BinaryData::Modulation_json, BinaryData::Modulation_jsonSize),
                         &lottieManager, &p.getParameterManager()),
      dampControl (p.getParameterState(), ParamIds::loCut, ParamIds::hiCut, &dampCaption, &helpLabelLow,
                   "NARROWS THE FREQUENCY RESPONSE OF THE REVERB"),
      trimControl (p.getParameterState(), ParamIds::gateThreshold, ParamIds::gateRelease, &trimCaption, &helpLabelLow,
                   "PUTS A GATE AFTER THE REVERB FOR SHORT, CHOPPY REFLECTIONS"),
      sidesControl (p.getParameterState(), ParamIds::cleanSidesParam, &sidesCaption, &helpLabelLow,
                    "FILTERS OUT STEREO CONTENT IN THE LOW FREQUENCIES",
                    animation (BinaryData::Sides_json, BinaryData::Sides_jsonSize),
                    &lottieManager, &p.getParameterManager()),
      toneControl (p.getParameterState(), ParamIds::tilt_eq, &toneCaption, &helpLabelLow,
                   "TILTS THE REVERB FREQUENCY BALANCE TO DARKER OR BRIGHTER",
                   animation (BinaryData::Tone_json, BinaryData::Tone_jsonSize),
                   &lottieManager, &p.getParameterManager()),
      smoothingControl (p.getParameterState(), ParamIds::filterCurve, &smoothingCaption, &helpLabelLow,
                        "ATTENUATES SHARP FREQUENCIES IN THE REVERB",
                        animation (BinaryData::Smoothing_json, BinaryData::Smoothing_jsonSize),
                        &lottieManager, &p.getParameterManager()),
      transientsControl (p.getParameterState(), ParamIds::tilt_trans, &transientsCaption, &helpLabelLow,
                         "SHIFTS THE EMPHASIS TO THE TRANSIENT OR SUSTAIN PART OF THE SIGNAL",
                         animation (BinaryData::Transients_json, BinaryData::Transients_jsonSize),
                         &lottieManager, &p.getParameterManager()),
      reverseSwitch (p.getParameterState(), ParamIds::reverse, &reverseCaption, &helpLabelLow,
                     "PLAYS THE REVERB IN REVERSE"),
      freezeSwitch (p.getParameterState(), ParamIds::freeze, &freezeCaption, &helpLabelLow,
                    "FREEZES AND HOLDS THE REVERB"),
      gentleToggle (p.getParameterState(), ParamIds::duckerEasy, &gentleCaption, &helpLabelHigh,
                    "INCREASES THE DUCKER RELEASE TIME FOR A MORE NATURAL FEEL"),
      wetLockToggle (p.getParameterState(), ParamIds::wetLock, &wetLockCaption, &helpLabelHigh,
                     "LOCKS THE DRY / WET BALANCE FOR EASIER PRESET BROWSING"),
      startSyncFader (p.getParameterState(), ParamIds::startTimdID, &helpLabelLow, startTimeHelp),
      startMsFader (p.getParameterState(), ParamIds::StartTimeMsID, &helpLabelLow, startTimeHelp),
      startMsReadout (&startMsFader),
      endSyncFader (p.getParameterState(), ParamIds::endTimdID, &helpLabelLow, endTimeHelp),
      endMsFader (p.getParameterState(), ParamIds::EndTimeMsID, &helpLabelLow, endTimeHelp),
      endMsReadout (&endMsFader),
      startModeSwitch (p.getParameterState(), ParamIds::startTimeSync, &helpLabelLow, timeHelp),
      endModeSwitch (p.getParameterState(), ParamIds::endTimeSync, &helpLabelLow, timeHelp),
      duckerFader (p.getParameterState(), ParamIds::ducker, &helpLabelLow,
                   "DUCKS THE REVERB WHEN THE DRY SIGNAL IS PLAYING"),
      mixFader (p.getParameterState(), ParamIds::dryWet, &helpLabelLow, "SETS THE GLOBAL DRY / WET BALANCE"),
      shimmerToggle (p.getParameterState(), ParamIds::shimmerPower, &shimmerCaption, &helpLabelLow, shimmerHelp),
      shimmerTriggers {
          { p.getParameterState(), ParamIds::shimmerMultiplier, ParamIds::shimmerPower, 0.0f, &shimmerCaption, &helpLabelLow, shimmerHelp },
          { p.getParameterState(), ParamIds::shimmerMultiplier, ParamIds::shimmerPower, 1.0f, &shimmerCaption, &helpLabelLow, shimmerHelp },
          { p.getParameterState(), ParamIds::shimmerMultiplier, ParamIds::shimmerPower, 2.0f, &shimmerCaption, &helpLabelLow, shimmerHelp },
          { p.getParameterState(), ParamIds::shimmerFreq, ParamIds::shimmerPower, 0.0f, &shimmerCaption, &helpLabelLow, shimmerHelp },
          { p.getParameterState(), ParamIds::shimmerFreq, ParamIds::shimmerPower, 1.0f, &shimmerCaption, &helpLabelLow, shimmerHelp },
          { p.getParameterState(), ParamIds::shimmerFreq, ParamIds::shimmerPower, 2.0f, &shimmerCaption, &helpLabelLow, shimmerHelp } }
{
    setWantsKeyboardFocus (true);

    // Index 0 holds the dark face and index 1 the light one, matching getAppliedTheme, which paint
    // uses to choose between them.
    backgroundImages[0] = picture (BinaryData::LMFL_BG_B_Small_png, BinaryData::LMFL_BG_B_Small_pngSize);
    backgroundImages[1] = picture (BinaryData::LMFL_BG_W_Small_png, BinaryData::LMFL_BG_W_Small_pngSize);

    // These go in first, so every child added later draws above them where they overlap.
    addAndMakeVisible (ecoToggle);
    addAndMakeVisible (helpToggle);
    addAndMakeVisible (colourToggle);
    addAndMakeVisible (spectrum);
    // The spectrum line keeps this one colour in both themes; applyColourTheme never changes it.
    spectrum.setLineColour (juce::Colour (0xffffffff));

    presetCombo.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (presetCombo);
    // Added hidden: the browser stays out of sight until something shows it, and a click on the
    // bare face or switching power off hides it again.
    addChildComponent (presetWindow);

    // Button i gets type i, so the array index, the type and the QELPresetButton enumerators used
    // below all name the same slot; each click handler comes from PresetBarActions::make for that
    // type, bound to the processor and the combo.
    for (int type = 0; type < 6; ++type)
    {
        auto& button = presetButtons[type];
        button.setType (type);
        addAndMakeVisible (button);
        button.onClick = PresetBarActions::make (type, p, presetCombo);
    }

    addCaption (ecoCaption, "ECO");
    addCaption (helpCaption, "HELP");
    addCaption (colourCaption, "COLOR");
    addCaption (loadPresetCaption, "LOAD PRESET");
    // Only four of the six preset buttons get a caption: load, save, make default and load
    // default; the other two have none.
    presetButtons[QELPresetButton::loadPreset].captionLabel = &loadPresetCaption;

    // Both bypass buttons drive the same power parameter; each gets its own caption so that each
    // can show it at its own end of the top bar.
    for (int i = 0; i < 2; ++i)
    {
        addCaption (bypassCaptions[i], "BYPASS");
        bypassButtons[i].captionLabel = &bypassCaptions[i];
    }

    addCaption (savePresetCaption, "SAVE PRESET");
    presetButtons[QELPresetButton::savePreset].captionLabel = &savePresetCaption;
    addCaption (saveDefaultsCaption, "SAVE DEFAULTS");
    presetButtons[QELPresetButton::makeDefault].captionLabel = &saveDefaultsCaption;
    addCaption (loadDefaultCaption, "LOAD DEFAULT");
    presetButtons[QELPresetButton::loadDefault].captionLabel = &loadDefaultCaption;

    addControlWithCaption (widthControl, widthCaption, "WIDTH");
    addControlWithCaption (sizeControl, sizeCaption, "SIZE");
    addControlWithCaption (sparkleControl, sparkleCaption, "SPARKLE");
    addControlWithCaption (resolutionControl, resolutionCaption, "RESOLUTION");
    addControlWithCaption (modulationControl, modulationCaption, "MODULATION");
    addControlWithCaption (dampControl, dampCaption, "DAMP");
    addControlWithCaption (trimControl, trimCaption, "TRIM");
    addControlWithCaption (sidesControl, sidesCaption, "SIDES");

    // The tone animation runs from bright to dark.
    toneControl.getLottie().setReversed();
    // After reversing, the frame is refreshed before the control is added, so its first drawing
    // already follows the reversed direction.
    toneControl.updateAnimationFrame();
    addControlWithCaption (toneControl, toneCaption, "TONE");

    addControlWithCaption (smoothingControl, smoothingCaption, "SOOTHING");
    addControlWithCaption (transientsControl, transientsCaption, "TRANSIENTS");
    addControlWithCaption (shimmerToggle, shimmerCaption, "SHIMMER_POWER");
    addAndMakeVisible (startModeSwitch);
    addAndMakeVisible (endModeSwitch);

    addControlWithCaption (duckerFader, duckerCaption, "DUCK");
    // The faders take no caption in their constructors, so the caption pointer is set here after
    // the caption is added.
    duckerFader.captionLabel = &duckerCaption;
    addControlWithCaption (mixFader, mixCaption, "MIX");
    mixFader.captionLabel = &mixCaption;

    // Wires one time slot. The sync and millisecond faders get the same bounds in resized, and so
    // do their readouts; both readouts start hidden here, and applyTimeMode in the periodic update
    // later shows the pair that matches the slot's mode.
    const auto addTimePair = [this] (SmoothSliderDoneRight& syncFader, ORMOLabel2& syncReadout,
                                     SmoothSliderDoneRight& msFader, ORMOLabel2& msReadout)
    {
        syncFader.valueLabel = &syncReadout;
        syncFader.showValueLabel();
        msFader.valueLabel = &msReadout;
        msFader.showValueLabel();

        addAndMakeVisible (syncFader);
        addAndMakeVisible (msFader);
        addAndMakeVisible (syncReadout);
        addAndMakeVisible (msReadout);
        syncReadout.setVisible (false);
        msReadout.setVisible (false);

        // Milliseconds can be typed in; sync steps cannot.
        msReadout.setEditable (false, true);
        msReadout.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    };

    addTimePair (startSyncFader, startSyncReadout, startMsFader, startMsReadout);
    addTimePair (endSyncFader, endSyncReadout, endMsFader, endMsReadout);

    // The triggers are added without captions of their own; all six, like shimmerToggle, point at
    // shimmerCaption.
    for (auto& trigger : shimmerTriggers)
        addAndMakeVisible (trigger);

    // The two switches are of one class; the type set here is what tells them apart.
    reverseSwitch.setType (0);
    addControlWithCaption (reverseSwitch, reverseCaption, "REVERSE");
    freezeSwitch.setType (1);
    addControlWithCaption (freezeSwitch, freezeCaption, "FREEZE");
    addControlWithCaption (gentleToggle, gentleCaption, "EASY");
    addControlWithCaption (wetLockToggle, wetLockCaption, "LOCK");

    // Both help labels are marked as help labels and start hidden with placeholder text; the low
    // one serves most controls, the high one only gentleToggle and wetLockToggle.
    helpLabelLow.isHelpLabel = true;
    helpLabelHigh.isHelpLabel = true;
    addCaption (helpLabelLow, "HELP LO");
    addCaption (helpLabelHigh, "HELP HI");

    // The overlay is added after every control and covers the whole frame, so while it shows it
    // sits above all of them.
    addAndMakeVisible (bypassButtons[0]);
    addAndMakeVisible (bypassButtons[1]);
    addAndMakeVisible (bypassScreen);

    // The browser opens above the overlay, and the two preset captions show above the browser.
    presetWindow.toFront (false);
    savePresetCaption.toFront (false);
    loadPresetCaption.toFront (false);

    // Every LastApplied field starts at -1, so with switch values of 0 or 1 every step of this
    // first call acts, and the face, overlay, modes and visible time faders are set before the
    // first paint.
    updateFromParameters();
}

ORMOTemplateEditorComponent::~ORMOTemplateEditorComponent()
{
    // Clears the combo's look-and-feel before the members are destroyed; a JUCE LookAndFeel checks
    // when it is destroyed that no component still refers to it.
    presetCombo.setLookAndFeel (nullptr);
}

void ORMOTemplateEditorComponent::addCaption (ORMOLabel& caption, const juce::String& text)
{
    // The text is set without notification and centred, then the caption is added and hidden;
    // being added after its control puts it above that control.
    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (caption);
    caption.setVisible (false);
}

void ORMOTemplateEditorComponent::addControlWithCaption (juce::Component& control, ORMOLabel& caption,
                                                         const juce::String& text)
{
    // Control first, caption second, so the caption draws over the control where the two overlap.
    addAndMakeVisible (control);
    addCaption (caption, text);
}

void ORMOTemplateEditorComponent::resetSpectrumDisplay()
{
    // Passes straight to the spectrum display, which alone holds the history.
    spectrum.resetDisplay();
}

//==============================================================================
void ORMOTemplateEditorComponent::mouseDown (const juce::MouseEvent&)
{
    // Only clicks on the face itself arrive here; the children take their own.
    presetWindow.setVisible (false);
}

void ORMOTemplateEditorComponent::paint (juce::Graphics& g)
{
    // The window scales this component by a transform, so the face is drawn larger than the frame:
    // at the smallest scale of 1.26 the 770 x 302 frame covers about 970 x 381 pixels, hence the
    // high resampling quality.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // The face fills the whole frame, centred with its proportions kept; getAppliedTheme clamps -1
    // to 0, so the dark face would show if paint ran before the first update.
    g.drawImageWithin (backgroundImages[getAppliedTheme()], 0, 0, 770, 302, juce::RectanglePlacement::centred);
}

void ORMOTemplateEditorComponent::resized()
{
    // Every caption is 51 x 20 and placed 6 units left of a 38-wide control to centre it:
    // sizeCaption at x 36 has its centre at 36 + 25.5 = 61.5, and sizeControl at x 42 has its
    // centre at 42 + 19 = 61.
    const auto captionAt = [] (ORMOLabel& caption, int x, int y) { caption.setBounds (x, y, 51, 20); };

    // The browser opens just under the combo: the combo ends at y 4 + 17 = 21 and the browser
    // starts at 22, a few units wider on each side.
    presetWindow.setBounds (252, 22, 265, 191);
    presetCombo.setBounds (255, 4, 258, 17);

    presetButtons[0].setBounds (487, 6, 13, 13);
    presetButtons[1].setBounds (499, 6, 13, 13);
    presetButtons[2].setBounds (520, 6, 13, 13);
    // Slot 3 (load) sits left of the combo at x 235 and slot 2 (save) right of it at 520; the load
    // caption at x 216 is centred on its button, 216 + 25.5 = 241.5 = 235 + 6.5.
    presetButtons[3].setBounds (235, 6, 13, 13);
    presetButtons[4].setBounds (744, 6, 12, 12);
    presetButtons[5].setBounds (729, 6, 13, 13);

    // The overlay spans the whole frame, so when shown it covers every control beneath it.
    bypassScreen.setBounds (0, 0, 770, 302);
    bypassButtons[0].setBounds (98, 6, 63, 13);
    bypassButtons[1].setBounds (609, 6, 63, 13);

    colourToggle.setBounds (11, 5, 15, 15);
    ecoToggle.setBounds (714, 6, 13, 13);
    helpToggle.setBounds (699, 6, 13, 13);

    // The four captions of the top bar's right end share one place.
    captionAt (ecoCaption, 703, 31);
    captionAt (helpCaption, 703, 31);
    captionAt (loadDefaultCaption, 703, 31);
    captionAt (saveDefaultsCaption, 703, 31);
    captionAt (colourCaption, 15, 31);
    captionAt (savePresetCaption, 500, 31);
    captionAt (loadPresetCaption, 216, 31);
    captionAt (bypassCaptions[0], 104, 31);
    captionAt (bypassCaptions[1], 615, 31);

    peakMeters[0].setBounds (11, 64, 2, 274);
    peakMeters[1].setBounds (14, 64, 2, 274);
    peakMeters[2].setBounds (698, 64, 2, 274);
    peakMeters[3].setBounds (701, 64, 2, 274);

    // The spectrum sits in the middle section above the time faders, which start at y 159.
    spectrum.setBounds (265, 71, 240, 71);

    sizeControl.setBounds (42, 93, 38, 38);
    captionAt (sizeCaption, 36, 56);
    sparkleControl.setBounds (110, 93, 38, 38);
    captionAt (sparkleCaption, 104, 56);
    widthControl.setBounds (179, 93, 38, 38);
    captionAt (widthCaption, 173, 56);
    resolutionControl.setBounds (41, 211, 38, 38);
    captionAt (resolutionCaption, 36, 174);
    modulationControl.setBounds (110, 211, 38, 38);
    captionAt (modulationCaption, 104, 174);
    dampControl.setBounds (547, 87, 50, 50);
    captionAt (dampCaption, 547, 56);
    trimControl.setBounds (683, 87, 50, 50);
    captionAt (trimCaption, 683, 56);
    sidesControl.setBounds (621, 93, 38, 38);
    captionAt (sidesCaption, 615, 56);
    toneControl.setBounds (552, 209, 42, 42);
    captionAt (toneCaption, 547, 174);
    smoothingControl.setBounds (621, 211, 38, 38);
    captionAt (smoothingCaption, 615, 174);
    transientsControl.setBounds (689, 211, 38, 38);
    captionAt (transientsCaption, 683, 174);

    reverseSwitch.setBounds (355, 237, 33, 33);
    captionAt (reverseCaption, 347, 220);
    freezeSwitch.setBounds (381, 237, 33, 33);
    captionAt (freezeCaption, 372, 220);
    gentleToggle.setBounds (287, 270, 8, 8);
    captionAt (gentleCaption, 266, 242);
    wetLockToggle.setBounds (476, 270, 8, 8);
    captionAt (wetLockCaption, 453, 242);

    // Each sync fader and its millisecond twin share the same bounds, as do their readouts below;
    // applyTimeMode keeps only one of each pair visible.
    startSyncFader.setBounds (262, 159, 129, 16);
    startMsFader.setBounds (262, 159, 129, 16);
    startSyncReadout.setBounds (326, 193, 37, 15);
    startMsReadout.setBounds (326, 193, 37, 15);
    endSyncFader.setBounds (395, 159, 129, 16);
    endMsFader.setBounds (395, 159, 129, 16);
    endSyncReadout.setBounds (407, 193, 37, 15);
    endMsReadout.setBounds (407, 193, 37, 15);
    startModeSwitch.setBounds (270, 191, 40, 17);
    endModeSwitch.setBounds (459, 191, 40, 17);

    duckerFader.setBounds (262, 246, 106, 16);
    captionAt (duckerCaption, 281, 220);
    mixFader.setBounds (418, 246, 106, 16);
    captionAt (mixCaption, 437, 220);

    shimmerToggle.setBounds (181, 237, 34, 10);
    captionAt (shimmerCaption, 174, 174);

    // Two rows of three, 12 units apart, in the order of shimmerTriggers: the top row takes the
    // three multiplier values, the bottom row the three frequency values.
    const juce::Point<int> triggerPositions[] = { { 182, 213 }, { 194, 213 }, { 206, 213 },
                                                  { 182, 225 }, { 194, 225 }, { 206, 225 } };

    for (int i = 0; i < 6; ++i)
        shimmerTriggers[i].setBounds (triggerPositions[i].x, triggerPositions[i].y, 8, 8);

    mask.setBounds (0, 0, 770, 302);
    // helpLabelLow sits under the middle section at y 270 and helpLabelHigh above it at 213; both
    // start at x 252, where the browser starts.
    helpLabelLow.setBounds (252, 270, 266, 20);
    helpLabelHigh.setBounds (252, 213, 266, 20);
}
