// torvana-cli evaluate of a 1,000-phase project against a 1-phase project.
// Start-up and loading the configuration should dominate a run, so that the
// evaluation itself, even of a long cycle, adds next to nothing.

#include "BenchSupport.h"
#include "RatioMain.h"

#include <chrono>
#include <string>

namespace {

using Veltrano::Bench::fs::path;

constexpr int kLongCycle = 1000;

// Projects built from the conveyor example, in the program's own file layout.
struct CScratch
{
    Veltrano::Bench::CScratchDirectory Directory{"torvana-bench-cli"};
    path OnePhase = Directory.Path() / "one.xml";
    path LongCycle = Directory.Path() / "long.xml";

    CScratch()
    {
        const path example = path(TORVANA_EXAMPLES_DIR) / "conveyor.xml";
        Veltrano::Bench::WriteFile(OnePhase, Veltrano::Bench::RepeatConveyorCycle(example, 1));
        Veltrano::Bench::WriteFile(LongCycle,
                                   Veltrano::Bench::RepeatConveyorCycle(example, kLongCycle));
    }
};

const CScratch& Scratch()
{
    static const CScratch scratch;
    return scratch;
}

// One evaluation as a script runs it; false when it did not exit with 0.
bool Evaluate(const path& project)
{
    return Veltrano::Bench::RunQuietly({TORVANA_CLI_PATH, "evaluate", project.string(), "--json"});
}

void RunEvaluations(benchmark::State& state, const path& project)
{
    for (auto _ : state) {
        if (!Evaluate(project)) {
            state.SkipWithError("torvana-cli evaluate failed");
            break;
        }
    }
}

void BM_CliEvaluateOnePhase(benchmark::State& state)
{
    RunEvaluations(state, Scratch().OnePhase);
}
BENCHMARK(BM_CliEvaluateOnePhase)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliEvaluateLongCycle(benchmark::State& state)
{
    RunEvaluations(state, Scratch().LongCycle);
}
BENCHMARK(BM_CliEvaluateLongCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both projects in turn, so that a drift of the machine's load hits both
// alike; the ratio is the counter.
void BM_CliEvaluateInterleaved(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration one{};
    Clock::duration cycle{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool oneOk = Evaluate(Scratch().OnePhase);
        const auto middle = Clock::now();
        const bool cycleOk = Evaluate(Scratch().LongCycle);
        const auto end = Clock::now();
        if (!oneOk || !cycleOk) {
            state.SkipWithError("torvana-cli evaluate failed");
            break;
        }
        one += middle - start;
        cycle += end - middle;
    }
    const double oneMs = std::chrono::duration<double, std::milli>(one).count();
    const double cycleMs = std::chrono::duration<double, std::milli>(cycle).count();
    const double runs = static_cast<double>(state.iterations());
    if (runs > 0 && oneMs > 0) {
        state.counters["one_phase_ms"] = oneMs / runs;
        state.counters["long_cycle_ms"] = cycleMs / runs;
        state.counters["ratio"] = cycleMs / oneMs;
    }
}
BENCHMARK(BM_CliEvaluateInterleaved)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using Veltrano::Bench::CRatio;
    return Veltrano::Bench::RunWithRatios(
        argc, argv,
        {{"BM_CliEvaluateLongCycle/real_time", "BM_CliEvaluateOnePhase/real_time", 1.5,
          "torvana-cli evaluate: 1,000 phases / 1 phase"}});
}
