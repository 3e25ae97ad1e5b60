#pragma once

// Helpers for tests of the editor's controls: a processor on a throw-away
// storage root, synthetic mouse events, message-loop pumping and painting
// components into images.
#include "ORMOTemplateAudioProcessor.h"
#include "support/UniqueTemporaryFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace ControlTesting
{
    /** A processor whose settings and presets live in a fresh temporary
        folder, removed again on destruction. */
    struct TestProcessor
    {
        TestProcessor()
            : folder (createUniqueTemporaryFolder ("editor test")),
              processor (std::make_unique<ORMOTemplateAudioProcessor> (folder))
        {
        }

        ~TestProcessor()
        {
            processor.reset();
            folder.deleteRecursively();
        }

        juce::AudioProcessorValueTreeState& state()  { return processor->getParameterState(); }
        ParameterManager& manager()                  { return processor->getParameterManager(); }
        float raw (const juce::String& id) const     { return processor->getParameterManager().getRawValue (id); }

        juce::RangedAudioParameter& parameter (const juce::String& id)  { return *processor->getParameterManager().getParameter (id); }

        /** Sets a parameter's plain value as the host would (notifying listeners). */
        void set (const juce::String& id, float plainValue)
        {
            auto* p = processor->getParameterManager().getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
        }

        const juce::File folder;
        std::unique_ptr<ORMOTemplateAudioProcessor> processor;
    };

    /** Records what reaches a host from one parameter: "begin", "end" and
        "value" events in order, and the plain values of the changes. */
    struct HostRecorder  : juce::AudioProcessorParameter::Listener
    {
        explicit HostRecorder (juce::RangedAudioParameter& p) : parameter (p)  { parameter.addListener (this); }
        ~HostRecorder() override                                                { parameter.removeListener (this); }

        void parameterValueChanged (int, float normalised) override
        {
            events.push_back ("value");
            values.push_back (parameter.convertFrom0to1 (normalised));
        }

        void parameterGestureChanged (int, bool starting) override
        {
            events.push_back (starting ? "begin" : "end");
        }

        juce::RangedAudioParameter& parameter;
        std::vector<juce::String> events;
        std::vector<float> values;
    };

    /** Runs the message loop long enough for asynchronous notifications. */
    inline void pump (int milliseconds = 30)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** A mouse event on component at pos, pressed at downPos. Every event gets
        its own time stamp (the slider ignores repeated wheel events). */
    inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> pos,
                                     juce::Point<float> downPos, juce::ModifierKeys mods = {},
                                     int clicks = 1)
    {
        static juce::int64 clock = 1000;
        const auto time = juce::Time (++clock);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, time, downPos, time, clicks,
                                 pos.getDistanceFrom (downPos) > 0.0f);
    }

    inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> pos)
    {
        return mouseAt (component, pos, pos);
    }

    /** Press at from, drag to to, release there: the whole gesture. */
    inline void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to)
    {
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        component.mouseDown (mouseAt (component, from, from, left));
        component.mouseDrag (mouseAt (component, to, from, left));
        component.mouseUp (mouseAt (component, to, from));
    }

    inline void click (juce::Component& component, juce::Point<float> at)
    {
        drag (component, at, at);
    }

    inline void wheel (juce::Component& component, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        component.mouseWheelMove (mouseAt (component, { 1.0f, 1.0f }), details);
    }

    /** The component painted (with its children) at scale pixels per unit
        into a transparent ARGB image. */
    inline juce::Image paint (juce::Component& component, float scale = 1.0f)
    {
        juce::Image image (juce::Image::ARGB,
                           juce::roundToInt ((float) component.getWidth() * scale),
                           juce::roundToInt ((float) component.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
        return image;
    }

    /** Writes the image to a PNG, replacing the file; false when it could not be written. */
    inline bool savePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** How many pixels of the region have exactly this colour. */
    inline int countPixels (const juce::Image& image, juce::Rectangle<int> region, juce::Colour colour)
    {
        int n = 0;
        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); ++x)
                if (image.getPixelAt (x, y) == colour)
                    ++n;
        return n;
    }
}
