// A project file from outside, opened as the command line opens it (the one
// opening routine of every front end), then saved as `convert` saves it. The
// saved file must open again without a repair and give the same results, and
// saving it again must write the same bytes: opening and saving is a fixed
// point.

#include "FuzzSupport.h"

#include "catalogue/MotorManager.h"
#include "engine/DriveCalculator.h"
#include "engine/ReportBuilder.h"
#include "project/ProjectFile.h"
#include "project/ProjectOperations.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Veltrano::Torvana;

namespace {

const IMotorManager& Catalogue()
{
    static CMotorManager catalogue;
    static const bool loaded =
        catalogue.Load(std::string(TORVANA_CONFIG_DIR) + "/ZEL-Motorendateien");
    static_cast<void>(loaded);
    return catalogue;
}

struct COpened
{
    CProjectModel Model;
    CDriveCalculator Calculator;
    CResultCapture Fields;
    CReportBuilder Report{Calculator, Fields};
    CRepairList Repairs;
};

// The command line's defaults for an efficiency or friction coefficient that
// a file holds out of range.
bool Open(const std::string& path, COpened& opened)
{
    opened.Model.Calculation.DefaultEfficiency = 90.0f;
    opened.Model.Calculation.DefaultFrictionCoeff = 0.3f;
    return OpenProject(path, opened.Model, opened.Calculator, opened.Report, Catalogue(), 0,
                       &opened.Repairs);
}

void SaveOrDie(COpened& opened, const std::string& path)
{
    CProjectModel& model = opened.Model;
    model.PhaseIndex = 0;
    LoadPhase(model.Phases, model.PhaseIndex, model.Calculation);
    if (!SaveProject(path, model.FileRecords())) {
        std::fprintf(stderr, "saving the project failed\n");
        std::abort();
    }
}

[[noreturn]] void Fail(const char* what, const std::string& first, const std::string& second)
{
    std::fprintf(stderr, "%s:\n%s\n---\n%s\n", what, first.c_str(), second.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = Fuzz::ScratchFile("input.xml");
    const std::string first = Fuzz::ScratchFile("first.xml");
    const std::string second = Fuzz::ScratchFile("second.xml");
    Fuzz::WriteFileOrDie(input, data, size);

    COpened original;
    if (!Open(input, original))
        return 0;
    SaveOrDie(original, first);

    COpened reopened;
    if (!Open(first, reopened))
        Fail("a saved project does not open again", Fuzz::ReadFileOrEmpty(first), "");
    if (!reopened.Repairs.empty())
        Fail("a saved project opens with a repair", Fuzz::ReadFileOrEmpty(first),
             FormatRepair(reopened.Repairs.front()));
    if (reopened.Fields.Fields() != original.Fields.Fields() ||
        reopened.Fields.Report() != original.Fields.Report())
        Fail("a saved project gives other results", original.Fields.Report(),
             reopened.Fields.Report());
    SaveOrDie(reopened, second);
    if (Fuzz::ReadFileOrEmpty(first) != Fuzz::ReadFileOrEmpty(second))
        Fail("a saved project saves differently", Fuzz::ReadFileOrEmpty(first),
             Fuzz::ReadFileOrEmpty(second));
    return 0;
}
