// The editor's life beside a running processor: opened and closed while
// another thread processes audio, closed while an end-of-fade notice is on
// its way, and nothing of it reached once it is gone (the sanitizer build
// reports any touch of a deleted editor).
#include "editor/EditorFixture.h"

#include <atomic>
#include <thread>

using namespace EditorTesting;

namespace
{
    /** A thread that runs blocks of a quiet tone through the processor, as
        a host's audio thread does, until stopped. */
    class AudioThread
    {
    public:
        explicit AudioThread (ORMOTemplateAudioProcessor& p) : processor (p)
        {
            processor.setPlayConfigDetails (2, 2, 48000.0, 256);
            processor.prepareToPlay (48000.0, 256);
            thread = std::thread ([this] { run(); });
        }

        ~AudioThread()
        {
            running = false;
            thread.join();
        }

        int blocks() const      { return processed.load(); }

    private:
        void run()
        {
            juce::AudioBuffer<float> block (2, 256);
            juce::MidiBuffer midi;
            float phase = 0.0f;

            while (running)
            {
                for (int n = 0; n < 256; ++n, phase += 0.05f)
                    for (int ch = 0; ch < 2; ++ch)
                        block.setSample (ch, n, 0.25f * std::sin (phase));

                processor.processBlock (block, midi);
                ++processed;
                std::this_thread::yield();
            }
        }

        ORMOTemplateAudioProcessor& processor;
        std::atomic<bool> running { true };
        std::atomic<int> processed { 0 };
        std::thread thread;
    };

    class EditorLifetime  : public EditorTest {};
}

TEST_F (EditorLifetime, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    AudioThread audio (processor());

    for (int round = 0; round < 6; ++round)
    {
        auto& e = openEditor();
        EXPECT_EQ (processor().getActiveEditor(), &e);

        // Power fades make the audio thread raise its end-of-fade request.
        setPlain ("power", round % 2 == 0 ? 0.0f : 1.0f);

        for (int tick = 0; tick < 4; ++tick)
        {
            e.timerCallback();
            paint (e.getContent());
            pump (10);
        }

        EXPECT_EQ (e.getContent().bypassScreen.isVisible(), round % 2 == 0);
        closeEditor();
        EXPECT_EQ (processor().getActiveEditor(), nullptr);
        pump (10);
    }

    EXPECT_GT (audio.blocks(), 0);
}

TEST_F (EditorLifetime, AFadeThatEndsAfterTheEditorClosedIsTakenByTheNextEditor)
{
    processor().setPlayConfigDetails (2, 2, 48000.0, 256);
    processor().prepareToPlay (48000.0, 256);
    openEditor();

    // Power off fades to dry in 2400 samples (ten blocks); the editor closes
    // before its timer could take the end-of-fade request.
    setPlain ("power", 0.0f);
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    block.clear();

    for (int i = 0; i < 12; ++i)
        processor().processBlock (block, midi);

    closeEditor();
    pump (50);
    EXPECT_EQ (processor().getActiveEditor(), nullptr);

    // Nothing of the closed editor is touched; the next one takes the
    // request at its first tick (its display is empty anyway).
    auto& next = openEditor();
    next.timerCallback();
    EXPECT_FALSE (processor().takeDisplayResetRequest());
}

TEST_F (EditorLifetime, AClosedEditorIsNoLongerToldOfScaleOrParameterChanges)
{
    openEditor();
    closeEditor();

    // These reached the editor's listener and its controls' attachments
    // while it was open.
    storeScale (3.0);
    setPlain ("colorID", 0.0f);
    setPlain ("spark", 12.0f);
    pump (50);

    // The state still works without an editor.
    EXPECT_EQ ((double) storedScale(), 3.0);
    juce::MemoryBlock blob;
    processor().getStateInformation (blob);
    EXPECT_GT (blob.getSize(), 0u);

    // A new editor opens at the stored scale: 2310 x 906.
    auto& again = openEditor();
    EXPECT_EQ (again.getWidth(), 2310);
    EXPECT_EQ (again.getHeight(), 906);
}
