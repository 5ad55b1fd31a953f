#pragma once
// A benchmark main that, after the normal run, prints the ratios between named
// benchmarks of the same run. Targets are stated as such ratios so that they
// hold on any machine; a ratio above its limit is reported, and the exit code
// says so when TORVANA_BENCH_STRICT is set.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace Veltrano::Bench {

struct CRatio
{
    std::string Numerator;
    std::string Denominator;
    double Limit;
    std::string What;
};

class CCollectingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // In seconds: benchmarks of one run may report in different units.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // With --benchmark_repetitions the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_Medians[run.run_name.str()] = seconds;
            else if (run.run_type == Run::RT_Iteration)
                m_Times[run.benchmark_name()] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times() const
    {
        std::map<std::string, double> times = m_Times;
        for (const auto& [name, seconds] : m_Medians)
            times[name] = seconds;
        return times;
    }

private:
    std::map<std::string, double> m_Times;
    std::map<std::string, double> m_Medians;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<CRatio>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CCollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool allMet = true;
    std::printf("\n%-60s %8s %8s\n", "ratio", "measured", "limit");
    for (const CRatio& ratio : ratios) {
        const std::map<std::string, double> times = reporter.Times();
        auto n = times.find(ratio.Numerator);
        auto d = times.find(ratio.Denominator);
        if (n == times.end() || d == times.end() || d->second <= 0) {
            std::printf("%-60s %8s %8.2f\n", ratio.What.c_str(), "n/a", ratio.Limit);
            continue;
        }
        const double value = n->second / d->second;
        const bool met = value <= ratio.Limit;
        allMet = allMet && met;
        std::printf("%-60s %8.2f %8.2f %s\n", ratio.What.c_str(), value, ratio.Limit,
                    met ? "ok" : "EXCEEDED");
    }
    return (!allMet && std::getenv("TORVANA_BENCH_STRICT") != nullptr) ? 2 : 0;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A target in milliseconds that the median of all measured times must stay
// under: one line in the ratio table, with the count and the spread below it.
// Returns the exit code to add (2 when missed and TORVANA_BENCH_STRICT is set).
inline int ReportMedianMs(const std::string& what, const std::vector<double>& ms, double limitMs,
                          const char* unit)
{
    if (ms.empty())
        return 0;
    const double median = Median(ms);
    const bool met = median < limitMs;
    std::printf("%-60s %8.2f %8.2f %s\n", what.c_str(), median, limitMs, met ? "ok" : "EXCEEDED");
    std::printf("  (%zu %s, fastest %.2f ms, slowest %.2f ms)\n", ms.size(), unit,
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
    return (!met && std::getenv("TORVANA_BENCH_STRICT") != nullptr) ? 2 : 0;
}

} // namespace Veltrano::Bench
