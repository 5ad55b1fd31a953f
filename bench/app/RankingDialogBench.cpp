// "Which motor fits" with the shipped catalogue and the conveyor example: from
// the dialog's construction to the ranking shown and painted, as a median
// against the 100 ms a user does not notice. Beside it the ranking on its own,
// so that the dialog's share is seen.

#include "BenchSupport.h"
#include "RatioMain.h"

#include "catalogue/MotorManager.h"
#include "dialogs/DlgMotorRanking.h"
#include "engine/ReportBuilder.h"
#include "localisation/StringManager.h"
#include "project/ProjectOperations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

constexpr double kLimitMs = 100.0;

struct CSetup
{
    CProjectModel Project;
    const char* Error = nullptr;

    CSetup()
    {
        if (!IMotorManager::Instance()->Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien") ||
            !IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen")) {
            Error = "the shipped configuration did not load";
            return;
        }
        IStringManager::Instance()->SetCurrentLanguage("English");
        CDriveCalculator calculator;
        CResultCapture fields;
        CReportBuilder report(calculator, fields);
        if (!OpenProject(TORVANA_EXAMPLES_DIR "/conveyor.xml", Project, calculator, report,
                         *IMotorManager::Instance(), 0))
            Error = "the conveyor example did not open";
    }
};

CSetup& Setup()
{
    static CSetup setup;
    return setup;
}

std::vector<double> g_shownMs;

void BM_DialogShowsRanking(benchmark::State& state)
{
    CSetup& setup = Setup();
    if (setup.Error) {
        state.SkipWithError(setup.Error);
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CDlgMotorRanking dialog(setup.Project, *IMotorManager::Instance(),
                                [](const std::string&, float, const std::string&) {});
        dialog.show();
        QElapsedTimer guard;
        guard.start();
        while ((dialog.IsRanking() || dialog.Proxy()->rowCount() == 0) && guard.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        dialog.Table()->viewport()->repaint();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (dialog.Proxy()->rowCount() == 0) {
            state.SkipWithError("the ranking was not shown");
            break;
        }
        state.SetIterationTime(elapsed.count());
        g_shownMs.push_back(elapsed.count() * 1000.0);
    }
}
BENCHMARK(BM_DialogShowsRanking)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(3);

void BM_RankingAlone(benchmark::State& state)
{
    CSetup& setup = Setup();
    if (setup.Error) {
        state.SkipWithError(setup.Error);
        return;
    }
    CRankOptions options;
    for (auto _ : state)
        benchmark::DoNotOptimize(RankMotors(setup.Project, *IMotorManager::Instance(), options));
}
BENCHMARK(BM_RankingAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The dialog's own part (building the window, the table, painting) is
    // most of it; no ratio is asked of it, only the median below.
    const int result = Veltrano::Bench::RunWithRatios(argc, argv, {});
    return std::max(result, Veltrano::Bench::ReportMedianMs(
                                "ranking shown, shipped catalogue: median ms of all", g_shownMs,
                                kLimitMs, "dialogs"));
}
