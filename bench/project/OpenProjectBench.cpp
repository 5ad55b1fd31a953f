// Opening a long cycle: a project whose speed reverses in every phase (each
// phase is split in two at standstill) against one that never reverses, and
// the same without reversals at twice the length. Opening must stay linear in
// the number of phases.

#include "BenchSupport.h"
#include "RatioMain.h"

#include "project/ProjectOperations.h"

#include <cstdlib>
#include <string>

using namespace Veltrano::Torvana;

namespace {

constexpr int kPhaseCount = 100000;

// Moves of 0.5 m/s; with reversals each phase runs from the previous phase's
// speed to the opposite one.
void WriteCycle(const std::string& path, int phases, bool reversing)
{
    CProjectModel model;
    float speed = 0.5f;
    for (int i = 0; i < phases; ++i) {
        CRouteParameter phase;
        phase.PreviousSpeed = i == 0 ? 0.0f : speed;
        if (reversing && i > 0)
            speed = -speed;
        phase.MaxSpeed = speed;
        phase.MotionTime = 200.0f;
        phase.AccelerationTime = 200.0f;
        phase.Distance = reversing && i > 0 ? 25.0f : 50.0f;
        phase.Acceleration = reversing && i > 0 ? 5.0f : 2.5f;
        model.Phases.push_back(phase);
    }
    model.Calculation.MotorName = "Bench motor";
    if (!SaveProject(path, model.FileRecords()))
        std::abort();
}

struct CScratch
{
    Veltrano::Bench::CScratchDirectory Temporary{"torvana-open-bench"};
    std::string Plain = (Temporary.Path() / "plain.xml").string();
    std::string PlainTwice = (Temporary.Path() / "plain-twice.xml").string();
    std::string Reversing = (Temporary.Path() / "reversing.xml").string();

    CScratch()
    {
        WriteCycle(Plain, kPhaseCount, false);
        WriteCycle(PlainTwice, 2 * kPhaseCount, false);
        WriteCycle(Reversing, kPhaseCount, true);
    }
};

CScratch& Scratch()
{
    static CScratch scratch;
    return scratch;
}

// Each benchmark runs an open or two per repetition; the ratios take the
// medians of three, so that one open slowed by other work on the machine
// does not decide them.
void Open(benchmark::State& state, const std::string& path, std::size_t expectedPhases)
{
    for (auto _ : state) {
        CProjectModel model;
        model.Calculation.DefaultEfficiency = 90.0f;
        model.Calculation.DefaultFrictionCoeff = 0.3f;
        if (!ReadProject(path, model) || model.Phases.size() != expectedPhases)
            state.SkipWithError("the project did not open as expected");
        benchmark::DoNotOptimize(model.Phases.data());
    }
}

void BM_OpenPlain(benchmark::State& state)
{
    Open(state, Scratch().Plain, kPhaseCount);
}
BENCHMARK(BM_OpenPlain)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_OpenPlainTwice(benchmark::State& state)
{
    Open(state, Scratch().PlainTwice, 2 * kPhaseCount);
}
BENCHMARK(BM_OpenPlainTwice)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_OpenReversing(benchmark::State& state)
{
    // Every phase but the first reverses: one extra phase each.
    Open(state, Scratch().Reversing, 2 * kPhaseCount - 1);
}
BENCHMARK(BM_OpenReversing)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    return Veltrano::Bench::RunWithRatios(
        argc, argv,
        {{"BM_OpenReversing/repeats:3", "BM_OpenPlain/repeats:3", 3.0,
          "open 100,000 reversing phases / 100,000 plain phases"},
         // Linear opening gives 2; the margin is for a busy machine, not for growth.
         {"BM_OpenPlainTwice/repeats:3", "BM_OpenPlain/repeats:3", 2.2,
          "open 200,000 plain phases / 100,000 plain phases"}});
}
