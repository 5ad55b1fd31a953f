#pragma once
// What the benchmark programs share: a scratch directory for the run, long
// cycles made from the conveyor example, and running a program quietly.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace Veltrano::Bench {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh directory under /tmp, removed with everything in it at the end.
class CScratchDirectory
{
public:
    explicit CScratchDirectory(const std::string& prefix)
    {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_Path = pattern;
    }
    ~CScratchDirectory()
    {
        std::error_code ignored;
        fs::remove_all(m_Path, ignored);
    }
    CScratchDirectory(const CScratchDirectory&) = delete;
    CScratchDirectory& operator=(const CScratchDirectory&) = delete;

    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

// The conveyor example (in the program's own file layout) with its four
// phases — ramp up, constant speed, ramp down, dwell — repeated to the wanted
// number of phases.
inline std::string RepeatConveyorCycle(const fs::path& example, std::size_t phaseCount)
{
    const std::string text = ReadAll(example);
    const std::size_t first = text.find("\t<Route");
    const std::size_t end = text.find("</Parameter>");
    if (first == std::string::npos || end == std::string::npos)
        std::abort();
    const std::string routes = text.substr(first, end - first);
    const std::string closing = "\t</Route>\r\n";
    std::vector<std::string> phases;
    for (std::size_t at = 0; at < routes.size();) {
        const std::size_t next = routes.find(closing, at) + closing.size();
        phases.push_back(routes.substr(at, next - at));
        at = next;
    }
    std::string project = text.substr(0, first);
    for (std::size_t i = 0; i < phaseCount; ++i)
        project += phases[i % phases.size()];
    project += "</Parameter>\r\n";
    return project;
}

inline void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Runs a program with its output discarded and waits for it; false unless it
// exited with 0. cpuMs, when given, receives the child's user and system time,
// which a busy machine inflates far less than the wall-clock time.
inline bool RunQuietly(std::vector<std::string> arguments, char** environment = environ,
                       double* cpuMs = nullptr)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (cpuMs) {
        auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        *cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace Veltrano::Bench
