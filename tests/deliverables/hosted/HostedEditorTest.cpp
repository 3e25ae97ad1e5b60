// The editor as a VST3 host gets it: the host asks whether there is one,
// opens it in a window of its own, resizes it, closes it and opens it again,
// and restores states that carry a size. The host's window is the framework's
// hosted editor, which embeds the plug-in's own window (XEmbed) and talks to
// it through the plug-in's view: its size, the host's resize checked against
// the plug-in's limits, and the plug-in's requests to resize.
//
// Hosts that ask which parameter lies under the mouse do it through the
// view's parameter finder, which the framework's VST3 wrapper does not offer;
// the editor's answer is checked in its own runner.
#include "HostedPlugin.h"
#include "support/ScreenCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
    /** The host's window around a plug-in's editor, as the framework's own
        plug-in host makes it: the editor is the window's content, and the
        window follows the editor's size. */
    class HostWindow  : public juce::DocumentWindow
    {
    public:
        explicit HostWindow (juce::AudioProcessorEditor& editor)
            : juce::DocumentWindow ("Lumenfall", juce::Colours::darkgrey, 0)
        {
            setUsingNativeTitleBar (false);
            setContentNonOwned (&editor, true);
            setTopLeftPosition (30, 30);
            setVisible (true);
        }

        ~HostWindow() override
        {
            clearContentComponent();
        }
    };

    /** The plug-in's own state inside the host's state blob. The framework's
        hosting keeps what the plug-in's component wrote, base64-encoded, in
        the element "IComponent" of its "VST3PluginState"; the component wrote
        the plug-in's state tree as XML in the framework's binary wrapper. */
    std::unique_ptr<juce::XmlElement> pluginState (const juce::MemoryBlock& hostState)
    {
        auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

        if (host == nullptr || ! host->hasTagName ("VST3PluginState"))
            return {};

        auto* component = host->getChildByName ("IComponent");

        if (component == nullptr)
            return {};

        juce::MemoryBlock blob;

        if (! blob.fromBase64Encoding (component->getAllSubText().trim()))
            return {};

        return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    }

    /** The host's state blob with the plug-in's own state replaced by xml. */
    juce::MemoryBlock withPluginState (const juce::MemoryBlock& hostState, const juce::XmlElement& xml)
    {
        auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock result;

        if (host == nullptr)
            return result;

        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (xml, blob);

        if (auto* component = host->getChildByName ("IComponent"))
        {
            component->deleteAllTextElements();
            component->addTextElement (blob.toBase64Encoding());
        }

        juce::AudioProcessor::copyXmlToBinary (*host, result);
        return result;
    }

    /** The editor scale stored in the plug-in's state, as the host saves
        it, in single precision (the state's XML keeps 15 decimals, and the
        editor reads the scale in single precision); -1 when there is none. */
    float storedScale (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock saved;
        plugin.getStateInformation (saved);

        if (auto xml = pluginState (saved))
            if (xml->hasAttribute ("scale_fac_id"))
                return (float) xml->getDoubleAttribute ("scale_fac_id");

        return -1.0f;
    }

    /** Pixels of the screen area that are within 24 of the picture's in
        every channel. */
    int matchingPixels (juce::Rectangle<int> area, const juce::Image& picture)
    {
        const auto pixels = ScreenCapture::grab (area.getX(), area.getY(), area.getWidth(), area.getHeight());

        if (pixels.size() != (size_t) (area.getWidth() * area.getHeight())
            || picture.getWidth() != area.getWidth() || picture.getHeight() != area.getHeight())
            return 0;

        int matching = 0;

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const juce::Colour screen (pixels[(size_t) (y * area.getWidth() + x)]);
                const auto expected = picture.getPixelAt (x, y);
                const int distance = juce::jmax (std::abs (screen.getRed() - expected.getRed()),
                                                 std::abs (screen.getGreen() - expected.getGreen()),
                                                 std::abs (screen.getBlue() - expected.getBlue()));
                if (distance <= 24)
                    ++matching;
            }
        }

        return matching;
    }

    class HostedEditor  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            plugin = loadPlugin();
            ASSERT_NE (plugin, nullptr);
        }

        void TearDown() override
        {
            closeEditor();
        }

        static std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
        {
            juce::String error;
            auto instance = HostedPlugin::load (48000.0, 512, error);
            EXPECT_NE (instance, nullptr) << error;
            return instance;
        }

        /** Asks the instance for its editor, as a host does. The host's
            editor takes the size the plug-in's view reports. */
        juce::AudioProcessorEditor* createEditor (juce::AudioPluginInstance& instance)
        {
            closeEditor();
            editor.reset (instance.createEditorIfNeeded());
            return editor.get();
        }

        /** Puts the editor in a window on the screen. The plug-in's view is
            attached to it then (from then on the plug-in serves its messages
            from the host's message loop), and the host checks the size with
            the view before it gives the view its size. */
        void showEditor()
        {
            window = std::make_unique<HostWindow> (*editor);
            HostedPlugin::pumpMessages (100);
        }

        juce::AudioProcessorEditor* openEditor (juce::AudioPluginInstance& instance)
        {
            if (createEditor (instance) != nullptr)
                showEditor();

            return editor.get();
        }

        /** Takes the window down and deletes the editor (which lets the
            plug-in's view go), as a host does. */
        void closeEditor()
        {
            window.reset();
            editor.reset();
            HostedPlugin::pumpMessages (50);
        }

        /** Whether the host's editor has that size, once the plug-in's
            messages have been served (at most five seconds). */
        bool hasSize (int width, int height)
        {
            return HostedPlugin::pumpMessagesUntil ([&] { return editor->getWidth() == width && editor->getHeight() == height; },
                                                    5000);
        }

        juce::String size() const
        {
            return juce::String (editor->getWidth()) + " x " + juce::String (editor->getHeight());
        }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<HostWindow> window;
    };

    // Sizes, as the editor computes them: trunc (770 x scale) by
    // trunc (302 x scale) in single precision. The host's size check (the
    // framework's VST3 wrapper over the editor's limits 970 x 380 to
    // 2910 x 1141 and its ratio 770 / 302 = 2.5496688f) holds the size to
    // the limits, then takes the other side from the ratio and rounds up:
    // too wide, width = height x 2.5496688; too tall, height = width / 2.5496688.
}

//==============================================================================
TEST_F (HostedEditor, AFreshInstanceOffers970By380AndShowsItsFace)
{
    ASSERT_TRUE (plugin->hasEditor());

    // The view's size: trunc (770 x 1.26f) = trunc (970.2) = 970 by
    // trunc (302 x 1.26f) = trunc (380.52) = 380.
    auto* e = createEditor (*plugin);
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (plugin->getActiveEditor(), e);
    EXPECT_EQ (e->getWidth(), 970);
    EXPECT_EQ (e->getHeight(), 380);

    // 380 / 302 is below the smallest scale: 1.26 is stored.
    EXPECT_EQ (storedScale (*plugin), 1.2599999904632568f);

    // Shown, the size is checked. 970 x 380 is wider than the ratio
    // (970 / 380 = 2.5526), and 380 x 2.5496688 = 968.87 is below the
    // smallest width, so the width stays 970 and the height becomes
    // 970 / 2.5496688 = 380.44, rounded up, 381. The editor, given a height
    // of 381, stores 381 / 302 = 1.2615894f and sizes itself at
    // trunc (770 x 1.2615894f) = trunc (971.42) = 971 by
    // trunc (302 x 1.2615894f) = 381, which the host then takes. The pixel
    // comes from the limits themselves: the smallest size is not at the ratio.
    showEditor();
    EXPECT_EQ (window->getContentComponent(), e);
    EXPECT_TRUE (hasSize (971, 381)) << size();
    EXPECT_EQ (storedScale (*plugin), 1.2615894079208374f);

    // The window shows the plug-in's face, not the host's black backing: a
    // fresh state is the light theme with power on, as the editor's own
    // reference picture of that look shows it at 970 x 380 (the face is
    // drawn 0.13 % larger here, which moves its edges by at most a pixel).
    const auto picture = juce::ImageFileFormat::loadFrom (juce::File (LUMENFALL_EDITOR_PICTURES).getChildFile ("light-power-on.png"));
    ASSERT_TRUE (picture.isValid());

    const auto area = e->getScreenBounds().withSize (picture.getWidth(), picture.getHeight());
    const int total = area.getWidth() * area.getHeight();

    EXPECT_TRUE (HostedPlugin::pumpMessagesUntil ([&] { return matchingPixels (area, picture) > total * 9 / 10; }))
        << matchingPixels (area, picture) << " of " << total << " pixels match";
}

//==============================================================================
namespace
{
    struct HostResize
    {
        const char* name;
        int askedWidth, askedHeight;    // what the host asks for
        int width, height;              // what the host's window gets
        float scale;                    // what the editor stores
        int editorWidth, editorHeight;  // the editor's own size at that scale
    };

    void PrintTo (const HostResize& c, std::ostream* os)   { *os << c.name; }

    const HostResize hostResizes[] = {
        // Too wide: 500 x 2.5496688 = 1274.83, rounded up 1275. Stored
        // 500 / 302 = 1.6556292f; trunc (770 x 1.6556292f) = trunc (1274.83)
        // = 1274 by trunc (302 x 1.6556292f) = 500.
        { "height500", 2000, 500, 1275, 500, 1.6556291580200195f, 1274, 500 },

        // Held to 2910 x 1141, then too wide: 1141 x 2.5496688 = 2909.17,
        // rounded up 2910. Stored 1141 / 302 = 3.7781458f;
        // trunc (770 x 3.7781458f) = trunc (2909.17) = 2909 by 1141.
        { "beyondTheLargest", 4000, 2000, 2910, 1141, 3.7781457901000977f, 2909, 1141 },
    };

    class HostedEditorResize  : public HostedEditor,
                                public ::testing::WithParamInterface<HostResize> {};
}

TEST_P (HostedEditorResize, KeepsTheRatioStoresTheScaleAndComesBackAtTheSavedSize)
{
    const auto& c = GetParam();
    ASSERT_NE (openEditor (*plugin), nullptr);

    // The host resizes its editor (as when the user drags its window): it
    // checks the size with the plug-in's view and gives the view the result.
    editor->setSize (c.askedWidth, c.askedHeight);
    EXPECT_TRUE (hasSize (c.width, c.height)) << size();
    EXPECT_EQ (storedScale (*plugin), c.scale);

    // A host that asks the view for its size again (the framework's host
    // does when the display scale is set) gets the editor's own size.
    editor->setScaleFactor (1.0f);
    EXPECT_TRUE (hasSize (c.editorWidth, c.editorHeight)) << size();
    EXPECT_EQ (storedScale (*plugin), c.scale);

    // Closed and opened again, the editor comes back at the saved size,
    // which passes the host's check unchanged.
    closeEditor();
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);

    ASSERT_NE (createEditor (*plugin), nullptr);
    EXPECT_EQ (editor->getWidth(), c.editorWidth);
    EXPECT_EQ (editor->getHeight(), c.editorHeight);

    showEditor();
    EXPECT_TRUE (hasSize (c.editorWidth, c.editorHeight)) << size();
    EXPECT_EQ (storedScale (*plugin), c.scale);
}

INSTANTIATE_TEST_SUITE_P (Sizes, HostedEditorResize, ::testing::ValuesIn (hostResizes),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
namespace
{
    struct RestoredScale
    {
        const char* name;
        const char* stored;             // the attribute's text in the state
        int width, height;              // the size the plug-in's view reports
        int shownWidth, shownHeight;    // after the host's size check
    };

    void PrintTo (const RestoredScale& c, std::ostream* os)   { *os << c.name; }

    const RestoredScale restoredScales[] = {
        // trunc (770 x 2) = 1540, trunc (302 x 2) = 604; 1540 / 604 is the
        // ratio itself (2.5496688f), and 1540 / 2.5496688f = 604.0.
        { "two", "2.0", 1540, 604, 1540, 604 },

        // A stored scale beyond 1.26 .. 3.78 is held there, and one that is
        // not a number counts as 1.26: a state from anywhere never asks the
        // host for an absurd window. At 3.78, 2910 x 1141 checks as 2910 x
        // 1141 (1141 x 2.5496688 = 2909.17, rounded up); at 1.26, 970 x 380
        // checks as 970 x 381 and the editor then settles at 971 x 381 (see
        // the fresh instance).
        { "five", "5.0", 2910, 1141, 2910, 1141 },
        { "huge", "1e9", 2910, 1141, 2910, 1141 },
        { "half", "0.5", 970, 380, 971, 381 },
        { "nan", "nan", 970, 380, 971, 381 },
    };

    class HostedEditorRestored  : public HostedEditor,
                                  public ::testing::WithParamInterface<RestoredScale> {};
}

TEST_P (HostedEditorRestored, OpensAtTheSizeOfTheRestoredScale)
{
    const auto& c = GetParam();

    // A state saved by the host, its scale changed as a project file could
    // hold it, restored into a fresh instance.
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    auto xml = pluginState (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("ORMOVERB_1"));
    xml->setAttribute ("scale_fac_id", c.stored);

    auto restored = loadPlugin();
    ASSERT_NE (restored, nullptr);
    const auto blob = withPluginState (saved, *xml);
    restored->setStateInformation (blob.getData(), (int) blob.getSize());

    ASSERT_NE (createEditor (*restored), nullptr);
    EXPECT_EQ (editor->getWidth(), c.width);
    EXPECT_EQ (editor->getHeight(), c.height);

    showEditor();
    EXPECT_TRUE (hasSize (c.shownWidth, c.shownHeight)) << size();

    closeEditor();
}

INSTANTIATE_TEST_SUITE_P (Scales, HostedEditorRestored, ::testing::ValuesIn (restoredScales),
                          [] (const auto& info) { return std::string (info.param.name); });
