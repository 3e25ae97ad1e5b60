#pragma once

// The whole editor drawn into an image in each of its four looks (two
// themes, power on and off), for the picture test and for the command that
// regenerates its reference pictures (scripts/update-editor-pictures).
#include "ORMOTemplateAudioProcessorEditor.h"
#include "ORMOTemplateAudioProcessor.h"
#include "editor/ControlTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace EditorSnapshots
{
    struct Look
    {
        const char* name;       // also the reference picture's file name
        float theme;            // "colorID": 0 dark, 1 light
        float power;            // "power"
    };

    inline const Look looks[] = {
        { "dark-power-on", 0.0f, 1.0f },
        { "dark-power-off", 0.0f, 0.0f },
        { "light-power-on", 1.0f, 1.0f },
        { "light-power-off", 1.0f, 0.0f },
    };

    /** The editor of a fresh processor in the given look, opened as a host
        opens it (at 970 x 380) and painted whole in software. The editor is
        installed by the caller. */
    inline juce::Image render (ORMOTemplateAudioProcessor& processor, const Look& look)
    {
        auto& parameters = processor.getParameterManager();
        parameters.setParameterValue ("colorID", look.theme);
        parameters.setParameterValue ("power", look.power);

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

        if (editor == nullptr)
            return {};

        const auto image = ControlTesting::paint (*editor);
        processor.editorBeingDeleted (editor.get());
        return image;
    }

    inline juce::File referenceFile (const juce::File& folder, const Look& look)
    {
        return folder.getChildFile (juce::String (look.name) + ".png");
    }
}
