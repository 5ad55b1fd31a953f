// The report routine over long cycles: its cost per phase must stay flat as
// cycles grow, and stay a small multiple of computing each phase's move once.

#include "RatioMain.h"

#include "catalogue/MotorManager.h"
#include "engine/ReportBuilder.h"
#include "localisation/StringManager.h"
#include "project/ProjectOperations.h"

#include <cstdlib>
#include <map>
#include <string>

using namespace Veltrano::Torvana;

namespace {

// Keeps the texts as a window would, so read-backs behave as in the program.
class CMemorySink : public IResultSink
{
public:
    void SetFieldText(int controlId, const std::string& text) override
    {
        m_Fields[controlId] = text;
    }
    std::string GetFieldText(int controlId) const override
    {
        auto it = m_Fields.find(controlId);
        return it == m_Fields.end() ? std::string() : it->second;
    }
    void SetReportText(const std::string& text) override { m_Report = text; }
    void ShowSelectionResult(const std::string& text) override { m_Status = text; }

private:
    std::map<int, std::string> m_Fields;
    std::string m_Report;
    std::string m_Status;
};

void LoadConfiguration()
{
    static const bool loaded = [] {
        const std::string config = TORVANA_CONFIG_DIR;
        if (!IStringManager::Instance()->Load(config + "/Sprachen") ||
            !IMotorManager::Instance()->Load(config + "/ZEL-Motorendateien"))
            std::abort();
        IStringManager::Instance()->SetCurrentLanguage("English");
        return true;
    }();
    (void)loaded;
}

// The conveyor example repeated: accelerate, run, brake, dwell, so that every
// kind of phase and its report lines occur.
void MakeCycle(CProjectModel& model, CDriveCalculator& calculator, std::size_t phases)
{
    LoadConfiguration();
    if (!ReadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml", model))
        std::abort();
    const std::vector<CRouteParameter> pattern = model.Phases;
    model.Phases.clear();
    while (model.Phases.size() < phases)
        model.Phases.push_back(pattern[model.Phases.size() % pattern.size()]);
    SelectProjectMotor(model, *IMotorManager::Instance());
    LoadPhase(model.Phases, 0, model.Calculation);
    static_cast<void>(calculator);
}

void BM_BuildReport(benchmark::State& state)
{
    CProjectModel model;
    CDriveCalculator calculator;
    MakeCycle(model, calculator, static_cast<std::size_t>(state.range(0)));
    CMemorySink sink;
    CReportBuilder report(calculator, sink);
    for (auto _ : state)
        report.BuildReport(model.DriveRecords());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["per_phase_ns"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildReport)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: each phase's move computed once, as the report must do at least.
void BM_CalculateMovePerPhase(benchmark::State& state)
{
    CProjectModel model;
    CDriveCalculator calculator;
    MakeCycle(model, calculator, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (const CRouteParameter& phase : model.Phases) {
            CReportBuilder::ApplyPhase(phase, model.Calculation);
            calculator.CalculateMove(model.DriveRecords());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CalculateMovePerPhase)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Per-phase time of the report at 10,000 phases against 100 phases: the total
// times are scaled by the phase counts so the ratio compares time per phase.
struct CScaled
{
    static void Register()
    {
        benchmark::RegisterBenchmark("BM_BuildReportPerPhase/100x100", [](benchmark::State& state) {
            CProjectModel model;
            CDriveCalculator calculator;
            MakeCycle(model, calculator, 100);
            CMemorySink sink;
            CReportBuilder report(calculator, sink);
            for (auto _ : state)
                for (int i = 0; i < 100; ++i)
                    report.BuildReport(model.DriveRecords());
        })->Unit(benchmark::kMillisecond);
    }
};

} // namespace

int main(int argc, char** argv)
{
    CScaled::Register();
    return Veltrano::Bench::RunWithRatios(
        argc, argv,
        {{"BM_BuildReport/10000", "BM_BuildReportPerPhase/100x100", 1.5,
          "report per phase: 10,000 phases / 100 phases"},
         {"BM_BuildReport/1000", "BM_CalculateMovePerPhase/1000", 4.0,
          "report of 1,000 phases / CalculateMove once per phase"}});
}
