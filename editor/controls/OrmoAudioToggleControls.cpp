/*
 * Implements the editor's on/off switches as rotary sliders that are never dragged. The shared
 * base attaches each switch to a parameter and steps the value on mouse release. It also keeps the
 * hover caption and the help label current. Each concrete switch owns a look that paints the whole
 * component from the value, its theme flag and, for the icon switches, the hover flag; the class
 * that owns the look installs it in its constructor and removes it in its destructor. Value
 * changes, whether from a release or from the attachment, reach the caption through onValueChange,
 * and hover enter and exit reach the icon look through hoverChanged.
 */
#include "OrmoAudioToggleControls.h"

#include "EditorPictures.h"
#include "HoverLabels.h"
#include "SharedIds.h"

#include <BinaryData.h>

//==============================================================================
OrmoAudioToggleBase::OrmoAudioToggleBase (juce::AudioProcessorValueTreeState& state,
                                          const juce::String& parameterId,
                                          ORMOLabel* caption, ORMOLabel* help,
                                          const juce::String& sentence, Behaviour b)
    : attachment (state, parameterId, *this),
      behaviour (b)
{
    // The rotary style is only a vehicle for drawRotarySlider; the empty press and drag handlers
    // below keep the value from being dragged.
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    captionLabel = caption;
    helpLabel = help;
    helpText = sentence;

    // Runs on every value change, including ones the attachment pushes from the parameter, so an
    // open caption follows host automation.
    onValueChange = [this] { valueChangeAction(); };
    // Stores the parameter id on the component so code holding only the component can find the
    // parameter it controls.
    getProperties().set (SharedIds::componentParamId, parameterId);
}

OrmoAudioToggleBase::~OrmoAudioToggleBase() = default;

juce::String OrmoAudioToggleBase::getValueText()
{
    return getTextFromValue (getValue());
}

void OrmoAudioToggleBase::valueChangeAction()
{
    // With Caption::none nothing is written, which is why the time mode switches may pass a null
    // caption label.
    if (behaviour.caption == Caption::colourName)
        HoverLabels::writeText (captionLabel, "COLOR");
    else if (behaviour.caption == Caption::valueText)
        HoverLabels::writeValueText (captionLabel, *this, getValue());
}

void OrmoAudioToggleBase::mouseEnter (const juce::MouseEvent& e)
{
    // A disabled switch shows neither caption nor help and does not report hover, so the icon look
    // keeps its state frame.
    if (! isEnabled())
        return;

    juce::Slider::mouseMove (e);
    // Refreshes the caption text before it is shown, so it never appears with a stale value.
    valueChangeAction();
    HoverLabels::show (captionLabel);
    hoverChanged (true);

    // Help needs both the per-switch flag and the editor's help mode; the colour and icon switches
    // pass writesHelp false and never touch the help label.
    if (behaviour.writesHelp && helpMode)
        HoverLabels::showHelp (helpLabel, helpText);
}

void OrmoAudioToggleBase::mouseExit (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Same guards as mouseEnter, so a switch hides only what it could have shown.
    juce::Slider::mouseExit (e);

    HoverLabels::hide (captionLabel);
    hoverChanged (false);

    if (behaviour.writesHelp && helpMode)
        HoverLabels::hide (helpLabel);
}

// Replacing the slider's press, drag and double-click handling leaves the release as the only
// mouse action that changes the value.
void OrmoAudioToggleBase::mouseDown (const juce::MouseEvent&)          {}
void OrmoAudioToggleBase::mouseDrag (const juce::MouseEvent&)          {}
void OrmoAudioToggleBase::mouseDoubleClick (const juce::MouseEvent&)   {}

void OrmoAudioToggleBase::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Only the help switch clears this flag, so Ctrl+Alt+click toggles help mode while every other
    // switch ignores that release.
    if (behaviour.ignoresCtrlAltRelease && e.mods.isCtrlDown() && e.mods.isAltDown())
        return;

    // Single precision, as the parameter holds it; past the maximum wraps to
    // 0 itself, not to the range's minimum.
    const float next = (float) getValue() + 1.0f;
    // Example with range 0..1: value 0 gives next 1, which is not above the maximum, so 1 is set;
    // value 1 gives next 2, which is above it, so 0 is set. Asynchronous notification runs
    // listeners and onValueChange on a later message-loop pass.
    setValue ((double) next > getMaximum() ? 0.0 : (double) next, juce::sendNotificationAsync);
}

//==============================================================================
OrmoAudioToggleControlOff::OrmoAudioLookAndFeel::OrmoAudioLookAndFeel()
{
    // Builds the typeface from the font embedded in the binary resources, so the pill text does
    // not depend on installed system fonts.
    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::PenumbraSansStdRegular_ttf,
                                                             (size_t) BinaryData::PenumbraSansStdRegular_ttfSize);
    font = juce::Font (typeface).withHeight (6.5f);
}

void OrmoAudioToggleControlOff::OrmoAudioLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int, float,
                                                                         float, float, juce::Slider& slider)
{
    // The bounds arguments are ignored; the switch is always drawn across the slider's full local
    // size.
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    // Insetting by half a pixel keeps the 1-pixel outline inside the component; jmax stops a size
    // below 1 pixel from producing a negative rectangle.
    const juce::Rectangle<float> rim (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    // Rounding makes any value from 0.5 up count as on, and a disabled switch always draws as off
    // whatever its value.
    const bool on = juce::roundToInt (slider.getValue()) != 0 && slider.isEnabled();

    juce::Colour textColour (pillColour);

    if (! on)
    {
        g.setColour (juce::Colour (pillColour));
        // A corner radius of half the height rounds the ends fully, giving the pill shape.
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, h / 2.0f);
        g.setColour (juce::Colour (0x80329bffu));
        g.drawRoundedRectangle (rim, h / 2.0f, 1.0f);
        // Only the off state's text contrasts with the filled pill; the on state keeps the pill
        // colour for the text.
        textColour = juce::Colour (darkTheme ? 0xff000000u : 0xffffffffu);
    }
    else
    {
        g.setColour (juce::Colour (pillColour));
        // On is an outline only, with no fill, so the background shows through.
        g.drawRoundedRectangle (rim, h / 2.0f, 1.0f);
    }

    g.setFont (font);
    g.setColour (textColour);
    // The text box is moved down by 0.75 pixel; the final true lets drawText add an ellipsis if
    // the word does not fit.
    g.drawText (on ? "ON" : "OFF", juce::Rectangle<float> (0.0f, 0.75f, w, h), juce::Justification::centred, true);
}

OrmoAudioToggleControlOff::OrmoAudioToggleControlOff (juce::AudioProcessorValueTreeState& state,
                                                      const juce::String& parameterId,
                                                      ORMOLabel* caption, ORMOLabel* help,
                                                      const juce::String& sentence)
    : OrmoAudioToggleBase (state, parameterId, caption, help, sentence, { Caption::valueText, true, true })
{
    setLookAndFeel (&look);
}

OrmoAudioToggleControlOff::~OrmoAudioToggleControlOff()
{
    setLookAndFeel (nullptr);
}

//==============================================================================
void OrmoAudioToggleControl2::OrmoAudioLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int, float,
                                                                       float, float, juce::Slider& slider)
{
    // Insets the box by 3 pixels on every side; for a 20×14 slider the box is 14×8 at (3, 3), and
    // jmax keeps it from going negative on tiny sizes.
    const juce::Rectangle<int> box (3, 3, juce::jmax (slider.getWidth() - 6, 0), juce::jmax (slider.getHeight() - 6, 0));

    // The value is the colour theme: white box for dark (0), black for light.
    g.setColour (juce::Colour (slider.getValue() == 0.0 ? 0xffffffffu : 0xff000000u));
    // The 2-pixel corner radius is fixed, independent of the box size.
    g.fillRoundedRectangle (box.toFloat(), 2.0f);
    g.setColour (juce::Colour (0xff808080u));
    g.drawRoundedRectangle (box.toFloat(), 2.0f, 0.5f);
}

OrmoAudioToggleControl2::OrmoAudioToggleControl2 (juce::AudioProcessorValueTreeState& state,
                                                  const juce::String& parameterId, ORMOLabel* caption)
    : OrmoAudioToggleBase (state, parameterId, caption, nullptr, {}, { Caption::colourName, false, false })
{
    setLookAndFeel (&look);
}

OrmoAudioToggleControl2::~OrmoAudioToggleControl2()
{
    setLookAndFeel (nullptr);
}

//==============================================================================
OrmoAudioIconToggleLook::OrmoAudioIconToggleLook (juce::Image light, juce::Image dark)
    : lightThemeImage (std::move (light)),
      darkThemeImage (std::move (dark))
{
}

void OrmoAudioIconToggleLook::drawRotarySlider (juce::Graphics& g, int, int, int, int, float position,
                                                float, float, juce::Slider& slider)
{
    // The offset is measured on the light strip while drawFrame uses each image's own height, so
    // both strips are expected to share one height. Example: a 90-pixel strip gives 30-pixel
    // frames, offset 60 when on.
    const int frame = lightThemeImage.getHeight() / 3;
    int offset = position >= 0.5f ? 2 * frame : 0;

    // The hover frame is shown only while no button is held, so a press reveals the state frame
    // under the pointer.
    if (hovered && ! slider.isMouseButtonDown())
        offset = frame;

    const auto& image = darkTheme ? darkThemeImage : lightThemeImage;
    EditorPictures::drawFrame (g, image, offset, image.getHeight() / 3, slider.getLocalBounds());
}

OrmoAudioIconToggle::OrmoAudioIconToggle (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                          ORMOLabel* caption, Behaviour b,
                                          juce::Image lightThemeImage, juce::Image darkThemeImage)
    : OrmoAudioToggleBase (state, parameterId, caption, nullptr, {}, b),
      look (std::move (lightThemeImage), std::move (darkThemeImage))
{
    setLookAndFeel (&look);
    // Makes the slider repaint on enter, exit and button changes, which the hover and button-down
    // checks in the look depend on.
    setRepaintsOnMouseActivity (true);
}

OrmoAudioIconToggle::~OrmoAudioIconToggle()
{
    setLookAndFeel (nullptr);
}

void OrmoAudioIconToggle::hoverChanged (bool isOver)
{
    // The flag lives in the look because drawRotarySlider receives only the slider as a base
    // Slider, not this class.
    look.hovered = isOver;
    repaint();
}

// Caption shows the value text, Ctrl+Alt releases are ignored and help is never written.
OrmoAudioToggleControl2a::OrmoAudioToggleControl2a (juce::AudioProcessorValueTreeState& state,
                                                    const juce::String& parameterId, ORMOLabel* caption)
    : OrmoAudioIconToggle (state, parameterId, caption, { Caption::valueText, true, false },
                           EditorPictures::load (BinaryData::LMFL_Eco_B_Small_png, BinaryData::LMFL_Eco_B_Small_pngSize),
                           EditorPictures::load (BinaryData::LMFL_Eco_W_Small_png, BinaryData::LMFL_Eco_W_Small_pngSize))
{
}

// Unlike the eco switch, ignoresCtrlAltRelease is false here, so the help switch also toggles on a
// Ctrl+Alt release.
OrmoAudioToggleControl2b::OrmoAudioToggleControl2b (juce::AudioProcessorValueTreeState& state,
                                                    const juce::String& parameterId, ORMOLabel* caption)
    : OrmoAudioIconToggle (state, parameterId, caption, { Caption::valueText, false, false },
                           EditorPictures::load (BinaryData::LMFL_Info_B_Small_png, BinaryData::LMFL_Info_B_Small_pngSize),
                           EditorPictures::load (BinaryData::LMFL_Info_W_Small_png, BinaryData::LMFL_Info_W_Small_pngSize))
{
}

//==============================================================================
OrmoAudioToggleControl3::OrmoAudioLookAndFeel::OrmoAudioLookAndFeel()
    : freezeLightImage (EditorPictures::load (BinaryData::LMFL_FRZ_W_png, BinaryData::LMFL_FRZ_W_pngSize)),
      freezeDarkImage (EditorPictures::load (BinaryData::LMFL_FRZ_B_png, BinaryData::LMFL_FRZ_B_pngSize)),
      reverseLightImage (EditorPictures::load (BinaryData::LMFL_REV_W_png, BinaryData::LMFL_REV_W_pngSize)),
      reverseDarkImage (EditorPictures::load (BinaryData::LMFL_REV_B_png, BinaryData::LMFL_REV_B_pngSize))
{
}

void OrmoAudioToggleControl3::OrmoAudioLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int, float,
                                                                       float, float, juce::Slider& slider)
{
    // Two frames: the released button above, the lit one below.
    const int offset = slider.getValue() >= 0.5 ? freezeDarkImage.getHeight() / 2 : 0;
    // Only switchType 1 selects the freeze pictures; any other value selects reverse.
    const auto& image = switchType == 1 ? (darkTheme ? freezeDarkImage : freezeLightImage)
                                        : (darkTheme ? reverseDarkImage : reverseLightImage);

    // The frame height comes from the image being drawn, so this is half of its strip.
    EditorPictures::drawFrame (g, image, offset, image.getHeight() / 2, slider.getLocalBounds());
}

OrmoAudioToggleControl3::OrmoAudioToggleControl3 (juce::AudioProcessorValueTreeState& state,
                                                  const juce::String& parameterId,
                                                  ORMOLabel* caption, ORMOLabel* help, const juce::String& sentence)
    : OrmoAudioToggleBase (state, parameterId, caption, help, sentence, { Caption::valueText, true, true })
{
    setLookAndFeel (&look);
}

OrmoAudioToggleControl3::~OrmoAudioToggleControl3()
{
    setLookAndFeel (nullptr);
}

// The value is cast to 8 bits before being stored, so for example 257 is stored as 1 and selects
// freeze; the repaint shows the new pictures at once.
void OrmoAudioToggleControl3::setType (int type)
{
    look.switchType = (juce::uint8) type;
    repaint();
}

//==============================================================================
OrmoAudioToggleControl3a::OrmoAudioLookAndFeel::OrmoAudioLookAndFeel()
    : lightThemeImage (EditorPictures::load (BinaryData::LMFL_Sync_W_png, BinaryData::LMFL_Sync_W_pngSize)),
      darkThemeImage (EditorPictures::load (BinaryData::LMFL_Sync_B_png, BinaryData::LMFL_Sync_B_pngSize))
{
}

void OrmoAudioToggleControl3a::OrmoAudioLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int, float,
                                                                        float, float, juce::Slider& slider)
{
    // Frames: framed "SYNC", plain "SYNC" (unused), "MS".
    const int frame = darkThemeImage.getHeight() / 3;
    // A value of exactly 0.5 counts as MS, because SYNC needs strictly more than 0.5.
    const int offset = slider.getValue() > 0.5 ? 0 : 2 * frame;
    const auto& image = darkTheme ? darkThemeImage : lightThemeImage;

    EditorPictures::drawFrame (g, image, offset, image.getHeight() / 3, slider.getLocalBounds());
}

OrmoAudioToggleControl3a::OrmoAudioToggleControl3a (juce::AudioProcessorValueTreeState& state,
                                                    const juce::String& parameterId,
                                                    ORMOLabel* help, const juce::String& sentence)
    : OrmoAudioToggleBase (state, parameterId, nullptr, help, sentence, { Caption::none, true, true })
{
    setLookAndFeel (&look);
}

OrmoAudioToggleControl3a::~OrmoAudioToggleControl3a()
{
    setLookAndFeel (nullptr);
}

//==============================================================================
void OrmoAudioToggleControl4::OrmoAudioLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int, float,
                                                                       float, float, juce::Slider& slider)
{
    // Sizes are one pixel smaller so shapes stay inside the component; jmax prevents negative
    // sizes.
    const float bw = juce::jmax ((float) slider.getWidth() - 1.0f, 0.0f);
    const float bh = juce::jmax ((float) slider.getHeight() - 1.0f, 0.0f);

    // Outline and fill share this single theme-dependent colour.
    g.setColour (juce::Colour (darkTheme ? 0xff808080u : 0xff0c0c0cu));

    // The outline's outer edge lies on the box (0.5, 0.5, bw, bh).
    juce::Path outline;
    outline.addRectangle (0.875f, 0.875f, juce::jmax (bw - 0.75f, 0.0f), juce::jmax (bh - 0.75f, 0.0f));
    g.strokePath (outline, juce::PathStrokeType (0.75f));

    // Both insets use bw / 4, and the fill height bh − bw/2 leaves the bottom margin at bw/4 too.
    // Example: a 13×13 slider gives bw = bh = 12, filling a 6×6 square at (3.5, 3.5).
    if (slider.getValue() != 0.0)
        g.fillRect (juce::Rectangle<float> (0.5f + bw / 4.0f, 0.5f + bw / 4.0f,
                                            juce::jmax (bw / 2.0f, 0.0f), juce::jmax (bh - bw / 2.0f, 0.0f)));
}

OrmoAudioToggleControl4::OrmoAudioToggleControl4 (juce::AudioProcessorValueTreeState& state,
                                                  const juce::String& parameterId,
                                                  ORMOLabel* caption, ORMOLabel* help, const juce::String& sentence)
    : OrmoAudioToggleBase (state, parameterId, caption, help, sentence, { Caption::valueText, true, true })
{
    setLookAndFeel (&look);
}

OrmoAudioToggleControl4::~OrmoAudioToggleControl4()
{
    // The look is a member destroyed before the Slider base, so it must be removed here to keep
    // the component from pointing at a destroyed look.
    setLookAndFeel (nullptr);
}
