#pragma once

#include "DataSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One thin vertical level bar for one of the effect's four level channels
    (0 input left, 1 input right, 2 output left, 3 output right).

    The bar rises from the bottom to the level's height in a salmon colour
    whose opacity depends on the height inside the meter, not on the level:
    transparent at the bottom, opaque from half the height up, so a low level
    shows only the faint lower part. The level is read from the source at
    each paint without a lock; a disabled meter keeps its last level and does
    not ask. It has no timer: its owner repaints it. Message thread. */
class OrmoAudioPeakMeterSingle  : public juce::Component
{
public:
    /** Levels normalised to 0..1 (1 at 0 dBFS, 0 at the meter floor). */
    using DataSource = PeakMeterDataSource;

    /** The source is not owned and must outlive the meter; it may be null
        (the level then stays 0). */
    OrmoAudioPeakMeterSingle (DataSource* source, int channel);
    ~OrmoAudioPeakMeterSingle() override;

    /** A component shown while the mouse is over the meter and hidden when it
        leaves; null (the default) for none. Not owned. */
    juce::Component* linkedComponent = nullptr;

    int getChannel() const noexcept         { return channel; }
    /** The level drawn by the last paint. */
    float getLevel() const noexcept         { return level; }

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    DataSource* source;
    int32_t channel;
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrmoAudioPeakMeterSingle)
};
