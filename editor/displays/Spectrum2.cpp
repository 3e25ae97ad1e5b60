/*
 * Draws a spectrum waterfall from a ring buffer of rows: the timer only repaints, and each paint
 * samples a new row into history[rowIndex], rebuilds every row path in a unit square, maps the
 * paths to the screen and strokes them, then moves rowIndex on so that the next paint overwrites
 * the oldest row. The rowWeights filled while sampling set each row's opacity. drawRows transforms
 * the paths in place, which is why they are rebuilt from history on every paint.
 */
#include "Spectrum2.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>

Spectrum2::Spectrum2 (DataSource* sourceToUse)
    : source (sourceToUse)
{
    // With every point and every weight at 1 the rows read as silence, and their alpha of 1 - 1
    // draws them invisibly.
    std::fill (&history[0][0], &history[0][0] + numRows * numPoints, 1.0f);
    std::fill (std::begin (rowWeights), std::end (rowWeights), 1.0f);

    background = juce::ImageCache::getFromMemory (BinaryData::SpectrumBG_png, BinaryData::SpectrumBG_pngSize);

    startTimer (33);
}

Spectrum2::~Spectrum2()
{
    stopTimer();
}

void Spectrum2::setLineColour (juce::Colour colour)
{
    lineColour = colour;
}

void Spectrum2::resetDisplay()
{
    std::fill (&history[0][0], &history[0][0] + numRows * numPoints, 1.0f);
    std::fill (std::begin (rowWeights), std::end (rowWeights), 1.0f);

    for (auto& path : rowPaths)
        path.clear();
}

void Spectrum2::timerCallback()
{
    repaint();
}

//==============================================================================
float Spectrum2::frequencyOfPoint (int i)
{
    // 20 Hz to 20 kHz in equal ratios; kept in single precision throughout.
    const auto t = (float) i / 511.0f;
    // The exponent works out to t: point 0 gives 20 Hz, and point 511 gives 20 * 1000 = 20000 Hz.
    const auto exponent = (t * 19980.0f + 20.0f - 20.0f) / 19980.0f;
    return 20.0f * std::pow (1000.0f, exponent);
}

float Spectrum2::binPositionFor (float f, int sampleRate, int numBins)
{
    const auto half = numBins / 2;

    // Without a rate or with fewer than two bins there is no bin spacing.
    if (sampleRate <= 0 || numBins < 2 || half < 1)
        return 0.0f;

    // Bin spacing in Hz: 48000 Hz and 1024 bins give 46.875, so 100 Hz lies between bin 2 (93.75)
    // and bin 3 (140.625) and reads as 2.133.
    const auto w = (float) sampleRate / (float) numBins;

    for (int k = 0; k < half; ++k)
    {
        const auto kw = (float) k * w;

        if (kw >= f)
        {
            if (k == 0)
                return 0.0f;

            const auto below = (float) (k - 1) * w;
            return (float) (k - 1) + (f - below) / (kw - below);
        }
    }

    return 0.0f;
}

//==============================================================================
void Spectrum2::paint (juce::Graphics& g)
{
    sampleRow();
    buildPaths();

    if (isEnabled())
        drawRows (g);

    rowIndex = (rowIndex + 1) % numRows;
}

void Spectrum2::sampleRow()
{
    const auto sampleRate = source != nullptr ? source->getSampleRate (0) : 0;
    const auto numBins = source != nullptr ? source->getNumBins (0) : 0;

    auto* row = history[rowIndex];
    float sum = 0.0f;

    for (int i = 0; i < numPoints; ++i)
    {
        const auto position = binPositionFor (frequencyOfPoint (i), sampleRate, numBins);
        auto db = source != nullptr ? source->getValueDb (0, position) : floorDb;

        // A value caught half-written, or a source gone wrong, reads as silence
        // rather than putting NaN into the paths.
        if (! std::isfinite (db))
            db = floorDb;

        // Depth is 0 at 0 dB and 1 at -96 dB; squaring pushes quiet points down faster, so -48 dB
        // gives 0.5, drawn at 0.25.
        const auto depth = db / floorDb;
        const auto y = depth * depth;
        row[i] = y;
        sum += y;
    }

    // Tenth power of the mean: a mean of 0.9 gives 0.35 (alpha 0.65), and a mean of 0.5 about
    // 0.001, nearly opaque.
    rowWeights[rowIndex] = std::pow (sum / (float) numPoints, 10.0f);
}

void Spectrum2::buildPaths()
{
    for (int r = 0; r < numRows; ++r)
    {
        // r counts back from the newest row, the one sampleRow has just written at rowIndex.
        const auto* row = history[(rowIndex - r + numRows) % numRows];
        auto& path = rowPaths[r];

        path.clear();
        path.preallocateSpace (3 * numPoints);
        path.startNewSubPath (0.0f, row[0]);

        for (int i = 1; i < numPoints; ++i)
            path.lineTo ((float) i / 511.0f, row[i]);
    }
}

void Spectrum2::drawRows (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    if (width <= 0.0f || height <= 0.0f)
        return;

    if (background.isValid())
        g.drawImage (background, { 0.0f, 0.0f, width, height }, juce::RectanglePlacement::stretchToFit);

    auto top = height, bottom = 0.0f;

    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (rowIndex - r + numRows) % numRows;
        const auto alpha = 1.0f - rowWeights[row];

        // Unit square to screen: 3/4 of the width from 5 %, the lower half of
        // the height; older rows lean right with depth and rise one pixel per age.
        const juce::AffineTransform toScreen (0.75f * width, ((float) r / 19.0f) * (0.5f * height), 0.05f * width,
                                              0.0f, 0.5f * height, 0.5f * height - (float) r);

        auto& path = rowPaths[r];
        // The screen bounds are taken before the path is transformed in place, so the gradient
        // runs from the row's left end to its right end on screen.
        const auto box = path.getBoundsTransformed (toScreen);

        rowGradients[r] = juce::ColourGradient (lineColour.withAlpha (alpha * 0.2f), box.getX(), 0.0f,
                                                lineColour.withAlpha (alpha * 0.8f), box.getRight(), 0.0f,
                                                false);
        path.applyTransform (toScreen);

        const auto bounds = path.getBounds();
        top = std::min (top, bounds.getY());
        bottom = std::max (bottom, bounds.getBottom());
    }

    // Shifts all rows together so that the middle of their combined vertical extent lands on the
    // component's vertical centre.
    const auto offset = (float) (getHeight() / 2) - (top + (bottom - top) * 0.5f);

    // Newest first, so older rows are drawn over newer ones.
    for (int r = 0; r < numRows; ++r)
    {
        rowPaths[r].applyTransform (juce::AffineTransform::translation (0.0f, offset));
        g.setGradientFill (rowGradients[r]);
        g.strokePath (rowPaths[r], juce::PathStrokeType (1.0f));
    }
}
