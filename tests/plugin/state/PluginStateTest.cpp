/*
 * Tests for how the processor saves and restores its state. The blob is the framework's binary
 * wrapper around one line of XML whose root is ORMOVERB_1. It checks the wrapper's layout, a round
 * trip into a new instance, and that damaged or foreign blobs change nothing. It also covers the
 * preset loader that keeps the user's own settings, the default state stored in the settings file,
 * and preset files loaded through the preset manager.
 */
#include "plugin/ProcessorFixture.h"

#include "SharedIds.h"

#include <cstring>
#include <limits>
#include <vector>

using namespace ProcessorTesting;

namespace
{
    juce::MemoryBlock blobOf (ORMOTemplateAudioProcessor& processor)
    {
        // Fills a fresh block with the processor's current state, so each call shows the state at
        // that moment.
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return blob;
    }

    /** The framework's blob around an XML text: magic "VC2!", length, text, zero byte. */
    juce::MemoryBlock blobAround (const juce::String& xmlText)
    {
        // The UTF-8 copy must stay alive while its address is used below; strlen gives its byte
        // count, not its character count.
        const auto utf8 = xmlText.toUTF8();
        const auto length = (juce::uint32) std::strlen (utf8.getAddress());

        juce::MemoryOutputStream out;
        // The same magic the real blob starts with. MemoryOutputStream writes ints little-endian,
        // as the layout test reads them back.
        out.writeInt ((int) 0x21324356);
        // The length counts only the text, not the trailing zero byte written after it.
        out.writeInt ((int) length);
        out.write (utf8.getAddress(), length);
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    float value (ORMOTemplateAudioProcessor& processor, const char* id)
    {
        // Reads the plain (unnormalised) value through the parameter manager, e.g. 4.0 for the
        // fifth word of "size", not its 0..1 position.
        return processor.getParameterManager().getRawValue (id);
    }

    void set (ORMOTemplateAudioProcessor& processor, const char* id, float plainValue)
    {
        // Sets a plain value through the same manager; the tests pass values in each parameter's
        // own units (dB, %, ms, list index).
        processor.getParameterManager().setParameterValue (id, plainValue);
    }

    juce::ValueTree liveState (ORMOTemplateAudioProcessor& processor)
    {
        // Returns a handle to the processor's own tree, not a copy, so setProperty and appendChild
        // on it change the live state.
        return processor.getParameterState().state;
    }
}

//==============================================================================
TEST_F (ProcessorTest, StateBlobLayout)
{
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    const auto blob = blobOf (*processor);

    // Nine bytes are the minimum with an empty text: four of magic, four of length, one closing
    // zero.
    ASSERT_GT (blob.getSize(), 9u);
    const auto* bytes = static_cast<const unsigned char*> (blob.getData());

    // "VC2!", then the length of the text: the whole blob less 9 bytes.
    EXPECT_EQ (std::vector<unsigned char> (bytes, bytes + 4), (std::vector<unsigned char> { 0x56, 0x43, 0x32, 0x21 }));
    // Little-endian decode: bytes[4] is the lowest byte. For a 300-byte text, bytes 4..7 are 0x2C,
    // 0x01, 0, 0, and the blob is 309 bytes long.
    const auto length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8)
                      | ((juce::uint32) bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ ((size_t) length, blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    // Reads exactly length bytes after the 8-byte header, so the closing zero is not part of the
    // string.
    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), (size_t) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <ORMOVERB_1")) << text;
    EXPECT_FALSE (text.containsChar ('\n'));
    // An untouched processor must hold the default size of 2.0, written with one decimal.
    EXPECT_TRUE (text.contains ("<PARAM id=\"size\" value=\"2.0\"/>")) << text;
}

TEST_F (ProcessorTest, StateRoundTripsIntoAFreshProcessor)
{
    auto original = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);

    // One parameter of each kind the state must carry, set to a value away from its default so a
    // lost value shows.
    set (*original, "size", 4.0f);                  // a word list
    set (*original, "host_bypass", 1.0f);           // the boolean
    set (*original, "hiCut", 894.4f);               // a logarithmic range
    set (*original, "StartTimeMsID", 333.0f);       // a skewed range
    set (*original, "tilt_trans", -35.0f);
    set (*original, "colorID", 0.0f);
    // Properties and child trees added to the live state must survive the blob too, not just
    // parameters.
    liveState (*original).setProperty (SharedIds::scaleFactor, 1.5, nullptr);

    juce::ValueTree current (SharedIds::currPreset);
    current.setProperty (SharedIds::currFile, "/presets/Halls/Big Hall.ormo", nullptr);
    current.setProperty (SharedIds::currCat, "Halls", nullptr);
    liveState (*original).appendChild (current, nullptr);

    const auto blob = blobOf (*original);

    // A separate storage root keeps the first instance's settings file out of it, so only the blob
    // can carry the values across.
    TemporaryRoot otherRoot;
    auto restored = std::make_unique<ORMOTemplateAudioProcessor> (otherRoot.folder);
    restored->setStateInformation (blob.getData(), (int) blob.getSize());

    for (const auto* parameter : original->getParameters())
    {
        // Assumes every parameter is a RangedAudioParameter; this is the only way the loop gets
        // each one's ID.
        const auto& id = dynamic_cast<const juce::RangedAudioParameter*> (parameter)->paramID;
        EXPECT_EQ (value (*restored, id.toRawUTF8()), value (*original, id.toRawUTF8())) << id;
    }

    EXPECT_EQ (value (*restored, "size"), 4.0f);
    EXPECT_EQ (value (*restored, "host_bypass"), 1.0f);
    // A logarithmic range may not give back the same float exactly, hence the tolerance.
    EXPECT_NEAR (value (*restored, "hiCut"), 894.4f, 0.01f);
    EXPECT_EQ ((double) liveState (*restored)[SharedIds::scaleFactor], 1.5);

    const auto restoredPreset = liveState (*restored).getChildWithName (SharedIds::currPreset);
    ASSERT_TRUE (restoredPreset.isValid());
    EXPECT_EQ (restoredPreset[SharedIds::currFile].toString(), "/presets/Halls/Big Hall.ormo");
    EXPECT_EQ (restoredPreset[SharedIds::currCat].toString(), "Halls");

    // The restored values reach the effect chain at the next drain.
    restored->prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (restored->getEffect().size, 100.0);
    // The restored host_bypass of 1 has to start a bypass once the values are drained.
    EXPECT_TRUE (restored->isBypassInProgress());
}

TEST_F (ProcessorTest, BlobsThatAreNotOursChangeNothing)
{
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    set (*processor, "size", 3.0f);
    set (*processor, "dryWet", 70.0f);
    liveState (*processor).setProperty (SharedIds::scaleFactor, 2.0, nullptr);

    // A valid blob of this very state; the cases below are bent copies of it or hand-built ones.
    auto valid = blobOf (*processor);

    // The blob is taken by value, so valid stays intact for the next case; the first four bytes
    // are overwritten.
    auto withMagic = [] (juce::MemoryBlock blob, juce::uint32 magic)
    {
        blob.copyFrom (&magic, 0, 4);
        return blob;
    };

    // Bytes 4..7 are the length field; zero gives a well-formed header with no text.
    auto withLength = [] (juce::MemoryBlock blob, juce::uint32 length)
    {
        blob.copyFrom (&length, 4, 4);
        return blob;
    };

    struct Case { const char* what; juce::MemoryBlock blob; };

    // Each case misses a different check: size, header, magic, length, parsing, root tag, wrapper,
    // depth. A tag that only starts with ORMOVERB_1 is refused too; a plain XML text of 13 bytes
    // lacks the binary header.
    const Case cases[] = {
        { "empty",              {} },
        { "eight bytes",        juce::MemoryBlock (valid.getData(), 8) },
        { "another magic",      withMagic (valid, 0x21324357) },
        { "length zero",        withLength (valid, 0) },
        { "not XML",            blobAround ("this is not XML at all") },
        { "another root tag",   blobAround ("<OTHER_1 scale_fac_id=\"3\"><PARAM id=\"size\" value=\"0.0\"/></OTHER_1>") },
        { "a longer tag",       blobAround ("<ORMOVERB_10><PARAM id=\"size\" value=\"0.0\"/></ORMOVERB_10>") },
        { "a plain XML file",   juce::MemoryBlock ("<ORMOVERB_1/>", 13) },
        // Half a million levels: parsed recursively, this would exhaust the stack.
        { "nested too deeply",  blobAround ("<ORMOVERB_1>" + juce::String::repeatedString ("<a>", 500000) + "</ORMOVERB_1>") },
    };

    // A deep copy, since comparing against liveState itself would compare the tree with its own
    // shared object.
    const auto before = liveState (*processor).createCopy();

    for (const auto& c : cases)
    {
        processor->setStateInformation (c.blob.getData(), (int) c.blob.getSize());

        // isEquivalentTo compares content, so any property, child or value a rejected blob touched
        // would show here.
        EXPECT_TRUE (liveState (*processor).isEquivalentTo (before)) << c.what;
        EXPECT_EQ (value (*processor, "size"), 3.0f) << c.what;
        EXPECT_EQ (value (*processor, "dryWet"), 70.0f) << c.what;
    }

    // A null pointer with a nonzero size and a negative size must both be ignored rather than
    // read.
    processor->setStateInformation (nullptr, 100);
    processor->setStateInformation (valid.getData(), -5);
    EXPECT_TRUE (liveState (*processor).isEquivalentTo (before));
}

TEST_F (ProcessorTest, ATagInAnotherCaseIsRestoredUnderOurs)
{
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    // The root tag differs from ours only in case; scale_fac_id is the stored scale factor.
    const auto blob = blobAround ("<ormoverb_1 scale_fac_id=\"1.25\"><PARAM id=\"size\" value=\"1.0\"/></ormoverb_1>");

    processor->setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (value (*processor, "size"), 1.0f);
    // After loading, the live tree carries our own capitalisation again, and so do later saves
    // (checked below).
    EXPECT_EQ (liveState (*processor).getType().toString(), "ORMOVERB_1");
    EXPECT_EQ ((double) liveState (*processor)[SharedIds::scaleFactor], 1.25);

    // Parameters missing from the blob keep their values and get their place in the tree.
    EXPECT_EQ (value (*processor, "dryWet"), 50.0f);
    // The blob held one PARAM, yet the tree still has its full count of children.
    EXPECT_EQ (liveState (*processor).getNumChildren(), 33);

    // Two calls to blobOf give two equal blobs; the data pointer and size come from separate
    // temporaries, each alive until the end of this statement.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blobOf (*processor).getData(), (int) blobOf (*processor).getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ORMOVERB_1");
}

TEST_F (ProcessorTest, ValuesThatAreNotNumbersAreSkipped)
{
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    set (*processor, "dryWet", 70.0f);

    // Three non-finite values and one valid one; the valid one must still be applied despite the
    // others.
    const auto blob = blobAround ("<ORMOVERB_1>"
                                  "<PARAM id=\"size\" value=\"nan\"/>"
                                  "<PARAM id=\"dryWet\" value=\"inf\"/>"
                                  "<PARAM id=\"endTimdID\" value=\"-inf\"/>"
                                  "<PARAM id=\"width\" value=\"40.0\"/>"
                                  "</ORMOVERB_1>");

    processor->setStateInformation (blob.getData(), (int) blob.getSize());

    // Skipped values leave what the parameter had before: the default 2 for size, the 70 set above
    // for dryWet.
    EXPECT_EQ (value (*processor, "size"), 2.0f);
    EXPECT_EQ (value (*processor, "dryWet"), 70.0f);
    EXPECT_EQ (value (*processor, "endTimdID"), 15.0f);
    EXPECT_EQ (value (*processor, "width"), 40.0f);

    processor->prepareToPlay (sampleRate, blockSize);
    // The effect chain must get the kept index too, not a value converted from -inf.
    EXPECT_EQ (processor->getEffect().endIndex, 15);
}

//==============================================================================
// The preset loader keeps the user's own settings across a load.
TEST_F (ProcessorTest, PresetLoadKeepsThemeHelpScaleAndWetLock)
{
    // expectedMix shows the wet lock at work: only the processor's lock before the load counts;
    // the lock stored in the preset has no say.
    struct Case { bool lockedBefore; bool lockedInPreset; float expectedMix; };

    const Case cases[] = {
        { false, false, 80.0f },
        { false, true,  80.0f },
        { true,  false, 30.0f },
        { true,  true,  30.0f },
    };

    for (const auto& c : cases)
    {
        // Names the case in any failure, since all four share the same expectations.
        SCOPED_TRACE (juce::String ("lock before ") + (c.lockedBefore ? "on" : "off")
                      + ", in the preset " + (c.lockedInPreset ? "on" : "off"));

        TemporaryRoot presetRoot;
        // The preset comes from its own storage root, so its settings file cannot affect the
        // target processor.
        auto source = std::make_unique<ORMOTemplateAudioProcessor> (presetRoot.folder);
        set (*source, "colorID", 1.0f);
        set (*source, "helpModeID", 0.0f);
        set (*source, "dryWet", 80.0f);
        set (*source, "wetLock", c.lockedInPreset ? 1.0f : 0.0f);
        set (*source, "lightModeID", 1.0f);
        set (*source, "power", 0.0f);
        set (*source, "size", 4.0f);
        liveState (*source).setProperty (SharedIds::scaleFactor, 2.0, nullptr);
        const auto preset = blobOf (*source);

        auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
        set (*processor, "colorID", 0.0f);
        set (*processor, "helpModeID", 1.0f);
        set (*processor, "dryWet", 30.0f);
        set (*processor, "wetLock", c.lockedBefore ? 1.0f : 0.0f);
        liveState (*processor).setProperty (SharedIds::scaleFactor, 1.25, nullptr);

        // Unlike setStateInformation, this loader keeps theme, help mode, scale factor and wet
        // lock, and keeps the mix when it is locked.
        processor->loadPresetState (preset.getData(), (int) preset.getSize());

        // Kept.
        EXPECT_EQ (value (*processor, "colorID"), 0.0f);
        EXPECT_EQ (value (*processor, "helpModeID"), 1.0f);
        // The lock itself is never taken from the preset, whichever way it was stored.
        EXPECT_EQ (value (*processor, "wetLock"), c.lockedBefore ? 1.0f : 0.0f);
        EXPECT_EQ ((double) liveState (*processor)[SharedIds::scaleFactor], 1.25);
        EXPECT_EQ (value (*processor, "dryWet"), c.expectedMix);

        // Taken from the preset.
        EXPECT_EQ (value (*processor, "lightModeID"), 1.0f);
        EXPECT_EQ (value (*processor, "power"), 0.0f);
        EXPECT_EQ (value (*processor, "size"), 4.0f);
    }
}

TEST_F (ProcessorTest, ADamagedPresetChangesNoParameter)
{
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    set (*processor, "size", 3.0f);
    set (*processor, "dryWet", 30.0f);
    set (*processor, "wetLock", 1.0f);
    set (*processor, "colorID", 0.0f);
    liveState (*processor).setProperty (SharedIds::scaleFactor, 1.25, nullptr);

    std::vector<float> before;
    for (auto* parameter : processor->getParameters())
        before.push_back (parameter->getValue());

    // Eleven bytes: the right magic followed by seven letters, so the header passes the magic
    // check but nothing after it forms a valid blob.
    const juce::MemoryBlock damaged ("\x56\x43\x32\x21garbage", 11);
    processor->loadPresetState (damaged.getData(), (int) damaged.getSize());
    // An empty, null preset must be ignored as well.
    processor->loadPresetState (nullptr, 0);

    // Compares normalised values, so a change in any parameter shows, not just the ones set above.
    for (int i = 0; i < processor->getParameters().size(); ++i)
        EXPECT_EQ (processor->getParameters()[i]->getValue(), before[(size_t) i]) << i;

    EXPECT_EQ ((double) liveState (*processor)[SharedIds::scaleFactor], 1.25);
}

//==============================================================================
TEST_F (ProcessorTest, TheFirstRunStoresTheDefaultsAsDefaultState)
{
    // Building the processor is enough to write the settings file; no store call is made.
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);

    // Read back from the file, independently of the settings class.
    juce::FileInputStream in (processor->getSettingsFile());
    ASSERT_TRUE (in.openedOk());
    const auto settings = juce::ValueTree::readFromStream (in);

    ASSERT_TRUE (settings.hasType ("preferences"));
    const auto stored = settings.getChildWithName ("ORMOVERB_1");
    ASSERT_TRUE (stored.isValid());
    // The stored default must have the full count of children.
    EXPECT_EQ (stored.getNumChildren(), 33);
    EXPECT_EQ ((double) stored.getChildWithProperty ("id", "size")["value"], 2.0);
    EXPECT_EQ ((double) stored.getChildWithProperty ("id", "EndTimeMsID")["value"], 2500.0);
}

TEST_F (ProcessorTest, AStoredDefaultStartsTheNextInstance)
{
    {
        auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
        set (*processor, "size", 4.0f);
        set (*processor, "dryWet", 20.0f);
        liveState (*processor).setProperty (SharedIds::scaleFactor, 1.5, nullptr);

        // Storing twice must replace the earlier default, not add a second one, as the count below
        // checks.
        processor->storeDefaultState();
        processor->storeDefaultState();
    }

    // Read only after the processor is destroyed, so nothing but the settings file can carry the
    // values.
    juce::FileInputStream in (Preferences::getSettingsFile (root.folder));
    const auto settings = juce::ValueTree::readFromStream (in);
    int defaults = 0;

    for (const auto& child : settings)
        defaults += child.hasType ("ORMOVERB_1") ? 1 : 0;

    EXPECT_EQ (defaults, 1);

    auto next = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    EXPECT_EQ (value (*next, "size"), 4.0f);
    EXPECT_EQ (value (*next, "dryWet"), 20.0f);
    EXPECT_EQ ((double) liveState (*next)[SharedIds::scaleFactor], 1.5);

    next->prepareToPlay (sampleRate, blockSize);
    // The stored default size of 4 reaches the effect as 100.0, the same as a restored blob.
    EXPECT_EQ (next->getEffect().size, 100.0);
}

TEST_F (ProcessorTest, ApplyingTheDefaultKeepsTheLiveTree)
{
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    set (*processor, "width", -30.0f);
    liveState (*processor).setProperty (SharedIds::scaleFactor, 1.75, nullptr);
    processor->storeDefaultState();

    set (*processor, "width", 60.0f);
    liveState (*processor).setProperty (SharedIds::scaleFactor, 1.0, nullptr);
    // A handle to the same tree object, so the check below detects a swapped tree, not just
    // changed values.
    const auto treeBefore = liveState (*processor);

    processor->applyDefaultState();

    EXPECT_EQ (value (*processor, "width"), -30.0f);
    EXPECT_EQ ((double) liveState (*processor)[SharedIds::scaleFactor], 1.75);
    // ValueTree's == compares identity, not content; listeners on the old tree keep working only
    // if it is the same object.
    EXPECT_TRUE (liveState (*processor) == treeBefore) << "the same tree object, changed in place";

    // Without a stored default nothing happens.
    auto settings = processor->getPreferences().getRoot();
    // Removing the stored default from the preferences root in memory; applyDefaultState must then
    // leave the values alone.
    settings.removeChild (settings.getChildWithName ("ORMOVERB_1"), nullptr);
    set (*processor, "width", 10.0f);
    processor->applyDefaultState();
    EXPECT_EQ (value (*processor, "width"), 10.0f);
}

TEST_F (ProcessorTest, ADefaultStateWithValuesThatAreNotNumbersKeepsTheDefaults)
{
    {
        // Writes the stored default straight through Preferences before any processor exists, so
        // the next construction reads it.
        Preferences preferences (root.folder);
        juce::ValueTree stored ("ORMOVERB_1");
        juce::ValueTree parameter ("PARAM");
        parameter.setProperty ("id", "dryWet", nullptr);
        parameter.setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
        stored.appendChild (parameter, nullptr);
        preferences.getRoot().appendChild (stored, nullptr);
    }

    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    // The NaN must be skipped, leaving the parameter at its default of 50.
    EXPECT_EQ (value (*processor, "dryWet"), 50.0f);

    // The parameters the stored state lacks keep their place in the live tree.
    EXPECT_EQ (liveState (*processor).getNumChildren(), 33);
    // modDepth is absent from the stored state, yet it must still be in the live tree.
    EXPECT_TRUE (liveState (*processor).getChildWithProperty ("id", "modDepth").isValid());
}

//==============================================================================
// The processor's preset library: its folder under the storage root, and
// preset files loaded through the loader that keeps the user's settings.
TEST_F (ProcessorTest, PresetFilesLoadThroughTheKeepingLoader)
{
    auto processor = std::make_unique<ORMOTemplateAudioProcessor> (root.folder);
    const auto presetsFolder = root.folder.getChildFile ("ORMO Audio/presets/Lumenfall");

    EXPECT_EQ (processor->getPresetsFolder(), presetsFolder);
    // The processor creates the User subfolder itself; the preset file below is written into it.
    EXPECT_TRUE (presetsFolder.getChildFile ("User").isDirectory());

    TemporaryRoot sourceRoot;
    auto source = std::make_unique<ORMOTemplateAudioProcessor> (sourceRoot.folder);
    set (*source, "size", 4.0f);
    set (*source, "colorID", 1.0f);
    set (*source, "dryWet", 90.0f);
    const auto blob = blobOf (*source);

    const auto file = presetsFolder.getChildFile ("User/Wide Hall.ormo");
    // A preset file holds the same blob format the processor saves.
    ASSERT_TRUE (file.replaceWithData (blob.getData(), blob.getSize()));

    set (*processor, "colorID", 0.0f);
    set (*processor, "wetLock", 1.0f);
    set (*processor, "dryWet", 35.0f);

    auto& presets = processor->getPresetManager();
    // The manager must rescan to see the file written after it was built.
    presets.refresh();
    ASSERT_EQ (presets.getPresetsInCategory (SharedIds::user).size(), 1);
    ASSERT_TRUE (presets.loadPreset (presets.getPresetsInCategory (SharedIds::user)[0]));

    EXPECT_EQ (value (*processor, "size"), 4.0f);
    // colorID stays the user's 0 and dryWet stays 35 because wetLock is on, while size is taken
    // from the file.
    EXPECT_EQ (value (*processor, "colorID"), 0.0f);
    EXPECT_EQ (value (*processor, "dryWet"), 35.0f);
    // A successful load also records the file as the current preset.
    EXPECT_EQ (presets.getCurrentPreset().file, file);
}
