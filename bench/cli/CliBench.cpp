// torvana-cli evaluate of a 1,000-phase project against a 1-phase project.
// Start-up and loading the configuration should dominate a run, so that the
// evaluation itself, even of a long cycle, adds next to nothing.

#include "RatioMain.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr int kLongCycle = 1000;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Projects built from the conveyor example: its records, and its four phases
// (ramp up, constant speed, ramp down, dwell) repeated to the wanted length.
struct CScratch
{
    fs::path Directory;
    fs::path OnePhase;
    fs::path LongCycle;

    CScratch()
    {
        char pattern[] = "/tmp/torvana-bench-cli-XXXXXX";
        Directory = mkdtemp(pattern);
        const std::string example = ReadAll(fs::path(TORVANA_EXAMPLES_DIR) / "conveyor.xml");
        const std::size_t first = example.find("\t<Route");
        const std::size_t end = example.find("</Parameter>");
        const std::string head = example.substr(0, first);
        const std::string routes = example.substr(first, end - first);
        const std::string closing = "\t</Route>\r\n";
        std::vector<std::string> phases;
        for (std::size_t at = 0; at < routes.size();) {
            const std::size_t next = routes.find(closing, at) + closing.size();
            phases.push_back(routes.substr(at, next - at));
            at = next;
        }
        OnePhase = Write("one.xml", head, phases, 1);
        LongCycle = Write("long.xml", head, phases, kLongCycle);
    }
    ~CScratch()
    {
        std::error_code ignored;
        fs::remove_all(Directory, ignored);
    }

    fs::path Write(const char* name, const std::string& head,
                   const std::vector<std::string>& phases, int count) const
    {
        std::string text = head;
        for (int i = 0; i < count; ++i)
            text += phases[static_cast<std::size_t>(i) % phases.size()];
        text += "</Parameter>\r\n";
        const fs::path path = Directory / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

const CScratch& Scratch()
{
    static const CScratch scratch;
    return scratch;
}

// One evaluation as a script runs it; false when it did not exit with 0.
bool Evaluate(const fs::path& project)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program = TORVANA_CLI_PATH;
    std::string command = "evaluate";
    std::string path = project.string();
    std::string json = "--json";
    char* argv[] = {program.data(), command.data(), path.data(), json.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunEvaluations(benchmark::State& state, const fs::path& project)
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
