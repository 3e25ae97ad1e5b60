/*
 * Implements the picture components behind the bypass control: a full-window screen whose mouse
 * release writes 1 to its parameter, a logo button whose release writes 0, and a mask that passes
 * every click through. Each clickable component keeps a ParameterManager pointer and a parameter
 * id, tags itself with that id, and does nothing on release when the manager is null. The owner
 * picks the theme through public fields (themeIndex, darkTheme, textColour) that are read only in
 * paint, so the owner must repaint after changing them.
 */
#include "BypassOverlay.h"

#include "EditorPictures.h"
#include "HoverLabels.h"
#include "SharedIds.h"

#include <BinaryData.h>

namespace
{
    // The plug-in's version, as the deliverables declare it.
    constexpr const char* pluginVersion = "1.0.0";
}

//==============================================================================
BypassScreen::BypassScreen (ParameterManager* manager, const juce::String& id,
                            const juce::Image& darkImage, const juce::Image& lightImage)
    : parameterId (id),
      images { darkImage, lightImage },
      parameterManager (manager)
{
    // Stores the parameter id under the shared property key, so a lookup by component finds the
    // parameter this screen writes.
    getProperties().set (SharedIds::componentParamId, parameterId);

    // The typeface is built from the embedded font data each time a screen is constructed.
    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::PenumbraSansStdRegular_ttf,
                                                             (size_t) BinaryData::PenumbraSansStdRegular_ttfSize);
    font = juce::Font (typeface).withHeight (10.0f);
}

BypassScreen::~BypassScreen() = default;

juce::String BypassScreen::getVersionText()
{
    return juce::String ("v") + pluginVersion;
}

void BypassScreen::mouseUp (const juce::MouseEvent&)
{
    if (parameterManager != nullptr)
        parameterManager->setParameterValue (parameterId, 1.0f);
}

void BypassScreen::paint (juce::Graphics& g)
{
    // jlimit keeps the index inside the two-element array: 5 draws images[1] and -3 draws
    // images[0].
    const auto& image = images[juce::jlimit (0, 1, (int) themeIndex)];

    // A picture that failed to load is skipped, and only the version text is drawn.
    if (image.isValid())
        g.drawImageWithin (image, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);

    // Centred 37 units below the middle, under the picture's message.
    g.setFont (font);
    // The default colour is fully transparent, so the text stays invisible until the owner sets
    // textColour.
    g.setColour (textColour);
    // The box runs 37 units past the bottom, so its centre lies 37 below the component's middle:
    // at height 300 the text is centred on y 187.
    g.drawFittedText (getVersionText(), { 0, 37, getWidth(), getHeight() },
                      juce::Justification::centred, 1, 0.0f);
}

//==============================================================================
OpenBypass::OpenBypass (ParameterManager* manager, const juce::String& id)
    : parameterId (id),
      parameterManager (manager)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Entering and leaving repaint on their own, so paint sees each change of pointerOver.
    setRepaintsOnMouseActivity (true);
    lightThemeImage = EditorPictures::load (BinaryData::LMFL_OA_Logo_B_Small_png, BinaryData::LMFL_OA_Logo_B_Small_pngSize);
    darkThemeImage = EditorPictures::load (BinaryData::LMFL_OA_Logo_W_Small_png, BinaryData::LMFL_OA_Logo_W_Small_pngSize);
    // The same property tag as the screen's, here for the parameter this button writes 0 to.
    getProperties().set (SharedIds::componentParamId, parameterId);
}

OpenBypass::~OpenBypass() = default;

void OpenBypass::mouseMove (const juce::MouseEvent&)
{
    repaint();
}

void OpenBypass::mouseEnter (const juce::MouseEvent&)
{
    pointerOver = true;
    // pointerOver is read only by paint; the caption may be null.
    HoverLabels::show (captionLabel);
}

void OpenBypass::mouseExit (const juce::MouseEvent&)
{
    pointerOver = false;
    HoverLabels::hide (captionLabel);
}

void OpenBypass::mouseUp (const juce::MouseEvent&)
{
    if (parameterManager != nullptr)
        parameterManager->setParameterValue (parameterId, 0.0f);
}

void OpenBypass::paint (juce::Graphics& g)
{
    // Three frames, faintest on top; the middle one is not used.
    const int frameHeight = lightThemeImage.getHeight() / 3;
    // The source offset picks the top frame while hovered and the bottom frame otherwise: a
    // 90-pixel strip gives offsets 0 and 60.
    const int offset = pointerOver ? 0 : 2 * frameHeight;
    const auto& image = darkTheme ? darkThemeImage : lightThemeImage;

    // Integer division drops any remainder: a 100-pixel strip draws 33-pixel frames and never
    // shows its last row.
    EditorPictures::drawFrame (g, image, offset, image.getHeight() / 3, getLocalBounds());
}

//==============================================================================
MaskComponent::MaskComponent()
{
    // Neither this component nor any child takes clicks, so the controls under the mask stay
    // usable.
    setInterceptsMouseClicks (false, false);
    maskImage = EditorPictures::load (BinaryData::maskW_png, BinaryData::maskW_pngSize);
}

MaskComponent::~MaskComponent() = default;

void MaskComponent::paint (juce::Graphics& g)
{
    if (maskImage.isValid())
        g.drawImageWithin (maskImage, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
}
