/*
 * Tests Preferences, which keeps a "preferences" ValueTree for a storage root and mirrors it to
 * one settings file under that root. The fixture gives each test a fresh temporary root and
 * helpers that build, damage or read the file without going through Preferences. Construction
 * creates a missing file or loads an existing one, and every change to the tree is written at
 * once. A refused or failed write leaves the old bytes and makes save() return false. The
 * DISABLED_ tests run only as child processes started by ChildTestRun, which passes the storage
 * root in environment variables; they run either two at once or as an unprivileged user.
 */
#include "Preferences.h"
#include "plugin/SpecialFiles.h"
#include "support/ChildTestRun.h"
#include "support/UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
    // Every default state is stored under this type: getChild looks it up by this type, and
    // holdsOneWholeVersion checks it.
    const juce::Identifier defaultStateType { "ORMOVERB_1" };

    /** A fresh storage root whose path holds a space; removed afterwards. */
    class PreferencesTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The space is asserted just below, so every path handed to Preferences, and to child
            // processes through the environment, contains a space.
            root = createUniqueTemporaryFolder ("settings test");
            ASSERT_TRUE (root.isDirectory());
            ASSERT_TRUE (root.getFullPathName().containsChar (' '));
            // The tests compare preferences.getFile() with this path, and StorageRoot checks that
            // getSettingsFile builds the same relative path.
            settingsFile = root.getChildFile ("ORMO Audio/settings/Lumenfall/settings.pref");
        }

        void TearDown() override
        {
            // ReadOnlyFileIsReadButNeverWritten leaves the file read-only, so write permission is
            // restored before the folder is removed.
            if (settingsFile.exists())
                settingsFile.setReadOnly (false);

            root.deleteRecursively();
        }

        // A "preferences" tree holding a default state, and its bytes as stored.
        static juce::ValueTree storedSettings (double scale)
        {
            juce::ValueTree stored ("preferences");
            stored.appendChild (storedDefault (scale), nullptr);
            return stored;
        }

        // These are the serialised bytes of storedSettings; the SpecialFiles helpers put them into
        // the file in the forms they build.
        static juce::MemoryBlock storedBytes (double scale)
        {
            juce::MemoryOutputStream out;
            storedSettings (scale).writeToStream (out);
            return out.getMemoryBlock();
        }

        // Reads the file the way the framework writes it, independently of Preferences.
        juce::ValueTree readFile() const
        {
            juce::FileInputStream in (settingsFile);
            // A missing or unopenable file yields an invalid tree, which has no type and no
            // children, so checks made on it fail.
            return in.openedOk() ? juce::ValueTree::readFromStream (in) : juce::ValueTree();
        }

        void writeFile (const juce::ValueTree& tree) const
        {
            // create() also makes the missing parent folders, which must exist before
            // replaceWithData can write the file.
            ASSERT_TRUE (settingsFile.create().wasOk());
            juce::MemoryOutputStream out;
            tree.writeToStream (out);
            ASSERT_TRUE (settingsFile.replaceWithData (out.getData(), out.getDataSize()));
        }

        juce::MemoryBlock fileBytes() const
        {
            juce::MemoryBlock data;
            settingsFile.loadFileAsData (data);
            return data;
        }

        // (MemoryBlock's own comparison hands null to memcmp for empty blocks.)
        bool fileHolds (const juce::MemoryBlock& expected) const
        {
            const auto actual = fileBytes();
            // Example: for the empty-file case both sizes are 0 and isEmpty() short-circuits, so
            // operator== is only reached for non-empty blocks of equal size.
            return actual.getSize() == expected.getSize()
                && (expected.isEmpty() || actual == expected);
        }

        juce::StringArray filesInSettingsFolder() const
        {
            juce::StringArray names;

            // The search is non-recursive and includes folders, so any leftover temporary file or
            // folder beside settings.pref breaks a comparison with the one-name list.
            for (const auto& f : settingsFile.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                names.add (f.getFileName());

            return names;
        }

        // The PARAM child gives the tests a property two levels below the root, so they can check
        // that changes that deep are written too.
        static juce::ValueTree storedDefault (double scale)
        {
            juce::ValueTree state (defaultStateType);
            state.setProperty ("scale_fac_id", scale, nullptr);
            juce::ValueTree param ("PARAM");
            param.setProperty ("id", "dryWet", nullptr);
            param.setProperty ("value", 50.0, nullptr);
            state.appendChild (param, nullptr);
            return state;
        }

        juce::File root, settingsFile;
    };
}

TEST_F (PreferencesTest, MissingFileIsCreatedWithAnEmptyTree)
{
    // No file exists yet, so construction alone must create it, holding an empty "preferences"
    // tree.
    Preferences preferences (root);
    EXPECT_EQ (preferences.getFile(), settingsFile);
    EXPECT_EQ (Preferences::getSettingsFile (root), settingsFile);

    ASSERT_TRUE (settingsFile.existsAsFile());
    const auto stored = readFile();
    EXPECT_EQ (stored.getType().toString(), "preferences");
    EXPECT_EQ (stored.getNumChildren(), 0);
    EXPECT_EQ (stored.getNumProperties(), 0);

    EXPECT_EQ (preferences.getRoot().getType().toString(), "preferences");
    EXPECT_FALSE (preferences.getChild (defaultStateType).isValid());
    EXPECT_EQ (filesInSettingsFolder(), juce::StringArray ("settings.pref"));
}

TEST_F (PreferencesTest, EveryChangeAtAnyDepthWritesTheFile)
{
    Preferences preferences (root);
    auto tree = preferences.getRoot();

    // Each step makes a different kind of edit. After step 4 the children are the default state
    // then "other". moveChild(1, 0) swaps them, and removing the default leaves only "other", as
    // checked below.
    const std::function<void()> changes[] = {
        [&] { tree.appendChild (storedDefault (1.0), nullptr); },
        [&] { preferences.getChild (defaultStateType).setProperty ("scale_fac_id", 1.5, nullptr); },
        [&] { preferences.getChild (defaultStateType).getChild (0).setProperty ("value", 75.0, nullptr); },
        [&] { tree.appendChild (juce::ValueTree ("other"), nullptr); },
        [&] { tree.moveChild (1, 0, nullptr); },
        [&] { tree.removeChild (preferences.getChild (defaultStateType), nullptr); },
    };

    for (size_t i = 0; i < std::size (changes); ++i)
    {
        changes[i]();
        // The file is compared after every single change, so a change that was not written fails
        // at its own index.
        EXPECT_TRUE (readFile().isEquivalentTo (preferences.getRoot())) << "change " << i;
    }

    EXPECT_EQ (readFile().getNumChildren(), 1);
    EXPECT_EQ (readFile().getChild (0).getType().toString(), "other");
    EXPECT_EQ (filesInSettingsFolder(), juce::StringArray ("settings.pref"));   // no temporary files left
}

TEST_F (PreferencesTest, StoredSettingsAreReadAtConstruction)
{
    juce::ValueTree stored ("preferences");
    stored.appendChild (storedDefault (1.25), nullptr);
    writeFile (stored);

    Preferences preferences (root);
    // load() reports whether the stored file was read; here it was valid.
    EXPECT_TRUE (preferences.load());
    auto child = preferences.getChild (defaultStateType);
    ASSERT_TRUE (child.isValid());
    EXPECT_EQ ((double) child["scale_fac_id"], 1.25);
    EXPECT_TRUE (preferences.getRoot().isEquivalentTo (stored));
    EXPECT_FALSE (preferences.getChild ("missing").isValid());

    // The child handed out is the stored tree itself: changing it writes the file.
    child.setProperty ("scale_fac_id", 2.0, nullptr);
    // The file's only child is the default state, so child 0 shows whether the change reached the
    // disk.
    EXPECT_EQ ((double) readFile().getChild (0)["scale_fac_id"], 2.0);
}

TEST_F (PreferencesTest, DamagedFilesAreIgnoredAndReplacedByTheNextChange)
{
    juce::MemoryOutputStream valid;
    juce::ValueTree withDefault ("preferences");
    withDefault.appendChild (storedDefault (1.0), nullptr);
    withDefault.writeToStream (valid);

    juce::MemoryOutputStream foreign;
    juce::ValueTree foreignTree ("settings");
    foreignTree.appendChild (storedDefault (1.0), nullptr);
    foreignTree.writeToStream (foreign);

    juce::MemoryOutputStream bomb;   // claims 2^31 - 1 children
    bomb.writeString ("preferences");
    bomb.writeCompressedInt (0);
    // After the name comes a property count of 0, then this child count; no child data follows in
    // the stream.
    bomb.writeCompressedInt (0x7fffffff);

    struct Case { const char* what; juce::MemoryBlock data; };
    // In "another root type" the tree is well formed but its root is "settings". In "truncated"
    // the valid bytes lose their last 3 bytes.
    const Case cases[] = {
        { "empty file",         {} },
        { "random bytes",       juce::MemoryBlock ("\x93\x11\xfe garbage \x00\x7f", 14) },
        { "another root type",  foreign.getMemoryBlock() },
        { "truncated",          juce::MemoryBlock (valid.getData(), valid.getDataSize() - 3) },
        { "impossible counts",  bomb.getMemoryBlock() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from a freshly created file. The empty case appends nothing, leaving a
        // zero-length file.
        settingsFile.deleteFile();
        ASSERT_TRUE (settingsFile.create().wasOk());
        ASSERT_TRUE (c.data.isEmpty() || settingsFile.appendData (c.data.getData(), c.data.getSize()));

        Preferences preferences (root);
        EXPECT_FALSE (preferences.load());
        EXPECT_EQ (preferences.getRoot().getType().toString(), "preferences");
        EXPECT_EQ (preferences.getRoot().getNumChildren(), 0);
        // Loading must leave damaged bytes exactly as they were; only a later change replaces
        // them.
        EXPECT_TRUE (fileHolds (c.data));   // reading never repairs the file

        preferences.getRoot().appendChild (storedDefault (1.0), nullptr);
        // The change rewrites the whole file from the current tree, which now holds only the new
        // default state.
        EXPECT_TRUE (readFile().isEquivalentTo (withDefault));
    }
}

TEST_F (PreferencesTest, UnwritableLocationKeepsEverythingInMemory)
{
    // A plain file where the folders would have to be: nothing can be created.
    auto blocked = root.getChildFile ("blocked root");
    // A plain file named like the root, so the settings folders beneath it cannot be made.
    ASSERT_TRUE (blocked.replaceWithText ("not a folder"));

    Preferences preferences (blocked);
    // getFile() still returns a path, but nothing exists there.
    EXPECT_FALSE (preferences.getFile().exists());
    EXPECT_FALSE (preferences.load());

    preferences.getRoot().appendChild (storedDefault (1.0), nullptr);
    EXPECT_TRUE (preferences.getChild (defaultStateType).isValid());
    EXPECT_FALSE (preferences.save());
    EXPECT_FALSE (preferences.getFile().exists());
    // Nothing was written over or beside the blocking file.
    EXPECT_EQ (blocked.loadFileAsString(), "not a folder");
}

TEST_F (PreferencesTest, FolderInPlaceOfTheFileIsNeverWritten)
{
    // A folder sits where settings.pref should be.
    ASSERT_TRUE (settingsFile.createDirectory().wasOk());

    Preferences preferences (root);
    EXPECT_FALSE (preferences.load());
    preferences.getRoot().appendChild (storedDefault (1.0), nullptr);
    EXPECT_FALSE (preferences.save());
    EXPECT_TRUE (settingsFile.isDirectory());
    // save() neither replaces the folder nor writes anything into it.
    EXPECT_EQ (settingsFile.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (PreferencesTest, ReadOnlyFileIsReadButNeverWritten)
{
    juce::ValueTree stored ("preferences");
    stored.appendChild (storedDefault (1.25), nullptr);
    writeFile (stored);
    ASSERT_TRUE (settingsFile.setReadOnly (true));
    // The bytes are captured after the file becomes read-only and are compared after the failed
    // save.
    const auto before = fileBytes();

    Preferences preferences (root);
    ASSERT_TRUE (preferences.getChild (defaultStateType).isValid());

    auto tree = preferences.getRoot();
    tree.removeChild (preferences.getChild (defaultStateType), nullptr);
    tree.appendChild (storedDefault (3.0), nullptr);
    // The change stands in memory even though it cannot be stored.
    EXPECT_EQ ((double) preferences.getChild (defaultStateType)["scale_fac_id"], 3.0);
    EXPECT_FALSE (preferences.save());
    EXPECT_EQ (fileBytes(), before);
}

TEST_F (PreferencesTest, DeletedFileIsNotRecreatedUntilTheNextInstance)
{
    {
        Preferences preferences (root);
        // The file is deleted while this instance lives; the change below must not bring it back.
        ASSERT_TRUE (settingsFile.deleteFile());
        preferences.getRoot().appendChild (storedDefault (1.0), nullptr);
        EXPECT_FALSE (settingsFile.exists());
    }

    Preferences next (root);
    // A new instance creates the file again with an empty tree, because the earlier change was
    // never stored.
    EXPECT_TRUE (settingsFile.existsAsFile());
    EXPECT_EQ (readFile().getNumChildren(), 0);
}

TEST_F (PreferencesTest, FailedWriteKeepsTheOldFileAndReportsFailure)
{
    Preferences preferences (root);
    preferences.getRoot().appendChild (storedDefault (1.0), nullptr);
    const auto before = fileBytes();
    ASSERT_GT (before.getSize(), 0u);

    // Limit the size of files this process may write, so that the next write
    // fails half-way (also for the superuser); restored below.
    rlimit original {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &original), 0);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process. With the signal ignored,
    // the write fails with an error instead.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limited = original;
    // The limit is the current size plus 64 bytes, so the 4096-character property added next
    // pushes the write past it.
    limited.rlim_cur = (rlim_t) before.getSize() + 64;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);

    preferences.getChild (defaultStateType).setProperty ("long", juce::String::repeatedString ("x", 4096), nullptr);
    const bool saved = preferences.save();

    // Limits and the handler are restored before any check, so the rest of the run writes without
    // them.
    setrlimit (RLIMIT_FSIZE, &original);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (saved);
    EXPECT_EQ (fileBytes(), before);
    // The failed save leaves no partial temporary file in the folder.
    EXPECT_EQ (filesInSettingsFolder(), juce::StringArray ("settings.pref"));

    // With room again, the next change writes everything.
    preferences.getChild (defaultStateType).setProperty ("more", 1, nullptr);
    // The next change writes the whole tree, including the "long" property whose save failed.
    EXPECT_TRUE (readFile().isEquivalentTo (preferences.getRoot()));
}

TEST_F (PreferencesTest, DestructionWritesNothing)
{
    // Held in a unique_ptr so destruction happens at a chosen point, after another writer has
    // replaced the file.
    auto preferences = std::make_unique<Preferences> (root);
    preferences->getRoot().appendChild (storedDefault (1.0), nullptr);
    ASSERT_TRUE (settingsFile.replaceWithText ("written by someone else"));

    preferences.reset();
    // The destructor leaves the other writer's content in place, so it does not save.
    EXPECT_EQ (settingsFile.loadFileAsString(), "written by someone else");
}

TEST (StorageRoot, DefaultsToTheUsersApplicationDataFolderOnLinux)
{
    // Only compared, never touched.
    EXPECT_EQ (getDefaultStorageRoot(), juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
    // getSettingsFile only builds a path; "/some root" is never created.
    EXPECT_EQ (Preferences::getSettingsFile (juce::File ("/some root")).getFullPathName(),
               "/some root/ORMO Audio/settings/Lumenfall/settings.pref");
}

//==============================================================================
TEST_F (PreferencesTest, SpecialFilesAreRefusedWithoutBlockingAndReplacedByTheNextChange)
{
    ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory().wasOk());

    // Each kind puts valid settings bytes into the file in a form Preferences must refuse, so
    // load() fails even though the bytes hold a whole tree.
    for (const auto& kind : SpecialFiles::refused())
    {
        SCOPED_TRACE (kind.what);
        ASSERT_TRUE (kind.make (settingsFile, storedBytes (1.5)));

        // Treated as a damaged file: ignored on reading...
        Preferences preferences (root);
        EXPECT_FALSE (preferences.load());
        EXPECT_EQ (preferences.getRoot().getNumChildren(), 0);

        // ... and replaced, not written through, by the next change.
        preferences.getRoot().appendChild (storedDefault (2.0), nullptr);
        // The refused entry has been replaced by a plain regular file.
        EXPECT_TRUE (SpecialFiles::isPlainRegularFile (settingsFile));
        EXPECT_TRUE (readFile().isEquivalentTo (preferences.getRoot()));
        EXPECT_EQ (filesInSettingsFolder(), juce::StringArray ("settings.pref"));
        // Deleted so the next kind starts from no file.
        ASSERT_TRUE (settingsFile.deleteFile());
    }
}

TEST_F (PreferencesTest, AFileOfExactlyTheSizeLimitIsRead)
{
    ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory().wasOk());
    // The file is exactly SpecialFiles::sizeLimit bytes long and still holds the 1.5 tree; reading
    // it must succeed.
    ASSERT_TRUE (SpecialFiles::makePadded (settingsFile, storedBytes (1.5), SpecialFiles::sizeLimit));

    Preferences preferences (root);
    EXPECT_EQ ((double) preferences.getChild (defaultStateType)["scale_fac_id"], 1.5);
}

TEST_F (PreferencesTest, LinksPlantedBesideTheFileAreNeverFollowed)
{
    // Where an earlier version put its temporary file: a link planted there
    // must neither be written through nor end up as the settings file.
    const auto planted = settingsFile.getSiblingFile (".settings.pref.saving");
    const auto outside = root.getChildFile ("outside dir");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    const auto existing = outside.getChildFile ("existing.pref");
    ASSERT_TRUE (existing.replaceWithText ("not to be touched"));

    const std::pair<const char*, juce::File> targets[] = {
        { "dangling", outside.getChildFile ("made.pref") },
        { "to a file outside", existing },
    };

    for (const auto& [what, target] : targets)
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory().wasOk());
        // The link at the planted path points at the target, which is either dangling or an
        // existing outside file.
        ASSERT_TRUE (SpecialFiles::makeLink (planted, target));

        {
            Preferences preferences (root);   // creates the file: a first save
            preferences.getRoot().appendChild (storedDefault (1.0), nullptr);
            // A later, explicit save also succeeds without touching the link target.
            EXPECT_TRUE (preferences.save());
            EXPECT_TRUE (SpecialFiles::isPlainRegularFile (settingsFile));
            EXPECT_TRUE (readFile().isEquivalentTo (preferences.getRoot()));
        }

        // Neither the dangling target was created nor the outside file changed.
        EXPECT_FALSE (outside.getChildFile ("made.pref").exists());
        EXPECT_EQ (existing.loadFileAsString(), "not to be touched");
        // The whole folder is removed, so the next link is planted in a fresh folder.
        ASSERT_TRUE (settingsFile.getParentDirectory().deleteRecursively());
    }
}

//==============================================================================
namespace
{
    /** Two processes storing their default states in one settings file. */
    namespace SettingsSavers
    {
        constexpr int rounds = 100;
        // Each default state carries 20000 copies of its writer's letter, so every save writes
        // tens of kilobytes.
        constexpr int paddingLength = 20000;

        /** The file holds one whole settings tree as a saver wrote it: read
            back and written again it gives exactly the file's bytes, and each
            default state in it is whole. */
        ::testing::AssertionResult holdsOneWholeVersion (const juce::File& file)
        {
            // The file is read once, so the checks below all see the same bytes.
            const auto bytes = SpecialFiles::readOnce (file);

            if (bytes.isEmpty())
                return ::testing::AssertionFailure() << "the file is missing or empty";

            const auto tree = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
            juce::MemoryOutputStream again;
            tree.writeToStream (again);

            // Writing the parsed tree back must give exactly the file's bytes. Extra bytes left
            // after the tree, or a mix of two saves, make the two differ.
            if (! tree.hasType ("preferences") || again.getMemoryBlock() != bytes)
                return ::testing::AssertionFailure() << "the file is not one whole settings tree";

            for (const auto& state : tree)
            {
                const auto writer = state["writer"].toString();

                // Each state must name writer "a" or "b" and carry 20000 copies of that letter; a
                // state mixing two saves fails.
                if (! state.hasType (defaultStateType) || (writer != "a" && writer != "b")
                     || state["padding"].toString() != juce::String::repeatedString (writer, paddingLength))
                    return ::testing::AssertionFailure() << "a default state in the file is not whole";
            }

            return ::testing::AssertionSuccess();
        }
    }
}

// Run by the test below, twice at once, in processes of their own.
TEST (SettingsFileSaver, DISABLED_StoresItsDefaultStateAgainAndAgain)
{
    const juce::File root (ChildTestRun::variable ("LUMENFALL_STORAGE_ROOT"));
    // The letter comes from the parent run; holdsOneWholeVersion accepts only "a" or "b".
    const auto writer = ChildTestRun::variable ("LUMENFALL_WRITER");
    ASSERT_TRUE (root.isDirectory());

    Preferences preferences (root);

    // As storing the default state does: the old one out, this one in.
    auto tree = preferences.getRoot();
    // This removes the other process's state if the file held one at construction.
    tree.removeChild (preferences.getChild (defaultStateType), nullptr);
    juce::ValueTree state (defaultStateType);
    state.setProperty ("writer", writer, nullptr);
    state.setProperty ("padding", juce::String::repeatedString (writer, SettingsSavers::paddingLength), nullptr);
    tree.appendChild (state, nullptr);

    // Every change is saved at once; each round's second save reports.
    for (int round = 0; round < SettingsSavers::rounds; ++round)
    {
        // Changing "round" writes the file at once. save() then writes it again, and its result is
        // checked.
        state.setProperty ("round", round, nullptr);
        ASSERT_TRUE (preferences.save()) << "round " << round;
        // The file is checked after each of this process's saves while the other process may be
        // saving.
        ASSERT_TRUE (SettingsSavers::holdsOneWholeVersion (preferences.getFile())) << "round " << round;
    }
}

TEST_F (PreferencesTest, TwoProcessesSavingAtOnceLeaveOneWholeVersion)
{
    { Preferences first (root); }   // the file exists before both start

    // Both children get the same storage root, and the result tells whether both passed.
    EXPECT_TRUE (ChildTestRun::runTwoWritersAtOnce ("SettingsFileSaver.DISABLED_StoresItsDefaultStateAgainAndAgain",
                                                    { { "LUMENFALL_STORAGE_ROOT", root.getFullPathName() } }, root));

    // Once both children have finished, the file must still be one whole tree from one of them.
    EXPECT_TRUE (SettingsSavers::holdsOneWholeVersion (settingsFile));
    EXPECT_EQ (filesInSettingsFolder(), juce::StringArray ("settings.pref"));
}

//==============================================================================
// Permissions do not hold for the superuser: these run in a child process as
// an unprivileged user.
TEST (SettingsFileUnprivileged, DISABLED_UnreadableFileIsIgnoredAndNeverWritten)
{
    // Privileges are dropped before Preferences touches the file, since permissions do not bind
    // the superuser.
    ASSERT_TRUE (ChildTestRun::becomeUnprivileged());
    const juce::File root (ChildTestRun::variable ("LUMENFALL_STORAGE_ROOT"));

    Preferences preferences (root);
    EXPECT_FALSE (preferences.load());
    EXPECT_EQ (preferences.getRoot().getNumChildren(), 0);

    preferences.getRoot().appendChild (juce::ValueTree (defaultStateType), nullptr);
    // Neither the change above nor this explicit save may write to the unreadable file.
    EXPECT_FALSE (preferences.save());
}

TEST (SettingsFileUnprivileged, DISABLED_StoresANewDefaultState)
{
    ASSERT_TRUE (ChildTestRun::becomeUnprivileged());
    const juce::File root (ChildTestRun::variable ("LUMENFALL_STORAGE_ROOT"));

    Preferences preferences (root);
    // The parent wrote a readable default state, which construction loads.
    ASSERT_TRUE (preferences.getChild (defaultStateType).isValid());

    auto tree = preferences.getRoot();
    tree.removeChild (preferences.getChild (defaultStateType), nullptr);
    tree.appendChild (juce::ValueTree (defaultStateType).setProperty ("scale_fac_id", 3.0, nullptr), nullptr);
    // The folder forbids new files, so this save can succeed only by writing into the existing
    // file.
    EXPECT_TRUE (preferences.save());
}

TEST_F (PreferencesTest, UnreadableFileIsIgnoredAndNeverWritten)
{
    if (! ChildTestRun::canRunUnprivileged())
        GTEST_SKIP() << ChildTestRun::cannotRunUnprivileged;

    writeFile (storedSettings (1.25));
    const auto before = fileBytes();
    // The root is opened up before it is handed to the unprivileged child.
    ChildTestRun::openToEveryone (root);
    // Mode 0 lets no unprivileged user read or write the file.
    ASSERT_EQ (chmod (settingsFile.getFullPathName().toRawUTF8(), 0), 0);

    ChildTestRun::Child child ("SettingsFileUnprivileged.DISABLED_UnreadableFileIsIgnoredAndNeverWritten",
                               { { "LUMENFALL_STORAGE_ROOT", root.getFullPathName() } }, root);
    EXPECT_TRUE (child.finish());

    // Read access is restored so the parent can compare the bytes.
    ASSERT_EQ (chmod (settingsFile.getFullPathName().toRawUTF8(), 0644), 0);
    EXPECT_EQ (fileBytes(), before);
}

TEST_F (PreferencesTest, ReadOnlyFolderHoldingAWritableFileIsWrittenInPlace)
{
    if (! ChildTestRun::canRunUnprivileged())
        GTEST_SKIP() << ChildTestRun::cannotRunUnprivileged;

    // A folder that refuses new files: the file itself is the only place to save to.
    writeFile (storedSettings (1.25));
    const auto folder = settingsFile.getParentDirectory();
    ChildTestRun::openToEveryone (root);
    ASSERT_EQ (chmod (settingsFile.getFullPathName().toRawUTF8(), 0666), 0);
    // The folder becomes read and search only, while the file stays writable by anyone.
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);

    ChildTestRun::Child child ("SettingsFileUnprivileged.DISABLED_StoresANewDefaultState",
                               { { "LUMENFALL_STORAGE_ROOT", root.getFullPathName() } }, root);
    EXPECT_TRUE (child.finish());

    // The folder is made writable again so it can be inspected and removed in TearDown.
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    EXPECT_EQ ((double) readFile().getChildWithName (defaultStateType)["scale_fac_id"], 3.0);
    // The stored state was replaced, not added beside the old one.
    EXPECT_EQ (readFile().getNumChildren(), 1);
    EXPECT_EQ (filesInSettingsFolder(), juce::StringArray ("settings.pref"));
}
