// What a host learns about the effect through the VST3 interfaces: the tail
// it keeps processing for once the input falls silent, and the name of the
// one program.
#include "HostedPlugin.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <limits>

namespace
{
    /** The plug-in's component, as the host holds it. */
    struct ComponentFinder  : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override    { component = client.getIComponentPtr(); }

        Steinberg::Vst::IComponent* component = nullptr;
    };

    class HostView  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            juce::String error;
            plugin = HostedPlugin::load (48000.0, 512, error);
            ASSERT_NE (plugin, nullptr) << error;
        }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
    };
}

TEST_F (HostView, TheHostIsToldTheLongestTailAndForEverWhileFrozen)
{
    // 4 bars at 20 BPM = 48 s; x 6 (shimmer) = 288 s per 60 dB; x 2 to reach
    // -120 dBFS = 576 s; + one beat (3 s) reversed = 579 s. The host gets it
    // in samples: 579 x 48000 = 27 792 000, and turns it back into seconds.
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 579.0);

    auto* freeze = HostedPlugin::findParameter (*plugin, "Freeze");
    ASSERT_NE (freeze, nullptr);

    freeze->setValueNotifyingHost (1.0f);
    EXPECT_EQ (plugin->getTailLengthSeconds(), std::numeric_limits<double>::infinity());

    freeze->setValueNotifyingHost (0.0f);
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 579.0);
}

TEST_F (HostView, TheOneProgramHasAName)
{
    // Hosts and validators read programs through the unit information, as
    // a list of programs each with a name.
    ComponentFinder finder;
    plugin->getExtensions (finder);
    ASSERT_NE (finder.component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (finder.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units), Steinberg::kResultOk);
    ASSERT_NE (units, nullptr);

    ASSERT_EQ (units->getProgramListCount(), 1);

    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultOk);
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultOk);

    juce::String text (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name)));
    EXPECT_EQ (text, "Default");

    units->release();
}
