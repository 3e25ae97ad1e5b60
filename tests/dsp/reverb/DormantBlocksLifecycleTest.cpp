// Every block the reverb engine holds without running it must survive the
// engine's own sequence: construction, reset before prepare, prepare at the
// usual rates (also to a lower rate after a higher one), reset. Run under the
// sanitizers this shows that no step reads or writes outside its memory.
#include "DelayInSamplesStaticStereo.h"
#include "LfoSweepFilter.h"
#include "ModulatedDelay.h"
#include "PhaseVocoder.h"
#include "TapDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
struct EngineDormantBlocks
{
    AudioDev::ReverbAlgo::TapDelayPair<25, 250> tapDelays { 0 };
    ModulatedDelayLine modulatedDelays[2] { ModulatedDelayLine::reverbEngineLine (0),
                                            ModulatedDelayLine::reverbEngineLine (1) };
    ModulatedShortDelay shortDelays[2];
    LfoSweepFilter sweepFilter;
    using Shifter = AudioDev::Vocoder::PitchShifterGenericMono<2048, 4>;
    Shifter pitchShifters[2] { Shifter (Shifter::enginePitchFactor), Shifter (Shifter::enginePitchFactor) };
    AudioDev::Delay::DelayInSamplesStaticStereo<2048> fixedDelays[2];

    void prepare (double fs)
    {
        for (auto& d : modulatedDelays) d.prepare (fs);
        for (auto& d : shortDelays) d.prepare (fs);
        sweepFilter.prepare (fs);
        for (auto& p : pitchShifters) p.prepare (fs);
        tapDelays.prepare (fs);
    }

    void reset()
    {
        for (auto& d : modulatedDelays) d.reset();
        for (auto& d : shortDelays) d.reset();
        sweepFilter.reset();
        for (auto& p : pitchShifters) p.reset();
        for (auto& d : fixedDelays) d.reset();
        tapDelays.reset();
    }
};
} // namespace

TEST (DormantBlocks, ConstructPrepareAtEachRateAndReset)
{
    auto blocks = std::make_unique<EngineDormantBlocks>();
    blocks->reset();

    for (double fs : { 44100.0, 48000.0, 96000.0, 44100.0 })
    {
        blocks->prepare (fs);
        blocks->reset();

        EXPECT_EQ (blocks->pitchShifters[1].binHz, fs / 2048.0);
        EXPECT_EQ (blocks->tapDelays.first.getBufferSize(), (int32_t) (fs * 0.25));
        EXPECT_EQ (blocks->modulatedDelays[1].delay.getBufferSize(), (int32_t) (fs * 0.08));
        EXPECT_EQ (blocks->shortDelays[0].delay.getBufferSize(), (int32_t) (fs * 0.02));

        for (int i = 0; i < 25; ++i)
        {
            const auto& tap = blocks->tapDelays.second.getTap (i);
            ASSERT_GE (tap.readIndex, 0);
            ASSERT_LT (tap.readIndex, blocks->tapDelays.second.getBufferSize());
        }

        for (const auto& line : blocks->modulatedDelays)
            for (double c : { line.highPass.channel.b0, line.highPass.channel.a1, line.lowPass.channel.b0, line.lowPass.channel.a2 })
                EXPECT_TRUE (std::isfinite (c));
    }
}
