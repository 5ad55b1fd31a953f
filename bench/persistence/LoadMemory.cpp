// Peak memory of loading a project against its file size and against what
// its records need: a large honest project, and files whose bulk is text no
// record reads. Each load runs in a child process whose peak is reset first.

#include "project/ProjectFile.h"
#include "project/ProjectOperations.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace Veltrano::Torvana;

namespace {

long StatusKilobytes(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return -1;
}

// Bytes by which loading path raised the peak resident size; -1 on failure.
long long PeakOfLoad(const std::string& path, std::size_t& phases, bool& refused)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the current size
        const long before = StatusKilobytes("VmRSS");
        long long result[2] = {-1, 0};
        {
            CProjectModel project;
            bool versionChanged = false;
            const bool loaded = LoadProject(path, project.FileRecords(), versionChanged);
            result[0] = (StatusKilobytes("VmHWM") - before) * 1024LL;
            result[1] = loaded ? static_cast<long long>(project.Phases.size()) : -1;
        }
        static_cast<void>(::write(pipeFds[1], result, sizeof result));
        ::_exit(0);
    }
    long long result[2] = {-1, 0};
    static_cast<void>(::read(pipeFds[0], result, sizeof result));
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    refused = result[1] < 0;
    phases = refused ? 0 : static_cast<std::size_t>(result[1]);
    return result[0];
}

// Checks peak / file size, or with perRecord peak / what the phases need.
void Report(const char* what, const fs::path& path, double limit, bool perRecord = false)
{
    std::size_t phases = 0;
    bool refused = false;
    const long long peak = PeakOfLoad(path.string(), phases, refused);
    const double fileBytes = static_cast<double>(fs::file_size(path));
    const double recordBytes = static_cast<double>(phases * sizeof(CRouteParameter));
    const double ratio = static_cast<double>(peak) / (perRecord ? recordBytes : fileBytes);
    std::printf("%-44s file %7.1f MiB, phases %7zu, peak %7.1f MiB, peak/records %6.2f%s\n", what,
                fileBytes / 1048576.0, phases, static_cast<double>(peak) / 1048576.0,
                recordBytes > 0 ? static_cast<double>(peak) / recordBytes : 0.0,
                refused ? " (refused)" : "");
    std::printf(
        "%-60s %8.3f %8.3f %s\n",
        (std::string(what) + (perRecord ? ": peak / records" : ": peak / file size")).c_str(),
        ratio, limit, ratio <= limit ? "ok" : "EXCEEDED");
}

} // namespace

int main()
{
    std::string pattern = (fs::temp_directory_path() / "torvana-memory-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return 1;
    const fs::path directory = pattern;

    CProjectModel project;
    for (int i = 0; i < 100000; ++i) {
        CRouteParameter phase;
        phase.Distance = 100.0f + static_cast<float>(i % 97);
        phase.MotionTime = 250.0f + static_cast<float>(i % 13) * 10.0f;
        phase.MaxSpeed = 0.4f + static_cast<float>(i % 7) * 0.05f;
        phase.AccelerationTime = 83.3333f;
        phase.Acceleration = 4.8f;
        project.Phases.push_back(phase);
    }
    const fs::path large = directory / "large.xml";
    if (!SaveProject(large.string(), project.FileRecords()))
        return 1;

    // 64 MiB of text that no record reads, as element content and as the
    // value of an attribute that no record knows.
    const std::string bulk(std::size_t{64} << 20, 'x');
    const fs::path text = directory / "text.xml";
    std::ofstream(text) << "<Parameter><Notes>" << bulk << "</Notes><Route/></Parameter>";
    const fs::path attribute = directory / "attribute.xml";
    std::ofstream(attribute) << "<Parameter><Notes Text=\"" << bulk << "\"/><Route/></Parameter>";

    // Empty phases, the most records a byte of file can make.
    const fs::path routes = directory / "routes.xml";
    {
        std::ofstream out(routes);
        out << "<Parameter>";
        for (int i = 0; i < (2 << 20); ++i)
            out << "<Route/>";
        out << "</Parameter>";
    }

    std::printf("%-60s %8s %8s\n", "ratio", "measured", "limit");
    Report("100,000-phase project", large, 2.0);
    Report("2 Mi empty phases", routes, 3.0, true);
    Report("64 MiB of element text", text, 0.25);
    Report("64 MiB attribute value", attribute, 0.5);
    fs::remove_all(directory);
    return 0;
}
