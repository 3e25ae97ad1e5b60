#include "SnappedValueReporter.h"

#include <cmath>

namespace
{
    // Far below any step a host could show (one millisecond at the top of the
    // longest time range is 5e-5), far above the rounding of the range conversions.
    constexpr float reportThreshold = 1.0e-5f;

    constexpr int reportIntervalMs = 50;
}

SnappedValueReporter::~SnappedValueReporter()
{
    detach();
}

void SnappedValueReporter::attach (juce::AudioProcessor& processor)
{
    jassert (parameters.isEmpty());

    parameters = processor.getParameters();
    marked = std::make_unique<std::atomic<bool>[]> ((size_t) parameters.size());

    for (int i = 0; i < parameters.size(); ++i)
    {
        marked[(size_t) i].store (false);
        parameters.getUnchecked (i)->addListener (this);
    }

    startTimer (reportIntervalMs);
}

void SnappedValueReporter::detach()
{
    stopTimer();

    for (auto* parameter : parameters)
        parameter->removeListener (this);

    parameters.clear();
}

void SnappedValueReporter::parameterValueChanged (int parameterIndex, float newValue)
{
    if (hostPlaying.load (std::memory_order_relaxed) || ! juce::isPositiveAndBelow (parameterIndex, parameters.size()))
        return;

    // newValue is what the caller set; getValue is what the parameter kept.
    const float held = parameters.getUnchecked (parameterIndex)->getValue();

    if (std::abs (newValue - held) > reportThreshold)
        marked[(size_t) parameterIndex].store (true, std::memory_order_relaxed);
}

void SnappedValueReporter::reportPending()
{
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto& mark = marked[(size_t) i];

        if (! mark.load (std::memory_order_relaxed) || ! mark.exchange (false))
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
