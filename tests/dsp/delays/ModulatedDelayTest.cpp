/*
 * Checks the two modulated delays' defaults, how prepare rescales their delay memories, LFO steps
 * and filter designs to the sample rate, and that reset empties the memory and filter states. Each
 * filter check runs BiquadDesigner again with the filter's own arguments and compares the
 * coefficients exactly, so any change in frequency, width or rate shows up. The rate table holds
 * values computed separately. Prepare is called row after row on one object, so each row also
 * shows that a later prepare replaces the previous rate's results.
 */
#include "ModulatedDelay.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Every filter here uses width 0.5. Exact equality is possible because the designer gets the same
// inputs as the filter did.
void expectDesign (const Biquad& filter, int type, double hz, double fs)
{
    const auto c = BiquadDesigner::design (type, hz, 0.5, 0.0, fs);
    EXPECT_EQ (filter.type, type);
    EXPECT_EQ (filter.frequency, hz);
    EXPECT_EQ (filter.width, 0.5);
    EXPECT_EQ (filter.sampleRate, fs);
    EXPECT_EQ (filter.channel.b0, c.b0);
    EXPECT_EQ (filter.channel.b1, c.b1);
    EXPECT_EQ (filter.channel.b2, c.b2);
    EXPECT_EQ (filter.channel.a1, c.a1);
    EXPECT_EQ (filter.channel.a2, c.a2);
}

void expectFilterStateClear (const Biquad& filter)
{
    EXPECT_EQ (filter.channel.x1, 0.0);
    EXPECT_EQ (filter.channel.x2, 0.0);
    EXPECT_EQ (filter.channel.y1, 0.0);
    EXPECT_EQ (filter.channel.y2, 0.0);
}

// LFO steps rate / fs x 6.283185307179586 and delay memories (int) (fs x ms / 1000),
// from a short Python script.
struct RateCase
{
    double fs;
    double lineStep, shortStep;
    int32_t lineSize, shortSize;
};

// Line memories hold 80 ms and short memories 20 ms, e.g. 44100 x 80 / 1000 = 3528 and 44100 x 20
// / 1000 = 882. The steps match the 0.5 Hz and 0.25 Hz LFO rates checked below.
const RateCase rateCases[] = {
    { 44100.0, 7.123792865282977e-05, 3.561896432641489e-05, 3528, 882 },
    { 48000.0, 6.544984694978735e-05, 3.2724923474893676e-05, 3840, 960 },
    { 96000.0, 3.2724923474893676e-05, 1.6362461737446838e-05, 7680, 1920 },
};
} // namespace

TEST (ModulatedDelayLine, DefaultAndEngineConstruction)
{
    ModulatedDelayLine plain;
    EXPECT_EQ (plain.depth, 0.25);
    EXPECT_EQ (plain.gain, 1.0);
    EXPECT_EQ (plain.delay.getFeedback(), 0.0);
    EXPECT_EQ (plain.lfo.lfoRateHz, 0.5);
    EXPECT_EQ (plain.lfo.lfoPhase, 0.0);
    EXPECT_EQ (plain.lfo.lfoPhaseOffset, 0.0);
    // A line that has never been prepared already holds the 44100 Hz step from the first table
    // row.
    EXPECT_EQ (plain.lfo.lfoIncrement, rateCases[0].lineStep);
    expectDesign (plain.highPass, BiquadType::highPass, 20.0, 44100.0);
    expectDesign (plain.lowPass, BiquadType::lowPass, 20000.0, 44100.0);

    const auto first = ModulatedDelayLine::reverbEngineLine (0);
    const auto second = ModulatedDelayLine::reverbEngineLine (1);
    EXPECT_EQ (first.lfo.lfoPhaseOffset, 0.0);
    // The second engine line's LFO starts at a non-zero offset, so it is out of step with the
    // first.
    EXPECT_EQ (second.lfo.lfoPhaseOffset, 0.09869604401090658);

    for (const auto* line : { &first, &second })
    {
        expectDesign (line->highPass, BiquadType::highPass, 100.0, 44100.0);
        expectDesign (line->lowPass, BiquadType::lowPass, 5000.0, 44100.0);
    }
}

TEST (ModulatedDelayLine, PrepareFollowsTheRate)
{
    auto line = std::make_unique<ModulatedDelayLine> (ModulatedDelayLine::reverbEngineLine (1));

    for (const auto& c : rateCases)
    {
        line->prepare (c.fs);
        EXPECT_EQ (line->delay.getBufferSize(), c.lineSize);
        EXPECT_EQ (line->lfo.sampleRate, c.fs);
        EXPECT_EQ (line->lfo.lfoIncrement, c.lineStep);
        expectDesign (line->highPass, BiquadType::highPass, 100.0, c.fs);
        expectDesign (line->lowPass, BiquadType::lowPass, 5000.0, c.fs);
    }
}

TEST (ModulatedDelayLine, ResetClearsTheMemoryAndBothFilters)
{
    auto line = std::make_unique<ModulatedDelayLine> (ModulatedDelayLine::reverbEngineLine (0));
    // Reset before prepare must work on an unallocated memory.
    line->reset(); // before prepare
    line->prepare (48000.0);

    // Dirty the memory (1 ms of delay) and the filter states directly.
    line->delay.setDelayMs (1.0);
    for (int i = 0; i < 100; ++i)
    {
        double s = 0.5;
        line->delay.processSample (&s);
        line->highPass.processSample (s);
        line->lowPass.processSample (s);
    }
    // Saved so the test can show that reset leaves the write position where it was.
    const auto writeIndex = line->delay.getWriteIndex();

    line->reset();
    expectFilterStateClear (line->highPass);
    expectFilterStateClear (line->lowPass);
    EXPECT_EQ (line->delay.getWriteIndex(), writeIndex);

    // An emptied memory gives silence for the whole delay.
    for (int i = 0; i < 48; ++i)
    {
        // 48 samples is 1 ms at 48 kHz, the delay set above, so every read in this loop reaches
        // memory written before reset.
        double s = 1.0;
        line->delay.processSample (&s);
        ASSERT_EQ (s, 0.0) << i;
    }
}

TEST (ModulatedShortDelay, ConstructionPrepareAndReset)
{
    auto d = std::make_unique<ModulatedShortDelay>();
    EXPECT_EQ (d->depth, 0.5);
    EXPECT_EQ (d->gain, 1.0);
    EXPECT_EQ (d->delay.getFeedback(), 0.25);
    EXPECT_EQ (d->lfo.lfoRateHz, 0.25);
    EXPECT_EQ (d->lfo.lfoPhaseOffset, 0.0);
    EXPECT_EQ (d->lfo.lfoIncrement, rateCases[0].shortStep);

    // Reset on a default short delay that has not been prepared must also work.
    d->reset(); // before prepare

    for (const auto& c : rateCases)
    {
        d->prepare (c.fs);
        EXPECT_EQ (d->delay.getBufferSize(), c.shortSize);
        EXPECT_EQ (d->lfo.lfoIncrement, c.shortStep);
    }

    // The last prepare used 96 kHz, so 2 ms is 192 samples. With feedback 0.25 the constant input
    // keeps recirculating through the memory.
    d->delay.setDelayMs (2.0);
    for (int i = 0; i < 400; ++i)
    {
        double s = 1.0;
        d->delay.processSample (&s);
    }

    d->reset();
    for (int i = 0; i < 192; ++i) // 2 ms at 96 kHz
    {
        // Each call writes 1.0 but reads what reset left, so anything left from before reset would
        // show up within these 192 samples.
        double s = 1.0;
        d->delay.processSample (&s);
        ASSERT_EQ (s, 0.0) << i;
    }
}
