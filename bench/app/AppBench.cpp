// The desktop program's start-up against a minimal Qt Widgets program, both as
// whole processes on the offscreen platform, and one committed entry of the
// main window with a 100-phase cycle loaded, up to the repainted window, with
// each of the chart tabs in front; against that entry, the change check that
// follows every action (the project's file made in memory and compared with
// the file's bytes), for a one-phase project and for the 100-phase cycle.

#include "BenchSupport.h"
#include "RatioMain.h"

#include "app/TorvanaApp.h"
#include "app/TorvanaDlg.h"
#include "catalogue/MotorManager.h"
#include "dialogs/MechanismPages.h"
#include "localisation/StringManager.h"
#include "project/ProjectOperations.h"

#include <QApplication>
#include <QComboBox>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Veltrano::Torvana;

namespace {

constexpr int kPhaseCount = 100;
constexpr double kFrameMs = 16.0;

// One temporary directory for the run: the settings stores of the spawned
// programs and of this process, and the long-cycle project.
struct CScratch
{
    Veltrano::Bench::CScratchDirectory Directory{"torvana-bench-app"};
    fs::path ChildSettings = Directory.Path() / "child-config";
    fs::path OwnSettings = Directory.Path() / "own-config";
    fs::path LongCycle = Directory.Path() / "long.xml";

    CScratch()
    {
        fs::create_directories(ChildSettings);
        fs::create_directories(OwnSettings);
        Veltrano::Bench::WriteFile(
            LongCycle, Veltrano::Bench::RepeatConveyorCycle(
                           fs::path(TORVANA_EXAMPLES_DIR) / "conveyor.xml", kPhaseCount));
    }
};

CScratch& Scratch()
{
    static CScratch scratch;
    return scratch;
}

// ---------------------------------------------------------------- start-up

// The parent's environment with the offscreen platform, the scratch settings
// store and the quit hook forced.
std::vector<std::string> ChildEnvironment()
{
    const char* forced[] = {"QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=", "TORVANA_QUIT_WHEN_SHOWN="};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const bool replaced = std::any_of(std::begin(forced), std::end(forced), [&](const char* f) {
            return std::strncmp(*entry, f, std::strlen(f)) == 0;
        });
        if (!replaced)
            environment.emplace_back(*entry);
    }
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    environment.emplace_back("XDG_CONFIG_HOME=" + Scratch().ChildSettings.string());
    environment.emplace_back("TORVANA_QUIT_WHEN_SHOWN=1");
    return environment;
}

// Starts the program and waits for it to end; false unless it exited with 0.
bool RunToShownWindow(const char* program, double* cpuMs = nullptr)
{
    static std::vector<std::string> environment = ChildEnvironment();
    static std::vector<char*> envp = [] {
        std::vector<char*> pointers;
        for (std::string& entry : environment)
            pointers.push_back(entry.data());
        pointers.push_back(nullptr);
        return pointers;
    }();
    return Veltrano::Bench::RunQuietly({program}, envp.data(), cpuMs);
}

void RunStartups(benchmark::State& state, const char* program)
{
    // Untimed: the first start writes the settings and fills the file cache.
    if (!RunToShownWindow(program)) {
        state.SkipWithError("the program did not start and end cleanly");
        return;
    }
    double cpuMs = 0;
    for (auto _ : state) {
        double childMs = 0;
        if (!RunToShownWindow(program, &childMs)) {
            state.SkipWithError("the program did not start and end cleanly");
            break;
        }
        cpuMs += childMs;
    }
    if (state.iterations() > 0)
        state.counters["child_cpu_ms"] = cpuMs / double(state.iterations());
}

void BM_MinimalDialogStartup(benchmark::State& state)
{
    RunStartups(state, TORVANA_MINIMAL_DIALOG_PATH);
}
BENCHMARK(BM_MinimalDialogStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TorvanaStartup(benchmark::State& state)
{
    RunStartups(state, TORVANA_PROGRAM_PATH);
}
BENCHMARK(BM_TorvanaStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both programs in turn, so that a change of the machine's load hits both
// alike; the ratio is the counter.
void BM_StartupInterleaved(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration minimal{};
    Clock::duration torvana{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool minimalOk = RunToShownWindow(TORVANA_MINIMAL_DIALOG_PATH);
        const auto middle = Clock::now();
        const bool torvanaOk = RunToShownWindow(TORVANA_PROGRAM_PATH);
        const auto end = Clock::now();
        if (!minimalOk || !torvanaOk) {
            state.SkipWithError("a program did not start and end cleanly");
            break;
        }
        minimal += middle - start;
        torvana += end - middle;
    }
    const double minimalMs = std::chrono::duration<double, std::milli>(minimal).count();
    const double torvanaMs = std::chrono::duration<double, std::milli>(torvana).count();
    const double runs = static_cast<double>(state.iterations());
    if (runs > 0 && minimalMs > 0) {
        state.counters["minimal_ms"] = minimalMs / runs;
        state.counters["torvana_ms"] = torvanaMs / runs;
        state.counters["ratio"] = torvanaMs / minimalMs;
    }
}
BENCHMARK(BM_StartupInterleaved)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- committed entry

// The main window as the window tests build it, with the long cycle read into
// its records the way the Open command reads a project.
class CWindowFixture
{
public:
    CWindowFixture()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(Scratch().OwnSettings.string()));
        if (!IMotorManager::Instance()->Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien") ||
            !IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen")) {
            m_error = "the shipped configuration did not load";
            return;
        }
        qApp->installEventFilter(&m_enterFilter);
        m_window = std::make_unique<CTorvanaDlg>();
        m_enterFilter.SetTarget(m_window.get());
        m_window->show();
        m_window->activateWindow();
        if (!QTest::qWaitForWindowExposed(m_window.get())) {
            m_error = "the main window was not shown";
            return;
        }
        LoadLongCycle();
    }
    ~CWindowFixture()
    {
        m_enterFilter.SetTarget(nullptr);
        qApp->removeEventFilter(&m_enterFilter);
    }

    const char* Error() const { return m_error; }
    CTorvanaDlg& Window() { return *m_window; }

private:
    void LoadLongCycle()
    {
        CProjectModel& model = m_window->Model();
        if (!m_window->OpenProjectFile(Scratch().LongCycle.string()) ||
            model.Phases.size() != std::size_t(kPhaseCount) ||
            model.Calculation.Machine != EMechanism::ConveyorBelt) {
            m_error = "the long cycle did not load as a conveyor project";
            return;
        }
        QCoreApplication::processEvents();
        if (m_window->PhaseCount() != kPhaseCount || model.PhaseIndex != 0)
            m_error = "the window did not take the long cycle";
    }

    std::unique_ptr<CTorvanaDlg> m_window;
    CEnterKeyFilter m_enterFilter;
    const char* m_error = nullptr;
};

std::unique_ptr<CWindowFixture> g_fixture;
// Per chart tab in front: speed, torque over time, torque over speed.
constexpr int kChartTabs = 3;
std::vector<double> g_commitMs[kChartTabs];
std::vector<double> g_commitCpuMs[kChartTabs];

// CPU time of this thread, where the window does all its work.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_CommitConveyorEntry100Phases(benchmark::State& state)
{
    if (!g_fixture)
        g_fixture = std::make_unique<CWindowFixture>();
    if (g_fixture->Error()) {
        state.SkipWithError(g_fixture->Error());
        return;
    }
    CTorvanaDlg& window = g_fixture->Window();
    const int tab = int(state.range(0));
    window.ChartTabs()->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    auto* page = qobject_cast<CDlgConveyorBelt*>(window.Page(0));
    CEditNegativeNumbers* field = page ? page->GetNumericEdit(1200) : nullptr;
    if (!field) {
        state.SkipWithError("the conveyor page has no load mass field");
        return;
    }
    using Clock = std::chrono::steady_clock;
    // Alternating values, so that every entry changes the record.
    const QString values[] = {QStringLiteral("31.5"), QStringLiteral("27")};
    const float expected[] = {31.5f, 27.0f};
    std::size_t turn = 0;
    for (auto _ : state) {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClicks(field, values[turn]);
        const double startCpu = ThreadCpuMs();
        const auto start = Clock::now();
        QTest::keyClick(field, Qt::Key_Return);
        // Until idle: the posted Enter message and the update requests it causes.
        for (int round = 0; round < 2; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        window.repaint();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        g_commitMs[tab].push_back(elapsed.count() * 1000.0);
        g_commitCpuMs[tab].push_back(ThreadCpuMs() - startCpu);
        if (page->GetRecord().MassBand != expected[turn]) {
            state.SkipWithError("the entry did not reach the record");
            break;
        }
        turn = 1 - turn;
    }
}
// The diagram in front is redrawn with every entry; the others wait until shown.
BENCHMARK(BM_CommitConveyorEntry100Phases)
    ->ArgName("chart_tab")
    ->DenseRange(0, kChartTabs - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5);

// ---------------------------------------------------------------- change check

// The check the window runs after every action, over a project read as the
// Open command reads it and compared with the bytes of its file.
void ChangeCheck(benchmark::State& state, const fs::path& file)
{
    CProjectModel model;
    if (!ReadProject(file.string(), model)) {
        state.SkipWithError("the project did not load");
        return;
    }
    const std::string bytes = Veltrano::Bench::ReadAll(file);
    bool unchanged = false;
    for (auto _ : state) {
        unchanged = ProjectFileHolds(bytes, model.FileRecords());
        benchmark::DoNotOptimize(unchanged);
    }
    state.counters["phases"] = double(model.Phases.size());
    state.counters["unchanged"] = unchanged ? 1 : 0;
}

// The conveyor example, a project of a usual size.
void BM_ChangeCheckExample(benchmark::State& state)
{
    ChangeCheck(state, fs::path(TORVANA_EXAMPLES_DIR) / "conveyor.xml");
}
BENCHMARK(BM_ChangeCheckExample)->Unit(benchmark::kMicrosecond);

void BM_ChangeCheck100Phases(benchmark::State& state)
{
    ChangeCheck(state, Scratch().LongCycle);
}
BENCHMARK(BM_ChangeCheck100Phases)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int result = Veltrano::Bench::RunWithRatios(
        argc, argv,
        {{"BM_TorvanaStartup/real_time", "BM_MinimalDialogStartup/real_time", 1.5,
          "start-up to the shown main window / minimal dialog program"},
         // One check per action, a small part of it.
         {"BM_ChangeCheck100Phases",
          "BM_CommitConveyorEntry100Phases/chart_tab:0/repeats:5/manual_time", 0.05,
          "change check / committed entry, both 100 phases"},
         {"BM_ChangeCheckExample",
          "BM_CommitConveyorEntry100Phases/chart_tab:0/repeats:5/manual_time", 0.01,
          "change check, conveyor example / committed entry, 100 phases"}});
    g_fixture.reset();
    const char* const tabNames[kChartTabs] = {"speed", "torque", "torque-speed"};
    for (int tab = 0; tab < kChartTabs; ++tab) {
        const std::vector<double>& ms = g_commitMs[tab];
        if (ms.empty())
            continue;
        result = std::max(
            result, Veltrano::Bench::ReportMedianMs(std::string("committed entry, 100 phases, ") +
                                                        tabNames[tab] + " chart: median ms of all",
                                                    ms, kFrameMs, "entries"));
        std::printf("  (median CPU time of the window's thread per entry %.2f ms)\n",
                    Veltrano::Bench::Median(g_commitCpuMs[tab]));
    }
    return result;
}
