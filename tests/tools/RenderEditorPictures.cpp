// Writes the editor's reference pictures for the picture test: the whole
// editor in both themes with power on and off, one PNG per look.
//
//     xvfb-run -a build/tests/lumenfall_editor_pictures [OUTPUT_FOLDER]
//
// Without a folder it writes into tests/editor/pictures of the source tree.
// scripts/update-editor-pictures builds and runs it; run it only when the
// editor's look changes on purpose, and look at the pictures before
// committing them.
#include "editor/ControlTestSupport.h"
#include "editor/EditorSnapshots.h"

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ORMOTemplateAudioProcessorEditor::install();

    const juce::File folder (argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                      : juce::File (LUMENFALL_EDITOR_PICTURES));

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& look : EditorSnapshots::looks)
    {
        ControlTesting::TestProcessor processor;
        const auto image = EditorSnapshots::render (*processor.processor, look);
        const auto file = EditorSnapshots::referenceFile (folder, look);

        if (! image.isValid() || ! ControlTesting::savePng (image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}
