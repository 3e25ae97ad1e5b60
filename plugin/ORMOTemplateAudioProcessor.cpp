#include "ORMOTemplateAudioProcessor.h"

#include "EditorDisplays.h"
#include "HostTempo.h"

#include <atomic>
#include <cmath>

ORMOTemplateAudioProcessor::ORMOTemplateAudioProcessor (const juce::File& root)
    : juce::AudioProcessor (BusesProperties()
                                .withInput  ("Input",  juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      storageRoot (root),
      preferences (root)
{
    fillParameterTable();

    // At a mix of 0 % the reverb keeps running, so its tail and meters carry on.
    effect.keepWetAtZeroMix = true;

    setFullyDryCallback ([this] { fullyDryCallback(); });

    // The weak reference's shared pointer is made here, once, so that the
    // audio thread's end-of-fade message never creates it concurrently.
    const juce::WeakReference<ORMOTemplateAudioProcessor> primeWeakReference (this);

    parameterManager.init (paramSpecs, *this, stateTag);

    // The first run stores the parameters' defaults as the default state.
    if (preferences.getChild (stateTag).isValid())
        applyDefaultState();
    else
        preferences.getRoot().appendChild (getParameterState().copyState(), nullptr);

    presetManager = std::make_unique<PresetManager> (*this, getParameterState(), getPresetsFolder(),
                                                     ".ormo", &scannerThread);

    // Preset files load through the loader that keeps the user's own settings.
    presetManager->setLoadFunction ([this] (const void* data, int numBytes) { loadPresetState (data, numBytes); });

    // Below normal priority: the old 0..10 scale's 2.
    scannerThread.startThread (juce::Thread::Priority::low);
}

ORMOTemplateAudioProcessor::~ORMOTemplateAudioProcessor()
{
    while (auto* client = scannerThread.getClient (0))
        scannerThread.removeTimeSliceClient (client);

    scannerThread.stopThread (1000);
}

juce::File ORMOTemplateAudioProcessor::getSettingsFile() const
{
    return Preferences::getSettingsFile (storageRoot);
}

juce::File ORMOTemplateAudioProcessor::getPresetsFolder() const
{
    return PresetManager::getPresetsFolder (storageRoot);
}

//==============================================================================
void ORMOTemplateAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = getTotalNumOutputChannels();

    effect.prepare (sampleRate, juce::jmax (numInputs, numOutputs), maximumExpectedSamplesPerBlock);
    MixableEffectBase::prepare (sampleRate, juce::jmin (numInputs, numOutputs), maximumExpectedSamplesPerBlock);

    parameterManager.flushPendingChanges();
    setLatencySamples (0);
}

void ORMOTemplateAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    if (numChannels <= 0 || numSamples <= 0)
        return;

    if (getMainBusNumInputChannels() == 1 && getMainBusNumOutputChannels() == 2 && numChannels >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    // A host without a play head, or one that reports no tempo, plays at
    // 120 BPM with a stopped transport.
    double reportedBpm = 0.0;
    bool playing = false;

    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            if (const auto bpm = position->getBpm())
                reportedBpm = *bpm;

            playing = position->getIsPlaying();
        }
    }

    effect.setBpm (sanitiseHostTempo (reportedBpm));

    // Only the stopped-to-playing edge starts the reversed beat afresh.
    auto& engine = effect.engine;

    if (playing && ! engine.wasPlaying)
        engine.reverseBuffer.clear();

    engine.wasPlaying = playing;

    parameterManager.flushPendingChanges();
    updateCrossfadeTarget();

    // Re-allocates only when the block's channel count or length changes.
    workBuffer.makeCopyOf (buffer);

    // One NaN or infinite input sample would stay in the reverb's loops until
    // the next reset and silence the effect: such samples enter as silence.
    if (! workBuffer.hasBeenCleared())
    {
        for (int c = 0; c < workBuffer.getNumChannels(); ++c)
        {
            auto* samples = workBuffer.getWritePointer (c);

            for (int i = 0; i < workBuffer.getNumSamples(); ++i)
                if (! std::isfinite (samples[i]))
                    samples[i] = 0.0;
        }
    }

    // The crossfade takes the channel array as double**; it never changes the array itself.
    MixableEffectBase::process (const_cast<double**> (workBuffer.getArrayOfWritePointers()),
                                workBuffer.getNumChannels(),
                                workBuffer.getNumSamples());

    buffer.makeCopyOf (workBuffer, true);
}

void ORMOTemplateAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const bool wasBypassed = bypassInProgress;
    const juce::ScopeGuard restore { [&] { bypassInProgress = wasBypassed; } };

    bypassInProgress = true;
    processBlock (buffer, midi);
}

void ORMOTemplateAudioProcessor::updateCrossfadeTarget()
{
    const bool on = powerOn && ! bypassInProgress;

    if (on == enabled)
        return;

    enabled = on;
    notifyWhenFullyDry = true;
    setMix (getMixPercent());
}

void ORMOTemplateAudioProcessor::fullyDryCallback()
{
    // The effect starts from silence when it is switched on again.
    effect.reset();

    if (getActiveEditor() == nullptr)
        return;

    // Only the message thread looks at the editor, and only while this
    // processor still exists.
    juce::MessageManager::callAsync ([processor = juce::WeakReference<ORMOTemplateAudioProcessor> (this)]
    {
        if (auto* p = processor.get())
            p->resetEditorDisplays();
    });
}

void ORMOTemplateAudioProcessor::resetEditorDisplays()
{
    if (auto* displays = dynamic_cast<EditorDisplays*> (getActiveEditor()))
        displays->resetDisplays();
}

bool ORMOTemplateAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    return (in == mono && out == mono)
        || (in == stereo && out == stereo)
        || (in == mono && out == stereo);
}

juce::AudioProcessorParameter* ORMOTemplateAudioProcessor::getBypassParameter() const
{
    return parameterManager.getParameter ("host_bypass");
}

//==============================================================================
void ORMOTemplateAudioProcessor::prepareEffect (double, int, int) {}

void ORMOTemplateAudioProcessor::processWet (double** channels, int numChannels, int numSamples)
{
    effect.process (channels, numChannels, numSamples);
}

void ORMOTemplateAudioProcessor::processDry (double**, int, int) {}

//==============================================================================
namespace
{
    // Installed once at start-up, read whenever a host asks for an editor.
    std::atomic<ORMOTemplateAudioProcessor::EditorFactory> editorFactory { nullptr };
}

void ORMOTemplateAudioProcessor::setEditorFactory (EditorFactory factory) noexcept
{
    editorFactory.store (factory);
}

juce::AudioProcessorEditor* ORMOTemplateAudioProcessor::createEditor()
{
    if (auto factory = editorFactory.load())
        return factory (*this);

    return nullptr;
}

bool ORMOTemplateAudioProcessor::hasEditor() const
{
    return editorFactory.load() != nullptr;
}
