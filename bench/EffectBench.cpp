#include "BenchSettings.h"

#include <benchmark/benchmark.h>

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
void effectChain (benchmark::State& state, void (*configure) (AudioDevEffect&))
{
    auto effect = std::make_unique<AudioDevEffect>();
    fx::applyFixedSettings (*effect);
    effect->prepare (sampleRate, 2, blockSize);
    fx::applyDefaults (*effect);
    configure (*effect);

    std::mt19937 random (1);
    std::uniform_real_distribution<double> dist (-0.25, 0.25);
    std::vector<double> inLeft (blockSize * secondOfBlocks), inRight (inLeft.size());
    std::generate (inLeft.begin(), inLeft.end(), [&] { return dist (random); });
    std::generate (inRight.begin(), inRight.end(), [&] { return dist (random); });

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

    const double seconds = (double) inLeft.size() / sampleRate;
    state.counters["realtime"] = benchmark::Counter ((double) state.iterations() * seconds, benchmark::Counter::kIsRate);
    state.SetItemsProcessed (state.iterations() * (int64_t) inLeft.size());
}

BENCHMARK_CAPTURE (effectChain, defaults, benchSettings::defaults)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (effectChain, heaviest, benchSettings::heaviest)->Unit (benchmark::kMillisecond);
} // namespace
