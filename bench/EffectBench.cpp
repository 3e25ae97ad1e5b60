#include "BenchSettings.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace
{
namespace fx = effectSettings;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int secondOfBlocks = 94; // 94 x 512 = 48128 samples, about one second

/** Stereo noise at 48 kHz through the whole chain, as the processor runs it:
    512-sample blocks through the dry/wet crossfade. Counter "realtime" is
    seconds of audio per second of CPU. */
/** About one second of stereo noise, the same for every benchmark here. */
struct TestInput
{
    std::vector<double> left, right;

    TestInput() : left (blockSize * secondOfBlocks), right (left.size())
    {
        std::mt19937 random (1);
        std::uniform_real_distribution<double> dist (-0.25, 0.25);
        std::generate (left.begin(), left.end(), [&] { return dist (random); });
        std::generate (right.begin(), right.end(), [&] { return dist (random); });
    }

    double seconds() const noexcept     { return (double) left.size() / sampleRate; }
};

void setRealtimeCounter (benchmark::State& state, const TestInput& input)
{
    state.counters["realtime"] = benchmark::Counter ((double) state.iterations() * input.seconds(), benchmark::Counter::kIsRate);
    state.SetItemsProcessed (state.iterations() * (int64_t) input.left.size());
}

void effectChain (benchmark::State& state, void (*configure) (AudioDevEffect&))
{
    auto effect = std::make_unique<AudioDevEffect>();
    fx::applyFixedSettings (*effect);
    effect->prepare (sampleRate, 2, blockSize);
    fx::applyDefaults (*effect);
    configure (*effect);

    const TestInput input;
    const auto& inLeft = input.left;
    const auto& inRight = input.right;

    std::vector<double> left (blockSize), right (blockSize);
    double* channels[2] { left.data(), right.data() };

    auto runSecond = [&]
    {
        for (size_t pos = 0; pos < inLeft.size(); pos += blockSize)
        {
            std::copy_n (inLeft.begin() + (ptrdiff_t) pos, blockSize, left.begin());
            std::copy_n (inRight.begin() + (ptrdiff_t) pos, blockSize, right.begin());
            effect->process (channels, 2, blockSize);
            benchmark::DoNotOptimize (left.data());
            benchmark::DoNotOptimize (right.data());
        }
    };

    runSecond(); // every glide settles before timing

    for (auto _ : state)
        runSecond();

    setRealtimeCounter (state, input);
}

BENCHMARK_CAPTURE (effectChain, defaults, benchSettings::defaults)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (effectChain, heaviest, benchSettings::heaviest)->Unit (benchmark::kMillisecond);

/** The yardstick the effect's cost is compared with: JUCE's own reverb (eight
    combs and four allpasses per channel, single precision) at its default
    settings, on the same noise in the same blocks at the same rate. */
void yardstick (benchmark::State& state)
{
    juce::Reverb reverb;
    reverb.setSampleRate (sampleRate);

    const TestInput input;
    std::vector<float> inLeft (input.left.begin(), input.left.end());
    std::vector<float> inRight (input.right.begin(), input.right.end());
    std::vector<float> left (blockSize), right (blockSize);

    auto runSecond = [&]
    {
        for (size_t pos = 0; pos < inLeft.size(); pos += blockSize)
        {
            std::copy_n (inLeft.begin() + (ptrdiff_t) pos, blockSize, left.begin());
            std::copy_n (inRight.begin() + (ptrdiff_t) pos, blockSize, right.begin());
            reverb.processStereo (left.data(), right.data(), blockSize);
            benchmark::DoNotOptimize (left.data());
            benchmark::DoNotOptimize (right.data());
        }
    };

    runSecond(); // the parameter glides settle, as for the effect

    for (auto _ : state)
        runSecond();

    setRealtimeCounter (state, input);
}

BENCHMARK (yardstick)->Name ("yardstick/juceReverb")->Unit (benchmark::kMillisecond);
} // namespace
