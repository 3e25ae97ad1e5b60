// The benchmarks' entry point: the usual console output, then the effect
// chain's cost relative to the yardstick measured in the same run. Absolute
// speeds depend on the machine and its load; the ratio much less so.
//
//   taskset -c 2 ./build/bench/lumenfall_bench \
//       --benchmark_filter='effectChain|yardstick' --benchmark_repetitions=5
//
// prints, after the table, the real-time factor of each effectChain setting
// divided by the yardstick's (medians over the repetitions).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr const char* yardstickName = "yardstick/juceReverb";
constexpr const char* comparedPrefix = "effectChain/";

/** Prints as the console reporter does and keeps every repetition's real-time factor. */
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;

            const auto counter = run.counters.find ("realtime");

            if (counter != run.counters.end())
                realtime[run.run_name.function_name].push_back (counter->second.value);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();

        const auto yard = realtime.find (yardstickName);

        if (yard == realtime.end())
            return;

        const double reference = median (yard->second);
        auto& out = GetOutputStream();
        out << "\nReal-time factor relative to " << yardstickName << " (" << reference << "x real time):\n";

        for (const auto& [name, factors] : realtime)
        {
            if (name.rfind (comparedPrefix, 0) != 0)
                continue;

            char line[160];
            std::snprintf (line, sizeof line, "  %-24s %8.1fx real time   ratio %.3f   (%zu run%s)\n", name.c_str(),
                           median (factors), median (factors) / reference, factors.size(), factors.size() == 1 ? "" : "s");
            out << line;
        }
    }

private:
    static double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }

    std::map<std::string, std::vector<double>> realtime;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RatioReporter reporter (isatty (STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                   : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
