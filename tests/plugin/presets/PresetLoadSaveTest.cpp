/*
 * Exercises a preset manager against a temporary presets folder. It covers stepping forward and
 * back through presets across categories, loading good, empty, unreadable, damaged and missing
 * files, and saving through a scripted file chooser and an overwrite question. It also covers
 * resolving the current preset after state restores or after files move. PresetLoadSaveTest adds
 * helpers that read the processor state's currPreset child, a file's raw bytes, or the state tree
 * stored in a file. PresetNavigationTest builds a fixed six-preset library and a manager wired to
 * a ScriptedChooser, whose recorded requests show whether a dialog was opened. Chooser answers and
 * posted work take effect only when deliverPostedMessages runs, so tests answer first and then
 * deliver before checking results.
 */
#include "plugin/PresetTestSupport.h"
#include "plugin/SpecialFiles.h"

#include <csignal>
#include <sys/resource.h>
#include <thread>

using namespace PresetTests;

namespace
{
    // Base fixture adding read helpers to PresetFolderTest; tests that need extra files add them
    // before calling makeManager, so the manager's library already lists them.
    class PresetLoadSaveTest  : public PresetFolderTest
    {
    protected:
        juce::ValueTree currPresetChild()
        {
            // Yields an invalid tree while no preset has been named in the state, which several
            // tests check with isValid.
            return processor.state().state.getChildWithName (SharedIds::currPreset);
        }

        juce::MemoryBlock fileBytes (const juce::File& f) const
        {
            juce::MemoryBlock data;
            // The result of loadFileAsData is ignored, so a missing or unreadable file gives an
            // empty block; comparing it with processor.blob() then fails visibly instead of
            // throwing.
            f.loadFileAsData (data);
            return data;
        }

        /** The state blob written into a file, as a tree. */
        static juce::ValueTree treeInFile (const juce::File& f)
        {
            juce::MemoryBlock data;
            f.loadFileAsData (data);

            // Reads the binary-XML format produced by AudioProcessor::copyXmlToBinary; any other
            // content gives a null pointer and falls through to an empty tree, whose property
            // lookups read as empty strings.
            if (auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize()))
                return juce::ValueTree::fromXml (*xml);

            return {};
        }
    };

    /** Two categories of three presets each behind an empty "User"; every
        preset has its own "decay" value, so a load shows which one it was. */
    class PresetNavigationTest  : public PresetLoadSaveTest
    {
    protected:
        void SetUp() override
        {
            PresetLoadSaveTest::SetUp();

            // Order matters: categories are walked alphabetically here, Ambient before Halls, and
            // each file's index decides its decay value.
            const char* paths[] = { "Ambient/A1.ormo", "Ambient/A2.ormo", "Ambient/A3.ormo",
                                    "Halls/H1.ormo", "Halls/H2.ormo", "Halls/H3.ormo" };

            // The third makeBlob argument is i + 1, the preset's position; e.g. Halls/H2.ormo has
            // index 4, so its decay is 5, matching "H2=5" in the expected sequences.
            for (size_t i = 0; i < std::size (paths); ++i)
                addFile (paths[i], makeBlob (50.0f, 0.0f, (float) (i + 1)));

            manager = makeManager();
            // Every dialog the manager would open is recorded in chooser.requests instead of
            // shown, so tests can assert that navigation never asks for a file.
            manager->setChooserLauncher (chooser.launcher());
        }

        void TearDown() override
        {
            // The manager is released before the base fixture's teardown runs.
            manager.reset();
            PresetLoadSaveTest::TearDown();
        }

        juce::String current() const    { return manager->getCurrentPreset().name.toString(); }

        // Records "name=decay" after each step, so each entry checks both which preset became
        // current and which file's state the processor took; e.g. one forward step from A1 gives
        // "A2=2".
        juce::StringArray step (bool forward, int count)
        {
            juce::StringArray visited;

            for (int i = 0; i < count; ++i)
            {
                manager->selectNextPreset (forward);
                visited.add (current() + "=" + juce::String (processor.value ("decay")));
            }

            return visited;
        }

        // Collects every file-dialog request and lets the test answer them later, in request
        // order.
        ScriptedChooser chooser;
        std::unique_ptr<PresetManager> manager;
    };
}

//==============================================================================
TEST_F (PresetNavigationTest, NextWalksAcrossCategoriesAndWraps)
{
    // No current preset: the first preset of the first category holding any.
    manager->selectNextPreset (true);
    EXPECT_EQ (current(), "A1");

    // Six forward steps from A1 visit the other five presets, crossing from Ambient into Halls,
    // and then wrap back to A1.
    EXPECT_EQ (step (true, 6), juce::StringArray ({ "A2=2", "A3=3", "H1=4", "H2=5", "H3=6", "A1=1" }));
    // Navigation loads from the library only; it never opens the chooser.
    EXPECT_TRUE (chooser.requests.empty());
}

TEST_F (PresetNavigationTest, PreviousWalksBackAndWraps)
{
    manager->selectNextPreset (false);   // no current preset: the first one, also backwards
    EXPECT_EQ (current(), "A1");

    // Backwards from A1 wraps to the last preset of the last category, H3, then walks down to A1.
    EXPECT_EQ (step (false, 6), juce::StringArray ({ "H3=6", "H2=5", "H1=4", "A3=3", "A2=2", "A1=1" }));
}

TEST_F (PresetNavigationTest, APresetNoLongerListedStepsToTheFirstOfItsCategory)
{
    // Loaded through findPreset, so the current preset is the library's own entry for H2.
    manager->loadPreset (manager->findPreset ({ folder.getChildFile ("Halls/H2.ormo"), "Halls" }));
    ASSERT_EQ (current(), "H2");

    ASSERT_TRUE (folder.getChildFile ("Halls/H2.ormo").deleteFile());
    manager->refresh();   // H2 is dropped; the new lookup of the current preset is still on its way

    // H2 is no longer listed, so a forward step lands on the first preset of its category, H1 with
    // decay 4, not on H3 after H2's old position.
    manager->selectNextPreset (true);
    EXPECT_EQ (current(), "H1");
    EXPECT_EQ (processor.value ("decay"), 4.0f);
}

TEST_F (PresetNavigationTest, EmptyLibraryLoadsNothing)
{
    // Removing both categories leaves only the empty "User" category.
    for (const auto* name : { "Ambient", "Halls" })
        ASSERT_TRUE (folder.getChildFile (name).deleteRecursively());

    manager->refresh();
    ASSERT_EQ (manager->getCategoryNames(), juce::StringArray ("User"));

    // Both directions on an empty library load nothing, open no dialog and leave the current
    // preset empty.
    manager->selectNextPreset (true);
    manager->selectNextPreset (false);

    EXPECT_EQ (processor.presetLoads, 0);
    EXPECT_TRUE (chooser.requests.empty());
    EXPECT_EQ (manager->getCurrentPreset(), PresetInfo());
}

TEST_F (PresetNavigationTest, ASinglePresetIsReloadedEitherWay)
{
    // Only Ambient/A1 remains once the other two Ambient files and all of Halls are removed.
    for (const auto* name : { "Ambient/A2.ormo", "Ambient/A3.ormo" })
        ASSERT_TRUE (folder.getChildFile (name).deleteFile());

    ASSERT_TRUE (folder.getChildFile ("Halls").deleteRecursively());
    manager->refresh();

    // With one preset, each step in either direction reloads it, so three steps count three loads.
    EXPECT_EQ (step (true, 2), juce::StringArray ({ "A1=1", "A1=1" }));
    EXPECT_EQ (step (false, 1), juce::StringArray ("A1=1"));
    EXPECT_EQ (processor.presetLoads, 3);
}

TEST_F (PresetLoadSaveTest, NextAndPreviousStepPastAPresetThatDoesNotLoad)
{
    // a, b and c in "User"; b is listed but does not load.
    addFile ("User/a.ormo", makeBlob (50.0f, 0.0f, 1.0f));
    addFile ("User/c.ormo", makeBlob (50.0f, 0.0f, 3.0f));
    const auto b = folder.getChildFile ("User/b.ormo");

    // Each kind makes b listable but not loadable: a zero-length file, or a valid blob padded one
    // byte past SpecialFiles::sizeLimit.
    const std::pair<const char*, std::function<bool()>> kinds[] = {
        { "empty",               [&] { return b.create().wasOk(); } },
        { "over the size limit", [&] { return SpecialFiles::makePadded (b, makeBlob (50.0f, 0.0f, 2.0f), SpecialFiles::sizeLimit + 1); } },
    };

    struct Step
    {
        const char* from;
        bool forward;
        const char* to;
        float decay;
    };

    // From a, forward must skip b and reach c (decay 3); from c, backward must skip b and reach a
    // (decay 1).
    const Step steps[] = { { "a", true, "c", 3.0f }, { "c", false, "a", 1.0f } };

    auto manager = makeManager();
    ScriptedChooser chooser;
    manager->setChooserLauncher (chooser.launcher());

    // Each kind is tried in turn; b is deleted at the end of each pass so the next make() starts
    // from no file.
    for (const auto& [what, make] : kinds)
    {
        ASSERT_TRUE (make()) << what;
        manager->refresh();
        // b must be listed between a and c; otherwise skipping it would prove nothing.
        ASSERT_EQ (namesOf (manager->getPresetsInCategory ("User")), juce::StringArray ({ "a", "b", "c" }));

        for (const auto& step : steps)
        {
            const auto from = folder.getChildFile ("User/" + juce::String (step.from) + ".ormo");
            ASSERT_TRUE (manager->loadPreset (manager->findPreset ({ from, "User" })));

            manager->selectNextPreset (step.forward);
            EXPECT_EQ (manager->getCurrentPreset().name.toString(), step.to) << what << ", from " << step.from;
            EXPECT_EQ (processor.value ("decay"), step.decay) << what << ", from " << step.from;
        }

        ASSERT_TRUE (b.deleteFile());
    }

    EXPECT_TRUE (chooser.requests.empty());
}

TEST_F (PresetLoadSaveTest, WhenNoPresetLoadsNavigationChangesNothing)
{
    // One preset per category, so a skip could cross categories if any file loaded.
    const juce::File files[] = { addFile ("Ambient/a.ormo", makeBlob (50.0f, 0.0f, 1.0f)),
                                 addFile ("Halls/b.ormo", makeBlob (50.0f, 0.0f, 2.0f)),
                                 addFile ("User/c.ormo", makeBlob (50.0f, 0.0f, 3.0f)) };
    auto manager = makeManager();
    ScriptedChooser chooser;
    manager->setChooserLauncher (chooser.launcher());

    ASSERT_TRUE (manager->loadPreset (manager->findPreset ({ files[1], "Halls" })));
    // Decay is changed after loading, so any unintended reload of b would put it back to 2.
    processor.set ("decay", 9.0f);
    const auto loads = processor.presetLoads;

    // Every file, the current preset's too, is cut to nothing but still listed.
    for (const auto& f : files)
        ASSERT_EQ (truncate (f.getFullPathName().toRawUTF8(), 0), 0);

    // No file can be read in either direction, so the current preset, the state's currFile, the
    // load count and the decay all stay as they were.
    for (bool forward : { true, false })
    {
        manager->selectNextPreset (forward);
        EXPECT_EQ (manager->getCurrentPreset(), PresetInfo (files[1], "Halls"));
        EXPECT_EQ (currPresetChild()[SharedIds::currFile].toString(), files[1].getFullPathName());
        EXPECT_EQ (processor.presetLoads, loads);
        EXPECT_EQ (processor.value ("decay"), 9.0f);
    }

    // "All" still lists all three entries, so the failures come from reading the files, not from
    // the entries being dropped.
    EXPECT_EQ (manager->getPresetsInCategory ("All").size(), 3);
    EXPECT_TRUE (chooser.requests.empty());
}

//==============================================================================
TEST_F (PresetNavigationTest, LoadTakesThePresetKeepsWhatTheLoaderKeepsAndNamesIt)
{
    // The file's own "Curr_Preset" names another file: the load names this one.
    const auto file = addFile ("Ambient/Keeper.ormo",
                               makeBlob (80.0f, 0.0f, 7.0f, folder.getChildFile ("Halls/H1.ormo").getFullPathName(), "Halls"));
    // The refresh makes Keeper.ormo part of the library so findPreset can return its entry.
    manager->refresh();

    // Set beforehand, so afterwards the test can tell which values came from the file (dryWet 80,
    // decay 7) and which the loader left alone.
    processor.set ("colorID", 1.0f);
    processor.set ("dryWet", 30.0f);

    Recorder recorder;
    // The recorder notes every presetChanged call and whether all of them arrived on the message
    // thread.
    manager->addListener (&recorder);

    const auto entry = manager->findPreset ({ file, "Ambient" });
    ASSERT_EQ (entry.file, file);
    EXPECT_TRUE (manager->loadPreset (entry));

    EXPECT_EQ (processor.value ("dryWet"), 80.0f);
    EXPECT_EQ (processor.value ("decay"), 7.0f);
    EXPECT_EQ (processor.value ("colorID"), 1.0f);   // kept by the loader

    const auto child = currPresetChild();
    // The state names the loaded file and the category it was loaded under, not the H1 path stored
    // inside the blob.
    EXPECT_EQ (child[SharedIds::currFile].toString(), file.getFullPathName());
    EXPECT_EQ (child[SharedIds::currCat].toString(), "Ambient");

    EXPECT_EQ (manager->getCurrentPreset(), entry);
    ASSERT_FALSE (recorder.changes.empty());
    EXPECT_EQ (recorder.changes.back(), entry);
    EXPECT_TRUE (recorder.allOnMessageThread);

    // The file's own "Curr_Preset" was never taken, not even for a moment.
    for (const auto& change : recorder.changes)
        EXPECT_NE (change.name.toString(), "H1");

    manager->removeListener (&recorder);
}

TEST_F (PresetNavigationTest, WithoutALoaderTheProcessorRestoresTheWholeState)
{
    // With no load function, loading goes through the processor's full state restore.
    manager->setLoadFunction (nullptr);
    processor.set ("colorID", 1.0f);

    EXPECT_TRUE (manager->loadPreset (manager->findPreset ({ folder.getChildFile ("Halls/H3.ormo"), "Halls" })));

    // No loader call and one restore; colorID returns to the file's 0 instead of being kept at 1.
    EXPECT_EQ (processor.presetLoads, 0);
    EXPECT_EQ (processor.stateRestores, 1);
    EXPECT_EQ (processor.value ("decay"), 6.0f);
    EXPECT_EQ (processor.value ("colorID"), 0.0f);
    EXPECT_EQ (current(), "H3");
}

TEST_F (PresetNavigationTest, UnreadablePresetChangesNothing)
{
    // A zero-length file and a directory both carry the preset extension.
    const auto empty = folder.getChildFile ("Ambient/Empty.ormo");
    ASSERT_TRUE (empty.create().wasOk());
    const auto folderLike = folder.getChildFile ("Ambient/Folder.ormo");
    ASSERT_TRUE (folderLike.createDirectory().wasOk());

    juce::Array<juce::File> unreadable { empty, folderLike };

    // Adds one file for each kind SpecialFiles refuses; naming it by the array's current size
    // keeps every name unique.
    for (const auto& kind : SpecialFiles::refused())
    {
        unreadable.add (folder.getChildFile ("Ambient/Special " + juce::String (unreadable.size()) + ".ormo"));
        ASSERT_TRUE (kind.make (unreadable.getLast(), makeBlob (80.0f, 0.0f, 7.0f))) << kind.what;
    }

    for (const auto& f : unreadable)
    {
        // Loaded directly, not through findPreset, since none of these is a library entry; a
        // failed load must leave no load, no currPreset child, no current preset and no dialog.
        EXPECT_FALSE (manager->loadPreset ({ f, "Ambient" })) << f.getFullPathName();
        EXPECT_EQ (processor.presetLoads, 0);
        EXPECT_FALSE (currPresetChild().isValid());
        EXPECT_EQ (manager->getCurrentPreset(), PresetInfo());
    }

    EXPECT_TRUE (chooser.requests.empty());
}

TEST_F (PresetNavigationTest, ADamagedPresetStillBecomesCurrent)
{
    // 23 is the length of the literal without its terminator.
    const juce::MemoryBlock junk ("not a state blob at all", 23);
    const auto file = addFile ("Ambient/Damaged.ormo", junk);
    manager->refresh();
    processor.set ("decay", 9.0f);

    // The load still counts as done: the loader runs once, decay keeps its 9 because nothing in
    // the blob could be applied, and the file becomes current.
    EXPECT_TRUE (manager->loadPreset (manager->findPreset ({ file, "Ambient" })));

    EXPECT_EQ (processor.presetLoads, 1);
    EXPECT_EQ (processor.value ("decay"), 9.0f);
    EXPECT_EQ (current(), "Damaged");
}

TEST_F (PresetNavigationTest, AMissingFileOpensTheLoadChooserWhosePickIsLoaded)
{
    // Outside the presets folder, but with the same file name as the library's Ambient/A2.ormo.
    const auto outside = root.getChildFile ("elsewhere dir/A2.ormo");
    ASSERT_TRUE (outside.getParentDirectory().createDirectory().wasOk());
    const auto blob = makeBlob (20.0f, 0.0f, 8.0f);
    ASSERT_TRUE (outside.replaceWithData (blob.getData(), blob.getSize()));

    const PresetInfo vanished (folder.getChildFile ("Ambient/Gone.ormo"), "Ambient");

    // Both a missing file and an empty PresetInfo report success and open the load chooser;
    // nothing is loaded until an answer arrives.
    for (const auto& preset : { vanished, PresetInfo() })
        EXPECT_TRUE (manager->loadPreset (preset));

    ASSERT_EQ (chooser.requests.size(), 2u);
    EXPECT_FALSE (chooser.requests[0].forSaving);
    EXPECT_EQ (chooser.requests[0].title, "Choose preset...");
    EXPECT_EQ (chooser.requests[0].initialLocation, folder);
    EXPECT_EQ (chooser.requests[0].filePattern, "*.ormo");
    EXPECT_FALSE (chooser.requests[0].warnAboutOverwriting);
    EXPECT_EQ (processor.presetLoads, 0);

    // Answers are consumed in request order: the first dialog is cancelled and the second picks
    // the outside file.
    chooser.answer (juce::File());   // cancelled
    chooser.answer (outside);
    EXPECT_EQ (processor.presetLoads, 0);   // the pick is loaded in a message of its own
    deliverPostedMessages();

    // Loaded from where it was picked; its category comes from its path, so
    // the current preset is the library's entry of the same name.
    EXPECT_EQ (processor.presetLoads, 1);
    EXPECT_EQ (processor.value ("decay"), 8.0f);
    EXPECT_EQ (currPresetChild()[SharedIds::currFile].toString(), outside.getFullPathName());
    // The state keeps the picked path, but the current preset is the library entry found by name,
    // Ambient/A2.
    EXPECT_EQ (manager->getCurrentPreset().file, folder.getChildFile ("Ambient/A2.ormo"));
}

//==============================================================================
TEST_F (PresetLoadSaveTest, SaveAsksForAFileAndWritesTheStateNamingItself)
{
    auto manager = makeManager();
    ScriptedChooser chooser;
    manager->setChooserLauncher (chooser.launcher());

    Recorder recorder;
    manager->addListener (&recorder);
    processor.set ("decay", 3.5f);

    // An empty file asks for a target; savePreset returns false because nothing is written until
    // the chooser is answered.
    EXPECT_FALSE (manager->savePreset (juce::File()));

    ASSERT_EQ (chooser.requests.size(), 1u);
    // The first suggestion is "New Preset" in the "User" category.
    const auto suggested = folder.getChildFile ("User/New Preset.ormo");
    EXPECT_TRUE (chooser.requests[0].forSaving);
    EXPECT_EQ (chooser.requests[0].title, "Choose output file location...");
    EXPECT_EQ (chooser.requests[0].initialLocation, suggested);
    EXPECT_EQ (chooser.requests[0].filePattern, "*.ormo");
    EXPECT_TRUE (chooser.requests[0].warnAboutOverwriting);

    chooser.answer (suggested);
    // Writing happens only once the posted message is delivered.
    deliverPostedMessages();

    ASSERT_TRUE (suggested.existsAsFile());
    // The file holds exactly the processor's current blob.
    EXPECT_EQ (fileBytes (suggested), processor.blob());

    // The written state names the file it was saved to and its category, so loading the file later
    // identifies itself.
    const auto saved = treeInFile (suggested).getChildWithName (SharedIds::currPreset);
    EXPECT_EQ (saved[SharedIds::currFile].toString(), suggested.getFullPathName());
    EXPECT_EQ (saved[SharedIds::currCat].toString(), "User");
    // Parameters are stored as children carrying "id" and "value" properties; the 3.5 set above
    // appears as "3.5".
    EXPECT_EQ (treeInFile (suggested).getChildWithProperty ("id", "decay")["value"].toString(), "3.5");

    const PresetInfo expected (suggested, "User");
    EXPECT_EQ (manager->getCurrentPreset(), expected);
    // User lists just the saved preset, and listeners were told of both the list change and the
    // new current preset.
    EXPECT_EQ (manager->getPresetsInCategory ("User"), juce::Array<PresetInfo> (expected));
    EXPECT_GE (recorder.listChanges, 1);
    EXPECT_EQ (recorder.changes.back(), expected);

    // The next suggestion avoids the file saved since (numbered the
    // framework's way, without a space); a cancelled dialog does nothing.
    EXPECT_FALSE (manager->savePreset (juce::File()));
    ASSERT_EQ (chooser.requests.size(), 2u);
    EXPECT_EQ (chooser.requests[1].initialLocation, folder.getChildFile ("User/New Preset(2).ormo"));
    chooser.answer (juce::File());
    deliverPostedMessages();
    // The cancelled second dialog left the single saved file as the only entry in User.
    EXPECT_EQ (folder.getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    manager->removeListener (&recorder);
}

TEST_F (PresetLoadSaveTest, ANameTypedWithoutTheExtensionGetsIt)
{
    // File dialogs on Linux save under the name as typed.
    const char* const names[][3] = {
        // typed,       saved as,        listed as
        { "Big Hall",   "Big Hall.ormo", "Big Hall" },
        { "Hall.v2",    "Hall.v2.ormo",  "Hall.v2" },
        { "Room.ormo",  "Room.ormo",     "Room" },
    };

    auto manager = makeManager();
    ScriptedChooser chooser;
    manager->setChooserLauncher (chooser.launcher());
    // The question must never be asked here, because none of the extended names exists yet.
    manager->setOverwriteQuestion ([] (const juce::File& existing, auto)
    {
        ADD_FAILURE() << "asked about " << existing.getFullPathName();
    });

    // The extension is appended unless the typed name already ends with it; "Hall.v2" shows that
    // another dot is not taken as an extension.
    for (const auto& [typed, savedAs, listedAs] : names)
    {
        EXPECT_FALSE (manager->savePreset (juce::File()));
        chooser.answer (folder.getChildFile ("User").getChildFile (typed));
        deliverPostedMessages();

        const auto saved = folder.getChildFile ("User").getChildFile (savedAs);
        EXPECT_EQ (fileBytes (saved), processor.blob()) << typed;
        EXPECT_EQ (manager->getCurrentPreset(), PresetInfo (saved, "User")) << typed;
        EXPECT_TRUE (namesOf (manager->getPresetsInCategory ("User")).contains (listedAs)) << typed;
    }

    // Nothing was written under the names as typed.
    EXPECT_EQ (folder.getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3);
}

TEST_F (PresetLoadSaveTest, ATypedNameThatBecomesAnExistingPresetAsksBeforeReplacingIt)
{
    // The dialog warned of nothing: "Big Hall" did not exist. "Big Hall.ormo" does.
    const auto existing = addFile ("User/Big Hall.ormo", makeBlob (10.0f, 0.0f, 2.0f));
    const auto before = fileBytes (existing);
    auto manager = makeManager();
    // Captured before saving, so the "keep" case can check that the current preset is unchanged.
    const auto currentBefore = manager->getCurrentPreset();
    processor.set ("decay", 7.0f);

    ScriptedChooser chooser;
    manager->setChooserLauncher (chooser.launcher());
    std::vector<juce::File> asked;
    std::vector<std::function<void (bool)>> answers;
    // The question is only recorded, and the test answers it later, so it can check that nothing
    // is written while the question is open.
    manager->setOverwriteQuestion ([&] (const juce::File& file, std::function<void (bool)> answer)
    {
        asked.push_back (file);
        answers.push_back (std::move (answer));
    });

    // Keeps first and then replaces, so the replace pass also starts from the original bytes.
    for (bool replace : { false, true })
    {
        SCOPED_TRACE (replace ? "replace" : "keep");
        asked.clear();
        answers.clear();

        EXPECT_FALSE (manager->savePreset (juce::File()));
        // The typed name lacks the extension; adding it produces the existing file, and that is
        // what triggers the question.
        chooser.answer (folder.getChildFile ("User/Big Hall"));
        deliverPostedMessages();

        ASSERT_EQ (asked, std::vector<juce::File> { existing });
        EXPECT_EQ (fileBytes (existing), before);   // nothing written while the question is open

        answers.front() (replace);
        // The answer's effect is posted too, so delivery comes before the outcome checks.
        deliverPostedMessages();

        if (replace)
        {
            EXPECT_EQ (fileBytes (existing), processor.blob());
            EXPECT_EQ (manager->getCurrentPreset(), PresetInfo (existing, "User"));
        }
        else
        {
            EXPECT_EQ (fileBytes (existing), before);
            EXPECT_EQ (manager->getCurrentPreset(), currentBefore);
        }

        // In both cases nothing appears under the name exactly as typed.
        EXPECT_FALSE (folder.getChildFile ("User/Big Hall").exists());
    }
}

TEST_F (PresetLoadSaveTest, ANewPresetIsListedWhenListenersAreLastToldOfIt)
{
    // The browser highlights the current preset by finding its file in the
    // library's list of its category, at the moment presetChanged arrives.
    // After saving a new file the last presetChanged must therefore come when
    // the library already lists that file, with no later message needed.
    struct Looking  : public Recorder
    {
        // Besides recording the change, notes whether the manager's list for that category already
        // contains the preset at the moment it is reported.
        void presetChanged (const PresetInfo& current) override
        {
            Recorder::presetChanged (current);
            listedWhenTold.push_back (owner->getPresetsInCategory (current.category).contains (current));
        }

        // Set after makeManager, before the listener is added.
        PresetManager* owner = nullptr;
        std::vector<bool> listedWhenTold;
    };

    addFile ("User/Old.ormo");
    auto manager = makeManager();
    Looking browser;
    browser.owner = manager.get();
    manager->addListener (&browser);

    const auto target = folder.getChildFile ("User/Fresh.ormo");
    // A given target is written directly, with no dialog, and savePreset returns true.
    EXPECT_TRUE (manager->savePreset (target));

    ASSERT_FALSE (browser.changes.empty());
    EXPECT_EQ (browser.changes.back(), PresetInfo (target, "User"));
    // Only the last notification matters: by then the new file must already be listed.
    EXPECT_TRUE (browser.listedWhenTold.back());

    manager->removeListener (&browser);
}

TEST_F (PresetLoadSaveTest, SavingOverAPresetReplacesIt)
{
    const auto target = addFile ("Halls/Room.ormo", makeBlob (10.0f, 0.0f, 2.0f));
    auto manager = makeManager();
    // A snapshot of every path under root, used to prove the save leaves no extra file behind.
    const auto before = everythingUnderRoot();
    processor.set ("decay", 6.0f);

    EXPECT_TRUE (manager->savePreset (target));

    // The old content is fully replaced by the current blob, which names this target as its own
    // file.
    EXPECT_EQ (fileBytes (target), processor.blob());
    EXPECT_EQ (treeInFile (target).getChildWithName (SharedIds::currPreset)[SharedIds::currFile].toString(),
               target.getFullPathName());
    EXPECT_EQ (everythingUnderRoot(), before);   // nothing left beside it
    EXPECT_EQ (manager->getCurrentPreset(), PresetInfo (target, "Halls"));
}

TEST_F (PresetLoadSaveTest, AFailedWriteKeepsTheOldFileAndLooksTheCurrentPresetUp)
{
    const auto old = makeBlob (10.0f, 0.0f, 2.0f);
    const auto target = addFile ("Halls/Room.ormo", old);
    auto manager = makeManager();
    const auto before = everythingUnderRoot();

    // A long property makes the new blob larger than the file-size limit
    // set below, so the write fails half-way, also for the superuser.
    processor.state().state.setProperty ("padding", juce::String::repeatedString ("x", 8192), nullptr);

    // The original limit is kept so it can be restored right after the save.
    rlimit original {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &original), 0);
    // SIGXFSZ would otherwise kill the test process when the limit is exceeded; ignoring it makes
    // the write fail with an error instead.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limited = original;
    // 4096 bytes is less than a blob carrying the 8192-character padding, so the write cannot
    // complete.
    limited.rlim_cur = 4096;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);

    const bool saved = manager->savePreset (target);

    // Limits are restored before any assertion, so later writes in this process are not capped.
    setrlimit (RLIMIT_FSIZE, &original);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (saved);
    // The old bytes survive and no partial or extra file is left under root.
    EXPECT_EQ (fileBytes (target), old);
    EXPECT_EQ (everythingUnderRoot(), before);
    // Looked up again in the library: the old file is still its entry.
    EXPECT_EQ (manager->getCurrentPreset(), PresetInfo (target, "Halls"));
}

TEST_F (PresetLoadSaveTest, ATargetThatCannotBeMadeChangesNothing)
{
    addFile ("Halls/Room.ormo");
    auto manager = makeManager();
    const auto before = everythingUnderRoot();

    // Neither can become a file: the first lies below a regular file, and the second is an
    // existing folder.
    const juce::File targets[] = {
        folder.getChildFile ("Halls/Room.ormo/Inside.ormo"),   // below a file
        folder.getChildFile ("Halls"),                         // a folder
    };

    for (const auto& target : targets)
    {
        // Each attempt fails and names no current preset in the state or in the manager.
        EXPECT_FALSE (manager->savePreset (target)) << target.getFullPathName();
        EXPECT_FALSE (currPresetChild().isValid());
        EXPECT_EQ (manager->getCurrentPreset(), PresetInfo());
    }

    EXPECT_EQ (everythingUnderRoot(), before);
}

//==============================================================================
TEST_F (PresetLoadSaveTest, ARestoredStateNamingAMissingFileIsResolvedByName)
{
    addFile ("User/Gone.ormo");
    addFile ("Ambient/Pad.ormo");
    auto manager = makeManager();
    const auto before = everythingUnderRoot();

    struct Case
    {
        juce::String file, category;
        PresetInfo expected;
    };

    // Each case gives the file path and category written into the restored state, and the current
    // preset the manager should resolve them to.
    const Case cases[] = {
        // Renamed away from Halls, but a preset of that name lives in "User".
        { folder.getChildFile ("Halls/Gone.ormo").getFullPathName(), "Halls", { folder.getChildFile ("User/Gone.ormo"), "User" } },
        // Found nowhere.
        { folder.getChildFile ("Halls/Lost.ormo").getFullPathName(), "Halls", {} },
        // Paths and categories that try to leave the presets folder: only the
        // name is looked up, and a relative path names no file at all.
        { folder.getFullPathName() + "/../../../Pad.ormo", "../../escape", { folder.getChildFile ("Ambient/Pad.ormo"), "Ambient" } },
        { "../../../Pad.ormo", "../..", {} },
        { folder.getChildFile ("../../../outside/Lost.ormo").getFullPathName(), "/", {} },
    };

    // Each restore goes through setStateInformation with a blob naming the case's file and
    // category; the decay of 3 is applied whatever the outcome.
    for (const auto& c : cases)
    {
        const auto blob = makeBlob (40.0f, 0.0f, 3.0f, c.file, c.category);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());

        EXPECT_EQ (manager->getCurrentPreset(), c.expected) << c.file;
        EXPECT_EQ (processor.value ("decay"), 3.0f);
    }

    // Resolving never creates, moves or removes anything under root.
    EXPECT_EQ (everythingUnderRoot(), before);
}

TEST_F (PresetLoadSaveTest, AStateRestoredOffTheMessageThreadIsReportedOnIt)
{
    const auto file = addFile ("Ambient/Pad.ormo");
    auto manager = makeManager();

    Recorder recorder;
    manager->addListener (&recorder);

    const auto blob = makeBlob (40.0f, 0.0f, 3.0f, file.getFullPathName(), "Ambient");
    // Restores the state from another thread, the way a host may; join finishes it before anything
    // is checked.
    std::thread host ([&] { processor.setStateInformation (blob.getData(), (int) blob.getSize()); });
    host.join();

    EXPECT_EQ (recorder.changes.size(), 1u);   // only the registration so far
    // The report of the new current preset is posted to the message thread and arrives only here.
    deliverPostedMessages();

    ASSERT_EQ (recorder.changes.size(), 2u);
    EXPECT_EQ (recorder.changes.back(), PresetInfo (file, "Ambient"));
    EXPECT_EQ (manager->getCurrentPreset(), PresetInfo (file, "Ambient"));
    EXPECT_TRUE (recorder.allOnMessageThread);

    manager->removeListener (&recorder);
}

TEST_F (PresetLoadSaveTest, ACurrentPresetWhoseFileGoesMovesToAnEntryOfTheSameName)
{
    const auto hall = addFile ("Halls/Hall.ormo");
    auto manager = makeManager();
    ASSERT_TRUE (manager->loadPreset (manager->findPreset ({ hall, "Halls" })));

    // Moved by hand into "User": the next prune finds it there.
    ASSERT_TRUE (hall.moveFileTo (folder.getChildFile ("User/Hall.ormo")));
    // The new lookup of the current preset is posted, so messages are delivered before checking.
    manager->refresh();
    deliverPostedMessages();

    EXPECT_EQ (manager->getCurrentPreset(), PresetInfo (folder.getChildFile ("User/Hall.ormo"), "User"));
    // The state's category follows the moved entry.
    EXPECT_EQ (currPresetChild()[SharedIds::currCat].toString(), "User");

    // Deleted: no entry of that name is left.
    ASSERT_TRUE (folder.getChildFile ("User/Hall.ormo").deleteFile());
    manager->refresh();
    deliverPostedMessages();

    EXPECT_EQ (manager->getCurrentPreset(), PresetInfo());
    // With no entry left, the current preset is empty and the state's category reads "Default
    // Preset".
    EXPECT_EQ (currPresetChild()[SharedIds::currCat].toString(), "Default Preset");
}
