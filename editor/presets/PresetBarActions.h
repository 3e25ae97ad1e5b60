#pragma once

#include <functional>

class ORMOTemplateAudioProcessor;
class PresetCombo;

/** What the preset bar's six buttons do, by button type (see
    QELPresetButton::Type):

    - previous / next: step to the previous / next preset of the library;
    - save: the library's save chooser, which saves to the chosen file;
    - load: the library's load chooser, which loads the chosen file;
    - load default: the processor's stored default state, after which the
      name bar shows "DEFAULT PRESET";
    - make default: the current state becomes the stored default.

    None checks a result; the choosers answer later, so save and load return
    at once. The processor and the name bar must outlive the actions. */
namespace PresetBarActions
{
    /** The action for a button type; an empty function for any other value. */
    std::function<void()> make (int buttonType, ORMOTemplateAudioProcessor& processor, PresetCombo& combo);
}
