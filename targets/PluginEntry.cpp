// The entry point every plug-in wrapper calls to create the processor. The
// plug-in core knows no editor; the editor is installed here, before the
// first processor exists, so hosts and the standalone window get it.
#include "ORMOTemplateAudioProcessor.h"
#include "ORMOTemplateAudioProcessorEditor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    ORMOTemplateAudioProcessorEditor::install();
    return new ORMOTemplateAudioProcessor();
}
