// The editor window: the processor creates it, its size follows the scale in
// the state tree (made safe when the stored value is not a sensible number),
// resizes keep the aspect ratio and write the scale back, the content is
// scaled from its 770 x 302 frame, hosts learn the parameter under a
// component, and the end-of-fade reset reaches the spectrum display.
#include "editor/EditorFixture.h"

#include <cmath>
#include <limits>

using namespace EditorTesting;

namespace
{
    // Sizes worked out in single precision as the window truncates them:
    // trunc (770 x 1.26f) = 970, trunc (302 x 1.26f) = 380 (1.26f = 1.2599999904632568);
    // trunc (770 x 3.78f) = 2910, trunc (302 x 3.78f) = 1141; 2.0 gives 1540 x 604.
    struct ScaleCase
    {
        const char* name;
        juce::var stored;           // void: the property is missing
        int width, height;          // at open
        int widthWhileOpen;         // when stored while the editor is open
    };

    void PrintTo (const ScaleCase& c, std::ostream* os)   { *os << c.name; }

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // While open, the largest size settles one pixel narrower: the resize to
    // 2910 x 1141 stores 1141 / 302 = 3.7781458f, whose size is
    // trunc (770 x 3.7781458f) = 2909 by trunc (302 x 3.7781458f) = 1141.
    const ScaleCase scales[] = {
        { "missing", juce::var(), 970, 380, 970 },
        { "two", 2.0, 1540, 604, 1540 },
        { "five", 5.0, 2910, 1141, 2909 },          // held to 3.78
        { "half", 0.5, 970, 380, 970 },             // held to 1.26
        { "nan", nan, 970, 380, 970 },              // not a number: 1.26
        { "inf", inf, 970, 380, 970 },
        { "minusinf", -inf, 970, 380, 970 },
        { "huge", 1.0e9, 2910, 1141, 2909 },
        { "text", "abc", 970, 380, 970 },           // reads as 0, held to 1.26
    };

    class ScaleAtOpen  : public EditorTest,
                         public ::testing::WithParamInterface<ScaleCase> {};

    class EditorWindow  : public EditorTest {};
}

TEST_P (ScaleAtOpen, OpensAtTheSizeOfTheSafeScale)
{
    if (! GetParam().stored.isVoid())
        storeScale (GetParam().stored);

    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), GetParam().width);
    EXPECT_EQ (e.getHeight(), GetParam().height);

    // The content keeps its frame, scaled to the window: 770 x scale wide.
    EXPECT_EQ (e.getContent().getBounds(), juce::Rectangle<int> (0, 0, 770, 302));
    const auto scaled = e.getContent().getBoundsInParent();
    EXPECT_NEAR (scaled.getWidth(), GetParam().width, 1);
    EXPECT_NEAR (scaled.getHeight(), GetParam().height, 1);
}

TEST_P (ScaleAtOpen, ChangingTheStoredScaleWhileOpenResizesToTheSafeScale)
{
    auto& e = openEditor();

    // From a different size, so that the change is a real one.
    storeScale (3.0);
    EXPECT_EQ (e.getWidth(), 2310);
    EXPECT_EQ (e.getHeight(), 906);

    if (GetParam().stored.isVoid())
        tree().removeProperty (SharedIds::scaleFactor, nullptr);
    else
        storeScale (GetParam().stored);

    EXPECT_EQ (e.getWidth(), GetParam().widthWhileOpen);
    EXPECT_EQ (e.getHeight(), GetParam().height);

    // What is left stored is the finite scale of the height actually set.
    EXPECT_TRUE (std::isfinite ((double) storedScale()));
    EXPECT_FLOAT_EQ ((float) (double) storedScale(),
                     juce::jlimit (1.26f, 3.78f, (float) GetParam().height / 302.0f));
}

INSTANTIATE_TEST_SUITE_P (Editor, ScaleAtOpen, ::testing::ValuesIn (scales),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (EditorWindow, AStateBlobWithANonNumericScaleOpensAtTheDefaultSize)
{
    juce::ValueTree crafted = state().copyState();
    crafted.setProperty (SharedIds::scaleFactor, "nan", nullptr);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*crafted.createXml(), blob);
    processor().setStateInformation (blob.getData(), (int) blob.getSize());

    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 970);
    EXPECT_EQ (e.getHeight(), 380);
}

TEST_F (EditorWindow, AFreshEditorStoresItsScale)
{
    openEditor();

    // 380 / 302 = 1.258 is below the smallest scale, so 1.26 in single
    // precision is what is stored, as a double.
    EXPECT_EQ ((double) storedScale(), 1.2599999904632568);
}

TEST_F (EditorWindow, DraggingTheCornerToHeight500StoresItsScaleAndKeepsTheRatio)
{
    auto& e = openEditor();
    juce::Component& corner = e.getResizeCorner();
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // 120 pixels down from 380: the constrainer makes the width
    // round (500 x 2.5496688) = 1275; the stored scale 500 / 302 = 1.6556292f
    // then sets trunc (770 x 1.6556292f) = 1274 by trunc (302 x 1.6556292f) = 500.
    corner.mouseDown (mouseAt (corner, { 5.0f, 5.0f }, { 5.0f, 5.0f }, left));
    corner.mouseDrag (mouseAt (corner, { 5.0f, 125.0f }, { 5.0f, 5.0f }, left));
    corner.mouseUp (mouseAt (corner, { 5.0f, 125.0f }, { 5.0f, 5.0f }));

    EXPECT_EQ (e.getHeight(), 500);
    EXPECT_EQ (e.getWidth(), 1274);
    EXPECT_EQ ((double) storedScale(), (double) 1.6556291580200195);
    EXPECT_NEAR ((double) e.getWidth() / e.getHeight(), 770.0 / 302.0, 0.003);
}

TEST_F (EditorWindow, AHostResizeTo391SettlesOnePixelLower)
{
    auto& e = openEditor();

    // 391 / 302 = 1.2947019f; 302 x that = 390.99997 truncates to 390;
    // 390 / 302 = 1.2913908f gives 390 again (and a width of 994).
    e.setSize (997, 391);
    EXPECT_EQ (e.getHeight(), 390);
    EXPECT_EQ (e.getWidth(), 994);
    EXPECT_EQ ((double) storedScale(), (double) 1.2913907766342163);

    e.setSize (994, 390);
    EXPECT_EQ (e.getHeight(), 390);
    EXPECT_EQ (e.getWidth(), 994);
}

TEST_F (EditorWindow, TheConstrainerHoldsTheLimitsAndTheRatio)
{
    auto& e = openEditor();
    auto* limits = e.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 970);
    EXPECT_EQ (limits->getMinimumHeight(), 380);
    EXPECT_EQ (limits->getMaximumWidth(), 2910);
    EXPECT_EQ (limits->getMaximumHeight(), 1141);
    // 770 / 302 in single precision, widened.
    EXPECT_EQ (limits->getFixedAspectRatio(), 2.549668788909912);
    EXPECT_TRUE (e.isResizable());
}

TEST_F (EditorWindow, TheCornerIsAnInvisibleSquareAtTheBottomRight)
{
    auto& e = openEditor();
    auto& corner = e.getResizeCorner();

    // c = 0.025 x 970 = 24.25: at (trunc (945.75), trunc (355.75)), 24 square.
    EXPECT_EQ (corner.getBounds(), juce::Rectangle<int> (945, 355, 24, 24));
    EXPECT_TRUE (isChildOf (corner, e));
    EXPECT_EQ (e.getIndexOfChildComponent (&corner), e.getNumChildComponents() - 1);
    EXPECT_EQ (e.getIndexOfChildComponent (&e.getContent()), 0);

    const auto image = paint (corner);
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colours::transparentBlack), 24 * 24);

    // A double click changes nothing.
    corner.mouseDoubleClick (mouseAt (corner, { 5.0f, 5.0f }));
    EXPECT_EQ (e.getBounds().getWidth(), 970);
    EXPECT_EQ (e.getBounds().getHeight(), 380);
}

TEST_F (EditorWindow, TheProcessorOpensThisEditorWithTheContentUpToDate)
{
    EXPECT_TRUE (processor().hasEditor());
    setPlain ("power", 0.0f);

    auto& e = openEditor();
    EXPECT_EQ (processor().getActiveEditor(), &e);
    EXPECT_TRUE (e.getContent().bypassScreen.isVisible());
    EXPECT_TRUE (e.isTimerRunning());
    EXPECT_EQ (e.getTimerInterval(), 33);

    // The timer's tick is the content's update.
    setPlain ("power", 1.0f);
    e.timerCallback();
    EXPECT_FALSE (e.getContent().bypassScreen.isVisible());
}

TEST_F (EditorWindow, WithoutAnInstalledEditorTheProcessorOffersNone)
{
    ORMOTemplateAudioProcessor::setEditorFactory (nullptr);
    EXPECT_FALSE (processor().hasEditor());
    EXPECT_EQ (processor().createEditorIfNeeded(), nullptr);
    ORMOTemplateAudioProcessorEditor::install();
}

//==============================================================================
TEST_F (EditorWindow, HostsLearnTheParameterUnderAComponentOneLevelUp)
{
    auto& e = openEditor();
    auto& c = e.getContent();

    // Registration order: "size" is the 14th parameter (index 13), "spark" the 17th (16).
    EXPECT_EQ (e.getControlParameterIndex (c.sizeControl), 13);
    EXPECT_EQ (e.getControlParameterIndex (c.sparkleControl), 16);
    EXPECT_EQ (e.getControlParameterIndex (c.bypassScreen), 0);

    // The knob's animation has no property of its own: its parent's counts.
    EXPECT_EQ (e.getControlParameterIndex (c.sparkleControl.getLottie()), 16);

    // Two levels below a control: nothing.
    juce::Component grandchild;
    c.sparkleControl.getLottie().addChildComponent (grandchild);
    EXPECT_EQ (e.getControlParameterIndex (grandchild), -1);

    // No id anywhere, an empty id, an id that names no parameter.
    EXPECT_EQ (e.getControlParameterIndex (c), -1);
    juce::Component named;
    c.addChildComponent (named);
    named.getProperties().set (SharedIds::componentParamId, "");
    EXPECT_EQ (e.getControlParameterIndex (named), -1);
    named.getProperties().set (SharedIds::componentParamId, "noSuchParameter");
    EXPECT_EQ (e.getControlParameterIndex (named), -1);

    c.sparkleControl.getLottie().removeChildComponent (&grandchild);
    c.removeChildComponent (&named);
}

TEST_F (EditorWindow, ADialNamesTheParameterItActsOn)
{
    auto& e = openEditor();
    auto& trim = e.getContent().trimControl;

    // "gateThreshold" is the 18th parameter (index 17), "gateRelease" the 19th (18);
    // the left half of the dial acts on the threshold.
    EXPECT_EQ (e.getControlParameterIndex (trim), -1);
    trim.mouseMove (mouseAt (trim, { 10.0f, 25.0f }));
    EXPECT_EQ (e.getControlParameterIndex (trim), 17);
    trim.mouseMove (mouseAt (trim, { 40.0f, 25.0f }));
    EXPECT_EQ (e.getControlParameterIndex (trim), 18);
}

//==============================================================================
TEST_F (EditorWindow, TheEndOfAFadeToDryClearsTheSpectrumHistory)
{
    processor().setPlayConfigDetails (2, 2, 48000.0, 512);
    processor().prepareToPlay (48000.0, 512);
    auto& e = openEditor();
    auto& spectrum = e.getContent().spectrum;
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;

    // A loud tone fills the display's history.
    const auto playTone = [&]
    {
        for (int i = 0; i < 20; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < 512; ++n)
                    block.setSample (ch, n, 0.5f * std::sin (0.1f * (float) n));

            processor().processBlock (block, midi);
            paint (spectrum);
        }
    };

    const auto historyIsSilent = [&]
    {
        for (int r = 0; r < Spectrum2::numRows; ++r)
            for (int i = 0; i < Spectrum2::numPoints; ++i)
                if (spectrum.getHistoryValue (r, i) != 1.0f)
                    return false;
        return true;
    };

    playTone();
    ASSERT_FALSE (historyIsSilent());

    // Power off fades to dry over 50 ms (2400 samples, five blocks); the
    // editor's timer then finds the processor's request on the message thread.
    setPlain ("power", 0.0f);

    for (int i = 0; i < 8; ++i)
        processor().processBlock (block, midi);

    // Not before the message thread takes the request.
    EXPECT_FALSE (historyIsSilent());

    for (int attempt = 0; attempt < 100 && ! historyIsSilent(); ++attempt)
        pump (20);

    EXPECT_TRUE (historyIsSilent());

    // The editor's own entry does the same.
    setPlain ("power", 1.0f);
    playTone();
    ASSERT_FALSE (historyIsSilent());
    e.resetSpectrumDisplay();
    EXPECT_TRUE (historyIsSilent());
}
