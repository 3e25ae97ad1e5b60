#pragma once

#include "ORMOTemplateEditorComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

class ORMOTemplateAudioProcessor;

/** The resize handle in the editor's bottom right corner: an invisible hot
    zone that resizes the editor within its constrainer's limits. */
class ORMOResizeCorner  : public juce::ResizableCornerComponent
{
public:
    ORMOResizeCorner (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* limits);

    /** Draws nothing: the face shows through. */
    void paint (juce::Graphics&) override {}
    /** Passes the event unchanged to the parent (which ignores it). */
    void mouseDoubleClick (const juce::MouseEvent&) override;
};

//==============================================================================
/** The editor the processor hands to hosts: a shell around the content
    component, which it scales from its fixed 770 x 302 frame to the window.

    The window keeps the fixed aspect ratio between 970 x 380 and 2910 x 1141.
    Its scale (window height / 302) lives in the processor's state tree as
    "scale_fac_id", so it is saved with the plug-in state and the next editor
    opens at the same size; setting the property while the editor is open
    resizes it. Every read of the stored scale is made safe first (a value
    that is missing or not a finite number counts as 1.26, and it is held to
    1.26 .. 3.78), since a state can come from any file.

    A 33 ms timer runs the content's periodic update. The framework renders
    the window through OpenGL when the display offers it, and in software
    otherwise. Hosts that ask which parameter lies under a component get the
    index of the parameter named by the component's "COMPONENT_PARAM_ID"
    (or its parent's).

    Message thread only. */
class ORMOTemplateAudioProcessorEditor  : public juce::AudioProcessorEditor,
                                          public juce::Timer,
                                          public juce::ValueTree::Listener
{
public:
    explicit ORMOTemplateAudioProcessorEditor (ORMOTemplateAudioProcessor& processor);
    ~ORMOTemplateAudioProcessorEditor() override;

    /** Makes every processor of this program create this editor. */
    static void install();

    //==============================================================================
    /** Draws nothing; the content covers the window. */
    void paint (juce::Graphics&) override {}
    /** Lays out the content and the corner, stores the scale of the new
        height in the state tree and scales the content by it. */
    void resized() override;
    /** The host index of the parameter named by the component's
        "COMPONENT_PARAM_ID", or by its parent's when it has none; -1 when
        neither names a parameter. */
    int getControlParameterIndex (juce::Component&) override;

    /** The content's periodic update; first, when a power or bypass fade has
        reached fully dry since the last tick, the spectrum display starts
        again from nothing. */
    void timerCallback() override;
    /** Resizes the window when "scale_fac_id" changes. */
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    /** Clears the spectrum display's history. */
    void resetSpectrumDisplay();

    ORMOTemplateEditorComponent& getContent() noexcept          { return content; }
    ORMOResizeCorner& getResizeCorner() noexcept                { return resizeCorner; }
    /** True when the OpenGL context is attached (the display offers OpenGL). */
    bool isOpenGLAttached() const noexcept                      { return openGLContext.isAttached(); }

    /** The scale a stored "scale_fac_id" stands for: 1.26 when the value is
        missing (void) or not a finite number, otherwise the value in single
        precision held to 1.26 .. 3.78. */
    static float scaleFromStoredValue (const juce::var& stored);

    static constexpr float minimumScale = 1.26f;
    static constexpr float maximumScale = 3.78f;
    /** 770 / 302 in single precision. */
    static constexpr double aspectRatio = (double) (770.0f / 302.0f);

private:
    juce::ValueTree& stateTree() const;
    void setSizeForScale (float scale);

    juce::OpenGLContext openGLContext;
    ORMOTemplateAudioProcessor* audioProcessor;
    int baseWidth = 770;
    int baseHeight = 302;
    ORMOTemplateEditorComponent content;
    ORMOResizeCorner resizeCorner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ORMOTemplateAudioProcessorEditor)
};
