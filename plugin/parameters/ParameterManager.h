#pragma once

#include "ParamSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>

/** Creates one framework parameter per ParamSpec inside the framework's
    value-tree parameter state, and passes every change on to the record's
    change callback.

    Changes may be reported on any thread, but the callbacks write the effect,
    so they run on the audio thread, in flushPendingChanges, between blocks.
    A report only queues the parameter id; the drain calls each queued
    parameter's callback once, with the value current at drain time. Neither
    side ever waits for the other: the queue's lock is only ever tried, and a
    report that finds it taken marks its parameter, which the next drain
    queues again. */
class ParameterManager  : public juce::AudioProcessorValueTreeState::Listener
{
public:
    ParameterManager();
    ~ParameterManager() override;

    /** Creates the parameters, in list order, on the processor, and the
        parameter state whose tree has the type stateType. Every id is queued
        once, so the first drain runs every callback. Call once, from the
        processor's constructor. */
    void init (juce::Array<ParamSpec> records, juce::AudioProcessor& processor, const juce::String& stateType);

    /** Framework listener: queues the change (or, for a record that asks for
        it, runs its callback at once on this thread). */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Audio thread (and prepareToPlay): runs the queued callbacks. Never
        waits; when the queue is busy the ids stay for the next call. */
    void flushPendingChanges();

    /** Sets a parameter from its plain value, clamped and snapped to its range,
        and notifies the host and all listeners, without a change gesture.
        Message thread. Unknown ids and non-finite values are ignored. */
    void setParameterValue (const juce::String& id, float plainValue);

    /** The framework parameter state; null before init. */
    juce::AudioProcessorValueTreeState* getState() const noexcept    { return valueTreeState.get(); }

    /** The framework parameter with that id, or null. */
    juce::RangedAudioParameter* getParameter (juce::StringRef id) const;

    /** The parameter's current plain value, or 0 for an id without a parameter.
        Looked up without building a string: the editor polls values every 33 ms. */
    float getRawValue (juce::StringRef id) const;

    /** The parameter's current normalised value, or 0 for an id without a parameter. */
    float getNormalisedValue (juce::StringRef id) const;

    /** The manager's copy of the record with that id (conversions filled in),
        or null. */
    const ParamSpec* getSpec (const juce::String& id) const;

private:
    struct Entry
    {
        ParamSpec spec;
        int slot = 0;                               // registration index among distinct ids
        std::atomic<float>* value = nullptr;        // the state's plain value, null without a parameter
    };

    void addParameter (ParamSpec record);
    void queue (const Entry& entry);
    void markForNextDrain (const Entry& entry) noexcept;
    void takeMarkedIds();
    const Entry* findEntry (const juce::String& id) const;

    // 1 while the audio thread runs queued callbacks or an immediate callback runs.
    std::atomic<int> busy { 0 };
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    // Due ids, in order of first report since the last drain, each at most once.
    juce::StringArray pendingIds;
    std::map<juce::String, Entry> specs;
    // Distinct ids in registration order, and per id a mark set by a report
    // that could not take the lock; the next drain queues marked ids.
    juce::StringArray slotIds;
    std::unique_ptr<std::atomic<bool>[]> markedForNextDrain;
    // Guards pendingIds; only ever tried, never waited for.
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (ParameterManager)
};
