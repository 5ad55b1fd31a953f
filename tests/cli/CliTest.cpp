// Runs the built torvana-cli as a script would and checks what it prints, the
// files it writes and its exit status.

#include "localisation/StringManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

const fs::path kCli = TORVANA_CLI_PATH;
const fs::path kData = fs::path(TORVANA_TEST_DATA_DIR) / "cli";
const fs::path kExamples = TORVANA_EXAMPLES_DIR;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct CRun
{
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

std::vector<fs::path> Examples()
{
    std::vector<fs::path> examples;
    for (const auto& entry : fs::directory_iterator(kExamples)) {
        if (entry.path().extension() == ".xml")
            examples.push_back(entry.path());
    }
    std::sort(examples.begin(), examples.end());
    return examples;
}

// True when text is well-formed UTF-8 without raw control characters other
// than the line feeds between JSON lines.
bool IsCleanUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 && byte != '\n')
            return false;
        if (byte < 0x80)
            continue;
        if (byte < 0xC2 || byte > 0xF4)
            return false;
        const std::size_t follow = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        for (std::size_t k = 1; k <= follow; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += follow;
    }
    return true;
}

class Cli : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "torvana-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    CRun Run(const std::vector<std::string>& args)
    {
        const fs::path out = m_Dir / "stdout";
        const fs::path err = m_Dir / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::vector<std::string> all{kCli.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        CRun run;
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, kCli.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return run;
        int status = 0;
        waitpid(pid, &status, 0);
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.Out = ReadBytes(out);
        run.Err = ReadBytes(err);
        return run;
    }

    fs::path m_Dir;
};

} // namespace

TEST_F(Cli, EveryExampleEvaluatesToItsStoredJson)
{
    const std::vector<fs::path> examples = Examples();
    ASSERT_GE(examples.size(), 4u);
    for (const fs::path& example : examples) {
        SCOPED_TRACE(example.filename().string());
        const fs::path expected =
            kData / "expected" / example.filename().replace_extension(".json");
        ASSERT_TRUE(fs::exists(expected)) << "no stored output " << expected;
        // The default configuration directory beside the program's directory.
        const CRun run = Run({"evaluate", example.string(), "--json"});
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.Out, ReadBytes(expected));
    }
}

// Every value the opening replaces is named on standard error and in the JSON,
// for evaluate and convert alike.
TEST_F(Cli, RepairsAreReportedOnePerLine)
{
    struct CCase
    {
        const char* File;
        std::vector<std::string> Lines;
    };
    const CCase cases[] = {
        {"bad_values.xml",
         {"Conveyor ExtraFrictionForce: read \"0,25\", used \"0\"",
          "Conveyor WheelMass: read \"1e39\", used \"0\"",
          "Conveyor MassBand: read \"abc\", used \"0\"",
          "Gearbox Efficiency: read \"0\", used \"90\"",
          "Conveyor FrictionCoeff: read \"1.5\", used \"0.3\"",
          "Calculation MotorName: read \"No such motor 1234\", used \"Drennick DL 60-100W-20\""}},
        {"brake_without_variant.xml", {"Calculation CheckBrake: read \"1\", used \"0\""}},
        {"negative_acceleration.xml",
         {"Route 1 Acceleration: read \"-2\", used \"2\"",
          "Route 2 Acceleration: read \"-2\", used \"2\""}},
        {"status_without_motion.xml", {}},
        // Every number that is not finite becomes 0 before the clamps, which
        // then give an efficiency its default.
        {"not_finite.xml",
         {"Gearbox MaxTorque: read \"1e39\", used \"0\"",
          "Calculation ExtraLoadInertia: read \"inf\", used \"0\"",
          "BallScrew LoadMass: read \"nan\", used \"0\"",
          "BallScrew Efficiency: read \"-inf\", used \"90\""}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.File);
        std::string expected;
        for (const std::string& line : c.Lines)
            expected += "torvana-cli: warning: " + line + "\n";
        const CRun json = Run({"evaluate", (kData / c.File).string(), "--json"});
        EXPECT_EQ(json.ExitCode, 0);
        EXPECT_EQ(json.Err, expected);
        EXPECT_NE(json.Out.find("\"warnings\": ["), std::string::npos);
        for (const std::string& line : c.Lines) {
            const std::size_t colon = line.find(':');
            const std::size_t space = line.rfind(' ', colon);
            const std::string attribute = line.substr(space + 1, colon - space - 1);
            EXPECT_NE(json.Out.find("\"attribute\": \"" + attribute + "\""), std::string::npos)
                << attribute;
        }
        const CRun convert =
            Run({"convert", (kData / c.File).string(), (m_Dir / "converted.xml").string()});
        EXPECT_EQ(convert.ExitCode, 0);
        EXPECT_EQ(convert.Err, expected);
    }
}

// Files that once gave a status beside a report saying otherwise, or "OK" with
// an effective torque that is not a number.
TEST_F(Cli, StatusFieldAgreesWithTheStatusAndNumbersAreNumbers)
{
    for (const char* file : {"brake_without_variant.xml", "negative_acceleration.xml",
                             "status_without_motion.xml", "bad_values.xml"}) {
        SCOPED_TRACE(file);
        const CRun run = Run({"evaluate", (kData / file).string(), "--json"});
        ASSERT_EQ(run.ExitCode, 0);
        const auto value = [&](const std::string& key) {
            const std::size_t at = run.Out.find(key);
            EXPECT_NE(at, std::string::npos) << key;
            const std::size_t start = run.Out.find('"', at + key.size()) + 1;
            return run.Out.substr(start, run.Out.find('"', start) - start);
        };
        EXPECT_EQ(value("\"status\":"), value("\"1101\":"));
        for (const char* field : {"\"1475\":", "\"1141\":", "\"1138\":"}) {
            const std::string number = value(field);
            EXPECT_EQ(number.find("nan"), std::string::npos) << field;
            EXPECT_EQ(number.find("inf"), std::string::npos) << field;
        }
    }
    // The brake of a motor without a brake variant does not count: the
    // inertia ratio is the load's against the motor's own rotor.
    const CRun brake = Run({"evaluate", (kData / "brake_without_variant.xml").string(), "--json"});
    EXPECT_NE(brake.Out.find("\"status\": \"NOT OPTIMAL\""), std::string::npos);
    EXPECT_NE(brake.Out.find("\"1141\": \"36.364\""), std::string::npos);
    // A cycle that never moves cannot be judged, however large its inertia
    // ratio: it once read "OK" with an empty report.
    const CRun still = Run({"evaluate", (kData / "status_without_motion.xml").string(), "--json"});
    EXPECT_NE(still.Out.find("\"status\": \"PARAMETER ERROR\""), std::string::npos) << still.Out;
}

TEST_F(Cli, ReadableReportCarriesTheSameStatusAsTheJson)
{
    const fs::path example = kExamples / "rack_pulley.xml";
    const CRun json = Run({"evaluate", example.string(), "--json"});
    const CRun text = Run({"evaluate", example.string()});
    ASSERT_EQ(text.ExitCode, 0);
    const std::string statusKey = "\"status\": \"";
    const std::size_t at = json.Out.find(statusKey);
    ASSERT_NE(at, std::string::npos);
    const std::size_t start = at + statusKey.size();
    const std::string status = json.Out.substr(start, json.Out.find('"', start) - start);
    EXPECT_NE(text.Out.find("\nStatus: " + status + "\n"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("Mechanism: rack and pinion"), std::string::npos);
}

TEST_F(Cli, LatinOneTextsComeOutAsUtf8)
{
    // The German messages and the legacy file's comment hold umlauts.
    const CRun json = Run(
        {"evaluate", (kExamples / "rack_pulley.xml").string(), "--json", "--language", "German"});
    ASSERT_EQ(json.ExitCode, 0);
    EXPECT_TRUE(IsCleanUtf8(json.Out));
    EXPECT_NE(json.Out.find("Tr\xC3\xA4gheitsverh\xC3\xA4ltnis"), std::string::npos);
    EXPECT_NE(json.Out.find("\\r\\n"), std::string::npos); // line ends escaped, not raw

    const CRun text = Run({"evaluate", (kData / "legacy.xml").string()});
    ASSERT_EQ(text.ExitCode, 0);
    EXPECT_NE(text.Out.find("Comment: F\xC3\xB6rderband f\xC3\xBCr Kisten"), std::string::npos);
}

TEST_F(Cli, UnreadableProjectsExitWithTwoAndTheLanguagesMessage)
{
    auto strings = Veltrano::Torvana::IStringManager::Instance();
    ASSERT_TRUE(strings->Load((fs::path(TORVANA_CONFIG_DIR) / "Sprachen").string()));
    for (const char* language : {"English", "German"}) {
        const std::string message = strings->GetText(language, 5023, false);
        for (const fs::path& project :
             {kData / "broken.xml", kData / "no_phase.xml", m_Dir / "missing.xml"}) {
            SCOPED_TRACE(project.filename().string() + " " + language);
            const CRun run = Run({"evaluate", project.string(), "--language", language});
            EXPECT_EQ(run.ExitCode, 2);
            EXPECT_EQ(run.Out, "");
            // German umlauts arrive as UTF-8; the English text is plain ASCII.
            if (std::string(language) == "English")
                EXPECT_EQ(run.Err.substr(0, message.size() + 1), message + "\n");
            else
                EXPECT_TRUE(IsCleanUtf8(run.Err)) << run.Err;
            // A file that cannot be parsed or opened is named with the reason.
            if (project.filename() != "no_phase.xml") {
                EXPECT_NE(run.Err.find("torvana-cli: File:'" + project.string() + "': "),
                          std::string::npos)
                    << run.Err;
            }
        }
    }
    EXPECT_EQ(
        Run({"convert", (kData / "broken.xml").string(), (m_Dir / "out.xml").string()}).ExitCode,
        2);
    EXPECT_FALSE(fs::exists(m_Dir / "out.xml"));
}

TEST_F(Cli, MissingConfigurationExitsWithThree)
{
    const std::string project = (kExamples / "conveyor.xml").string();
    // Languages present, motor catalogue missing.
    const fs::path partial = m_Dir / "partial";
    fs::create_directories(partial);
    fs::create_directory_symlink(fs::path(TORVANA_CONFIG_DIR) / "Sprachen", partial / "Sprachen");

    for (const fs::path& config : {m_Dir / "nowhere", partial}) {
        SCOPED_TRACE(config.string());
        const CRun run = Run({"evaluate", project, "--config", config.string()});
        EXPECT_EQ(run.ExitCode, 3);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err, "");
    }
    EXPECT_EQ(Run({"convert", project, (m_Dir / "out.xml").string(), "--config",
                   (m_Dir / "nowhere").string()})
                  .ExitCode,
              3);
}

TEST_F(Cli, BadUsageExitsWith64AndShowsTheUsage)
{
    const std::string project = (kExamples / "conveyor.xml").string();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"size", project},
        {"evaluate"},
        {"evaluate", project, project},
        {"evaluate", project, "--frobnicate"},
        {"evaluate", project, "--config"},
        {"evaluate", project, "--default-efficiency", "0"},
        {"evaluate", project, "--default-efficiency", "100.5"},
        {"evaluate", project, "--default-efficiency", "90%"},
        {"evaluate", project, "--default-friction", "-0.1"},
        {"evaluate", project, "--default-friction", "abc"},
        {"evaluate", project, "--language", "Klingon"},
        {"convert", project},
        {"convert", project, (m_Dir / "out.xml").string(), "--json"},
        {"evaluate", project, "--json", "--csv"},
        {"evaluate", project, "--csv=yes"},
        {"rank", project, "--csv"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::string joined;
        for (const std::string& arg : args)
            joined += " " + arg;
        SCOPED_TRACE(joined);
        const CRun run = Run(args);
        EXPECT_EQ(run.ExitCode, 64);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find("usage: torvana-cli"), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(fs::exists(m_Dir / "out.xml"));
}

// The CSV of a cycle: a header, one line per phase of the file, each with the
// same number of cells, the phases back to back in time.
TEST_F(Cli, CsvListsEveryPhaseBackToBack)
{
    for (const fs::path& example : Examples()) {
        SCOPED_TRACE(example.filename().string());
        const std::string file = ReadBytes(example);
        std::size_t routes = 0;
        for (std::size_t at = file.find("<Route"); at != std::string::npos;
             at = file.find("<Route", at + 1))
            ++routes;

        const CRun run = Run({"evaluate", example.string(), "--csv"});
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Err, "");
        std::istringstream csv(run.Out);
        std::string line;
        ASSERT_TRUE(std::getline(csv, line));
        ASSERT_EQ(line.rfind("phase,", 0), 0u) << line;
        const auto cells = [](const std::string& text) {
            std::vector<std::string> split;
            std::size_t start = 0;
            for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos;
                 start = comma + 1)
                split.push_back(text.substr(start, comma - start));
            split.push_back(text.substr(start));
            return split;
        };
        const std::size_t columns = cells(line).size();
        std::size_t rows = 0;
        double end = 0;
        while (std::getline(csv, line)) {
            const std::vector<std::string> row = cells(line);
            ASSERT_EQ(row.size(), columns) << line;
            EXPECT_EQ(row[0], std::to_string(++rows));
            // motion time, start and end of the phase
            EXPECT_DOUBLE_EQ(std::strtod(row[7].c_str(), nullptr), end) << line;
            end += std::strtod(row[3].c_str(), nullptr);
            EXPECT_NEAR(std::strtod(row[8].c_str(), nullptr), end, 1e-6 * end) << line;
        }
        EXPECT_EQ(rows, routes);
        EXPECT_TRUE(IsCleanUtf8(run.Out));
    }
}

TEST_F(Cli, OptionsInEitherSpellingAreAccepted)
{
    const std::string project = (kExamples / "conveyor.xml").string();
    const CRun separate = Run({"evaluate", "--json", "--config", TORVANA_CONFIG_DIR,
                               "--default-efficiency", "85", project});
    const CRun joined = Run(
        {"evaluate", project, "--json", "--config=" TORVANA_CONFIG_DIR, "--default-efficiency=85"});
    EXPECT_EQ(separate.ExitCode, 0);
    EXPECT_EQ(joined.ExitCode, 0);
    EXPECT_EQ(separate.Out, joined.Out);
}

TEST_F(Cli, ConvertWritesCanonicalFilesThatConvertToThemselves)
{
    // The examples were written by the program: converting changes no byte.
    for (const fs::path& example : Examples()) {
        SCOPED_TRACE(example.filename().string());
        const fs::path out = m_Dir / example.filename();
        ASSERT_EQ(Run({"convert", example.string(), out.string()}).ExitCode, 0);
        EXPECT_EQ(ReadBytes(out), ReadBytes(example));
    }

    // An older hand-written file: upgraded once, then stable.
    const fs::path first = m_Dir / "first.xml";
    const fs::path second = m_Dir / "second.xml";
    ASSERT_EQ(Run({"convert", (kData / "legacy.xml").string(), first.string()}).ExitCode, 0);
    ASSERT_EQ(Run({"convert", first.string(), second.string()}).ExitCode, 0);
    const std::string upgraded = ReadBytes(first);
    EXPECT_EQ(ReadBytes(second), upgraded);
    EXPECT_NE(upgraded.find("Version           = \"15\""), std::string::npos) << upgraded;
    // The reversal from 0.3 to -0.3 m/s is saved as two phases.
    std::size_t routes = 0;
    for (std::size_t at = upgraded.find("<Route"); at != std::string::npos;
         at = upgraded.find("<Route", at + 1))
        ++routes;
    EXPECT_EQ(routes, 5u);
    // The comment stays Latin-1 in the file.
    EXPECT_NE(upgraded.find("F\xF6rderband"), std::string::npos);

    // Files that needed repairs or completion: converted once, they convert to
    // themselves, reopen without a warning and give the same figures.
    for (const char* file : {"not_finite.xml", "bad_values.xml", "negative_acceleration.xml"}) {
        SCOPED_TRACE(file);
        const CRun once = Run({"convert", (kData / file).string(), first.string()});
        ASSERT_EQ(once.ExitCode, 0);
        EXPECT_NE(once.Err, "");
        const CRun twice = Run({"convert", first.string(), second.string()});
        ASSERT_EQ(twice.ExitCode, 0);
        EXPECT_EQ(twice.Err, "");
        EXPECT_EQ(ReadBytes(second), ReadBytes(first));
        const std::string converted = ReadBytes(first);
        EXPECT_EQ(converted.find("nan"), std::string::npos) << converted;
        EXPECT_EQ(converted.find("inf"), std::string::npos) << converted;
        std::string before = Run({"evaluate", (kData / file).string(), "--json"}).Out;
        std::string after = Run({"evaluate", first.string(), "--json"}).Out;
        // Only the warnings differ: the converted file needs none.
        const auto results = [](const std::string& json) {
            return json.substr(json.find("\"results\""));
        };
        EXPECT_EQ(results(after), results(before));
    }
}

// A file name is the system's bytes: printed unconverted, whether it is UTF-8
// (the usual case) or a legacy Latin-1 name that is no valid UTF-8 at all.
TEST_F(Cli, FileNamesArePrintedAsTheirBytes)
{
    for (const std::string name : {"F\xC3\xB6rderband.xml", "F\xF6rderband.xml"}) {
        SCOPED_TRACE(name);
        const fs::path project = m_Dir / name;
        fs::copy_file(kExamples / "conveyor.xml", project);
        const std::string header = "Project: " + project.string() + "\n";
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"evaluate", project.string()},
              std::vector<std::string>{"evaluate", project.string(), "--language", "German"},
              std::vector<std::string>{"rank", project.string(), "--top", "1"}}) {
            const CRun run = Run(args);
            EXPECT_EQ(run.ExitCode, 0) << run.Err;
            EXPECT_EQ(run.Out.substr(0, header.size()), header);
        }

        const fs::path broken = m_Dir / ("broken-" + name);
        fs::copy_file(kData / "broken.xml", broken);
        const CRun run = Run({"evaluate", broken.string()});
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Err.find("torvana-cli: File:'" + broken.string() + "': "), std::string::npos)
            << run.Err;
    }
}

// The version is the window's (its about box and --version show the same
// line), wherever the option stands.
TEST_F(Cli, VersionIsPrintedAndExitsWithZero)
{
    const std::string project = (kExamples / "conveyor.xml").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"},
          std::vector<std::string>{"evaluate", project, "--version"},
          std::vector<std::string>{"rank", "--version"}}) {
        const CRun run = Run(args);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Out, "torvana-cli Version : 01.00.043 (Build: 344)\n");
        EXPECT_EQ(run.Err, "");
    }
    // A value for it is a mistake, not a request.
    EXPECT_EQ(Run({"evaluate", project, "--version=2"}).ExitCode, 64);
}
