#pragma once

// The preset library fixture of the plug-in tests (a small processor, a fresh
// presets folder, a scripted chooser) with what the editor's preset tests add:
// a library with a few categories and synthetic mouse events.

#include "plugin/PresetTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
    inline void PrintTo (const StringArray& names, std::ostream* os)
    {
        *os << '[' << names.joinIntoString (", ") << ']';
    }
}

namespace EditorPresetTests
{
    /** A mouse event at a position in the component. */
    inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &c, &c, now, position, now, 1, false };
    }

    /** A library of five presets in four categories:
        Factory Presets: Alpha, Beta; User: Mine; Bass: Deep; zeta: Z1. */
    class LibraryTest  : public PresetTests::PresetFolderTest
    {
    protected:
        void SetUp() override
        {
            PresetFolderTest::SetUp();

            alpha = addFile ("Factory Presets/Alpha.ormo");
            beta = addFile ("Factory Presets/Beta.ormo");
            mine = addFile ("User/Mine.ormo");
            deep = addFile ("Bass/Deep.ormo");
            z1 = addFile ("zeta/Z1.ormo");

            manager = makeManager();
            manager->setChooserLauncher (chooser.launcher());
        }

        void TearDown() override
        {
            manager.reset();
            PresetFolderTest::TearDown();
        }

        /** Loads the preset of this file through the library. */
        void load (const juce::File& file)
        {
            ASSERT_TRUE (manager->loadPreset (PresetInfo (file, manager->categoryForFile (file))));
        }

        juce::String currentName() const      { return manager->getCurrentPreset().name.toString(); }

        juce::File alpha, beta, mine, deep, z1;
        PresetTests::ScriptedChooser chooser;
        std::unique_ptr<PresetManager> manager;
    };
}
