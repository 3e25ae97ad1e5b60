#pragma once

#include "AudioDevEffect.h"
#include "MixableEffectBase.h"
#include "ParamSpec.h"
#include "ParameterManager.h"
#include "Preferences.h"
#include "PresetManager.h"
#include "SnappedValueReporter.h"
#include "StorageRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

/** The one object that the plug-in wrappers (VST3, standalone) create and
    drive.

    It owns the effect chain, the parameter records with their manager, the
    settings file and the preset library with the thread that rescans it.
    Each host block is converted to double precision and runs
    through two nested crossfades: this object's own (power and host bypass,
    a 50 ms fade to the unprocessed input) around the effect chain's dry/wet
    crossfade, whose wet path is the reverb.

    Threads: the constructor, the destructor and the default-state functions
    run on the message thread (or the thread that creates the plug-in); hosts
    may save and restore the state on any thread other than the audio thread;
    prepareToPlay, processBlock and every parameter callback run on the audio
    thread. Parameter changes reach the effect chain
    only through the parameter manager's queue.

    Nothing on the audio thread allocates or frees memory once prepareToPlay
    has run: every buffer is sized there for the prepared block size (a longer
    block is processed in chunks of that size) and the slowest tempo. */
class ORMOTemplateAudioProcessor  : public juce::AudioProcessor,
                                    public MixableEffectBase
{
public:
    /** Reads (or creates) the settings file under storageRoot and builds the
        parameters; a default state stored there is applied. Then scans the
        presets folder under storageRoot and starts its background rescans. */
    explicit ORMOTemplateAudioProcessor (const juce::File& storageRoot = getDefaultStorageRoot());
    ~ORMOTemplateAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override                 { return "Lumenfall"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override                            {}

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** How long the effect may ring on after its input falls silent: while
        "freeze" is on, for ever (infinity); otherwise the longest time any
        setting needs until a full-scale impulse has faded below -120 dBFS.
        Hosts that honour it keep the reverb running that long. Any thread. */
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override                           { return false; }
    bool producesMidi() const override                          { return false; }

    /** The "host_bypass" parameter, looked up once when it is created (hosts
        ask for it on the audio thread, every block). */
    juce::AudioProcessorParameter* getBypassParameter() const override  { return bypassParameter; }

    /** Makes an editor for a processor. The editor lives in a library that
        builds on this one, so it is handed in from outside (the deliverables
        install it before they create a processor). */
    using EditorFactory = juce::AudioProcessorEditor* (*) (ORMOTemplateAudioProcessor&);

    /** Installs the editor that every processor of this program creates;
        null removes it. */
    static void setEditorFactory (EditorFactory factory) noexcept;

    /** The installed editor, or null when none is installed. */
    juce::AudioProcessorEditor* createEditor() override;
    /** True once an editor is installed. */
    bool hasEditor() const override;

    int getNumPrograms() override                               { return 1; }
    int getCurrentProgram() override                            { return 0; }
    void setCurrentProgram (int) override                       {}
    /** The one program's name: hosts list programs by name, and a nameless one
        looks like a fault. */
    const juce::String getProgramName (int) override            { return "Default"; }
    void changeProgramName (int, const juce::String&) override   {}

    /** The parameter state tree as XML in the framework's binary wrapper. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    /** Replaces the whole state tree from a blob whose root tag is "ORMOVERB_1"
        in any letter case; any other blob changes nothing. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Mono in and mono out, stereo in and stereo out, mono in and stereo out. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Replaces the state from a preset file's bytes, keeping the colour theme,
        the help mode, the wet lock switch, the editor scale and, while wet lock
        is on, the dry/wet mix. Message thread. */
    void loadPresetState (const void* data, int sizeInBytes);

    /** Copies the default state stored in the settings file into the live
        state; nothing happens when none is stored. Message thread. */
    void applyDefaultState();

    /** Stores the current state as the default state in the settings file,
        replacing the one stored before. Message thread. */
    void storeDefaultState();

    /** Re-evaluates power and bypass and starts a fade when the effect is
        switched on or off. Audio thread. */
    void updateCrossfadeTarget();

    /** Message thread (the editor's periodic update): true once after each
        power or bypass fade-out that has reached fully dry and reset the
        effect, so the displays that keep a history of the output start again
        from nothing; false otherwise. Taking the request clears it. */
    bool takeDisplayResetRequest() noexcept;

    //==============================================================================
    /** The settings file and the presets folder under this processor's storage root. */
    juce::File getSettingsFile() const;
    juce::File getPresetsFolder() const;

    AudioDevEffect& getEffect() noexcept                        { return effect; }
    ParameterManager& getParameterManager() noexcept            { return parameterManager; }
    PresetManager& getPresetManager() noexcept                  { return *presetManager; }
    /** The framework parameter state (its tree is the plug-in state). */
    juce::AudioProcessorValueTreeState& getParameterState() noexcept    { return *parameterManager.getState(); }
    Preferences& getPreferences() noexcept                      { return preferences; }
    /** Reports to the host the steps that in-between values snapped to. */
    SnappedValueReporter& getSnappedValueReporter() noexcept    { return snappedValueReporter; }

    /** The power switch and the host bypass as the audio thread last applied them. */
    bool isPowerOn() const noexcept                             { return powerOn; }
    bool isBypassInProgress() const noexcept                    { return bypassInProgress; }

    /** The type of the state tree, the root tag of every state blob and the
        type of the default state in the settings tree. */
    static constexpr const char* stateType = "ORMOVERB_1";

private:
    //==============================================================================
    void prepareEffect (double sampleRate, int numChannels, int blockSize) override;
    void processWet (double** channels, int numChannels, int numSamples) override;
    void processDry (double** channels, int numChannels, int numSamples) override;

    /** Fills the parameter records in registration order and applies the
        effect chain's fixed settings among them. */
    void fillParameterTable();

    /** Runs on the audio thread once a fade-out has reached fully dry. */
    void fullyDryCallback();

    /** Converts one stretch of the host block (at most the prepared block
        size) to double precision, runs it through the crossfades and
        converts it back in place. */
    void processStretch (juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    /** Replaces the live state by the tree in a blob; false when the blob is
        not one of ours. */
    bool replaceStateFromBlob (const void* data, int sizeInBytes);

    const juce::File storageRoot;

    AudioDevEffect effect;
    juce::Array<ParamSpec> paramSpecs;
    const juce::String stateTag { stateType };
    ParameterManager parameterManager;
    juce::TimeSliceThread scannerThread { "Preset Scanner Thread" };
    std::unique_ptr<PresetManager> presetManager;
    Preferences preferences;
    bool bypassInProgress = false;
    bool powerOn = true;
    juce::AudioBuffer<double> workBuffer;

    juce::AudioProcessorParameter* bypassParameter = nullptr;
    std::atomic<float>* freezeValue = nullptr;
    // The block size prepareToPlay was given; 0 before the first prepare.
    int preparedBlockSize = 0;
    // Set by the audio thread at the end of a fade-out, taken by the editor.
    std::atomic<bool> displayResetRequested { false };
    SnappedValueReporter snappedValueReporter;

    JUCE_DECLARE_NON_COPYABLE (ORMOTemplateAudioProcessor)
};
