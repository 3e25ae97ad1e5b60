/*
 * Tests the preset library. It covers PresetInfo names, where the presets folder lies, how
 * categories rank, and how a folder tree is scanned into categories and preset lists. It also
 * covers which files count as presets, how findPreset falls back, listener notification, the
 * scanner thread, and refreshes from several threads at once. Fixture tests create files with
 * addFile, build a manager with makeManager, and call refresh to rescan. List changes are posted
 * to the message thread rather than called from refresh, so tests run deliverPostedMessages before
 * checking listeners.
 */
#include "plugin/PresetTestSupport.h"
#include "plugin/SpecialFiles.h"

#include <atomic>
#include <thread>

using namespace PresetTests;

namespace
{
    // One case for the name PresetInfo derives from a file path.
    struct NameCase
    {
        const char* path;       // empty: no file
        const char* expected;
    };

    // Adds a tree of categories, nested presets and non-preset files to the folder fixture.
    class PresetLibraryTest  : public PresetFolderTest
    {
    protected:
        /** Categories with presets, nested files and junk that must not be listed. */
        void buildFixtureTree()
        {
            addFile ("Factory Presets/Warm Room.ormo");
            addFile ("Factory Presets/Cathedral.ormo");
            addFile ("User/Mine.ormo");
            // Pad and pad differ only in case, and both are expected to be listed.
            addFile ("Ambient/pad.ormo");
            addFile ("Ambient/Pad.ormo");
            // Lower-case "beta" and upper-case "Alpha" check that categories sort by code point.
            addFile ("beta/x.ormo");
            addFile ("Alpha/y.ormo");
            addFile ("Halls/Big/Deep Hall.ormo");       // nested: belongs to Halls
            // A file directly in the presets folder is filed under User.
            addFile ("Loose.ormo");                     // directly in the folder: "User"
            // Only the last ".ormo" is dropped, giving "a.b"; ".ormo" alone keeps its whole name.
            addFile ("a.b.ormo");
            addFile (".ormo");

            // Junk: other extensions, an empty folder, a folder named like a preset.
            addFile ("Halls/readme.txt");
            addFile ("Junk/notes.txt");
            addFile ("Junk/Deeper/image.png");
            // The extension must end the name, so this file is not listed.
            addFile ("Loose.ormo.bak");
            ASSERT_TRUE (folder.getChildFile ("Empty").createDirectory().wasOk());
            // A folder whose name ends in ".ormo" is not a preset.
            ASSERT_TRUE (folder.getChildFile ("Folder.ormo").createDirectory().wasOk());
        }
    };
}

TEST (PresetInfoTest, NameComesFromTheFileName)
{
    // The parent folder's name contains a full stop, so the "plain" case shows the extension is
    // taken only from the file name.
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("some dir.v2");

    const NameCase cases[] = {
        { "Big Hall.ormo",  "Big Hall" },
        { "a.b.ormo",       "a.b" },
        { ".ormo",          ".ormo" },     // the only full stop leads: the whole name stays
        { "plain",          "plain" },     // no extension; the folder's full stop is not used
        { "x.",             "x" },
    };

    for (const auto& c : cases)
    {
        const PresetInfo info (base.getChildFile (c.path), "Halls");
        EXPECT_EQ (info.name.toString(), c.expected) << c.path;
        EXPECT_EQ (info.category.toString(), "Halls");
        EXPECT_EQ (info.file, base.getChildFile (c.path));
    }

    // A default PresetInfo has no file and "Default Preset" as both name and category.
    const PresetInfo none;
    EXPECT_EQ (none.file, juce::File());
    EXPECT_EQ (none.name.toString(), "Default Preset");
    EXPECT_EQ (none.category.toString(), "Default Preset");
    // An empty file gives the default name even when a category is given.
    EXPECT_EQ (PresetInfo (juce::File(), "User").name.toString(), "Default Preset");
}

TEST (PresetInfoTest, PresetsFolderLiesUnderTheStorageRoot)
{
    const juce::File storageRoot ("/some where/config");
    EXPECT_EQ (PresetManager::getPresetsFolder (storageRoot).getFullPathName(),
               "/some where/config/ORMO Audio/presets/Lumenfall");
    // An empty storage root gives an empty file, not a relative path.
    EXPECT_EQ (PresetManager::getPresetsFolder (juce::File()), juce::File());
}

TEST (PresetInfoTest, CategoriesRankAllFactoryUserThenByText)
{
    // In order; each name comes strictly before every later one.
    const char* ordered[] = { "All", "Factory Presets", "User", "Alpha", "Zed", "alpha", "beta" };

    // Checks every pair, including each name with itself, so the comparison must be strict as well
    // as ordered.
    for (size_t i = 0; i < std::size (ordered); ++i)
        for (size_t j = 0; j < std::size (ordered); ++j)
            EXPECT_EQ (PresetManager::compareCategories (ordered[i], ordered[j]), i < j)
                << ordered[i] << " vs " << ordered[j];
}

TEST_F (PresetLibraryTest, FixtureTreeIsListedInOrderWithoutJunk)
{
    buildFixtureTree();
    const auto manager = makeManager();

    // Factory Presets and User come first, then the rest by code point. Junk, Empty and
    // Folder.ormo hold no presets and are not categories.
    EXPECT_EQ (manager->getCategoryNames(),
               juce::StringArray ({ "Factory Presets", "User", "Alpha", "Ambient", "Halls", "beta" }));
    EXPECT_EQ (manager->getNumCategories(), 6);

    EXPECT_EQ (namesOf (manager->getPresetsInCategory ("Factory Presets")), juce::StringArray ({ "Cathedral", "Warm Room" }));
    // Loose comes from the folder root; the folder named Folder.ormo and Loose.ormo.bak do not
    // appear.
    EXPECT_EQ (namesOf (manager->getPresetsInCategory ("User")), juce::StringArray ({ ".ormo", "Loose", "Mine", "a.b" }));
    // "Pad" before "pad": upper case sorts first.
    EXPECT_EQ (namesOf (manager->getPresetsInCategory ("Ambient")), juce::StringArray ({ "Pad", "pad" }));
    EXPECT_EQ (namesOf (manager->getPresetsInCategory ("Halls")), juce::StringArray ({ "Deep Hall" }));
    EXPECT_TRUE (manager->getPresetsInCategory ("Junk").isEmpty());
    EXPECT_TRUE (manager->getPresetsInCategory ("Empty").isEmpty());

    // Code-point order over every category (sorted() in Python gives the same).
    EXPECT_EQ (namesOf (manager->getPresetsInCategory ("All")),
               juce::StringArray ({ ".ormo", "Cathedral", "Deep Hall", "Loose", "Mine", "Pad",
                                    "Warm Room", "a.b", "pad", "x", "y" }));

    // Every entry is filed under its own category and name, with its file.
    const auto deep = manager->getPresetsInCategory ("Halls")[0];
    // The nested preset keeps its full path while being filed under its first-level folder.
    EXPECT_EQ (deep.file, folder.getChildFile ("Halls/Big/Deep Hall.ormo"));
    EXPECT_EQ (deep.category.toString(), "Halls");

    // Each listed entry must be found again as itself.
    for (const auto& p : manager->getPresetsInCategory ("All"))
        EXPECT_EQ (manager->findPreset (p), p) << p.name.toString();
}

TEST_F (PresetLibraryTest, OnlyRegularFilesAreListedAndTheListHoldsStill)
{
    addFile ("User/Real.ormo");
    const auto outside = root.getChildFile ("outside dir/Target.ormo");
    ASSERT_TRUE (outside.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (outside.replaceWithText ("a preset elsewhere"));

    const auto user = folder.getChildFile ("User");
    ASSERT_TRUE (SpecialFiles::makeLink (user.getChildFile ("Linked.ormo"), outside));               // listed: a link to a file
    ASSERT_TRUE (SpecialFiles::makeLink (user.getChildFile ("Dangling.ormo"), root.getChildFile ("gone.ormo")));
    // A link to a device, a dangling link and a pipe are not listed; only the link to a regular
    // file is.
    ASSERT_TRUE (SpecialFiles::makeLink (user.getChildFile ("Zero.ormo"), juce::File ("/dev/zero")));
    ASSERT_TRUE (SpecialFiles::makePipe (user.getChildFile ("Pipe.ormo")));

    const auto manager = makeManager();
    EXPECT_EQ (namesOf (manager->getPresetsInCategory ("User")), juce::StringArray ({ "Linked", "Real" }));

    // Scans and prunes agree: nothing comes and goes at every rescan.
    Recorder recorder;
    // Three rescans with no file changes must post nothing. A file the scan adds but the prune
    // removes, or the reverse, would post a change each time.
    manager->addListener (&recorder);

    for (int i = 0; i < 3; ++i)
        manager->refresh();

    deliverPostedMessages();
    EXPECT_EQ (recorder.listChanges, 0);
    EXPECT_EQ (namesOf (manager->getPresetsInCategory ("User")), juce::StringArray ({ "Linked", "Real" }));
    manager->removeListener (&recorder);
}

TEST_F (PresetLibraryTest, EmptyFolderListsOnlyTheCreatedUserCategory)
{
    // Building the manager on an empty folder creates User, which is then listed even though it
    // holds nothing.
    const auto manager = makeManager();

    EXPECT_TRUE (folder.getChildFile ("User").isDirectory());
    EXPECT_EQ (manager->getCategoryNames(), juce::StringArray ("User"));
    EXPECT_TRUE (manager->getPresetsInCategory ("User").isEmpty());
    EXPECT_TRUE (manager->getPresetsInCategory ("All").isEmpty());
}

TEST_F (PresetLibraryTest, UnwritableStorageRootLeavesAnEmptyUserCategory)
{
    // A storage root that is a file: no folder can be made below it, not even
    // by the superuser.
    const auto blocked = root.getChildFile ("not a folder");
    ASSERT_TRUE (blocked.create().wasOk());
    // folder is the fixture's field, so makeManager below uses this unreachable path.
    folder = PresetManager::getPresetsFolder (blocked);

    Recorder recorder;
    const auto manager = makeManager();
    manager->addListener (&recorder);
    manager->refresh();
    deliverPostedMessages();

    EXPECT_FALSE (folder.exists());
    EXPECT_EQ (manager->getCategoryNames(), juce::StringArray ("User"));
    EXPECT_TRUE (manager->getPresetsInCategory ("User").isEmpty());
    // No folder could be made and nothing was found, so no change is posted.
    EXPECT_EQ (recorder.listChanges, 0);
    manager->removeListener (&recorder);
}

TEST_F (PresetLibraryTest, CategoryIsTheFirstLevelFolderAtMostTenLevelsUp)
{
    const auto manager = makeManager();
    const auto outside = juce::File ("/outside of it");

    // Inside the folder, the category is the first-level folder, unless it lies more than ten
    // levels up; then it is the folder ten levels up. For example, H/1/…/10/a.ormo gives "1".
    // Outside the folder, it is the folder just below the root, or the one ten levels up. The
    // upper-cased path still gives "Halls", so the inside test ignores case.
    const std::pair<juce::File, const char*> cases[] = {
        { folder.getChildFile ("Halls/a.ormo"),                          "Halls" },
        { folder.getChildFile ("a.ormo"),                                "User" },
        { folder.getChildFile ("Halls/Big/a.ormo"),                      "Halls" },
        { folder.getChildFile ("H/1/2/3/4/5/6/7/8/9/a.ormo"),            "H" },   // ten folders deep
        { folder.getChildFile ("H/1/2/3/4/5/6/7/8/9/10/a.ormo"),         "1" },   // eleven: the folder ten levels up
        { juce::File (folder.getFullPathName().toUpperCase()).getChildFile ("Halls/a.ormo"), "Halls" },
        { outside.getChildFile ("dir/a.ormo"),                           "outside of it" },
        { outside.getChildFile ("b/c/d/e/f/g/h/i/j/k/a.ormo"),           "b" },   // ten levels up: b
        { outside.getChildFile ("b/c/d/e/f/g/h/i/j/k/l/a.ormo"),         "c" },
    };

    for (const auto& [file, expected] : cases)
        EXPECT_EQ (manager->categoryForFile (file).toString(), expected) << file.getFullPathName();
}

TEST_F (PresetLibraryTest, FindPresetPrefersTheCategoryThenAnyThenDefault)
{
    const auto inUser = addFile ("User/Hall.ormo");
    const auto inAmbient = addFile ("Ambient/Hall.ormo");
    const auto onlyAmbient = addFile ("Ambient/Pad.ormo");
    const auto manager = makeManager();

    EXPECT_EQ (manager->findPreset ({ inAmbient, "Ambient" }).file, inAmbient);
    EXPECT_EQ (manager->findPreset ({ inUser, "User" }).file, inUser);
    // The category's own entry wins over the file named.
    EXPECT_EQ (manager->findPreset ({ inUser, "Ambient" }).file, inAmbient);
    // Found by name in another category; "User" comes before Ambient.
    EXPECT_EQ (manager->findPreset ({ folder.getChildFile ("Gone/Hall.ormo"), "Gone" }).file, inUser);
    // Pad is not in User, so it is found by name in Ambient.
    EXPECT_EQ (manager->findPreset ({ folder.getChildFile ("User/Pad.ormo"), "User" }).file, onlyAmbient);

    // No category holds Nothing, so the default PresetInfo comes back.
    const auto none = manager->findPreset ({ folder.getChildFile ("User/Nothing.ormo"), "User" });
    EXPECT_EQ (none, PresetInfo());
}

TEST_F (PresetLibraryTest, TheFirstFileWithANameStaysUntilItGoes)
{
    addFile ("Halls/Twin.ormo");
    addFile ("Halls/Sub/Twin.ormo");
    const auto manager = makeManager();

    const auto listed = manager->getPresetsInCategory ("Halls");
    // Two files share the name in one category; only one is listed.
    ASSERT_EQ (listed.size(), 1);
    const auto first = listed[0].file;

    ASSERT_TRUE (first.deleteFile());
    manager->refresh();   // the prune drops it; the next scan finds the other
    manager->refresh();

    const auto after = manager->getPresetsInCategory ("Halls");
    ASSERT_EQ (after.size(), 1);
    EXPECT_NE (after[0].file, first);
    EXPECT_TRUE (after[0].file.existsAsFile());
}

TEST_F (PresetLibraryTest, ListenersHearOfChangesOnTheMessageThreadLastFirst)
{
    addFile ("Solo/Only.ormo");
    addFile ("User/Mine.ormo");
    const auto manager = makeManager();

    juce::StringArray log;

    // Records each list change into the shared log under its own name, so call order shows across
    // listeners.
    struct Named  : public Recorder
    {
        Named (juce::StringArray& l, const char* n) : log (l), name (n) {}
        void presetListChanged() override   { Recorder::presetListChanged(); log.add (name); }
        juce::StringArray& log;
        const char* name;
    };

    Named first (log, "first"), second (log, "second");

    manager->addListener (&first);
    manager->addListener (&second);
    manager->addListener (&first);   // once in the list, but told at once again

    // addListener tells the listener the current preset at once, so adding twice gives two calls.
    // Its single entry in the log below shows it is registered only once.
    ASSERT_EQ (first.changes.size(), 2u);
    EXPECT_EQ (first.changes[0], PresetInfo());
    ASSERT_EQ (second.changes.size(), 1u);
    EXPECT_EQ (second.changes[0], PresetInfo());

    // Nothing changed: nothing posted.
    manager->refresh();
    deliverPostedMessages();
    // An unchanged rescan posts no list change at all.
    EXPECT_TRUE (log.isEmpty());

    addFile ("Ambient/New.ormo");
    manager->refresh();
    EXPECT_TRUE (log.isEmpty());   // posted, not called from refresh
    deliverPostedMessages();
    // The listener added last is told first.
    EXPECT_EQ (log, juce::StringArray ({ "second", "first" }));
    EXPECT_EQ (namesOf (manager->getPresetsInCategory ("Ambient")), juce::StringArray ("New"));

    // The last file of a category takes the category with it; "User" stays.
    manager->removeListener (&second);
    log.clear();
    ASSERT_TRUE (folder.getChildFile ("Solo/Only.ormo").deleteFile());
    ASSERT_TRUE (folder.getChildFile ("User/Mine.ormo").deleteFile());
    manager->refresh();
    deliverPostedMessages();

    EXPECT_EQ (log, juce::StringArray ("first"));
    // Solo goes with its last file, User stays though now empty, and Ambient holds New.
    EXPECT_EQ (manager->getCategoryNames(), juce::StringArray ({ "User", "Ambient" }));
    // Every call the listener received ran on the message thread.
    EXPECT_TRUE (first.allOnMessageThread);

    manager->removeListener (&first);
}

TEST_F (PresetLibraryTest, AListenerRemovedDuringANotificationIsNotCalledAgain)
{
    const auto manager = makeManager();

    struct Leaving  : public Recorder
    {
        void presetListChanged() override
        {
            Recorder::presetListChanged();
            // Removes itself and the other listener while the notification is under way.
            owner->removeListener (this);
            owner->removeListener (other);
        }

        PresetManager* owner = nullptr;
        PresetManager::PresetManagerListener* other = nullptr;
    };

    Recorder a;
    Leaving b;
    b.owner = manager.get();
    b.other = &a;

    manager->addListener (&a);
    // Added last, so it is called first; a must then not be called at all.
    manager->addListener (&b);   // called first, removes both

    addFile ("Ambient/New.ormo");
    manager->refresh();
    deliverPostedMessages();

    EXPECT_EQ (b.listChanges, 1);
    EXPECT_EQ (a.listChanges, 0);
}

TEST_F (PresetLibraryTest, ScannerThreadPicksUpFilesAddedAndRemovedByHand)
{
    juce::TimeSliceThread thread ("Preset Scanner Thread");
    // No refresh is called in this test; the changes must be found on the scanner thread alone.
    auto manager = makeManager (&thread);
    thread.startThread (juce::Thread::Priority::low);

    Recorder recorder;
    manager->addListener (&recorder);

    const auto added = addFile ("Ambient/By Hand.ormo");
    // pumpUntil delivers posted messages until the condition holds or it gives up.
    ASSERT_TRUE (pumpUntil ([&] { return recorder.listChanges >= 1; }));
    EXPECT_EQ (namesOf (manager->getPresetsInCategory ("Ambient")), juce::StringArray ("By Hand"));

    ASSERT_TRUE (added.deleteFile());
    ASSERT_TRUE (pumpUntil ([&] { return recorder.listChanges >= 2; }));
    // Deleting the only Ambient preset removes that category; User stays.
    EXPECT_EQ (manager->getCategoryNames(), juce::StringArray ("User"));
    EXPECT_TRUE (recorder.allOnMessageThread);

    manager->removeListener (&recorder);
    // As the processor does: take the client off and stop the thread first.
    thread.removeAllClients();
    // Waits up to 1000 ms for the thread to stop, before the manager is destroyed.
    EXPECT_TRUE (thread.stopThread (1000));
    manager.reset();
}

TEST_F (PresetLibraryTest, NotificationsPostedBeforeDestructionDoNothing)
{
    Recorder recorder;
    auto manager = makeManager();
    manager->addListener (&recorder);

    addFile ("Ambient/New.ormo");
    manager->refresh();               // posts a list change
    ASSERT_TRUE (folder.getChildFile ("Ambient/New.ormo").deleteFile());
    // Here the deleted file is found gone.
    manager->refresh();               // posts a list change and a new lookup of the current preset
    manager.reset();

    deliverPostedMessages();          // runs them after the manager has gone
    EXPECT_EQ (recorder.listChanges, 0);
    // The one recorded change is the one addListener made at once; nothing posted before
    // destruction reaches the recorder.
    EXPECT_EQ (recorder.changes.size(), 1u);
}

TEST_F (PresetLibraryTest, ConcurrentRefreshesNeitherDeadlockNorLoseEntries)
{
    // Twenty presets across Cat 0..Cat 3, five in each.
    for (int i = 0; i < 20; ++i)
        addFile ("Cat " + juce::String (i % 4) + "/P" + juce::String (i) + ".ormo");

    auto manager = makeManager();

    std::atomic<bool> stop { false };
    std::vector<std::thread> refreshers;

    // Three threads rescan without pause while the main thread below changes files and reads the
    // lists.
    for (int t = 0; t < 3; ++t)
        refreshers.emplace_back ([&]
        {
            while (! stop)
                manager->refresh();
        });

    // Meanwhile files come and go, and the lists are read.
    for (int round = 0; round < 60; ++round)
    {
        // round % 3 picks Q0, Q1 or Q2, so each name is toggled on every third round.
        const auto f = folder.getChildFile ("Cat X/Q" + juce::String (round % 3) + ".ormo");

        if (f.existsAsFile())
            EXPECT_TRUE (f.deleteFile());
        else
            addFile ("Cat X/Q" + juce::String (round % 3) + ".ormo");

        manager->getCategoryNames();
        manager->getPresetsInCategory ("All");
        manager->refresh();
    }

    // The refreshers are stopped and joined, so the last refresh sees the settled folder alone.
    stop = true;

    for (auto& t : refreshers)
        t.join();

    // The remaining files after an even number of rounds per name:
    // Q0 toggled 20 times (gone), Q1 20 times (gone), Q2 20 times (gone).
    manager->refresh();
    // Cat X ends empty and is gone; User stays though empty.
    EXPECT_EQ (manager->getCategoryNames(), juce::StringArray ({ "User", "Cat 0", "Cat 1", "Cat 2", "Cat 3" }));
    // All twenty starting presets are still listed; none were lost to the concurrent refreshes.
    EXPECT_EQ (manager->getPresetsInCategory ("All").size(), 20);
}
