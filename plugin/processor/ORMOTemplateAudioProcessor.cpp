#include "ORMOTemplateAudioProcessor.h"

#include "HostTempo.h"
#include "ParamIds.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace
{
    // The longest tail any setting can give, for a full-scale impulse:
    // - the longest end time is four bars ("4") at the slowest tempo the
    //   effect accepts, 20 BPM: 4 x 4 x 3 s = 48 s; the end time counts from
    //   the start, so the longest decay has no pre-delay (a later start
    //   shortens the decay by more than it delays the sound);
    // - with the shimmer on, the upper band's ring decays up to six times as
    //   slowly as the decay time ("6x"): 288 s to fall by 60 dB, so 576 s from
    //   full scale to -120 dBFS (damping only ever makes it shorter);
    // - reversed, the sound comes one beat late: 3 s more.
    constexpr double slowestBeatSeconds = 60.0 / HostTempo::minBpm;
    constexpr double longestDecaySeconds = 4.0 * 4.0 * slowestBeatSeconds * 6.0;
    constexpr double longestTailSeconds = 2.0 * longestDecaySeconds + slowestBeatSeconds;
}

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

    parameterManager.init (paramSpecs, *this, stateTag);

    // Looked up once: hosts ask for the bypass on the audio thread, and a
    // look-up by id makes a string.
    bypassParameter = parameterManager.getParameter (ParamIds::host_bypass);
    freezeValue = getParameterState().getRawParameterValue (ParamIds::freeze);
    snappedValueReporter.attach (*this);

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
    snappedValueReporter.detach();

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
    // The host block holds the larger of the two channel counts, and both
    // crossfades run on all of it: each gets room for that many channels, so
    // that no block allocates.
    const int numChannels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());
    preparedBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);

    effect.prepare (sampleRate, numChannels, preparedBlockSize);
    MixableEffectBase::prepare (sampleRate, numChannels, preparedBlockSize);
    workBuffer.setSize (numChannels, preparedBlockSize);

    parameterManager.flushPendingChanges();
    setLatencySamples (0);
}

double ORMOTemplateAudioProcessor::getTailLengthSeconds() const
{
    // A frozen reverb holds its sound for as long as freeze stays on. The
    // framework cannot tell a host that the tail has changed, so hosts learn
    // it when they next ask (most ask when they start processing).
    if (freezeValue != nullptr && freezeValue->load() >= 0.5f)
        return std::numeric_limits<double>::infinity();

    return longestTailSeconds;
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
    snappedValueReporter.setHostPlaying (playing);

    // Only the stopped-to-playing edge starts the reversed beat afresh.
    auto& engine = effect.engine;

    if (playing && ! engine.wasPlaying)
        engine.reverseBuffer.clear();

    engine.wasPlaying = playing;

    parameterManager.flushPendingChanges();
    updateCrossfadeTarget();

    // Hosts must not send more than they prepared for, but some do: such a
    // block runs in stretches of the prepared size, which need no allocation.
    const int stretch = preparedBlockSize > 0 ? preparedBlockSize : numSamples;

    for (int start = 0; start < numSamples; start += stretch)
        processStretch (buffer, start, juce::jmin (stretch, numSamples - start));
}

void ORMOTemplateAudioProcessor::processStretch (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    const int numChannels = buffer.getNumChannels();

    // Within the room made by prepareToPlay: no allocation.
    workBuffer.setSize (numChannels, numSamples, false, false, true);

    if (buffer.hasBeenCleared())
    {
        workBuffer.clear();
    }
    else
    {
        for (int c = 0; c < numChannels; ++c)
        {
            const auto* in = buffer.getReadPointer (c, startSample);
            auto* work = workBuffer.getWritePointer (c);

            // One NaN or infinite input sample would stay in the reverb's loops
            // until the next reset and silence the effect: such samples enter
            // as silence.
            for (int i = 0; i < numSamples; ++i)
                work[i] = std::isfinite (in[i]) ? static_cast<double> (in[i]) : 0.0;
        }
    }

    // The crossfade takes the channel array as double**; it never changes the array itself.
    MixableEffectBase::process (const_cast<double**> (workBuffer.getArrayOfWritePointers()),
                                numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
    {
        const auto* work = workBuffer.getReadPointer (c);
        auto* out = buffer.getWritePointer (c, startSample);

        for (int i = 0; i < numSamples; ++i)
            out[i] = static_cast<float> (work[i]);
    }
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
    // The effect starts from silence when it is switched on again, and so do
    // the editor's displays. The audio thread only raises a flag: the editor
    // takes it on the message thread, nothing is posted or allocated here.
    effect.reset();
    displayResetRequested.store (true);
}

bool ORMOTemplateAudioProcessor::takeDisplayResetRequest() noexcept
{
    return displayResetRequested.load() && displayResetRequested.exchange (false);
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
