// The plug-in state: the blob hosts store with their projects (and preset
// files hold), the preset loader, and the default state in the settings file.

#include "ORMOTemplateAudioProcessor.h"
#include "ParamIds.h"

#include "SharedIds.h"
#include "XmlNestingCheck.h"

#include <cmath>

namespace
{
    const juce::Identifier parameterType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    /** Makes an incoming state tree safe to apply: a parameter value that is
        not a finite number ("nan", "inf" in a blob or a settings file) is
        replaced by the parameter's current value, and a parameter missing
        from the tree gets a child with its current value, so that every
        parameter stays connected to the live tree and is saved with it. */
    void completeParameterValues (juce::ValueTree& tree, juce::AudioProcessor& processor,
                                  const ParameterManager& parameters)
    {
        for (auto child : tree)
        {
            if (! child.hasType (parameterType) || ! child.hasProperty (valueProperty))
                continue;

            const double value = child[valueProperty];

            if (! std::isfinite (value))
                child.setProperty (valueProperty, parameters.getRawValue (child[idProperty].toString()), nullptr);
        }

        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

            if (ranged == nullptr)
                continue;

            const auto& id = ranged->paramID;

            if (tree.getChildWithProperty (idProperty, id).isValid())
                continue;

            juce::ValueTree child (parameterType);
            child.setProperty (idProperty, id, nullptr);
            child.setProperty (valueProperty, parameters.getRawValue (id), nullptr);
            tree.appendChild (child, nullptr);
        }
    }
}

void ORMOTemplateAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState writes every parameter's current value into the tree first.
    if (auto xml = getParameterState().copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void ORMOTemplateAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The host reads every value again after a restore: a report of a value
    // from before it, still waiting, must not arrive afterwards.
    snappedValueReporter.discardPending();
    replaceStateFromBlob (data, sizeInBytes);
    snappedValueReporter.discardPending();
}

bool ORMOTemplateAudioProcessor::replaceStateFromBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;

    // A blob nested deeper than any state of ours would overflow the parser's stack.
    if (! isStateBlobNestingWithin (data, sizeInBytes))
        return false;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateTag))
        return false;

    auto restored = juce::ValueTree::fromXml (*xml);

    if (! restored.isValid())
        return false;

    // A tag that differs only in letter case is restored under our own, so
    // the next blob, preset file or default state carries the right one.
    if (! restored.hasType (juce::Identifier (stateTag)))
    {
        juce::ValueTree renamed (juce::Identifier { stateTag });
        renamed.copyPropertiesAndChildrenFrom (restored, nullptr);
        restored = renamed;
    }

    completeParameterValues (restored, *this, parameterManager);
    getParameterState().replaceState (restored);
    return true;
}

void ORMOTemplateAudioProcessor::loadPresetState (const void* data, int sizeInBytes)
{
    // What the user keeps across preset loads.
    const float colour = parameterManager.getRawValue (ParamIds::colorID);
    const float help = parameterManager.getRawValue (ParamIds::helpModeID);
    const float lock = parameterManager.getRawValue (ParamIds::wetLock);
    const float mix = parameterManager.getRawValue (ParamIds::dryWet);
    const bool locked = lock > 0.5f;
    const float scale = (float) (double) getParameterState().state.getProperty (SharedIds::scaleFactor, 0.0);

    replaceStateFromBlob (data, sizeInBytes);

    // Set back even when the file was not a state blob.
    parameterManager.setParameterValue (ParamIds::wetLock, locked ? 1.0f : 0.0f);

    if (locked)
        parameterManager.setParameterValue (ParamIds::dryWet, mix);

    parameterManager.setParameterValue (ParamIds::colorID, colour);
    parameterManager.setParameterValue (ParamIds::helpModeID, help);

    getParameterState().state.setProperty (SharedIds::scaleFactor, (double) scale, nullptr);
}

void ORMOTemplateAudioProcessor::applyDefaultState()
{
    auto defaultState = preferences.getChild (stateTag);

    if (! defaultState.isValid())
        return;

    // Completed on a copy: the settings tree is not ours to change here.
    auto copy = defaultState.createCopy();
    completeParameterValues (copy, *this, parameterManager);

    // The live tree stays the same object; the parameters follow its new children.
    getParameterState().state.copyPropertiesAndChildrenFrom (copy, nullptr);
}

void ORMOTemplateAudioProcessor::storeDefaultState()
{
    auto settings = preferences.getRoot();
    const auto previous = preferences.getChild (stateTag);

    if (previous.isValid())
        settings.removeChild (previous, nullptr);

    settings.appendChild (getParameterState().copyState(), nullptr);
}
