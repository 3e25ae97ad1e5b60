#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>

/** Tells the host the value a parameter really holds after the host set one
    it cannot hold.

    The stepped parameters snap every value to their steps: a host that sets a
    0..1 switch to 0.7 leaves it at 1, and 1 is what the effect uses, what the
    state saves and what a restore brings back. The host, though, keeps the
    0.7 it sent and shows it until it is told otherwise, so its view and the
    plug-in's disagree until the next state restore makes the host read the
    values again. A host must not be told from inside its own call that sets
    the value, so each such parameter is marked there and reported later, from
    the message thread, like any change the plug-in makes itself.

    The report waits until the parameter has been left alone for three steps
    of the reporting clock (100 to 150 ms): a host dragging a control
    is not contradicted while it drags, and a host that restores a state right
    after setting a value (undo, A/B compare, validators) reads every value
    again anyway; the restore drops the waiting reports (discardPending), so
    none of them can arrive after the restore with a value from before it.

    While the host's transport plays, its automation owns the values: nothing
    is marked and nothing is reported, so an automation lane that passes
    between two steps is never contradicted.

    Marking takes no lock and allocates nothing (hosts set parameters on the
    audio thread too). attach and detach run on the thread that creates and
    deletes the processor. */
class SnappedValueReporter  : private juce::AudioProcessorParameter::Listener,
                              private juce::Timer
{
public:
    SnappedValueReporter() = default;
    ~SnappedValueReporter() override;

    /** Starts listening to every parameter of the processor and starts the
        reporting clock. Call once, after all parameters exist. */
    void attach (juce::AudioProcessor& processor);

    /** Stops listening and reporting; also done by the destructor. */
    void detach();

    /** Audio thread, once per block: whether the host's transport plays. */
    void setHostPlaying (bool isPlaying) noexcept     { hostPlaying.store (isPlaying, std::memory_order_relaxed); }

    /** Drops every report not made yet. Called around a state restore, after
        which the host reads every value again. Any thread. */
    void discardPending() noexcept;

    /** One step of the reporting clock (the timer makes one every 50 ms):
        reports each parameter last marked three steps before or earlier.
        Message thread. */
    void tick();

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void timerCallback() override                       { tick(); }

    juce::Array<juce::AudioProcessorParameter*> parameters;
    // Per parameter: the step of the clock at which it was last marked, 0 when not marked.
    std::unique_ptr<std::atomic<uint32_t>[]> markedAt;
    std::atomic<uint32_t> clock { 1 };
    std::atomic<bool> hostPlaying { false };

    JUCE_DECLARE_NON_COPYABLE (SnappedValueReporter)
};
