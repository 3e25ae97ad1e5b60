#pragma once

// Fixtures for the assembled editor: a processor on a throw-away storage
// root with the editor installed, its content component alone, or the whole
// window opened and closed the way hosts do it.
#include "ORMOTemplateAudioProcessorEditor.h"
#include "SharedIds.h"

#include "editor/ControlFixture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace EditorTesting
{
    using namespace ControlTesting;

    /** A processor whose createEditor gives the editor, and short-hands for
        the state tree's editor scale. */
    class EditorTest  : public ProcessorTest
    {
    protected:
        EditorTest()            { ORMOTemplateAudioProcessorEditor::install(); }
        ~EditorTest() override  { closeEditor(); }

        /** Opens the editor through the processor, as a host does. */
        ORMOTemplateAudioProcessorEditor& openEditor()
        {
            editor.reset (dynamic_cast<ORMOTemplateAudioProcessorEditor*> (processor().createEditorIfNeeded()));
            return *editor;
        }

        /** Tells the processor and deletes the editor, as a host does. */
        void closeEditor()
        {
            if (editor != nullptr)
            {
                processor().editorBeingDeleted (editor.get());
                editor.reset();
            }
        }

        juce::ValueTree tree()                      { return state().state; }
        juce::var storedScale()                     { return tree().getProperty (SharedIds::scaleFactor); }
        void storeScale (const juce::var& value)    { tree().setProperty (SharedIds::scaleFactor, value, nullptr); }

        std::unique_ptr<ORMOTemplateAudioProcessorEditor> editor;
    };

    /** The content component alone, built on a processor whose parameters a
        test sets before building it. */
    class ContentTest  : public ProcessorTest
    {
    protected:
        ORMOTemplateEditorComponent& makeContent()
        {
            content = std::make_unique<ORMOTemplateEditorComponent> (processor());
            content->setBounds (0, 0, 770, 302);
            content->setVisible (true);
            return *content;
        }

        /** Sets a parameter and runs one periodic update. */
        void setAndUpdate (const juce::String& id, float value)
        {
            setPlain (id, value);
            content->updateFromParameters();
        }

        std::unique_ptr<ORMOTemplateEditorComponent> content;
    };

    inline bool isChildOf (const juce::Component& child, const juce::Component& parent)
    {
        return child.getParentComponent() == &parent;
    }

    /** Every caption label of the content, the two help labels last. */
    inline std::vector<ORMOLabel*> captionsAndHelpLabels (ORMOTemplateEditorComponent& c)
    {
        return { &c.ecoCaption, &c.helpCaption, &c.colourCaption, &c.savePresetCaption, &c.bypassCaptions[0],
                 &c.bypassCaptions[1], &c.loadPresetCaption, &c.loadDefaultCaption, &c.saveDefaultsCaption,
                 &c.sizeCaption, &c.sparkleCaption, &c.widthCaption, &c.resolutionCaption, &c.modulationCaption,
                 &c.dampCaption, &c.trimCaption, &c.sidesCaption, &c.toneCaption, &c.smoothingCaption,
                 &c.transientsCaption, &c.reverseCaption, &c.freezeCaption, &c.gentleCaption, &c.wetLockCaption,
                 &c.duckerCaption, &c.mixCaption, &c.shimmerCaption, &c.helpLabelLow, &c.helpLabelHigh };
    }

    inline int countVisible (const std::vector<ORMOLabel*>& labels)
    {
        return (int) std::count_if (labels.begin(), labels.end(), [] (auto* l) { return l->isVisible(); });
    }
}
