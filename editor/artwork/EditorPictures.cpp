/*
 * Thin wrappers over the framework's image cache and image drawing: one decodes embedded data, the
 * other cuts one frame out of a vertical strip and fits it into a rectangle.
 */
#include "EditorPictures.h"

namespace EditorPictures
{
    juce::Image load (const void* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    void drawFrame (juce::Graphics& g, const juce::Image& strip, int offset, int frameHeight,
                    juce::Rectangle<int> area)
    {
        if (! strip.isValid())
            return;

        // The band is not checked against the strip: with offset 40 and frameHeight 40 it takes
        // rows 40 to 79.
        g.drawImageWithin (strip.getClippedImage ({ 0, offset, strip.getWidth(), frameHeight }),
                           area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                           juce::RectanglePlacement::centred);
    }
}
