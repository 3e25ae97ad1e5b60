// Runs the effect chain as the effectChain benchmark does, for profiling with
// callgrind, whose instruction counts repeat exactly where timings do not:
//
//   valgrind --tool=callgrind --toggle-collect='*runMeasured*' \
//       build/bench/lumenfall_profile heaviest 2
//
// counts only the measured seconds (after one second that lets every glide
// settle); divide the total by the samples printed to get instructions per
// stereo sample.

#include "BenchSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int secondOfBlocks = 94; // 94 x 512 = 48128 samples, as in the benchmark

struct Run
{
    std::unique_ptr<AudioDevEffect> effect;
    std::vector<double> inLeft, inRight, left, right;

    void second()
    {
        double* channels[2] { left.data(), right.data() };

        for (size_t pos = 0; pos < inLeft.size(); pos += blockSize)
        {
            std::copy_n (inLeft.begin() + (ptrdiff_t) pos, blockSize, left.begin());
            std::copy_n (inRight.begin() + (ptrdiff_t) pos, blockSize, right.begin());
            effect->process (channels, 2, blockSize);
        }
    }
};

__attribute__ ((noinline)) double runMeasured (Run& run, int seconds)
{
    double sum = 0.0;

    for (int s = 0; s < seconds; ++s)
    {
        run.second();
        sum += run.left[0] + run.right[0];
    }

    return sum;
}
} // namespace

int main (int argc, char** argv)
{
    const char* name = argc > 1 ? argv[1] : "defaults";
    const int seconds = argc > 2 ? std::atoi (argv[2]) : 2;

    void (*configure) (AudioDevEffect&) = nullptr;

    if (std::strcmp (name, "defaults") == 0)
        configure = benchSettings::defaults;
    else if (std::strcmp (name, "heaviest") == 0)
        configure = benchSettings::heaviest;

    if (configure == nullptr || seconds <= 0)
    {
        std::fprintf (stderr, "usage: %s defaults|heaviest [seconds]\n", argv[0]);
        return 1;
    }

    Run run;
    run.effect = std::make_unique<AudioDevEffect>();
    effectSettings::applyFixedSettings (*run.effect);
    run.effect->prepare (sampleRate, 2, blockSize);
    effectSettings::applyDefaults (*run.effect);
    configure (*run.effect);

    std::mt19937 random (1);
    std::uniform_real_distribution<double> dist (-0.25, 0.25);
    run.inLeft.resize (blockSize * secondOfBlocks);
    run.inRight.resize (run.inLeft.size());
    run.left.resize (blockSize);
    run.right.resize (blockSize);

    for (size_t i = 0; i < run.inLeft.size(); ++i)
    {
        run.inLeft[i] = dist (random);
        run.inRight[i] = dist (random);
    }

    run.second(); // every glide settles first
    const double check = runMeasured (run, seconds);
    std::printf ("%s: %d x %zu stereo samples measured (check %.17g)\n", name, seconds, run.inLeft.size(), check);
    return 0;
}
