// Loads the built VST3 module the way a host does (dlopen, ModuleEntry,
// GetPluginFactory), reads its class descriptions, creates the component and
// the edit controller, connects them, and reads what a host shows: buses,
// accepted layouts, and the 33 parameters with their titles and texts.
//
// The plug-in's settings file and presets go to a temporary home, never to
// the user's own.

#define INIT_CLASS_IID
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstattributes.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

using namespace Steinberg;

namespace
{
    //==========================================================================
    // The few host objects the wrapper asks for: messages between the
    // component and the controller, with an attribute list.
    template <typename Interface>
    class RefCounted  : public Interface
    {
    public:
        // Virtual so that the `delete this` in release runs the derived destructor too, for
        // instance Message's, which gives back its attribute list.
        virtual ~RefCounted() = default;

        // Counts atomically, because the plug-in may take and drop references from threads other
        // than the test's.
        uint32 PLUGIN_API addRef() override     { return (uint32) ++count; }

        uint32 PLUGIN_API release() override
        {
            // The remaining count is kept in a local, since after `delete this` the member no
            // longer exists and cannot be read for the return value.
            const auto remaining = --count;

            if (remaining == 0)
                delete this;

            return (uint32) remaining;
        }

        tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
        {
            // Answers only for its own interface and FUnknown. Each success adds a reference that
            // the caller must release; any other id yields nullptr and kNoInterface.
            if (FUnknownPrivate::iidEqual (iid, Interface::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            {
                addRef();
                *obj = static_cast<Interface*> (this);
                return kResultOk;
            }

            *obj = nullptr;
            return kNoInterface;
        }

    private:
        // Starts at 1, the creator's reference: the `new HostApplication()` in the second test is
        // balanced by the single host->release() at its end.
        std::atomic<int> count { 1 };
    };

    // Stores only integer attributes. Float, string and binary setters report kNotImplemented and
    // their getters report kResultFalse, so a caller sees them as absent.
    class AttributeList  : public RefCounted<Vst::IAttributeList>
    {
    public:
        tresult PLUGIN_API setInt (AttrID id, int64 value) override                     { ints[id] = value; return kResultOk; }
        // An unknown id leaves value untouched and returns kResultFalse.
        tresult PLUGIN_API getInt (AttrID id, int64& value) override
        {
            const auto found = ints.find (id);

            if (found == ints.end())
                return kResultFalse;

            value = found->second;
            return kResultTrue;
        }

        tresult PLUGIN_API setFloat (AttrID, double) override                           { return kNotImplemented; }
        tresult PLUGIN_API getFloat (AttrID, double&) override                          { return kResultFalse; }
        tresult PLUGIN_API setString (AttrID, const Vst::TChar*) override               { return kNotImplemented; }
        tresult PLUGIN_API getString (AttrID, Vst::TChar*, uint32) override             { return kResultFalse; }
        tresult PLUGIN_API setBinary (AttrID, const void*, uint32) override             { return kNotImplemented; }
        tresult PLUGIN_API getBinary (AttrID, const void*&, uint32&) override           { return kResultFalse; }

    private:
        // Keyed by std::string, so ids match by their text rather than by pointer; setting the
        // same id again overwrites the earlier value.
        std::map<std::string, int64> ints;
    };

    // Owns one attribute list, created with a count of 1 and released in the destructor.
    // getAttributes hands out that pointer without adding a reference, so callers must not release
    // it.
    class Message  : public RefCounted<Vst::IMessage>
    {
    public:
        ~Message() override                                         { attributes->release(); }
        FIDString PLUGIN_API getMessageID() override                { return id.c_str(); }
        // A null id becomes the empty string, because constructing std::string from nullptr is
        // undefined.
        void PLUGIN_API setMessageID (FIDString newId) override     { id = newId != nullptr ? newId : ""; }
        Vst::IAttributeList* PLUGIN_API getAttributes() override    { return attributes; }

    private:
        std::string id;
        AttributeList* attributes = new AttributeList();
    };

    class HostApplication  : public RefCounted<Vst::IHostApplication>
    {
    public:
        tresult PLUGIN_API getName (Vst::String128 name) override
        {
            const char16_t text[] = u"Module test";
            // sizeof covers the terminating zero: 11 characters plus the terminator is 12
            // char16_t, or 24 bytes, well inside String128.
            std::memcpy (name, text, sizeof (text));
            return kResultOk;
        }

        tresult PLUGIN_API createInstance (TUID cid, TUID iid, void** obj) override
        {
            // Makes only messages, and only when both the class id and the interface id are
            // IMessage. The new message carries one reference, owned by the caller; anything else
            // gets nullptr.
            if (FUnknownPrivate::iidEqual (cid, Vst::IMessage::iid) && FUnknownPrivate::iidEqual (iid, Vst::IMessage::iid))
            {
                *obj = static_cast<Vst::IMessage*> (new Message());
                return kResultOk;
            }

            *obj = nullptr;
            return kResultFalse;
        }
    };

    // Encodes each UTF-16 unit on its own as one to three UTF-8 bytes, stopping at the first zero
    // unit, so the buffer must be terminated (the String128s here are zero-initialised). For
    // example, 0xE9 gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|0x29 = 0xA9.
    std::string toUtf8 (const Vst::TChar* text)
    {
        std::string result;

        for (; *text != 0; ++text)
        {
            const auto c = (char32_t) *text;

            if (c < 0x80)
            {
                result += (char) c;
            }
            else if (c < 0x800)
            {
                result += (char) (0xc0 | (c >> 6));
                result += (char) (0x80 | (c & 0x3f));
            }
            else
            {
                result += (char) (0xe0 | (c >> 12));
                result += (char) (0x80 | ((c >> 6) & 0x3f));
                result += (char) (0x80 | (c & 0x3f));
            }
        }

        return result;
    }

    // Returns a new reference that the caller must release, or nullptr when the object lacks the
    // interface.
    template <typename Interface>
    Interface* queryAs (FUnknown* object)
    {
        void* result = nullptr;
        return object->queryInterface (Interface::iid, &result) == kResultOk ? static_cast<Interface*> (result) : nullptr;
    }

    //==========================================================================
    class Vst3ModuleTest  : public ::testing::Test
    {
    protected:
        // Runs once for the whole suite. HOME and XDG_CONFIG_HOME are redirected before dlopen, so
        // whatever the module writes lands in the temporary folder; the pid in the name keeps
        // concurrent runs apart.
        static void SetUpTestSuite()
        {
            home = std::filesystem::temp_directory_path() / ("lumenfall vst3 test " + std::to_string (::getpid()));
            std::filesystem::create_directories (home);
            ::setenv ("HOME", home.c_str(), 1);
            ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);

            // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than
            // mid-test. RTLD_LOCAL keeps the module's names out of the global scope, as a host
            // loads it.
            module = ::dlopen (LUMENFALL_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
            // An assertion here only returns from SetUpTestSuite, leaving the remaining steps
            // undone.
            ASSERT_NE (module, nullptr) << ::dlerror();

            using EntryFunction = bool (*) (void*);
            using FactoryFunction = IPluginFactory* (*)();

            auto entry = reinterpret_cast<EntryFunction> (::dlsym (module, "ModuleEntry"));
            auto getFactory = reinterpret_cast<FactoryFunction> (::dlsym (module, "GetPluginFactory"));
            ASSERT_NE (entry, nullptr);
            ASSERT_NE (getFactory, nullptr);
            // ModuleEntry receives the dlopen handle and has to succeed before the factory is
            // requested.
            ASSERT_TRUE (entry (module));

            // The suite owns this factory reference until TearDownTestSuite releases it.
            factory = getFactory();
            ASSERT_NE (factory, nullptr);
        }

        // Undoes SetUpTestSuite in reverse: factory, ModuleExit (called only if found), dlclose,
        // then the temporary home. The error_code overload keeps a failed removal from throwing.
        static void TearDownTestSuite()
        {
            if (factory != nullptr)
                factory->release();

            if (module != nullptr)
            {
                using ExitFunction = bool (*)();

                if (auto exit = reinterpret_cast<ExitFunction> (::dlsym (module, "ModuleExit")))
                    exit();

                ::dlclose (module);
            }

            std::error_code ignored;
            std::filesystem::remove_all (home, ignored);
        }

        /** The class of the given category ("Audio Module Class", "Component Controller Class"). */
        static PClassInfo2 classInfo (const char* category)
        {
            // Goes through IPluginFactory2 because PClassInfo2 carries subCategories, version and
            // sdkVersion. The extra reference is released below.
            auto* factory2 = queryAs<IPluginFactory2> (factory);
            PClassInfo2 info {};

            for (int32 i = 0; i < factory->countClasses(); ++i)
            {
                PClassInfo2 candidate {};

                // When several classes share the category, the last one wins; when none does, the
                // zeroed info is returned and its fields read as empty strings.
                if (factory2->getClassInfo2 (i, &candidate) == kResultOk && std::strcmp (candidate.category, category) == 0)
                    info = candidate;
            }

            factory2->release();
            return info;
        }

        template <typename Interface>
        static Interface* create (const PClassInfo2& info)
        {
            void* object = nullptr;
            // Returns a fresh instance holding one reference for the caller, or nullptr if the
            // factory refuses.
            return factory->createInstance (info.cid, Interface::iid, &object) == kResultOk ? static_cast<Interface*> (object) : nullptr;
        }

        // Static inline members, so every test in the suite shares the single load of the module.
        static inline std::filesystem::path home;
        static inline void* module = nullptr;
        static inline IPluginFactory* factory = nullptr;
    };
}

TEST_F (Vst3ModuleTest, FactoryDescribesOneEffectWithItsController)
{
    PFactoryInfo factoryInfo {};
    ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "ORMO Audio");
    EXPECT_EQ (factory->countClasses(), 2);

    const auto component = classInfo (kVstAudioEffectClass);
    EXPECT_STREQ (component.name, "Lumenfall");
    EXPECT_STREQ (component.subCategories, "Fx");
    EXPECT_STREQ (component.version, "1.0.0");
    EXPECT_STREQ (component.vendor, "ORMO Audio");
    // rfind starting at position 0 only matches at the front, which makes this a prefix test: any
    // 3.7.x SDK passes.
    EXPECT_EQ (std::string (component.sdkVersion).rfind ("VST 3.7", 0), 0u) << component.sdkVersion;

    const auto controller = classInfo (kVstComponentControllerClass);
    EXPECT_STREQ (controller.name, "Lumenfall");
    EXPECT_STREQ (controller.subCategories, "Fx");
    EXPECT_STREQ (controller.version, "1.0.0");
}

TEST_F (Vst3ModuleTest, HostsSeeBusesLayoutsAndTheParameters)
{
    auto* host = new HostApplication();
    auto* component = create<Vst::IComponent> (classInfo (kVstAudioEffectClass));
    auto* controller = create<Vst::IEditController> (classInfo (kVstComponentControllerClass));
    ASSERT_NE (component, nullptr);
    ASSERT_NE (controller, nullptr);
    ASSERT_EQ (component->initialize (host), kResultOk);
    ASSERT_EQ (controller->initialize (host), kResultOk);

    // Buses and layouts.
    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kInput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kOutput), 1);
    // The zero event input bus means the effect offers no note input.
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kInput), 0);

    Vst::BusInfo input {}, output {};
    component->getBusInfo (Vst::kAudio, Vst::kInput, 0, input);
    component->getBusInfo (Vst::kAudio, Vst::kOutput, 0, output);
    EXPECT_EQ (toUtf8 (input.name), "Input");
    EXPECT_EQ (toUtf8 (output.name), "Output");
    EXPECT_EQ (input.channelCount, 2);
    EXPECT_EQ (output.channelCount, 2);

    auto* processor = queryAs<Vst::IAudioProcessor> (component);
    ASSERT_NE (processor, nullptr);
    Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono, stereo = Vst::SpeakerArr::kStereo;
    // Mono in with stereo out is accepted, the reverse is refused, and stereo to stereo is
    // accepted.
    EXPECT_EQ (processor->setBusArrangements (&mono, 1, &stereo, 1), kResultTrue);
    EXPECT_EQ (processor->setBusArrangements (&stereo, 1, &mono, 1), kResultFalse);
    EXPECT_EQ (processor->setBusArrangements (&stereo, 1, &stereo, 1), kResultTrue);
    // The processor takes 32-bit samples only.
    EXPECT_EQ (processor->canProcessSampleSize (Vst::kSample64), kResultFalse);
    // Drops only the reference that queryAs added; the component remains held.
    processor->release();

    // The controller reaches the processor through the connection.
    auto* componentPoint = queryAs<Vst::IConnectionPoint> (component);
    auto* controllerPoint = queryAs<Vst::IConnectionPoint> (controller);
    ASSERT_NE (componentPoint, nullptr);
    ASSERT_NE (controllerPoint, nullptr);
    // Connected in both directions, as a host does; the messages they exchange come from
    // HostApplication::createInstance.
    componentPoint->connect (controllerPoint);
    controllerPoint->connect (componentPoint);

    // The parameters are read by index: 0 is Power, 4 is Bypass, 13 is Size and 32, the last, is
    // Modulation.
    ASSERT_EQ (controller->getParameterCount(), 33);

    Vst::ParameterInfo first {}, bypass {}, last {};
    controller->getParameterInfo (0, first);
    controller->getParameterInfo (4, bypass);
    controller->getParameterInfo (32, last);

    EXPECT_EQ (toUtf8 (first.title), "Power");
    EXPECT_EQ (toUtf8 (bypass.title), "Bypass");
    EXPECT_NE (bypass.flags & Vst::ParameterInfo::kIsBypass, 0);
    EXPECT_EQ (toUtf8 (last.title), "Modulation");
    EXPECT_EQ (toUtf8 (last.units), " %");
    // A normalised default of 0.5 sits at the middle of the parameter's range.
    EXPECT_DOUBLE_EQ (last.defaultNormalizedValue, 0.5);

    Vst::String128 text {};
    controller->getParamStringByValue (first.id, 0.0, text);
    EXPECT_EQ (toUtf8 (text), "OFF");

    Vst::ParameterInfo size {};
    controller->getParameterInfo (13, size);
    EXPECT_EQ (toUtf8 (size.title), "Size");
    // Normalised 0.75 on the Size parameter reads as "LARGE", while 0.0 on Power read as "OFF"
    // above.
    controller->getParamStringByValue (size.id, 0.75, text);
    EXPECT_EQ (toUtf8 (text), "LARGE");

    // Teardown runs in reverse of setup: both connections are cut, the points released, both
    // objects terminated before their final release, and the host released last because both were
    // initialised with it.
    controllerPoint->disconnect (componentPoint);
    componentPoint->disconnect (controllerPoint);
    controllerPoint->release();
    componentPoint->release();

    controller->terminate();
    component->terminate();
    controller->release();
    component->release();
    host->release();
}
