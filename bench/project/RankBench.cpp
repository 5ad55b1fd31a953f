// Ranking a generated catalogue of 5,000 motors for a 100-phase cycle: on one
// thread against 5,000 evaluations of the cycle on their own, and on all
// cores against one thread. Searching 15 gearbox ratios for each motor against
// the 75,000 evaluations of the cycle that the search is made of, on one
// thread and on all cores.

#include "BenchSupport.h"
#include "MotorTables.h"
#include "RatioMain.h"

#include "catalogue/DriveCatalogue.h"
#include "engine/ReportBuilder.h"
#include "engine/TorqueProfile.h"
#include "localisation/StringManager.h"
#include "project/DriveChoice.h"
#include "project/MotorRanking.h"

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

constexpr int kMotorCount = 5000;
constexpr int kPhaseCount = 100;
// A drive wheel so large that even the highest ratio keeps every motor within
// its rated speed: 0.5 m/s is 15.9 rpm, 1,592 rpm at a ratio of 100. Each
// motor is then evaluated with all 15 ratios, none skipped.
constexpr float kSlowWheelDiameter = 600.0f;

class CGeneratedCatalogue final : public CMotorTables
{
public:
    CGeneratedCatalogue()
    {
        for (int i = 0; i < kMotorCount; ++i) {
            const std::string name = "Bench motor " + std::to_string(i);
            const double torque = 0.2 + (i % 97) * 0.15;
            Add({{MOTOR_ROTOR_INERTIA, std::to_string(0.1 + (i % 53) * 0.2)},
                 {MOTOR_NAME, name},
                 {MOTOR_VOLTAGE, i % 3 == 0 ? "400" : "230"},
                 {MOTOR_RATED_REVS, i % 2 == 0 ? "3000" : "2000"},
                 {MOTOR_STATIC_TORQUE, std::to_string(torque * 1.1)},
                 {MOTOR_RATED_LOAD_TORQUE, std::to_string(torque)},
                 {MOTOR_TORQUE_CONSTANT, "0.8"},
                 {MOTOR_BRAKE_ROTOR_INERTIA, "0"},
                 {MOTOR_MAX_LOAD_TORQUE, std::to_string(torque * 3.2)}});
        }
    }
};

struct CSetup
{
    CGeneratedCatalogue Catalogue;
    CProjectModel Project;
    CProjectModel SlowProject; // for the ratio search

    CSetup()
    {
        IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen");
        IStringManager::Instance()->SetCurrentLanguage("English");
        Project.Calculation.DefaultEfficiency = 90;
        Project.Calculation.DefaultFrictionCoeff = 0.3f;
        if (!ReadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml", Project))
            std::abort();
        const std::vector<CRouteParameter> pattern = Project.Phases;
        Project.Phases.clear();
        while (Project.Phases.size() < std::size_t(kPhaseCount))
            Project.Phases.push_back(pattern[Project.Phases.size() % pattern.size()]);
        CCalculationParameter& c = Project.Calculation;
        c.MotorCurrent48V = c.MotorCurrent230V = c.MotorCurrent400V = ESwitch::On;
        SelectProjectMotor(Project, Catalogue);
        SlowProject = Project;
        SlowProject.Conveyor.WheelDiameter = kSlowWheelDiameter;
    }
};

CSetup& Setup()
{
    static CSetup setup;
    return setup;
}

// The floor: the project evaluated once per motor as the window evaluates
// it for the motor shown, its drive figures from the recorded cycle included,
// nothing else.
void BM_EvaluateEachMotor(benchmark::State& state)
{
    CSetup& setup = Setup();
    for (auto _ : state) {
        for (const std::string& name : setup.Catalogue.Names()) {
            CProjectModel model = setup.Project;
            model.Calculation.MotorName = name;
            MotorParameterTable params;
            setup.Catalogue.GetMotor(name, params);
            ReadMotorData(params, model.Motor);
            CDriveCalculator calculator;
            CTorqueProfileRecorder profile;
            calculator.SetCycleObserver(&profile);
            CResultCapture fields;
            CReportBuilder report(calculator, fields);
            EvaluateProject(model, calculator, report, 0);
            const SDriveFigures figures =
                EvaluateDriveFigures(model, profile.Profile(), *CDriveCatalogue::Instance());
            benchmark::DoNotOptimize(model.Motor.SelectionResult.data());
            benchmark::DoNotOptimize(figures.RmsCurrentPercent);
        }
    }
}
BENCHMARK(BM_EvaluateEachMotor)->Unit(benchmark::kMillisecond);

void Rank(benchmark::State& state, unsigned threads)
{
    CSetup& setup = Setup();
    CRankOptions options;
    options.Threads = threads;
    for (auto _ : state) {
        const CRankResult result = RankMotors(setup.Project, setup.Catalogue, options);
        if (result.Motors.size() != std::size_t(kMotorCount))
            state.SkipWithError("not every motor was ranked");
    }
    state.counters["threads"] = threads;
}

void BM_RankOneThread(benchmark::State& state)
{
    Rank(state, 1);
}
BENCHMARK(BM_RankOneThread)->Unit(benchmark::kMillisecond);

void BM_RankAllCores(benchmark::State& state)
{
    Rank(state, std::thread::hardware_concurrency());
}
BENCHMARK(BM_RankAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the search: the cycle evaluated once per motor and ratio, the
// gearbox on with that ratio.
void BM_EvaluateEachMotorAndRatio(benchmark::State& state)
{
    CSetup& setup = Setup();
    const std::vector<float>& ratios = DefaultGearRatios();
    for (auto _ : state) {
        for (const std::string& name : setup.Catalogue.Names()) {
            for (const float ratio : ratios) {
                CProjectModel model = setup.SlowProject;
                model.Calculation.Gearbox = ESwitch::On;
                model.UserGearbox.Ratio = ratio;
                model.Calculation.MotorName = name;
                MotorParameterTable params;
                setup.Catalogue.GetMotor(name, params);
                ReadMotorData(params, model.Motor);
                CDriveCalculator calculator;
                CResultCapture fields;
                CReportBuilder report(calculator, fields);
                EvaluateProject(model, calculator, report, 0);
                benchmark::DoNotOptimize(model.Motor.SelectionResult.data());
            }
        }
    }
    state.counters["evaluations"] = double(setup.Catalogue.Names().size() * ratios.size());
}
BENCHMARK(BM_EvaluateEachMotorAndRatio)->Unit(benchmark::kMillisecond);

void RankRatios(benchmark::State& state, unsigned threads)
{
    CSetup& setup = Setup();
    CRankOptions options;
    options.Threads = threads;
    options.GearRatios = DefaultGearRatios();
    for (auto _ : state) {
        const CRankResult result = RankMotors(setup.SlowProject, setup.Catalogue, options);
        if (result.Motors.size() != std::size_t(kMotorCount))
            state.SkipWithError("not every motor was ranked");
    }
    state.counters["threads"] = threads;
}

void BM_RankRatiosOneThread(benchmark::State& state)
{
    RankRatios(state, 1);
}
BENCHMARK(BM_RankRatiosOneThread)->Unit(benchmark::kMillisecond);

void BM_RankRatiosAllCores(benchmark::State& state)
{
    RankRatios(state, std::thread::hardware_concurrency());
}
BENCHMARK(BM_RankRatiosAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return Veltrano::Bench::RunWithRatios(
        argc, argv,
        {{"BM_RankOneThread", "BM_EvaluateEachMotor", 1.2,
          "rank 5,000 motors on one thread / 5,000 evaluations"},
         {"BM_RankAllCores/real_time", "BM_RankOneThread", 0.6,
          "rank on all cores / rank on one thread"},
         {"BM_RankRatiosOneThread", "BM_EvaluateEachMotorAndRatio", 1.2,
          "15 ratios for 5,000 motors, one thread / 75,000 "
          "evaluations"},
         {"BM_RankRatiosAllCores/real_time", "BM_EvaluateEachMotorAndRatio", 0.6,
          "15 ratios for 5,000 motors, all cores / 75,000 "
          "evaluations"}});
}
