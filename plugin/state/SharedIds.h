#pragma once

#include <juce_core/juce_core.h>

/** Identifiers that the plug-in core and the editor share: preset categories,
    the keys of the state tree, and the component property naming a control's
    parameter. Each is pooled once, when the module is loaded, and lives until
    it is unloaded, longer than any processor. */
namespace SharedIds
{
    /** The user's preset category and subfolder; new presets are offered there. */
    inline const juce::Identifier user            { "User" };
    /** Pseudo-category listing every preset. */
    inline const juce::Identifier all             { "All" };
    /** The category ranked before every other real one. */
    inline const juce::Identifier factoryPresets  { "Factory Presets" };
    /** Name and category of the entry that stands for no preset. */
    inline const juce::Identifier defaultPreset   { "Default Preset" };

    /** Child of the state tree naming the current preset. */
    inline const juce::Identifier currPreset      { "Curr_Preset" };
    /** Property of currPreset: full path of the current preset file. */
    inline const juce::Identifier currFile        { "Curr_File" };
    /** Property of currPreset: category of the current preset. */
    inline const juce::Identifier currCat         { "Curr_Cat" };

    /** Property of the state tree's root: the editor scale. */
    inline const juce::Identifier scaleFactor     { "scale_fac_id" };
    /** Component property naming the parameter id a control drives. */
    inline const juce::Identifier componentParamId { "COMPONENT_PARAM_ID" };
}
