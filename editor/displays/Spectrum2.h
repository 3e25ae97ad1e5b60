#pragma once

#include "DataSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The spectrum waterfall: every 33 ms it samples the effect's output
    spectrum at 512 logarithmically spaced frequencies (20 Hz to 20 kHz),
    keeps the last 20 rows and draws them as stacked, sheared line graphs over
    the screen picture. The newest row sits in front at the bottom; older rows
    rise one pixel per age step and lean right in proportion to their depth
    below 0 dB. A loud row is drawn strongly, a quiet one fades away.

    Each paint takes one new row, so the history advances only while the
    display is painted (not while hidden). A disabled display keeps sampling
    but draws nothing.

    The source is read from paint without a lock; its values may be one
    update old. Message thread (or the thread that paints while holding the
    message-thread lock). */
class Spectrum2  : public juce::Component,
                   public juce::Timer
{
public:
    static constexpr int numRows = 20;
    static constexpr int numPoints = 512;
    /** The level drawn at the bottom of a row; quieter reads as this. */
    static constexpr float floorDb = -96.0f;

    /** The source is not owned and must outlive the display; it may be null
        (every point then reads the floor). Starts the 33 ms repaint timer. */
    explicit Spectrum2 (DataSource* source);
    ~Spectrum2() override;

    /** The colour of every row; each row replaces its alpha. */
    void setLineColour (juce::Colour colour);
    juce::Colour getLineColour() const noexcept          { return lineColour; }

    /** Forgets the history: every row reads silence and nothing is drawn
        until new frames arrive. What the processor's display reset ends in,
        once the effect has faded to fully dry. */
    void resetDisplay();

    /** The frequency in Hz of point i (0..511). */
    static float frequencyOfPoint (int i);

    /** The fractional bin at which frequency f is read, for a spectrum of
        numBins bins at sampleRate: linear between the two bins around f,
        0 when f lies above the last bin of the lower half or the source has
        no usable rate or bins. */
    static float binPositionFor (float f, int sampleRate, int numBins);

    /** Row written by the next paint. */
    int getRowIndex() const noexcept                     { return rowIndex; }
    /** Point i of history row (0 = 0 dB, 1 = the floor or below). */
    float getHistoryValue (int row, int i) const         { return history[row][i]; }
    /** Fade factor of history row: 1 for silence, 0 for a full-scale row. */
    float getRowWeight (int row) const                   { return rowWeights[row]; }
    /** Geometry and fill of drawn path r (0 = the newest row) as last painted. */
    const juce::Path& getRowPath (int r) const           { return rowPaths[r]; }
    const juce::ColourGradient& getRowGradient (int r) const { return rowGradients[r]; }

    void paint (juce::Graphics& g) override;
    /** Repaints the whole display. */
    void timerCallback() override;

private:

    void sampleRow();
    void buildPaths();
    void drawRows (juce::Graphics& g);

    DataSource* source;
    juce::Colour lineColour { 0xff808080 };
    juce::Image background;
    int32_t rowIndex = 0;
    float history[numRows][numPoints];
    juce::ColourGradient rowGradients[numRows];
    juce::Path rowPaths[numRows];
    float rowWeights[numRows];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Spectrum2)
};
