/*
 * Checks that replaceFileContents writes through a temporary file beside the target and skips any
 * temporary name that is already taken. It never follows a link there, and it never overwrites
 * anything in the way. The fixture builds a target folder and an outside folder under one unique
 * root. It plants a dangling link, a link to an outside file and another saver's file at three
 * temporary names, and the tests hand out names through a callback in a chosen order. One test
 * shows the first free name is used. The other shows that when no name is free the write fails and
 * leaves the target and everything planted alone.
 */
#include "SafeFileWrite.h"
#include "plugin/SpecialFiles.h"
#include "support/UniqueTemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
    /** A target file in a folder of its own, a folder outside it with a file
        that must never change, and things planted at the temporary names
        ".Room.ormo.<part>.saving" (the names the write documents) that the
        test hands out, in order. */
    class PlantedTemporaryNames  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Everything lives under this one root, so TearDown removes every file, link and
            // folder in one recursive delete.
            root = createUniqueTemporaryFolder ("safe write test");
            folder = root.getChildFile ("target dir");
            outside = root.getChildFile ("outside dir");
            existing = outside.getChildFile ("existing");
            target = folder.getChildFile ("Room.ormo");

            ASSERT_TRUE (folder.createDirectory().wasOk());
            ASSERT_TRUE (outside.createDirectory().wasOk());
            ASSERT_TRUE (existing.replaceWithText ("not to be touched"));
            ASSERT_TRUE (target.replaceWithText ("old"));

            // A dangling link: a writer that opened it to create would make "made" in the outside
            // folder, which expectPlantedThingsUntouched checks never appears.
            ASSERT_TRUE (SpecialFiles::makeLink (temporaryNamed ("dangling"), outside.getChildFile ("made")));
            // Writing through this link would change "existing", whose text is checked afterwards.
            ASSERT_TRUE (SpecialFiles::makeLink (temporaryNamed ("linked"), existing));
            // A plain file standing for another saver's temporary, which must keep its text.
            ASSERT_TRUE (temporaryNamed ("busy").replaceWithText ("another saver's"));
        }

        void TearDown() override
        {
            root.deleteRecursively();
        }

        juce::File temporaryNamed (const juce::String& part) const
        {
            // For example, the part "busy" gives ".Room.ormo.busy.saving", in the same folder as
            // the target.
            return folder.getChildFile (".Room.ormo." + part + ".saving");
        }

        /** Nothing planted was written through, replaced or removed. */
        void expectPlantedThingsUntouched() const
        {
            EXPECT_FALSE (outside.getChildFile ("made").exists());
            EXPECT_EQ (existing.loadFileAsString(), "not to be touched");
            EXPECT_TRUE (temporaryNamed ("dangling").isSymbolicLink());
            EXPECT_TRUE (temporaryNamed ("linked").isSymbolicLink());
            EXPECT_EQ (temporaryNamed ("busy").loadFileAsString(), "another saver's");
        }

        juce::File root, folder, outside, existing, target;
        // The length 12 leaves out the terminating zero, so the target ends up holding exactly
        // "new contents".
        const juce::MemoryBlock bytes { "new contents", 12 };
    };
}

TEST_F (PlantedTemporaryNames, AreSkippedWithoutBeingFollowed)
{
    // The first three parts name planted things, so "free" is the first name the writer can use.
    const juce::StringArray parts { "dangling", "linked", "busy", "free" };
    int handedOut = 0;

    // The callback hands out parts in order and counts how many were asked for.
    EXPECT_TRUE (replaceFileContents (target, bytes.getData(), bytes.getSize(), WhenFolderRefuses::fail,
                                      [&] { return parts[handedOut++]; }));

    // Four names were asked for: one per taken name, then "free", after which the writer stopped
    // asking.
    EXPECT_EQ (handedOut, 4);
    // The target is now a plain regular file, not a link left from the temporary.
    EXPECT_TRUE (SpecialFiles::isPlainRegularFile (target));
    EXPECT_EQ (target.loadFileAsString(), "new contents");
    // No file is left behind under the temporary name that was used.
    EXPECT_FALSE (temporaryNamed ("free").exists());
    expectPlantedThingsUntouched();
}

TEST_F (PlantedTemporaryNames, WhenEveryNameIsTakenTheWriteFailsAndChangesNothing)
{
    const juce::StringArray parts { "dangling", "linked", "busy" };
    int handedOut = 0;

    EXPECT_FALSE (replaceFileContents (target, bytes.getData(), bytes.getSize(), WhenFolderRefuses::fail,
                                       [&] { return parts[handedOut++ % parts.size()]; }));

    EXPECT_GT (handedOut, 3);   // tried again, and gave up
    EXPECT_EQ (target.loadFileAsString(), "old");
    expectPlantedThingsUntouched();
}
