#pragma once

// A small processor, a fresh presets folder and a listener recorder for the
// preset library tests. Nothing here depends on the real processor.

#include "ParamRanges.h"
#include "ParameterManager.h"
#include "PresetManager.h"
#include "SharedIds.h"
#include "support/StubProcessor.h"
#include "support/UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Readable failure messages.
namespace juce
{
    inline void PrintTo (const File& f, std::ostream* os)   { *os << '"' << f.getFullPathName() << '"'; }
}

inline void PrintTo (const PresetInfo& p, std::ostream* os)
{
    *os << "{ " << p.category.toString() << " / " << p.name.toString() << " : \"" << p.file.getFullPathName() << "\" }";
}

namespace PresetTests
{
    inline const juce::String stateTag { "ORMOVERB_1" };

    /** Three parameters and the state functions in outline: the state is the
        parameter tree as XML in the framework's binary wrapper, a blob with
        another root tag is ignored, and the preset loader keeps "colorID"
        across a load. */
    class TestProcessor  : public StubProcessor
    {
    public:
        TestProcessor()
        {
            juce::Array<ParamSpec> records;

            auto add = [&records] (const char* id, float end, float interval, float defaultValue)
            {
                ParamSpec spec;
                spec.id = id;
                spec.name = id;
                spec.range = ParamRanges::linear (0.0f, end, interval);
                spec.defaultValue = defaultValue;
                records.add (spec);
            };

            add ("dryWet", 100.0f, 0.0f, 50.0f);
            add ("colorID", 1.0f, 1.0f, 0.0f);
            add ("decay", 10.0f, 0.0f, 1.0f);

            manager.init (records, *this, stateTag);
        }

        juce::AudioProcessorValueTreeState& state()     { return *manager.getState(); }

        float value (const juce::String& id) const      { return manager.getRawValue (id); }
        void set (const juce::String& id, float v)      { manager.setParameterValue (id, v); }

        juce::MemoryBlock blob()
        {
            juce::MemoryBlock data;
            getStateInformation (data);
            return data;
        }

        /** Replaces the state from a blob, keeping "colorID". */
        void loadPresetState (const void* data, int size)
        {
            const auto colour = value ("colorID");
            ++presetLoads;
            setStateInformation (data, size);
            set ("colorID", colour);
        }

        void getStateInformation (juce::MemoryBlock& dest) override
        {
            if (auto xml = state().copyState().createXml())
                copyXmlToBinary (*xml, dest);
        }

        void setStateInformation (const void* data, int size) override
        {
            ++stateRestores;

            if (auto xml = getXmlFromBinary (data, size))
                if (xml->getTagName().equalsIgnoreCase (stateTag))
                    state().replaceState (juce::ValueTree::fromXml (*xml));
        }

        ParameterManager manager;
        int presetLoads = 0, stateRestores = 0;
    };

    /** A state blob with the given parameter values, and a "Curr_Preset" child
        when a file text is given. */
    inline juce::MemoryBlock makeBlob (float dryWet, float colour, float decay,
                                       const juce::String& currFile = {}, const juce::String& currCat = {})
    {
        juce::ValueTree tree (stateTag);

        const std::pair<const char*, float> params[] = { { "dryWet", dryWet }, { "colorID", colour }, { "decay", decay } };

        for (const auto& [id, v] : params)
        {
            juce::ValueTree p ("PARAM");
            p.setProperty ("id", id, nullptr);
            p.setProperty ("value", v, nullptr);
            tree.appendChild (p, nullptr);
        }

        if (currFile.isNotEmpty())
        {
            juce::ValueTree current (SharedIds::currPreset);
            current.setProperty (SharedIds::currFile, currFile, nullptr);
            current.setProperty (SharedIds::currCat, currCat, nullptr);
            tree.appendChild (current, nullptr);
        }

        juce::MemoryBlock data;
        juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), data);
        return data;
    }

    /** Runs the message loop until the condition holds; false when it still
        does not after a generous wait (a hang, not a slow machine). */
    inline bool pumpUntil (const std::function<bool()>& done)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;

        while (! done())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        return true;
    }

    /** Delivers every message posted so far, and those they post in turn. */
    inline void deliverPostedMessages()
    {
        for (int round = 0; round < 3; ++round)
        {
            bool reached = false;
            juce::MessageManager::callAsync ([&reached] { reached = true; });
            ASSERT_TRUE (pumpUntil ([&reached] { return reached; }));
        }
    }

    /** Records listener calls, and whether each came on the message thread. */
    struct Recorder  : public PresetManager::PresetManagerListener
    {
        void presetChanged (const PresetInfo& current) override
        {
            changes.push_back (current);
            allOnMessageThread = allOnMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        }

        void presetListChanged() override
        {
            ++listChanges;
            allOnMessageThread = allOnMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        }

        std::vector<PresetInfo> changes;
        int listChanges = 0;
        bool allOnMessageThread = true;
    };

    /** One scripted answer per chooser launch; the requests are kept. */
    struct ScriptedChooser
    {
        PresetManager::ChooserLauncher launcher()
        {
            return [this] (const PresetManager::ChooserRequest& request, PresetManager::ChooserResult result)
            {
                requests.push_back (request);
                pending.push_back (std::move (result));
            };
        }

        /** Gives the oldest open dialog its answer (an empty file cancels). */
        void answer (const juce::File& chosen)
        {
            ASSERT_FALSE (pending.empty());
            auto result = std::move (pending.front());
            pending.erase (pending.begin());
            result (chosen);
        }

        std::vector<PresetManager::ChooserRequest> requests;
        std::vector<PresetManager::ChooserResult> pending;
    };

    /** A fresh storage root whose path holds a space, and its presets folder. */
    class PresetFolderTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            root = createUniqueTemporaryFolder ("presets test");
            ASSERT_TRUE (root.isDirectory());
            ASSERT_TRUE (root.getFullPathName().containsChar (' '));
            folder = PresetManager::getPresetsFolder (root);
        }

        void TearDown() override
        {
            deliverPostedMessages();   // nothing posted by one test runs in the next
            root.deleteRecursively();
        }

        /** Creates a file under the presets folder with the given bytes. */
        juce::File addFile (const juce::String& relativePath, const juce::MemoryBlock& bytes = makeBlob (50.0f, 0.0f, 1.0f))
        {
            auto f = folder.getChildFile (relativePath);
            EXPECT_TRUE (f.getParentDirectory().createDirectory().wasOk());
            EXPECT_TRUE (f.replaceWithData (bytes.getData(), bytes.getSize())) << relativePath;
            return f;
        }

        std::unique_ptr<PresetManager> makeManager (juce::TimeSliceThread* thread = nullptr)
        {
            auto m = std::make_unique<PresetManager> (processor, processor.state(), folder, ".ormo", thread);
            m->setLoadFunction ([this] (const void* data, int size) { processor.loadPresetState (data, size); });
            return m;
        }

        /** Every file and folder under the storage root, as relative paths. */
        juce::StringArray everythingUnderRoot() const
        {
            juce::StringArray paths;

            for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
                paths.add (entry.getFile().getRelativePathFrom (root));

            paths.sort (false);
            return paths;
        }

        static juce::StringArray namesOf (const juce::Array<PresetInfo>& presets)
        {
            juce::StringArray names;

            for (const auto& p : presets)
                names.add (p.name.toString());

            return names;
        }

        juce::File root, folder;
        TestProcessor processor;
    };
}
