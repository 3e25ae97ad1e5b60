/*
 * Benchmarks two pieces of the reverb network on the same seeded noise: the ReverbAPL core at 4, 6
 * and 8 active lines, and the input diffuser followed by one pre-delay line per channel. Each
 * reads the noise as interleaved pairs, so 48000 values give 24000 stereo samples per iteration.
 */
#include "Delay.h"
#include "InputDiffuser.h"
#include "ReverbAPL.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
// Seed 1 gives the same values in [-1, 1) on every run and for both benchmarks.
std::vector<double> makeNoise (size_t length)
{
    std::mt19937 engine (1);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> noise (length);

    for (auto& x : noise)
        x = dist (engine);

    return noise;
}

// Half a second of stereo noise at 48 kHz through one core, as the effect chain drives it
// (modulation depth written every sample).
void reverbCore (benchmark::State& state)
{
    const auto noise = makeNoise (48000);
    ReverbAPL core;
    // state.range (0) is the argument registered below: 4, 6 or 8.
    core.setActiveLines ((int) state.range (0));
    core.setSize (50.0);
    core.setDecay (2000.0);
    core.prepare (48000.0);

    for (auto _ : state)
    {
        // The test against i + 1 keeps the second read of a pair in range even for an odd length.
        for (size_t i = 0; i + 1 < noise.size(); i += 2)
        {
            double l = noise[i], r = noise[i + 1];
            core.setModDepth (50.0);
            core.processSample (&l, &r);
            benchmark::DoNotOptimize (l);
            benchmark::DoNotOptimize (r);
        }
    }

    // Items are stereo pairs, noise.size() / 2 per iteration: 24000 for 48000 values.
    state.SetItemsProcessed (state.iterations() * (int64_t) (noise.size() / 2));
}
BENCHMARK (reverbCore)->Arg (4)->Arg (6)->Arg (8);

// The diffuser and both pre-delay lines with the delay time rewritten every sample.
void diffuserAndPreDelay (benchmark::State& state)
{
    const auto noise = makeNoise (48000);
    InputDiffuser diffuser;
    diffuser.updateDelayTimes();
    diffuser.setCoefficient (0.7071067811865475);
    diffuser.prepare (48000.0);
    Delay<5000> left, right;
    left.prepare (48000.0);
    right.prepare (48000.0);

    for (auto _ : state)
    {
        for (size_t i = 0; i + 1 < noise.size(); i += 2)
        {
            double l = noise[i], r = noise[i + 1];
            diffuser.processSample (&l, &r);
            left.setDelayMs (120.0);
            right.setDelayMs (120.0);
            left.processSample (&l);
            right.processSample (&r);
            benchmark::DoNotOptimize (l);
            benchmark::DoNotOptimize (r);
        }
    }

    state.SetItemsProcessed (state.iterations() * (int64_t) (noise.size() / 2));
}
BENCHMARK (diffuserAndPreDelay);
} // namespace
