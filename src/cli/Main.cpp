// torvana-cli: evaluates and converts project files without the window, for
// sizing drives in batches and checking projects in scripts.

#include "catalogue/DriveCatalogue.h"
#include "catalogue/GearboxCatalogue.h"
#include "catalogue/MotorManager.h"
#include "cli/CliOutput.h"
#include "cli/RankOutput.h"
#include "common/ProgramVersion.h"
#include "engine/ReportBuilder.h"
#include "localisation/StringManager.h"
#include "persistence/MetaInfoParser.h"
#include "project/MotionProfileCsv.h"
#include "project/MotorRanking.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "resource/TextIds.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;
namespace fs = std::filesystem;

namespace {

// sysexits-style codes, so that scripts can tell what went wrong.
constexpr int kExitOk = 0;
constexpr int kExitProjectUnreadable = 2;
constexpr int kExitConfigUnreadable = 3;
constexpr int kExitUsage = 64;
constexpr int kExitProfileRefused = 65;
constexpr int kExitProfileUnreadable = 66;
constexpr int kExitCannotWrite = 74;

constexpr std::uint32_t kTextProjectUnreadable = IDS_PROJECT_UNREADABLE;

const char* const kUsage =
    "usage: torvana-cli evaluate PROJECT.xml [--config DIR] [--language NAME]\n"
    "                            [--default-efficiency E] [--default-friction F]\n"
    "                            [--json | --csv]\n"
    "       torvana-cli rank PROJECT.xml [--top N] [--voltage 48,230,400] [--threads N]\n"
    "                        [--ratios auto|LIST | --gearboxes] [--config DIR]\n"
    "                        [--language NAME] [--json]\n"
    "       torvana-cli convert IN.xml OUT.xml [--config DIR]\n"
    "       torvana-cli import-csv PROJECT.xml PROFILE.csv -o OUT.xml [--config DIR]\n"
    "                              [--language NAME]\n"
    "       torvana-cli --version\n"
    "\n"
    "evaluate  sizes the drive of a project and prints the report (--json: as JSON;\n"
    "          --csv: the motion profile as CSV, \";\" between cells, \"name [unit]\"\n"
    "          headers: time, position, velocity and acceleration, then the phases\n"
    "          with their motor torques and speeds)\n"
    "rank      evaluates the project with every catalogue motor and lists them,\n"
    "          the motor to pick first (--json: as JSON)\n"
    "convert   reads a project and saves it in the current file version\n"
    "import-csv  replaces the cycle of a project by the phases of a motion profile\n"
    "          CSV (as evaluate --csv writes it, or any with time and speed columns,\n"
    "          such as \"Time [s]\" and \"LinearVelocity [m/s]\"), evaluates it and\n"
    "          saves it as OUT.xml; lines refused are named and nothing is written\n"
    "\n"
    "  -o, --output OUT.xml      where import-csv saves the project\n"
    "  --config DIR              holds ZEL-Motorendateien/, ZEL-Getriebedateien/,\n"
    "                            ZEL-Reglerdateien/ and Sprachen/\n"
    "                            (default: ../config beside the program)\n"
    "  --language NAME           language of the messages (default English)\n"
    "  --default-efficiency E    % put in place of an invalid efficiency, 0 < E <= 100\n"
    "                            (default 90)\n"
    "  --default-friction F      put in place of an invalid friction coefficient,\n"
    "                            0 <= F <= 1 (default 0.3)\n"
    "  --top N                   list only the first N motors\n"
    "  --voltage LIST            supply voltages of the motors ranked, e.g. 48,230\n"
    "                            (default: the project's)\n"
    "  --threads N               worker threads (default: one per core)\n"
    "  --ratios auto|LIST        rank each motor with the gearbox ratio that suits it\n"
    "                            best, tried with the project's gearbox switched on:\n"
    "                            the ratios of LIST, e.g. 3,5,10, or with auto 3, 4, 5,\n"
    "                            7, 8, 10, 16, 20, 25, 28, 35, 40, 50, 70 and 100\n"
    "  --gearboxes               rank each motor with the catalogue gearbox and ratio\n"
    "                            that suit it best, in place of the project's gearbox;\n"
    "                            a gearbox whose input flange is smaller than the\n"
    "                            motor's flange is not tried with it\n"
    "\n"
    "exit status: 0 evaluated, converted or imported (whatever the sizing status),\n"
    "2 project unreadable, 3 configuration unreadable or without a usable motor,\n"
    "64 bad usage, 65 a line of the CSV file refused or no phase in it, 66 CSV file\n"
    "unreadable, 74 output not written\n";

struct COptions
{
    std::string Command;
    std::vector<std::string> Files;
    std::string ConfigDir;
    std::string Language = "English";
    bool LanguageGiven = false;
    float DefaultEfficiency = 90.0f;
    float DefaultFriction = 0.3f;
    bool Json = false;
    bool Csv = false;
    std::size_t Top = 0; // 0: all
    bool VoltagesGiven = false;
    bool Volt48 = false;
    bool Volt230 = false;
    bool Volt400 = false;
    unsigned Threads = 0;
    std::vector<float> GearRatios; // empty: the project's gearbox as it is
    bool Gearboxes = false;        // the catalogue's gearboxes in place of the project's
    std::string Output;            // import-csv
};

// "48,230" into the three voltage flags; false for anything else.
bool ParseVoltages(const std::string& text, COptions& options)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        if (item == "48")
            options.Volt48 = true;
        else if (item == "230")
            options.Volt230 = true;
        else if (item == "400")
            options.Volt400 = true;
        else
            return false;
        start = comma + 1;
    }
    return true;
}

// A whole number from 1 up.
std::optional<unsigned long> ParseCount(const std::string& text)
{
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value == 0)
        return std::nullopt;
    return value;
}

// The same release line as the window's about box and its --version.
int PrintVersion()
{
    std::printf("torvana-cli %s\n", Veltrano::Common::ProgramVersionLine().c_str());
    return kExitOk;
}

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "torvana-cli: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// The whole text must be a number; the decimal point is a point whatever the
// environment's locale says.
std::optional<float> ParseNumber(const std::string& text)
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, classic);
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return static_cast<float>(value);
}

// "auto" or a list of ratios above 0 such as "3,5,10" into options.GearRatios;
// false for anything else.
bool ParseRatios(const std::string& text, COptions& options)
{
    if (text == "auto") {
        options.GearRatios = DefaultGearRatios();
        return true;
    }
    std::vector<float> ratios;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const auto ratio = ParseNumber(text.substr(start, comma - start));
        if (!ratio || !(*ratio > 0.0f) || !std::isfinite(*ratio))
            return false;
        ratios.push_back(*ratio);
        start = comma + 1;
    }
    options.GearRatios = std::move(ratios);
    return true;
}

// Returns an exit code when the arguments are not usable.
std::optional<int> ParseArguments(int argc, char** argv, COptions& options)
{
    if (argc < 2)
        return UsageError("no command given");
    options.Command = argv[1];
    if (options.Command == "-h" || options.Command == "--help") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (options.Command == "--version")
        return PrintVersion();
    const bool rank = options.Command == "rank";
    // Both open one project and show its evaluation.
    const bool evaluate = options.Command == "evaluate" || rank;
    const bool import = options.Command == "import-csv";
    if (!evaluate && !import && options.Command != "convert")
        return UsageError("unknown command '" + options.Command + "'");

    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            const std::size_t equals = arg.find('=');
            if (equals != std::string::npos) {
                inlineValue = arg.substr(equals + 1);
                arg.resize(equals);
            }
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 < argc)
                return std::string(argv[++i]);
            return std::nullopt;
        };

        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        } else if (arg == "--version" && !inlineValue) {
            return PrintVersion();
        } else if (arg == "--config") {
            const auto dir = value();
            if (!dir || dir->empty())
                return UsageError("--config needs a directory");
            options.ConfigDir = *dir;
        } else if (import && (arg == "-o" || arg == "--output")) {
            const auto path = value();
            if (!path || path->empty())
                return UsageError(arg + " needs a file");
            options.Output = *path;
        } else if ((evaluate || import) && arg == "--language") {
            const auto name = value();
            if (!name || name->empty())
                return UsageError("--language needs a name");
            options.Language = *name;
            options.LanguageGiven = true;
        } else if (evaluate && arg == "--default-efficiency") {
            const auto text = value();
            const auto number = text ? ParseNumber(*text) : std::nullopt;
            if (!number || !(*number > 0.0f && *number <= 100.0f))
                return UsageError("--default-efficiency needs a number above 0 and up to 100");
            options.DefaultEfficiency = *number;
        } else if (evaluate && arg == "--default-friction") {
            const auto text = value();
            const auto number = text ? ParseNumber(*text) : std::nullopt;
            if (!number || !(*number >= 0.0f && *number <= 1.0f))
                return UsageError("--default-friction needs a number from 0 to 1");
            options.DefaultFriction = *number;
        } else if (rank && (arg == "--top" || arg == "--threads")) {
            const auto text = value();
            const auto number = text ? ParseCount(*text) : std::nullopt;
            if (!number)
                return UsageError(arg + " needs a whole number from 1 up");
            if (arg == "--top")
                options.Top = *number;
            else
                options.Threads = unsigned(*number);
        } else if (rank && arg == "--voltage") {
            const auto text = value();
            if (!text || !ParseVoltages(*text, options))
                return UsageError("--voltage needs a list of 48, 230 and 400, e.g. 48,230");
            options.VoltagesGiven = true;
        } else if (rank && arg == "--ratios") {
            const auto text = value();
            if (!text || !ParseRatios(*text, options))
                return UsageError("--ratios needs auto or a list of ratios above 0, e.g. 3,5,10");
        } else if (rank && arg == "--gearboxes" && !inlineValue) {
            options.Gearboxes = true;
        } else if (evaluate && arg == "--json" && !inlineValue) {
            options.Json = true;
        } else if (options.Command == "evaluate" && arg == "--csv" && !inlineValue) {
            options.Csv = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + std::string(argv[i]) + "' for " +
                              options.Command);
        } else {
            options.Files.push_back(arg);
        }
    }

    if (options.Json && options.Csv)
        return UsageError("--json and --csv exclude each other");
    // The catalogue's gearboxes bring their own ratios.
    if (options.Gearboxes && !options.GearRatios.empty())
        return UsageError("--ratios and --gearboxes exclude each other");
    const std::size_t files = evaluate ? 1 : 2;
    if (options.Files.size() != files)
        return UsageError(evaluate ? options.Command + " takes one project file"
                          : import ? "import-csv takes a project and a CSV file"
                                   : "convert takes an input and an output file");
    if (import && options.Output.empty())
        return UsageError("import-csv needs -o OUT.xml");
    return std::nullopt;
}

// The installed layout puts config/ beside the program's directory.
std::string DefaultConfigDir()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return "../config";
    // Installed: share/torvana/config beside bin/; in the build tree config/.
    const fs::path root = program.parent_path().parent_path();
    const fs::path installed = root / "share" / "torvana" / "config";
    if (fs::is_directory(installed, error))
        return installed.string();
    return (root / "config").string();
}

void PrintUtf8(std::FILE* stream, const std::string& latin1)
{
    const std::string text = Latin1ToUtf8(latin1);
    std::fwrite(text.data(), 1, text.size(), stream);
}

// A file name is the system's bytes, whatever their encoding: printed as they
// are, so that the name on screen is the one the user typed.
void PrintProjectName(const std::string& path)
{
    const std::string line = "Project: " + path + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

int ConfigError(const std::string& message)
{
    std::fprintf(stderr, "torvana-cli: %s\n", message.c_str());
    return kExitConfigUnreadable;
}

// The data files a load left out, each on a line of its own; the command goes
// on with the others. The path is printed as its bytes, as the user would
// type it.
void PrintSkippedFiles(const std::vector<CSkippedFile>& skipped)
{
    for (const CSkippedFile& file : skipped) {
        const std::string prefix = "torvana-cli: warning: File:'" + file.Path + "': ";
        std::fwrite(prefix.data(), 1, prefix.size(), stderr);
        PrintUtf8(stderr, file.Reason + "\n");
    }
}

// Language texts first: the records' default material names and the messages
// follow the language.
std::optional<int> LoadLanguages(const COptions& options)
{
    const fs::path dir = fs::path(options.ConfigDir) / "Sprachen";
    IStringManager* strings = IStringManager::Instance();
    if (!fs::is_directory(dir) || !strings->Load(dir.string()))
        return ConfigError("cannot read the language directory " + dir.string());
    PrintSkippedFiles(strings->SkippedFiles());
    // The store takes any name as current; a name without texts would show
    // placeholders in every message.
    std::vector<std::string> names;
    strings->GetLanguageNames(names);
    std::string known;
    for (const std::string& name : names) {
        if (name == options.Language) {
            strings->SetCurrentLanguage(name);
            return std::nullopt;
        }
        known += (known.empty() ? "" : ", ") + name;
    }
    const std::string message = "no language '" + options.Language + "' in " + dir.string() +
                                " (available: " + (known.empty() ? "none" : known) + ")";
    // A language asked for by name is the caller's mistake; a missing default
    // is the configuration's.
    return options.LanguageGiven ? UsageError(message) : ConfigError(message);
}

std::optional<int> LoadCatalogue(const COptions& options)
{
    const fs::path dir = fs::path(options.ConfigDir) / "ZEL-Motorendateien";
    IMotorManager* catalogue = IMotorManager::Instance();
    if (!fs::is_directory(dir) || !catalogue->Load(dir.string()))
        return ConfigError("cannot read the motor directory " + dir.string());
    PrintSkippedFiles(catalogue->SkippedFiles());
    // Every project would be sized with a motor of nothing but zeros.
    if (!HasNamedMotor(*catalogue))
        return ConfigError("no usable motor in the motor directory " + dir.string());
    // Drives are optional: without their directory no project can name one.
    CDriveCatalogue* drives = CDriveCatalogue::Instance();
    drives->Clear();
    const fs::path driveDir = fs::path(options.ConfigDir) / kDriveDirectoryName;
    if (fs::is_directory(driveDir) && drives->Load(driveDir.string()))
        PrintSkippedFiles(drives->SkippedFiles());
    return std::nullopt;
}

void PrintRepairs(const CRepairList& repairs)
{
    for (const CRepair& repair : repairs)
        PrintUtf8(stderr, "torvana-cli: warning: " + FormatRepair(repair) + "\n");
}

int ProjectUnreadable(const std::string& path)
{
    const std::string text = IStringManager::Instance()->GetText(
        IStringManager::Instance()->CurrentLanguage(), kTextProjectUnreadable, false);
    PrintUtf8(stderr, text + "\n");
    // Why, when the reader knows: a syntax error's place, a size limit.
    // The reader names the file as it was given: those bytes stay as they are.
    const std::string& reason = Veltrano::Persistence::LastParseDiagnostic();
    const std::string named = "File:'" + path + "'";
    if (reason.rfind(named, 0) == 0) {
        const std::string prefix = "torvana-cli: " + named;
        std::fwrite(prefix.data(), 1, prefix.size(), stderr);
        PrintUtf8(stderr, reason.substr(named.size()) + "\n");
    } else if (!reason.empty()) {
        PrintUtf8(stderr, "torvana-cli: " + reason + "\n");
    }
    return kExitProjectUnreadable;
}

// The output of a command is complete only once it has left the buffer; a full
// disk or a file size limit shows here, or in a write before, which left its
// reason in errno (cleared before the output started).
int FinishOutput()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return kExitOk;
    const int error = errno;
    std::fprintf(stderr, "torvana-cli: cannot write the output%s%s\n", error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "");
    return kExitCannotWrite;
}

// A project opened for a command: the configuration loaded, the file read,
// repaired, its motor selected and evaluated as the window opens it, and the
// repairs printed.
struct COpenedProject
{
    CProjectDocument Document{*IMotorManager::Instance()};
    CRepairList Repairs;
};

// The exit code when the configuration or the project could not be loaded.
// The document is made once the language is set: its records take texts from
// it.
std::optional<int> OpenForCommand(const COptions& options, std::unique_ptr<COpenedProject>& opened)
{
    if (auto failed = LoadLanguages(options))
        return failed;
    if (auto failed = LoadCatalogue(options))
        return failed;
    opened = std::make_unique<COpenedProject>();
    // The settings the window would take from its settings store.
    opened->Document.SetDefaults(options.DefaultEfficiency, options.DefaultFriction);
    if (!opened->Document.Open(options.Files[0], &opened->Repairs))
        return ProjectUnreadable(options.Files[0]);
    PrintRepairs(opened->Repairs);
    return std::nullopt;
}

int Evaluate(const COptions& options)
{
    std::unique_ptr<COpenedProject> opened;
    if (auto failed = OpenForCommand(options, opened))
        return *failed;
    errno = 0;
    if (options.Csv) {
        const CProjectDocument& document = opened->Document;
        const std::string csv = MotionProfileCsv(document.Model().Phases, document.TorqueProfile());
        std::fwrite(csv.data(), 1, csv.size(), stdout);
    } else if (options.Json) {
        const CProjectDocument& document = opened->Document;
        const std::string json = FormatJson(document.Model(), document.Result(), opened->Repairs,
                                            document.Utilisation(), &document.DriveFigures());
        std::fwrite(json.data(), 1, json.size(), stdout);
    } else {
        PrintProjectName(options.Files[0]);
        PrintUtf8(stdout, FormatTextReport(opened->Document.Model(), opened->Document.Result(),
                                           &opened->Document.DriveFigures()));
    }
    return FinishOutput();
}

int Rank(const COptions& options)
{
    std::unique_ptr<COpenedProject> opened;
    if (auto failed = OpenForCommand(options, opened))
        return *failed;
    CRankOptions rankOptions;
    rankOptions.UseProjectVoltages = !options.VoltagesGiven;
    rankOptions.Volt48 = options.Volt48;
    rankOptions.Volt230 = options.Volt230;
    rankOptions.Volt400 = options.Volt400;
    rankOptions.Threads = options.Threads;
    rankOptions.GearRatios = options.GearRatios;
    if (options.Gearboxes) {
        // Files of the gearbox directory that cannot be used are named as
        // the motor files are; a directory without a usable gearbox leaves
        // nothing to search.
        const fs::path dir = fs::path(options.ConfigDir) / "ZEL-Getriebedateien";
        CGearboxCatalogue* gearboxes = CGearboxCatalogue::Instance();
        if (!fs::is_directory(dir) || !gearboxes->Load(dir.string()))
            return ConfigError("cannot read the gearbox directory " + dir.string());
        PrintSkippedFiles(gearboxes->SkippedFiles());
        rankOptions.Gearboxes = gearboxes->Gearboxes();
        if (rankOptions.Gearboxes.empty())
            return ConfigError("no usable gearbox in the gearbox directory " + dir.string());
    }
    CRankResult ranking =
        RankMotors(opened->Document.Model(), *IMotorManager::Instance(), rankOptions);
    if (options.Top != 0 && ranking.Motors.size() > options.Top)
        ranking.Motors.resize(options.Top);
    errno = 0;
    if (options.Json) {
        const std::string json = FormatRankJson(ranking);
        std::fwrite(json.data(), 1, json.size(), stdout);
    } else {
        PrintProjectName(options.Files[0]);
        PrintUtf8(stdout, FormatRankTable(ranking));
    }
    return FinishOutput();
}

int CannotWrite(const std::string& path)
{
    const int error = errno;
    std::fprintf(stderr, "torvana-cli: cannot write %s%s%s\n", path.c_str(), error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "");
    return kExitCannotWrite;
}

int Convert(const COptions& options)
{
    // Opened as the window opens it, motor selection and evaluation included:
    // the evaluation completes derived inputs (the pulley's second wheel) that
    // the window then saves, so the file written is the one the window would
    // save.
    std::unique_ptr<COpenedProject> opened;
    if (auto failed = OpenForCommand(options, opened))
        return *failed;
    errno = 0;
    if (!opened->Document.Save(options.Files[1]))
        return CannotWrite(options.Files[1]);
    return kExitOk;
}

int ImportCsv(const COptions& options)
{
    std::unique_ptr<COpenedProject> opened;
    if (auto failed = OpenForCommand(options, opened))
        return *failed;
    const std::string& path = options.Files[1];
    std::ifstream file(path, std::ios::binary);
    std::string text;
    // A profile is text: a file far beyond any cycle is refused, not read.
    constexpr std::size_t kMaxProfileBytes = 64u << 20;
    if (file) {
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (text.size() > kMaxProfileBytes)
            file.setstate(std::ios::failbit);
    }
    if (!file && !file.eof()) {
        const int error = errno;
        std::fprintf(stderr, "torvana-cli: cannot read %s%s%s\n", path.c_str(),
                     error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
        return kExitProfileUnreadable;
    }
    const SMotionProfileRead read = ReadMotionProfileCsv(text);
    IStringManager* strings = IStringManager::Instance();
    const auto say = [&](const std::string& line) {
        const std::string prefix = "torvana-cli: " + path + ": ";
        std::fwrite(prefix.data(), 1, prefix.size(), stderr);
        PrintUtf8(stderr, line + "\n");
    };
    for (const SProfileRefusal& refusal : read.Refused)
        say(DescribeProfileRefusal(refusal));
    if (read.Phases.empty())
        say(strings->GetText(strings->CurrentLanguage(), IDS_PROFILE_NO_PHASE, false));
    // A cycle with a line left out would be sized as if the file said so.
    if (!read.Refused.empty() || read.Phases.empty())
        return kExitProfileRefused;
    opened->Document.ReplaceCycle(IDS_MENU_IMPORT_CSV, std::move(read.Phases));
    errno = 0;
    if (!opened->Document.Save(options.Output))
        return CannotWrite(options.Output);
    return kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    // Under a file size limit (ulimit -f) the signal would end the program
    // without a word; ignored, the write fails with EFBIG and is reported as
    // for a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    COptions options;
    if (auto done = ParseArguments(argc, argv, options))
        return *done;
    if (options.ConfigDir.empty())
        options.ConfigDir = DefaultConfigDir();
    if (options.Command == "rank")
        return Rank(options);
    if (options.Command == "import-csv")
        return ImportCsv(options);
    return options.Command == "evaluate" ? Evaluate(options) : Convert(options);
}
