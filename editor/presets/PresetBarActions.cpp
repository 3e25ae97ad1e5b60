/*
 * Turns a preset-bar button type into a callable that captures raw pointers to the processor and
 * the name bar, so both must still exist whenever the callable runs. Stepping, saving and loading
 * go through the processor's preset manager. The two default-state actions call the processor
 * itself.
 */
#include "PresetBarActions.h"

#include "ORMOTemplateAudioProcessor.h"
#include "PresetCombo.h"
#include "QELPresetButton.h"

std::function<void()> PresetBarActions::make (int buttonType, ORMOTemplateAudioProcessor& processor, PresetCombo& combo)
{
    auto* p = &processor;
    auto* c = &combo;

    switch (buttonType)
    {
        case QELPresetButton::previousPreset:  return [p] { p->getPresetManager().selectNextPreset (false); };
        case QELPresetButton::nextPreset:      return [p] { p->getPresetManager().selectNextPreset (true); };
        // No file: the library asks for one.
        case QELPresetButton::savePreset:      return [p] { p->getPresetManager().savePreset (juce::File()); };
        case QELPresetButton::loadPreset:      return [p] { p->getPresetManager().loadPreset (PresetInfo (juce::File(), juce::Identifier())); };
        // The name is set after the state is applied, so it is the last thing shown.
        case QELPresetButton::loadDefault:     return [p, c] { p->applyDefaultState(); c->showDefaultPresetName(); };
        case QELPresetButton::makeDefault:     return [p] { p->storeDefaultState(); };
        default:                               return {};
    }
}
