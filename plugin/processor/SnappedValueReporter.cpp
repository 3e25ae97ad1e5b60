#include "SnappedValueReporter.h"

#include <cmath>

namespace
{
    // Far below any step a host could show (one millisecond at the top of the
    // longest time range is 5e-5), far above the rounding of the range conversions.
    constexpr float reportThreshold = 1.0e-5f;

    constexpr int clockStepMs = 50;
    constexpr uint32_t reportAfterSteps = 3;
}

SnappedValueReporter::~SnappedValueReporter()
{
    detach();
}

void SnappedValueReporter::attach (juce::AudioProcessor& processor)
{
    jassert (parameters.isEmpty());

    parameters = processor.getParameters();
    markedAt = std::make_unique<std::atomic<uint32_t>[]> ((size_t) parameters.size());
    discardPending();

    for (auto* parameter : parameters)
        parameter->addListener (this);

    startTimer (clockStepMs);
}

void SnappedValueReporter::detach()
{
    stopTimer();

    for (auto* parameter : parameters)
        parameter->removeListener (this);

    parameters.clear();
}

void SnappedValueReporter::discardPending() noexcept
{
    for (int i = 0; i < parameters.size(); ++i)
        markedAt[(size_t) i].store (0);
}

void SnappedValueReporter::parameterValueChanged (int parameterIndex, float newValue)
{
    if (hostPlaying.load (std::memory_order_relaxed) || ! juce::isPositiveAndBelow (parameterIndex, parameters.size()))
        return;

    // newValue is what the caller set; getValue is what the parameter kept.
    // A value it keeps as given needs no report, but a later one that it
    // keeps restarts the wait of an earlier one that it snapped.
    const float held = parameters.getUnchecked (parameterIndex)->getValue();
    auto& mark = markedAt[(size_t) parameterIndex];

    if (std::abs (newValue - held) > reportThreshold || mark.load (std::memory_order_relaxed) != 0)
        mark.store (clock.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

void SnappedValueReporter::tick()
{
    const auto now = ++clock;

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto& mark = markedAt[(size_t) i];
        auto markedStep = mark.load();

        if (markedStep == 0 || now - markedStep < reportAfterSteps || ! mark.compare_exchange_strong (markedStep, 0))
            continue;

        // Marks made while the transport starts belong to the automation.
        if (hostPlaying.load (std::memory_order_relaxed))
            continue;

        // Setting the value it holds changes nothing in the plug-in; the host
        // hears of it as of any other change the plug-in makes.
        auto* parameter = parameters.getUnchecked (i);
        parameter->setValueNotifyingHost (parameter->getValue());
    }
}
