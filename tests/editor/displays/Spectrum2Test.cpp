// The spectrum waterfall: where the 512 points read the spectrum, how a row
// and its weight follow from the levels, the history of 20 rows, the
// geometry and fade of the drawn rows, and the reset.
#include "Spectrum2.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    /** A spectrum whose level is a function of the bin position; it records
        what it was asked. */
    struct FakeSpectrum  : public DataSource
    {
        int getNumBins (int channel) const override         { channels.push_back (channel); return bins; }
        int getSampleRate (int channel) const override      { channels.push_back (channel); return rate; }

        float getValueDb (int channel, float position) const override
        {
            channels.push_back (channel);
            positions.push_back (position);
            return levelAt (position);
        }

        int bins = 1024, rate = 44100;
        std::function<float (float)> levelAt = [] (float) { return -96.0f; };
        mutable std::vector<int> channels;
        mutable std::vector<float> positions;
    };

    juce::Image paintInto (Spectrum2& display)
    {
        juce::Image image (juce::Image::ARGB, display.getWidth(), display.getHeight(), true);
        juce::Graphics g (image);
        display.paint (g);
        return image;
    }

    /** Red + green + blue of a pixel. */
    int brightness (juce::Colour c)    { return c.getRed() + c.getGreen() + c.getBlue(); }

    class Spectrum2Test  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            display.setBounds (0, 0, 240, 71);   // the editor's size for it
            display.setLineColour (juce::Colour (0xffffffff));
        }

        FakeSpectrum source;
        Spectrum2 display { &source };
    };
}

//==============================================================================
TEST (Spectrum2Points, RunFromTwentyHertzToTwentyKilohertzInEqualRatios)
{
    // f(i) = 20 x 1000^(i / 511): 20 x 1000^(100/511) = 77.28837, 20 x 1000^(255/511) = 628.19514.
    const std::pair<int, double> cases[] = { { 0, 20.0 }, { 100, 77.28837 }, { 255, 628.19514 }, { 511, 20000.0 } };

    for (const auto& [i, hz] : cases)
        EXPECT_NEAR (Spectrum2::frequencyOfPoint (i), hz, hz * 1.0e-5) << "point " << i;
}

TEST (Spectrum2Points, ReadBetweenTheTwoBinsAroundTheFrequency)
{
    struct Case { float hz; int rate, bins; double position; };

    const Case cases[] = {
        // 44100 / 1024 = 43.06640625 Hz per bin; inside the lower half the
        // position is hz / 43.06640625.
        { 20.0f, 44100, 1024, 0.464399 },
        { 1000.0f, 44100, 1024, 23.219955 },
        { 20000.0f, 44100, 1024, 464.399093 },
        // Exactly on bin 1 (k w = f at k = 1): (1 - 1) + (f - 0) / w = 1.
        { 43.06640625f, 44100, 1024, 1.0 },
        // 32000 / 1024 = 31.25 Hz per bin: the last bin of the lower half,
        // 511, is 15968.75 Hz; above it there is no bin to read.
        { 15968.75f, 32000, 1024, 511.0 },
        { 16000.0f, 32000, 1024, 0.0 },
        { 20000.0f, 32000, 1024, 0.0 },
        // No rate or fewer than two bins: bin 0.
        { 1000.0f, 0, 1024, 0.0 },
        { 1000.0f, -44100, 1024, 0.0 },
        { 1000.0f, 44100, 1, 0.0 },
        { 1000.0f, 44100, 0, 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (Spectrum2::binPositionFor (c.hz, c.rate, c.bins), c.position, 1.0e-4)
            << c.hz << " Hz at " << c.rate << " Hz, " << c.bins << " bins";
}

TEST_F (Spectrum2Test, EachPaintAsksForChannelZeroAtTheFiveHundredTwelvePoints)
{
    juce::ignoreUnused (paintInto (display));

    ASSERT_EQ (source.positions.size(), 512u);
    EXPECT_NEAR (source.positions.front(), 0.464399, 1.0e-4);     // 20 Hz
    EXPECT_NEAR (source.positions.back(), 464.399093, 1.0e-3);    // 20 kHz

    for (size_t i = 1; i < source.positions.size(); ++i)
        ASSERT_GT (source.positions[i], source.positions[i - 1]) << "point " << i;

    for (auto channel : source.channels)
        EXPECT_EQ (channel, 0);
}

//==============================================================================
TEST_F (Spectrum2Test, ARowHoldsTheSquaredDepthBelowZeroDecibelsAndItsWeight)
{
    struct Case { float db; float y; double weight; };

    const Case cases[] = {
        { -96.0f, 1.0f, 1.0 },                         // silence: (−96 / −96)^2 = 1, weight 1^10
        { 0.0f, 0.0f, 0.0 },                           // full scale: y 0, weight 0
        { -48.0f, 0.25f, 9.5367431640625e-07 },        // (1/2)^2 = 0.25; 0.25^10
        { -120.0f, 1.5625f, 86.736173798840355 },      // below the floor the source's value is used as is: 1.25^2, 1.5625^10
    };

    for (const auto& c : cases)
    {
        const auto row = display.getRowIndex();
        source.levelAt = [db = c.db] (float) { return db; };
        juce::ignoreUnused (paintInto (display));

        for (int i = 0; i < Spectrum2::numPoints; i += 73)
            EXPECT_FLOAT_EQ (display.getHistoryValue (row, i), c.y) << c.db << " dB, point " << i;

        EXPECT_NEAR (display.getRowWeight (row), c.weight, c.weight * 1.0e-5 + 1.0e-12) << c.db << " dB";
    }
}

TEST_F (Spectrum2Test, ALevelThatIsNotANumberReadsAsSilence)
{
    source.levelAt = [] (float p) { return p < 100.0f ? std::numeric_limits<float>::quiet_NaN()
                                                      : -std::numeric_limits<float>::infinity(); };
    juce::ignoreUnused (paintInto (display));

    for (int i = 0; i < Spectrum2::numPoints; ++i)
        ASSERT_EQ (display.getHistoryValue (0, i), 1.0f) << "point " << i;

    EXPECT_EQ (display.getRowWeight (0), 1.0f);

    for (int r = 0; r < Spectrum2::numRows; ++r)
        EXPECT_TRUE (display.getRowPath (r).getBounds().isFinite()) << "path " << r;
}

TEST_F (Spectrum2Test, ANullSourceReadsSilence)
{
    Spectrum2 unfed (nullptr);
    unfed.setBounds (0, 0, 240, 71);
    juce::ignoreUnused (paintInto (unfed));

    EXPECT_EQ (unfed.getHistoryValue (0, 0), 1.0f);
    EXPECT_EQ (unfed.getRowWeight (0), 1.0f);
    EXPECT_EQ (unfed.getRowIndex(), 1);
}

//==============================================================================
TEST_F (Spectrum2Test, TheHistoryKeepsTwentyRowsNewestFirst)
{
    // Disabled, the rows are sampled and the paths built in unit
    // coordinates (x 0..1, y = the row's values), but nothing is drawn.
    display.setEnabled (false);

    const float levels[] = { 0.0f, -48.0f, -96.0f * 0.75f };   // y = 0, 0.25, 0.5625

    for (auto db : levels)
    {
        source.levelAt = [db] (float) { return db; };
        juce::ignoreUnused (paintInto (display));
    }

    EXPECT_EQ (display.getRowIndex(), 3);
    EXPECT_FLOAT_EQ (display.getRowPath (0).getBounds().getY(), 0.5625f);   // the row just written
    EXPECT_FLOAT_EQ (display.getRowPath (1).getBounds().getY(), 0.25f);
    EXPECT_FLOAT_EQ (display.getRowPath (2).getBounds().getY(), 0.0f);
    EXPECT_FLOAT_EQ (display.getRowPath (3).getBounds().getY(), 1.0f);      // never written

    const auto unit = display.getRowPath (0).getBounds();
    EXPECT_FLOAT_EQ (unit.getX(), 0.0f);
    EXPECT_FLOAT_EQ (unit.getRight(), 1.0f);

    // The index wraps after twenty rows, and the twenty-first row overwrites the first.
    source.levelAt = [] (float) { return -24.0f; };   // y = 0.0625

    for (int n = 3; n < 21; ++n)
        juce::ignoreUnused (paintInto (display));

    EXPECT_EQ (display.getRowIndex(), 1);
    EXPECT_FLOAT_EQ (display.getHistoryValue (0, 0), 0.0625f);
    EXPECT_FLOAT_EQ (display.getHistoryValue (1, 0), 0.25f);
}

TEST_F (Spectrum2Test, TwentyPaintsAfterAResetHaveRewrittenEveryRow)
{
    source.levelAt = [] (float) { return 0.0f; };

    for (int n = 0; n < 7; ++n)
        juce::ignoreUnused (paintInto (display));

    display.resetDisplay();

    for (int row = 0; row < Spectrum2::numRows; ++row)
    {
        EXPECT_EQ (display.getRowWeight (row), 1.0f);

        for (int i = 0; i < Spectrum2::numPoints; ++i)
            ASSERT_EQ (display.getHistoryValue (row, i), 1.0f);

        EXPECT_TRUE (display.getRowPath (row).isEmpty());
    }

    EXPECT_EQ (display.getRowIndex(), 7);   // the reset keeps the write position

    source.levelAt = [] (float) { return -48.0f; };

    for (int n = 0; n < Spectrum2::numRows; ++n)
        juce::ignoreUnused (paintInto (display));

    for (int row = 0; row < Spectrum2::numRows; ++row)
        EXPECT_FLOAT_EQ (display.getHistoryValue (row, 300), 0.25f) << "row " << row;
}

//==============================================================================
TEST_F (Spectrum2Test, AFullScaleRowIsDrawnInFrontWithItsFadeAlongItsWidth)
{
    source.levelAt = [] (float) { return 0.0f; };
    juce::ignoreUnused (paintInto (display));

    // W = 240, H = 71. Path 0 (y = 0 everywhere) maps to x = 0.75 W t + 0.05 W,
    // 12..192, at y = 0.5 H = 35.5. Paths 1..19 are still silent (y = 1):
    // y = H - r, 70..52, x shifted right by (r / 19) x 35.5.
    // Centring: top 35.5, bottom 70, offset = 71/2 (35) - (35.5 + 34.5 / 2) = -17.75.
    const auto newest = display.getRowPath (0).getBounds();
    EXPECT_NEAR (newest.getX(), 12.0f, 1.0e-4f);
    EXPECT_NEAR (newest.getRight(), 192.0f, 1.0e-4f);
    EXPECT_NEAR (newest.getY(), 17.75f, 1.0e-4f);
    EXPECT_NEAR (newest.getHeight(), 0.0f, 1.0e-4f);

    const auto next = display.getRowPath (1).getBounds();
    EXPECT_NEAR (next.getX(), 12.0f + 35.5f / 19.0f, 1.0e-4f);
    EXPECT_NEAR (next.getY(), 70.0f - 17.75f, 1.0e-4f);

    const auto oldest = display.getRowPath (19).getBounds();
    EXPECT_NEAR (oldest.getX(), 12.0f + 35.5f, 1.0e-4f);
    EXPECT_NEAR (oldest.getY(), 52.0f - 17.75f, 1.0e-4f);

    // Weight 0: the newest row fades from alpha 0.2 (51) at its left end to
    // 0.8 (204) at its right end; the silent rows are invisible.
    const auto& fade = display.getRowGradient (0);
    EXPECT_FLOAT_EQ (fade.point1.x, 12.0f);
    EXPECT_FLOAT_EQ (fade.point2.x, 192.0f);
    EXPECT_EQ (fade.point1.y, fade.point2.y);
    EXPECT_EQ (fade.getColourAtPosition (0.0), juce::Colour (0x33ffffff));
    EXPECT_EQ (fade.getColourAtPosition (1.0), juce::Colour (0xccffffff));

    for (int r = 1; r < Spectrum2::numRows; ++r)
    {
        EXPECT_EQ (display.getRowGradient (r).getColourAtPosition (0.0).getAlpha(), 0) << "path " << r;
        EXPECT_EQ (display.getRowGradient (r).getColourAtPosition (1.0).getAlpha(), 0) << "path " << r;
    }
}

TEST_F (Spectrum2Test, TheRowsAreDrawnInTheLineColourOverTheBackground)
{
    source.levelAt = [] (float) { return -96.0f; };
    const auto silent = paintInto (display);

    display.resetDisplay();
    source.levelAt = [] (float) { return 0.0f; };
    const auto loud = paintInto (display);

    // The background covers the whole display: every pixel is opaque.
    EXPECT_EQ (silent.getPixelAt (5, 5).getAlpha(), 255);
    EXPECT_EQ (silent.getPixelAt (235, 66).getAlpha(), 255);

    // The newest row lies at y = 17.75 (see above); its stroke brightens the
    // screen along x 12..192, more towards its right end.
    EXPECT_GT (brightness (loud.getPixelAt (150, 17)), brightness (silent.getPixelAt (150, 17)) + 100);
    EXPECT_GT (brightness (loud.getPixelAt (180, 17)) - brightness (silent.getPixelAt (180, 17)),
               brightness (loud.getPixelAt (30, 17)) - brightness (silent.getPixelAt (30, 17)));
    // Nothing changes beyond the row's end.
    EXPECT_EQ (loud.getPixelAt (220, 17), silent.getPixelAt (220, 17));
}

TEST_F (Spectrum2Test, ADisabledDisplaySamplesButDrawsNothing)
{
    juce::Component parent;
    parent.addAndMakeVisible (display);
    parent.setEnabled (false);

    source.levelAt = [] (float) { return 0.0f; };
    const auto image = paintInto (display);

    for (int y = 0; y < image.getHeight(); y += 5)
        for (int x = 0; x < image.getWidth(); x += 5)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0u) << x << ", " << y;

    EXPECT_EQ (source.positions.size(), 512u);
    EXPECT_EQ (display.getHistoryValue (0, 10), 0.0f);
    EXPECT_EQ (display.getRowIndex(), 1);

    parent.removeChildComponent (&display);
}

TEST_F (Spectrum2Test, RepaintsFromItsOwnThirtyThreeMillisecondTimer)
{
    EXPECT_TRUE (display.isTimerRunning());
    EXPECT_EQ (display.getTimerInterval(), 33);
    EXPECT_EQ (display.getLineColour(), juce::Colour (0xffffffff));

    Spectrum2 fresh (&source);
    EXPECT_EQ (fresh.getLineColour(), juce::Colour (0xff808080));
}
