#include "ORMOTemplateAudioProcessorEditor.h"

#include "ORMOTemplateAudioProcessor.h"
#include "OpenGLProbe.h"
#include "SharedIds.h"

#include <cmath>

ORMOResizeCorner::ORMOResizeCorner (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* limits)
    : juce::ResizableCornerComponent (componentToResize, limits)
{
}

void ORMOResizeCorner::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e);
}

//==============================================================================
ORMOTemplateAudioProcessorEditor::ORMOTemplateAudioProcessorEditor (ORMOTemplateAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (&p),
      content (p),
      resizeCorner (this, getConstrainer())
{
    addAndMakeVisible (content);
    addAndMakeVisible (resizeCorner);

    // Every theme, mode and visibility decision is made before the first paint.
    content.updateFromParameters();
    startTimer (33);

    const float scale = scaleFromStoredValue (stateTree().getProperty (SharedIds::scaleFactor, (double) minimumScale));

    // The host resizes; our own invisible corner replaces the framework's resizer.
    setResizable (true, false);
    setSizeForScale (scale);

    auto* limits = getConstrainer();
    limits->setMaximumSize ((int) ((float) baseWidth * maximumScale), (int) ((float) baseHeight * maximumScale));
    limits->setMinimumSize ((int) ((float) baseWidth * minimumScale), (int) ((float) baseHeight * minimumScale));
    limits->setFixedAspectRatio (aspectRatio);

    // Without OpenGL on the display the framework paints in software; its
    // X11 context would fail (or crash) there instead of falling back.
    if (OpenGLProbe::canRender())
        openGLContext.attachTo (*this);

    stateTree().addListener (this);
}

ORMOTemplateAudioProcessorEditor::~ORMOTemplateAudioProcessorEditor()
{
    stateTree().removeListener (this);
}

void ORMOTemplateAudioProcessorEditor::install()
{
    ORMOTemplateAudioProcessor::setEditorFactory ([] (ORMOTemplateAudioProcessor& p) -> juce::AudioProcessorEditor*
    {
        return new ORMOTemplateAudioProcessorEditor (p);
    });
}

juce::ValueTree& ORMOTemplateAudioProcessorEditor::stateTree() const
{
    return audioProcessor->getParameterState().state;
}

float ORMOTemplateAudioProcessorEditor::scaleFromStoredValue (const juce::var& stored)
{
    // A state blob or preset file can hold anything here; only a finite
    // number may reach the window size.
    const double value = stored.isVoid() ? (double) minimumScale : (double) stored;
    const float scale = (float) value;

    if (! std::isfinite (scale))
        return minimumScale;

    return juce::jlimit (minimumScale, maximumScale, scale);
}

void ORMOTemplateAudioProcessorEditor::setSizeForScale (float scale)
{
    setBounds (getX(), getY(), (int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale));
}

//==============================================================================
void ORMOTemplateAudioProcessorEditor::resized()
{
    content.setBounds (0, 0, baseWidth, baseHeight);

    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float corner = 0.025f * w;
    resizeCorner.setBounds ((int) (w - corner), (int) (h - corner), (int) corner, (int) corner);

    const float scale = juce::jlimit (minimumScale, maximumScale, h / (float) baseHeight);

    // Runs valueTreePropertyChanged inside this call when the value changes.
    stateTree().setProperty (SharedIds::scaleFactor, (double) scale, nullptr);

    content.setTransform (juce::AffineTransform::scale (scale));
}

int ORMOTemplateAudioProcessorEditor::getControlParameterIndex (juce::Component& component)
{
    auto id = component.getProperties()[SharedIds::componentParamId].toString();

    // One level up only: a control's own child parts name no parameter.
    if (id.isEmpty())
        if (auto* parent = component.getParentComponent())
            id = parent->getProperties()[SharedIds::componentParamId].toString();

    if (id.isNotEmpty())
        if (auto* parameter = audioProcessor->getParameterState().getParameter (id))
            return parameter->getParameterIndex();

    return -1;
}

void ORMOTemplateAudioProcessorEditor::timerCallback()
{
    // The audio thread only raises a flag when a fade-out has finished and
    // the effect was reset; the stale picture is cleared here.
    if (audioProcessor->takeDisplayResetRequest())
        resetSpectrumDisplay();

    content.updateFromParameters();
}

void ORMOTemplateAudioProcessorEditor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != SharedIds::scaleFactor)
        return;

    // The resized() that follows writes the scale of the size actually set.
    setSizeForScale (scaleFromStoredValue (tree.getProperty (property)));
}

void ORMOTemplateAudioProcessorEditor::resetSpectrumDisplay()
{
    content.resetSpectrumDisplay();
}
