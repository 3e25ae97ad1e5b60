#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Loading embedded pictures and drawing frames of picture strips. */
namespace EditorPictures
{
    /** A picture decoded once per process through the image cache, which is
        keyed by the data's address; invalid when the data does not decode. */
    juce::Image load (const void* data, int size);

    /** Draws the part (0, offset, strip width, frameHeight) of a strip of
        vertically stacked frames within area, scaled to fit inside it while
        keeping its proportions, centred. An invalid strip draws nothing. */
    void drawFrame (juce::Graphics&, const juce::Image& strip, int offset, int frameHeight,
                    juce::Rectangle<int> area);
}
