// A project file from outside, opened and saved through the project document,
// as the command line opens and converts it. The saved file must open again
// without a repair and give the same results, and saving it again must write
// the same bytes: opening and saving is a fixed point.

#include "FuzzSupport.h"

#include "catalogue/MotorManager.h"
#include "project/ProjectDocument.h"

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

// The command line's defaults for an efficiency or friction coefficient that
// a file holds out of range.
bool Open(const std::string& path, CProjectDocument& document, CRepairList& repairs)
{
    document.SetDefaults(90.0f, 0.3f);
    return document.Open(path, &repairs);
}

void SaveOrDie(CProjectDocument& document, const std::string& path)
{
    if (!document.Save(path)) {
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

    CProjectDocument original(Catalogue());
    CRepairList repairs;
    if (!Open(input, original, repairs))
        return 0;
    SaveOrDie(original, first);

    CProjectDocument reopened(Catalogue());
    CRepairList reopenRepairs;
    if (!Open(first, reopened, reopenRepairs))
        Fail("a saved project does not open again", Fuzz::ReadFileOrEmpty(first), "");
    if (!reopenRepairs.empty())
        Fail("a saved project opens with a repair", Fuzz::ReadFileOrEmpty(first),
             FormatRepair(reopenRepairs.front()));
    if (reopened.Result().Fields() != original.Result().Fields() ||
        reopened.Result().Report() != original.Result().Report())
        Fail("a saved project gives other results", original.Result().Report(),
             reopened.Result().Report());
    SaveOrDie(reopened, second);
    if (Fuzz::ReadFileOrEmpty(first) != Fuzz::ReadFileOrEmpty(second))
        Fail("a saved project saves differently", Fuzz::ReadFileOrEmpty(first),
             Fuzz::ReadFileOrEmpty(second));
    return 0;
}
