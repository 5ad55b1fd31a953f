// A committed cell in the first row of the cycle dialog with a 1,000-phase
// cycle, up to the repainted dialog: the completion of every later phase, the
// reports, the grid refreshes and the chart. Beside it, in the same run, the
// parts a commit is made of (two grid refills, two reports, one chart redraw),
// each as a share of the commit.

#include "BenchSupport.h"
#include "RatioMain.h"

#include "app/TorvanaDlg.h"
#include "catalogue/MotorManager.h"
#include "controls/ListCtrlEditType.h"
#include "controls/ListEditCtrl.h"
#include "controls/MyChartCtrl.h"
#include "dialogs/DlgEffTorqueOverCycle.h"
#include "dialogs/MechanismPage.h"
#include "localisation/StringManager.h"
#include "project/ProjectOperations.h"

#include <QApplication>
#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;
using namespace Veltrano::Torvana;

namespace {

constexpr int kPhaseCount = 1000;
constexpr double kFrameMs = 16.0;

struct CScratch
{
    Veltrano::Bench::CScratchDirectory Directory{"torvana-bench-cycle"};
    fs::path Settings = Directory.Path() / "config";
    fs::path LongCycle = Directory.Path() / "long.xml";

    CScratch()
    {
        fs::create_directories(Settings);
        Veltrano::Bench::WriteFile(
            LongCycle, Veltrano::Bench::RepeatConveyorCycle(
                           fs::path(TORVANA_EXAMPLES_DIR) / "conveyor.xml", kPhaseCount));
    }
};

// The main window with the long cycle, and the cycle dialog open over it as
// the Multi move cycle button opens it (shown, not run modally, so that the
// benchmark drives it).
class CDialogFixture
{
public:
    CDialogFixture()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(m_scratch.Settings.string()));
        if (!IMotorManager::Instance()->Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien") ||
            !IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen")) {
            m_error = "the shipped configuration did not load";
            return;
        }
        m_window = std::make_unique<CTorvanaDlg>();
        CProjectModel& model = m_window->Model();
        if (!m_window->OpenProjectFile(m_scratch.LongCycle.string()) ||
            model.Phases.size() != std::size_t(kPhaseCount)) {
            m_error = "the long cycle did not load";
            return;
        }
        m_window->show();
        m_dialog = std::make_unique<CDlgEffTorqueOverCycle>(
            SCycleDialogContext{model.Calculation, model.Phases, model.PhaseIndex, m_forcedChange,
                                [this] { m_window->ShowResults(); },
                                [this](int id) { return m_window->ResultText(id); }},
            m_window.get());
        m_dialog->show();
        if (!QTest::qWaitForWindowExposed(m_dialog.get()))
            m_error = "the cycle dialog was not shown";
    }

    const char* Error() const { return m_error; }
    CTorvanaDlg& Window() { return *m_window; }
    CDlgEffTorqueOverCycle& Dialog() { return *m_dialog; }

    // Until idle, then the dialog painted.
    void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        m_dialog->repaint();
    }

private:
    CScratch m_scratch;
    std::unique_ptr<CTorvanaDlg> m_window;
    std::unique_ptr<CDlgEffTorqueOverCycle> m_dialog;
    bool m_forcedChange = false;
    const char* m_error = nullptr;
};

std::unique_ptr<CDialogFixture> g_fixture;
std::vector<double> g_commitMs;

CDialogFixture* Fixture(benchmark::State& state)
{
    if (!g_fixture)
        g_fixture = std::make_unique<CDialogFixture>();
    if (g_fixture->Error()) {
        state.SkipWithError(g_fixture->Error());
        return nullptr;
    }
    return g_fixture.get();
}

using Clock = std::chrono::steady_clock;

void BM_CommitFirstRow1000Phases(benchmark::State& state)
{
    CDialogFixture* f = Fixture(state);
    if (!f)
        return;
    CListCtrlEditType* grid = f->Dialog().GetGrid();
    // Alternating distances, so that every commit changes the cycle.
    const QString values[] = {QStringLiteral("70"), QStringLiteral("62.5")};
    std::size_t turn = 0;
    for (auto _ : state) {
        grid->SelectRow(0);
        grid->SetCurrentColumn(CycleColumnDistance);
        if (!grid->EditCell(0, CycleColumnDistance)) {
            state.SkipWithError("the distance cell did not open");
            break;
        }
        CListEditCtrl* editor = grid->GetEditor();
        editor->selectAll();
        QTest::keyClicks(editor, values[turn]);
        const auto start = Clock::now();
        QTest::keyClick(editor, Qt::Key_Return);
        f->Settle();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        g_commitMs.push_back(elapsed.count() * 1000.0);
        if (f->Dialog().GetWorkingList().size() != std::size_t(kPhaseCount)) {
            state.SkipWithError("the commit changed the number of phases");
            break;
        }
        turn = 1 - turn;
    }
}
BENCHMARK(BM_CommitFirstRow1000Phases)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5);

// One refresh of the dialog: grid rebuilt, list published, report, chart.
void BM_Refresh1000Phases(benchmark::State& state)
{
    CDialogFixture* f = Fixture(state);
    if (!f)
        return;
    for (auto _ : state) {
        f->Dialog().RefreshGrid();
        f->Settle();
    }
}
BENCHMARK(BM_Refresh1000Phases)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The grid part of a refresh, painted: all rows removed and added again.
void BM_GridRefill1000Phases(benchmark::State& state)
{
    CDialogFixture* f = Fixture(state);
    if (!f)
        return;
    CPhaseList phases = f->Dialog().GetWorkingList();
    const std::vector<float> positions =
        PrepareCycleRows(phases, [](std::size_t) { return false; });
    for (auto _ : state) {
        f->Dialog().FillGrid(positions);
        f->Dialog().GetGrid()->viewport()->repaint();
    }
}
BENCHMARK(BM_GridRefill1000Phases)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The report part of a refresh.
void BM_Report1000Phases(benchmark::State& state)
{
    CDialogFixture* f = Fixture(state);
    if (!f)
        return;
    for (auto _ : state)
        f->Window().ShowResults();
}
BENCHMARK(BM_Report1000Phases)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The chart part of a refresh, painted.
void BM_Chart1000Phases(benchmark::State& state)
{
    CDialogFixture* f = Fixture(state);
    if (!f)
        return;
    for (auto _ : state) {
        f->Dialog().UpdateProfileChart();
        f->Dialog().GetChart()->repaint();
    }
}
BENCHMARK(BM_Chart1000Phases)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A commit runs two refreshes (the splits' and the final one); the grid's
    // share of it is what a refresh costs beyond its report and chart.
    int result = Veltrano::Bench::RunWithRatios(
        argc, argv,
        {{"BM_GridRefill1000Phases/repeats:5", "BM_CommitFirstRow1000Phases/repeats:5/manual_time",
          0.25, "grid refill / committed cell (a commit holds two refills)"},
         {"BM_Report1000Phases/repeats:5", "BM_CommitFirstRow1000Phases/repeats:5/manual_time",
          0.25, "report / committed cell (a commit holds two reports)"},
         {"BM_Chart1000Phases/repeats:5", "BM_CommitFirstRow1000Phases/repeats:5/manual_time", 0.5,
          "chart redraw / committed cell (a commit holds one)"}});
    g_fixture.reset();
    return std::max(result,
                    Veltrano::Bench::ReportMedianMs("committed cell, 1000 phases: median ms of all",
                                                    g_commitMs, kFrameMs, "commits"));
}
