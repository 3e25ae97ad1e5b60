#include "ORMOLabel.h"

#include "HoverLabels.h"

#include <BinaryData.h>

#include <algorithm>

namespace
{
    /** Each label makes its own typeface from the embedded sans font. */
    juce::Font makeLabelFont (float height)
    {
        auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::PenumbraSansStdRegular_ttf,
                                                                (size_t) BinaryData::PenumbraSansStdRegular_ttfSize);
        return juce::Font (typeface).withHeight (height);
    }

    const juce::Colour darkBox { 0xff191919 }, darkInk { 0xffaeaeae };
    const juce::Colour lightBox { 0xffebebeb }, lightInk { 0xff0d0d0d };
}

//==============================================================================
ORMOLabel::ORMOLabel()
    : font (makeLabelFont (6.0f))
{
    setFont (font);
    // The box painting uses its own theme colours; these only serve the
    // framework's label (for instance an in-place editor, which captions never open).
    setColour (juce::Label::textColourId, juce::Colour (0xff808080));
    setColour (juce::Label::backgroundColourId, juce::Colour (0xffffffff));
    setJustificationType (juce::Justification::centred);

    // A caption only shows text, and some overlap the control they belong to
    // (the reverse and freeze switches reach into theirs). Taking the mouse
    // would steal the hover and the clicks of what lies under it: the caption
    // shown on hover would take the hover away, hide again, and flicker.
    setInterceptsMouseClicks (false, false);
}

void ORMOLabel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    auto box = juce::Rectangle<float> (0.0f, 0.0f, w, h);

    if (isHelpLabel)
        box = { 0.5f, 0.0f, std::max (w - 1.0f, 0.0f), h };

    g.setColour (lightTheme ? lightBox : darkBox);
    g.fillRoundedRectangle (box, 5.0f);

    const auto ink = lightTheme ? lightInk : darkInk;
    g.setColour (ink);
    g.drawRoundedRectangle ({ box.getX() + 0.25f, box.getY() + 0.25f,
                              std::max (box.getWidth() - 0.5f, 0.0f), std::max (box.getHeight() - 0.5f, 0.0f) },
                            5.0f, 0.5f);

    g.setFont (font);
    g.drawText (getText(), box.translated (0.0f, 1.0f), juce::Justification::centred, true);
}

//==============================================================================
ORMOLabel2::ORMOLabel2 (juce::Slider* sliderToLink)
    : linkedSlider (sliderToLink),
      font (makeLabelFont (7.0f))
{
    setFont (font);
    setLookAndFeel (&editorLook);
    inputFilter = std::make_unique<juce::TextEditor::LengthAndCharacterRestriction> (-1, "1234567890");
}

ORMOLabel2::~ORMOLabel2()
{
    // An edit still open when the read-out goes is dropped without reaching
    // the fader, which may already be gone; then the editor, which uses our
    // look, is deleted before the look is.
    linkedSlider = nullptr;
    hideEditor (true);
    setLookAndFeel (nullptr);
}

juce::Colour ORMOLabel2::getTextColour() const noexcept
{
    return lightTheme ? lightInk : darkInk;
}

void ORMOLabel2::paint (juce::Graphics& g)
{
    if (getCurrentTextEditor() != nullptr)
        return;

    g.setColour (getTextColour());
    g.setFont (font);
    g.drawText (getText(), getLocalBounds().toFloat(), juce::Justification::centred, true);
}

void ORMOLabel2::editorShown (juce::TextEditor* textEditor)
{
    if (&textEditor->getLookAndFeel() != &editorLook)
        textEditor->setLookAndFeel (&editorLook);

    const auto bounds = textEditor->getBounds();
    textEditor->setBounds (bounds.getX() - 1, bounds.getY() - 22,
                       std::max (bounds.getWidth(), 0), std::max (bounds.getHeight() + 40, 0));

    textEditor->setJustification (juce::Justification::centred);
    textEditor->setInputFilter (inputFilter.get(), false);
    textEditor->setReturnKeyStartsNewLine (false);
    textEditor->setFont (font);

    const auto textColour = getTextColour();
    textEditor->setColour (juce::TextEditor::textColourId, textColour);
    textEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00ffffff));
    textEditor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00ffffff));
    textEditor->setColour (juce::TextEditor::shadowColourId, juce::Colour (0x00ffffff));
    textEditor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0x4cffffff));
    textEditor->setColour (juce::CaretComponent::caretColourId, juce::Colour (0x99ffffff));

    // The read-out's text was copied in before these colours were set.
    textEditor->applyColourToAllText (textColour, false);
}

void ORMOLabel2::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    if (linkedSlider == nullptr || textEditor == nullptr)
        return;

    // Leading decimal number, 0 when there is none; the fader constrains it.
    const auto typed = textEditor->getText().getFloatValue();
    linkedSlider->setValue ((double) typed, juce::sendNotificationAsync);

    // A number the fader clamps to the value it already has changes nothing,
    // so the fader would never write its text back over the typed one.
    // Whichever way the edit ends, the framework has settled the label's text
    // by now (taken the typed text on commit, kept the old one on Escape).
    HoverLabels::writeValueText (this, *linkedSlider, linkedSlider->getValue());
}
