// A project file from outside: read as the Open command reads it, evaluated
// as the report evaluates it, then saved; what was saved must read back and
// save again byte for byte.

#include "FuzzSupport.h"

#include "catalogue/MotorManager.h"
#include "engine/DriveCalculator.h"
#include "engine/ReportBuilder.h"
#include "project/ProjectFile.h"
#include "project/ProjectOperations.h"

#include <cstdio>
#include <cstdlib>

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

// The rest of the opening routine every front end runs, with a sink that
// keeps the texts.
void Evaluate(CProjectModel& model)
{
    CDriveCalculator calculator;
    CResultCapture fields;
    CReportBuilder report(calculator, fields);
    SelectProjectMotor(model, Catalogue());
    EvaluateProject(model, calculator, report, 0);
}

void CheckSaveAndReload(CProjectModel& model)
{
    const std::string first = Fuzz::ScratchFile("first.xml");
    const std::string second = Fuzz::ScratchFile("second.xml");
    if (!SaveProject(first, model.FileRecords())) {
        std::fprintf(stderr, "saving the project failed\n");
        std::abort();
    }
    // Read back over a copy of what was saved, so that what the file leaves
    // out (empty texts) stays as it was.
    CProjectModel reloaded = model;
    bool versionChanged = false;
    if (!LoadProject(first, reloaded.FileRecords(), versionChanged) || versionChanged) {
        std::fprintf(stderr, "a saved project does not load again\n");
        std::abort();
    }
    if (!SaveProject(second, reloaded.FileRecords()) ||
        Fuzz::ReadFileOrEmpty(first) != Fuzz::ReadFileOrEmpty(second)) {
        std::fprintf(stderr, "a saved project reads back differently:\n%s\n---\n%s\n",
                     Fuzz::ReadFileOrEmpty(first).c_str(), Fuzz::ReadFileOrEmpty(second).c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = Fuzz::ScratchFile("input.xml");
    Fuzz::WriteFileOrDie(input, data, size);
    CProjectModel model;
    if (!ReadProject(input, model))
        return 0;
    Evaluate(model);
    CheckSaveAndReload(model);
    return 0;
}
