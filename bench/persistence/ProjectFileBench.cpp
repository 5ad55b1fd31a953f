// Loading and saving a large project against a bare expat parse of the same
// bytes, and reading a large motor catalogue against bare parsing of its files.

#include "BenchSupport.h"
#include "RatioMain.h"

#include "catalogue/MotorManager.h"
#include "project/ProjectFile.h"

#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Veltrano::Torvana;

namespace {

constexpr int kPhaseCount = 10000;
constexpr int kMotorCount = 5000;

struct CProject
{
    CGearboxParameter Gearbox;
    CPulleyParameter Pulley;
    CCalculationParameter Calculation;
    CConveyorParameter Conveyor;
    CBallScrewParameter BallScrew;
    CSteeringRackParameter SteeringRack;
    std::vector<CRouteParameter> Phases;

    CProjectRecords Records()
    {
        return {Gearbox, Pulley, Calculation, Conveyor, BallScrew, SteeringRack, Phases};
    }
};

using Veltrano::Bench::ReadAll;

// Scratch files live for the whole run in one temporary directory.
struct CScratch
{
    // Declared before Directory because members are initialised in declaration order, and
    // Directory is built from Temporary.Path(); swapping the two would read a directory that does
    // not exist yet.
    Veltrano::Bench::CScratchDirectory Temporary{"torvana-bench"};
    fs::path Directory = Temporary.Path();
    fs::path ProjectPath;
    std::string ProjectBytes;
    fs::path MotorDirectory;
    std::vector<fs::path> MotorFiles;

    // Writes both data sets once; Scratch() keeps the one instance for the whole run, so every
    // benchmark reads the same files.
    CScratch()
    {
        WriteProject();
        WriteMotors();
    }

    void WriteProject()
    {
        // Only the phases and the motor name are set; the other records keep their defaults.
        CProject project;
        project.Calculation.MotorName = "Bench motor";
        // The modulo patterns vary the values: Distance runs 100 to 196 (i % 97 up to 96) and
        // MotionTime 250 to 370 (i % 13 up to 12, times 10).
        for (int i = 0; i < kPhaseCount; ++i) {
            CRouteParameter phase;
            phase.Distance = 100.0f + static_cast<float>(i % 97);
            phase.MotionTime = 250.0f + static_cast<float>(i % 13) * 10.0f;
            // Every fourth phase (i = 3, 7, 11, ...) has MaxSpeed 0, so standstill phases are
            // mixed in; the others take 0.4 to 0.7 in steps of 0.05.
            phase.MaxSpeed = (i % 4 == 3) ? 0.0f : 0.4f + static_cast<float>(i % 7) * 0.05f;
            phase.PreviousSpeed = 0.0f;
            phase.AccelerationTime = 83.3333f;
            phase.Acceleration = 4.8f;
            phase.Force = static_cast<float>(i % 5) * 12.5f;
            project.Phases.push_back(phase);
        }
        ProjectPath = Directory / "large.xml";
        if (!SaveProject(ProjectPath.string(), project.Records()))
            std::abort();
        // The saved bytes stay in memory so the bare parse measures parsing alone, with no file
        // reading, while BM_ProjectLoad reads from the file.
        ProjectBytes = ReadAll(ProjectPath);
    }

    void WriteMotors()
    {
        MotorDirectory = Directory / "motors";
        for (int i = 0; i < kMotorCount; ++i) {
            // Files are spread over ten series directories (i % 10), so the catalogue is read from
            // several subdirectories; motor 23 lands in Series3/Motor23.xml.
            fs::path series = MotorDirectory / ("Series" + std::to_string(i % 10));
            fs::create_directories(series);
            fs::path file = series / ("Motor" + std::to_string(i) + ".xml");
            // Binary mode keeps the \r\n line ends exactly as written.
            std::ofstream out(file, std::ios::binary);
            out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" "
                   "?>\r\n<Drive>\r\n\t<MotorParams>\r\n";
            // Values for Param ids 1 to 11, indexed by id - 1; the slot for id 2 is null because
            // that id always gets its own value instead.
            const char* values[] = {"1.25", nullptr, "230", "3000", "2.6", "2.4",
                                    "0.82", "80",    "3.1", "1.4",  "9.6"};
            for (int id = 1; id <= 11; ++id) {
                // Id 2 takes "Bench motor i", so each of the 5,000 files carries a different name.
                std::string value =
                    id == 2 ? "Bench motor " + std::to_string(i) : std::string(values[id - 1]);
                out << "\t\t<Param Id=\"" << id << "\" Va=\"" << value << "\"/>\r\n";
            }
            out << "\t</MotorParams>\r\n</Drive>\r\n";
            MotorFiles.push_back(file);
        }
    }
};

// A function-local static, so the scratch files are written on the first call and kept until the
// program exits.
CScratch& Scratch()
{
    static CScratch scratch;
    return scratch;
}

// The callbacks do nothing, so the measured cost is expat's own scanning and callback dispatch.
void XMLCALL IgnoreStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL IgnoreEnd(void*, const XML_Char*) {}
void XMLCALL IgnoreText(void*, const XML_Char*, int) {}

// The floor any reader of these bytes pays: expat with callbacks that do nothing.
bool BareParse(const std::string& bytes)
{
    XML_Parser parser = XML_ParserCreate("ISO-8859-1");
    XML_SetElementHandler(parser, IgnoreStart, IgnoreEnd);
    XML_SetCharacterDataHandler(parser, IgnoreText);
    // One XML_Parse call with the final flag set parses the whole buffer at once; the size is cast
    // to the int that expat takes.
    const bool ok =
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

void BM_ProjectBareExpatParse(benchmark::State& state)
{
    const std::string& bytes = Scratch().ProjectBytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(BareParse(bytes));
    // Reports throughput in bytes per second from the iteration count times the project size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ProjectBareExpatParse)->Unit(benchmark::kMillisecond);

void BM_ProjectLoad(benchmark::State& state)
{
    const std::string path = Scratch().ProjectPath.string();
    for (auto _ : state) {
        CProject project;
        bool versionChanged = false;
        // A load that fails or returns other than 10,000 phases marks the run as an error instead
        // of timing a wrong result.
        if (!LoadProject(path, project.Records(), versionChanged) ||
            project.Phases.size() != kPhaseCount)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(project.Phases.data());
    }
}
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond);

void BM_ProjectSave(benchmark::State& state)
{
    CProject project;
    bool versionChanged = false;
    // Loaded once, outside the timing; each round saves the same records.
    if (!LoadProject(Scratch().ProjectPath.string(), project.Records(), versionChanged))
        state.SkipWithError("load failed");
    const std::string target = (Scratch().Directory / "saved.xml").string();
    for (auto _ : state) {
        // A save that finds the file unchanged skips the write; measure the write.
        state.PauseTiming();
        // Removing the target with the timer paused keeps the deletion out of the measured time.
        std::remove(target.c_str());
        state.ResumeTiming();
        if (!SaveProject(target, project.Records()))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);

void BM_CatalogueBareExpatParse(benchmark::State& state)
{
    for (auto _ : state)
        for (const fs::path& file : Scratch().MotorFiles)
            benchmark::DoNotOptimize(BareParse(ReadAll(file)));
}
BENCHMARK(BM_CatalogueBareExpatParse)->Unit(benchmark::kMillisecond);

// The program loads its catalogue once, at start, into an empty catalogue;
// each round does the same, and the old catalogue is freed outside the timing.
void BM_CatalogueLoad(benchmark::State& state)
{
    const std::string directory = Scratch().MotorDirectory.string();
    std::size_t motors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto catalogue = std::make_unique<CMotorManager>();
        state.ResumeTiming();
        if (!catalogue->Load(directory))
            state.SkipWithError("catalogue load failed");
        // Reading the names and freeing the catalogue are both untimed; motors keeps the count
        // from the last round.
        state.PauseTiming();
        std::vector<std::string> names;
        catalogue->GetMotorNames(names);
        motors = names.size();
        catalogue.reset();
        state.ResumeTiming();
    }
    // Checked once after the loop, against the last round's count.
    if (motors != kMotorCount)
        state.SkipWithError("catalogue incomplete");
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    using Veltrano::Bench::CRatio;
    // The names are the bare function names: these benchmarks take no arguments, repetitions or
    // real-time option, so the reporter stores their times under those names unchanged.
    return Veltrano::Bench::RunWithRatios(
        argc, argv,
        {{"BM_ProjectLoad", "BM_ProjectBareExpatParse", 2.0,
          "load 10,000-phase project / bare expat parse"},
         {"BM_ProjectSave", "BM_ProjectLoad", 2.0, "save 10,000-phase project / load it"},
         {"BM_CatalogueLoad", "BM_CatalogueBareExpatParse", 1.5,
          "load 5,000-motor catalogue / bare expat parse of its files"}});
}
