// Loads the VST3 module as a Linux host does (dlopen, ModuleEntry,
// GetPluginFactory), runs one instance of the effect for a few blocks, lets
// everything go (instance, factory, ModuleExit, dlclose) and checks that the
// process no longer maps the module. A host that rescans or removes the
// plug-in does this, and loads it again later in the same process: so twice.
//
// Anything that pins the module (a GNU-unique symbol, a thread or callback
// left behind) keeps it in /proc/self/maps; a thread still running its code
// after the unmap crashes the runner.
//
// The plug-in's settings file and presets go to a fresh temporary home, never
// to the user's own.

#define INIT_CLASS_IID
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
    /** How many lines of /proc/self/maps map the given file. */
    int mappingsOf (const std::filesystem::path& file)
    {
        std::ifstream maps ("/proc/self/maps");
        int count = 0;

        for (std::string line; std::getline (maps, line);)
        {
            // address perms offset device inode, then the path (which may hold spaces)
            std::istringstream fields (line);
            std::string address, perms, offset, device, inode, path;
            fields >> address >> perms >> offset >> device >> inode >> std::ws;
            std::getline (fields, path);

            if (path == file.string())
                ++count;
        }

        return count;
    }

    template <typename Interface>
    Interface* queryAs (FUnknown* object)
    {
        void* result = nullptr;
        return object->queryInterface (Interface::iid, &result) == kResultOk ? static_cast<Interface*> (result) : nullptr;
    }

    /** The factory's class of the given category ("Audio Module Class"). */
    bool findClass (IPluginFactory& factory, const char* category, PClassInfo& found)
    {
        for (int32 i = 0; i < factory.countClasses(); ++i)
        {
            PClassInfo info {};

            if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, category) == 0)
            {
                found = info;
                return true;
            }
        }

        return false;
    }

    /** Stereo in and out, as a host that owns its buffers hands them over. */
    struct StereoBlock
    {
        explicit StereoBlock (int numSamples)
            : samples ((size_t) numSamples * 4, 0.0f)
        {
            for (size_t channel = 0; channel < 4; ++channel)
                channels[channel] = samples.data() + channel * (size_t) numSamples;

            input.numChannels = 2;
            input.channelBuffers32 = channels;
            output.numChannels = 2;
            output.channelBuffers32 = channels + 2;
        }

        std::vector<float> samples;
        float* channels[4] {};
        Vst::AudioBusBuffers input, output;
    };

    /** Creates the effect through the factory, processes a few blocks of a
        sine and destroys it again, as a host does for an instance. */
    void runOneInstance (IPluginFactory& factory)
    {
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 512;
        constexpr int numBlocks = 8;

        PClassInfo effectClass {};
        ASSERT_TRUE (findClass (factory, kVstAudioEffectClass, effectClass));

        void* object = nullptr;
        ASSERT_EQ (factory.createInstance (effectClass.cid, Vst::IComponent::iid, &object), kResultOk);
        auto* component = static_cast<Vst::IComponent*> (object);
        ASSERT_EQ (component->initialize (nullptr), kResultOk);

        auto* processor = queryAs<Vst::IAudioProcessor> (component);
        ASSERT_NE (processor, nullptr);

        Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
        EXPECT_EQ (processor->setBusArrangements (&stereo, 1, &stereo, 1), kResultTrue);

        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
        EXPECT_EQ (processor->setupProcessing (setup), kResultOk);
        EXPECT_EQ (component->activateBus (Vst::kAudio, Vst::kInput, 0, true), kResultOk);
        EXPECT_EQ (component->activateBus (Vst::kAudio, Vst::kOutput, 0, true), kResultOk);
        EXPECT_EQ (component->setActive (true), kResultOk);
        processor->setProcessing (true);

        Vst::ProcessContext context {};
        context.sampleRate = sampleRate;
        context.tempo = 120.0;
        context.state = Vst::ProcessContext::kTempoValid;

        StereoBlock block (blockSize);
        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &block.input;
        data.outputs = &block.output;
        data.processContext = &context;

        double outputEnergy = 0.0;
        bool allFinite = true;

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto n = b * blockSize + i;
                block.channels[0][i] = block.channels[1][i] = 0.5f * (float) std::sin (2.0 * M_PI * 440.0 * n / sampleRate);
            }

            EXPECT_EQ (processor->process (data), kResultOk) << "block " << b;

            for (int channel = 2; channel < 4; ++channel)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto sample = block.channels[channel][i];
                    allFinite = allFinite && std::isfinite (sample);
                    outputEnergy += (double) sample * sample;
                }
            }

            context.projectTimeSamples += blockSize;
        }

        // The input really went through the effect: the output carries signal
        // (the dry part alone would), and nothing blew up.
        EXPECT_TRUE (allFinite);
        EXPECT_GT (outputEnergy, 0.0);

        processor->setProcessing (false);
        EXPECT_EQ (component->setActive (false), kResultOk);
        processor->release();

        component->terminate();
        component->release();
    }

    //==========================================================================
    class Vst3UnloadTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            char pattern[] = "/tmp/lumenfall vst3 unload XXXXXX";
            ASSERT_NE (::mkdtemp (pattern), nullptr);
            home = pattern;
            ::setenv ("HOME", home.c_str(), 1);
            ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        }

        void TearDown() override
        {
            std::error_code ignored;
            std::filesystem::remove_all (home, ignored);
        }

        std::filesystem::path home;
    };
}

TEST_F (Vst3UnloadTest, TheModuleIsUnmappedAfterEachUnload)
{
    // /proc/self/maps shows the file's resolved path.
    const auto module = std::filesystem::canonical (LUMENFALL_VST3_MODULE);

    using EntryFunction = bool (*) (void*);
    using ExitFunction = bool (*)();
    using FactoryFunction = IPluginFactory* (*)();

    for (int load = 1; load <= 2; ++load)
    {
        SCOPED_TRACE ("load " + std::to_string (load));
        ASSERT_EQ (mappingsOf (module), 0);

        auto* handle = ::dlopen (module.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (handle, nullptr) << ::dlerror();
        ASSERT_GT (mappingsOf (module), 0);   // the check does see a loaded module

        auto entry = reinterpret_cast<EntryFunction> (::dlsym (handle, "ModuleEntry"));
        auto exit = reinterpret_cast<ExitFunction> (::dlsym (handle, "ModuleExit"));
        auto getFactory = reinterpret_cast<FactoryFunction> (::dlsym (handle, "GetPluginFactory"));
        ASSERT_NE (entry, nullptr);
        ASSERT_NE (exit, nullptr);
        ASSERT_NE (getFactory, nullptr);
        ASSERT_TRUE (entry (handle));

        auto* factory = getFactory();
        ASSERT_NE (factory, nullptr);
        runOneInstance (*factory);
        ASSERT_FALSE (HasFatalFailure());
        factory->release();

        EXPECT_TRUE (exit());
        ASSERT_EQ (::dlclose (handle), 0) << ::dlerror();

        EXPECT_EQ (mappingsOf (module), 0);

        if (auto* stillLoaded = ::dlopen (module.c_str(), RTLD_NOW | RTLD_NOLOAD))
        {
            ADD_FAILURE() << "the dynamic linker still holds the module";
            ::dlclose (stillLoaded);
        }
    }
}
