/*
 * Tests how the preset manager reads and writes preset files when the file system misbehaves. The
 * cases are: a file cut short during a load, one exactly at the size limit, links planted where a
 * temporary save file sits, names at the 255-byte limit, two processes saving one file, and an
 * unreadable file. Work that needs its own process lives in a DISABLED_ test. A fixture test
 * starts that test through ChildTestRun, passing the presets folder in environment variables, so
 * it runs only when launched that way. holdsOneWholeVersion reads the saved file once and checks
 * the blob's framing, XML and padding together.
 */
#include "plugin/PresetTestSupport.h"
#include "plugin/SpecialFiles.h"
#include "support/ChildTestRun.h"

#include <cstring>

using namespace PresetTests;

namespace
{
    // Adds a byte reader to the folder fixture so saved files can be compared with
    // processor.blob() exactly.
    class PresetFileSafetyTest  : public PresetFolderTest
    {
    protected:
        // Reads the whole file into memory; a file that cannot be read yields an empty block,
        // which then fails the comparison.
        static juce::MemoryBlock fileBytes (const juce::File& f)
        {
            juce::MemoryBlock data;
            f.loadFileAsData (data);
            return data;
        }
    };

    /** Two processes saving one preset file. */
    namespace PresetSavers
    {
        // Saves per child process; each save is checked before the next.
        constexpr int rounds = 150;
        // Each saver pads its state with this many copies of its own letter. Bytes mixed from two
        // writers show up as padding that is not one letter throughout.
        constexpr int paddingLength = 20000;

        /** The file holds one whole state blob as a saver wrote it: the length
            it declares is its own, its text parses, and the padding of the
            writer it names is whole. */
        ::testing::AssertionResult holdsOneWholeVersion (const juce::File& file)
        {
            // One read, so the length check and the XML parse see the same bytes while the other
            // process may be rewriting the file.
            const auto bytes = SpecialFiles::readOnce (file);

            // Nine bytes are the smallest framing the checks below read: eight header bytes and a
            // trailing zero.
            if (bytes.getSize() < 9)
                return ::testing::AssertionFailure() << "the file is missing or too short: " << bytes.getSize() << " bytes";

            const auto* data = static_cast<const char*> (bytes.getData());

            // The 32-bit length at offset 4 must equal the file size minus nine, and the last byte
            // must be zero. For example, a 20100-byte file must declare 20091.
            if (juce::ByteOrder::littleEndianInt (data + 4) != bytes.getSize() - 9 || data[bytes.getSize() - 1] != 0)
                return ::testing::AssertionFailure() << "the blob's length is not the file's";

            // Parses the same bytes the framing check accepted.
            const auto xml = juce::AudioProcessor::getXmlFromBinary (data, (int) bytes.getSize());

            if (xml == nullptr || xml->getTagName() != stateTag)
                return ::testing::AssertionFailure() << "the file holds no state";

            const auto writer = xml->getStringAttribute ("writer");

            // Accepts only writers "a" and "b", and requires their padding to be exactly 20000
            // copies of that letter.
            if ((writer != "a" && writer != "b")
                 || xml->getStringAttribute ("padding") != juce::String::repeatedString (writer, paddingLength))
                return ::testing::AssertionFailure() << "the state in the file is not whole";

            return ::testing::AssertionSuccess();
        }
    }
}

//==============================================================================
TEST_F (PresetFileSafetyTest, APresetCutShortWhileItLoadsIsLoadedAsItWasRead)
{
    // Loading this blob is expected to leave decay at 5, as checked below.
    const auto blob = makeBlob (70.0f, 0.0f, 5.0f);
    const auto file = addFile ("User/Shrinking.ormo", blob);
    auto manager = makeManager();

    juce::MemoryBlock seen;
    // The load function runs after the manager has read the file; it truncates the file before
    // touching the data.
    manager->setLoadFunction ([&] (const void* data, int size)
    {
        // Another program cuts the file short while the load is under way.
        EXPECT_EQ (truncate (file.getFullPathName().toRawUTF8(), 0), 0);
        // Truncation already happened, yet the bytes must equal the blob. The manager therefore
        // hands over its own copy of what it read.
        seen.append (data, (size_t) size);
        processor.loadPresetState (data, size);
    });

    // findPreset turns the file into a listed entry before loading it.
    EXPECT_TRUE (manager->loadPreset (manager->findPreset ({ file, "User" })));
    EXPECT_EQ (seen, blob);
    EXPECT_EQ (processor.value ("decay"), 5.0f);
    EXPECT_EQ (manager->getCurrentPreset(), PresetInfo (file, "User"));
}

TEST_F (PresetFileSafetyTest, APresetOfExactlyTheSizeLimitLoads)
{
    const auto file = folder.getChildFile ("User/Large.ormo");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // Pads the preset to exactly SpecialFiles::sizeLimit bytes; loading must still succeed, so the
    // limit is inclusive.
    ASSERT_TRUE (SpecialFiles::makePadded (file, makeBlob (70.0f, 0.0f, 5.0f), SpecialFiles::sizeLimit));
    auto manager = makeManager();

    EXPECT_TRUE (manager->loadPreset (manager->findPreset ({ file, "User" })));
    EXPECT_EQ (processor.value ("decay"), 5.0f);
    EXPECT_EQ (manager->getCurrentPreset(), PresetInfo (file, "User"));
}

//==============================================================================
TEST_F (PresetFileSafetyTest, LinksPlantedBesideThePresetAreNeverFollowed)
{
    // Where an earlier version put its temporary file: a link planted there
    // must neither be written through nor end up as the preset.
    const auto target = addFile ("User/Room.ormo", makeBlob (10.0f, 0.0f, 2.0f));
    // A hidden sibling name for the temporary file.
    const auto planted = target.getSiblingFile (".Room.ormo.saving");
    const auto outside = root.getChildFile ("outside dir");
    ASSERT_TRUE (outside.createDirectory().wasOk());
    const auto existing = outside.getChildFile ("existing.ormo");
    ASSERT_TRUE (existing.replaceWithText ("not to be touched"));
    auto manager = makeManager();

    // A dangling link would let a save create made.ormo outside; a link to an existing file would
    // let a save overwrite it.
    const std::pair<const char*, juce::File> links[] = {
        { "dangling", outside.getChildFile ("made.ormo") },
        { "to a file outside", existing },
    };

    for (const auto& [what, linkTarget] : links)
    {
        SCOPED_TRACE (what);
        // The link is planted before the saves of each case.
        ASSERT_TRUE (SpecialFiles::makeLink (planted, linkTarget));

        for (float decay : { 3.0f, 4.0f })   // the second save would go where the first one led
        {
            processor.set ("decay", decay);
            EXPECT_TRUE (manager->savePreset (target));
            // The preset must stay a regular file, not become the planted link.
            EXPECT_TRUE (SpecialFiles::isPlainRegularFile (target));
            // The file must hold exactly the state that was just saved.
            EXPECT_EQ (fileBytes (target), processor.blob());
        }

        EXPECT_FALSE (outside.getChildFile ("made.ormo").exists());
        EXPECT_EQ (existing.loadFileAsString(), "not to be touched");
        // Removing the link lets the next case plant its own at the same name.
        ASSERT_TRUE (planted.deleteFile());
    }
}

TEST_F (PresetFileSafetyTest, ANameAtTheFileSystemsLimitStillSaves)
{
    // 255 bytes with the extension, the longest name a folder can hold: the
    // temporary file beside it must have a shorter name, not the preset.
    const char* characters[] = { "x", "\xc3\xa9" };   // one byte each, two bytes each
    auto manager = makeManager();

    for (const auto* character : characters)
    {
        // 250 one-byte characters or 125 two-byte ones: 250 bytes either way, plus ".ormo" gives
        // 255.
        const auto name = juce::String::repeatedString (juce::String::fromUTF8 (character), 250 / (int) std::strlen (character));
        const auto target = folder.getChildFile ("User/" + name + ".ormo");
        SCOPED_TRACE (target.getFileName().getNumBytesAsUTF8());
        ASSERT_EQ (target.getFileName().getNumBytesAsUTF8(), 255u);

        EXPECT_TRUE (manager->savePreset (target));
        EXPECT_EQ (fileBytes (target), processor.blob());
        EXPECT_EQ (manager->getCurrentPreset(), PresetInfo (target, "User"));
        // Exactly one entry in User: no temporary file is left beside the preset.
        EXPECT_EQ (folder.getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
        // Clears the folder so the next character's count starts again from zero.
        ASSERT_TRUE (target.deleteFile());
    }
}

//==============================================================================
// Run by the test below, twice at once, in processes of their own.
TEST (PresetSaver, DISABLED_SavesOnePresetAgainAndAgain)
{
    // Both variables come from the parent run; the folder must already exist.
    const juce::File folder (ChildTestRun::variable ("LUMENFALL_PRESETS_FOLDER"));
    const auto writer = ChildTestRun::variable ("LUMENFALL_WRITER");
    ASSERT_TRUE (folder.isDirectory());

    TestProcessor processor;
    PresetManager manager (processor, processor.state(), folder, ".ormo", nullptr);
    const auto target = folder.getChildFile ("User/Shared.ormo");

    // Stored in the state tree, so writer and padding go into every saved blob for
    // holdsOneWholeVersion to check.
    processor.state().state.setProperty ("writer", writer, nullptr);
    processor.state().state.setProperty ("padding", juce::String::repeatedString (writer, PresetSavers::paddingLength), nullptr);

    for (int round = 0; round < PresetSavers::rounds; ++round)
    {
        // Decay cycles through 0..9, so consecutive saves differ.
        processor.set ("decay", (float) (round % 10));
        ASSERT_TRUE (manager.savePreset (target)) << "round " << round;
        // Checked after every save: the file must hold a whole version from either writer, never a
        // mix.
        ASSERT_TRUE (PresetSavers::holdsOneWholeVersion (target)) << "round " << round;
    }
}

TEST_F (PresetFileSafetyTest, TwoProcessesSavingOnePresetLeaveOneWholeVersion)
{
    // Both children save into User, so it is created before they start.
    ASSERT_TRUE (folder.getChildFile ("User").createDirectory().wasOk());

    EXPECT_TRUE (ChildTestRun::runTwoWritersAtOnce ("PresetSaver.DISABLED_SavesOnePresetAgainAndAgain",
                                                    { { "LUMENFALL_PRESETS_FOLDER", folder.getFullPathName() } }, root));

    const auto target = folder.getChildFile ("User/Shared.ormo");
    // After both children end, the file must be one whole version.
    EXPECT_TRUE (PresetSavers::holdsOneWholeVersion (target));
    // A single entry: neither writer left a temporary file behind.
    EXPECT_EQ (folder.getChildFile ("User").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

//==============================================================================
// Permissions do not hold for the superuser: run in a child process as an
// unprivileged user.
TEST (PresetUnprivileged, DISABLED_UnreadablePresetChangesNothing)
{
    // Done first, so every file access below runs under the unprivileged user.
    ASSERT_TRUE (ChildTestRun::becomeUnprivileged());
    const juce::File folder (ChildTestRun::variable ("LUMENFALL_PRESETS_FOLDER"));

    TestProcessor processor;
    PresetManager manager (processor, processor.state(), folder, ".ormo", nullptr);
    manager.setLoadFunction ([&processor] (const void* data, int size) { processor.loadPresetState (data, size); });
    ScriptedChooser chooser;
    manager.setChooserLauncher (chooser.launcher());

    const auto locked = folder.getChildFile ("User/Locked.ormo");
    // The file is still listed: listing works even when the file cannot be read.
    ASSERT_EQ (manager.findPreset ({ locked, "User" }).file, locked);

    // The failed load must leave everything as it was. The load function is never called, no
    // current-preset child appears, the current preset stays the default, and no chooser request
    // is made.
    EXPECT_FALSE (manager.loadPreset ({ locked, "User" }));
    EXPECT_EQ (processor.presetLoads, 0);
    EXPECT_FALSE (processor.state().state.getChildWithName (SharedIds::currPreset).isValid());
    EXPECT_EQ (manager.getCurrentPreset(), PresetInfo());
    EXPECT_TRUE (chooser.requests.empty());
}

TEST_F (PresetFileSafetyTest, UnreadablePresetChangesNothing)
{
    // Skips, with the given reason, where an unprivileged child cannot be run.
    if (! ChildTestRun::canRunUnprivileged())
        GTEST_SKIP() << ChildTestRun::cannotRunUnprivileged;

    const auto locked = addFile ("User/Locked.ormo", makeBlob (70.0f, 0.0f, 5.0f));
    // Lets the unprivileged child reach the folder; chmod 0 then takes away all access to the
    // preset file.
    ChildTestRun::openToEveryone (root);
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0), 0);

    ChildTestRun::Child child ("PresetUnprivileged.DISABLED_UnreadablePresetChangesNothing",
                               { { "LUMENFALL_PRESETS_FOLDER", folder.getFullPathName() } }, root);
    // The result of the child's run of the disabled test above.
    EXPECT_TRUE (child.finish());
}
