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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A motor file with the name, the voltage class and the static torque given.
void WriteMotor(const fs::path& path, const std::string& name, const std::string& volts,
                const std::string& torque)
{
    WriteBytes(path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<Drive><MotorParams>"
                     "<Param Id=\"2\" Va=\"" +
                         name + "\"/><Param Id=\"3\" Va=\"" + volts + "\"/><Param Id=\"5\" Va=\"" +
                         torque + "\"/></MotorParams></Drive>\n");
}

// How often needle occurs in text.
std::size_t Count(const std::string& text, const std::string& needle)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + 1))
        ++count;
    return count;
}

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
          // The second phase takes the first one's values but its time: 250 ms
          // at rest, then the ramp of 62.5 mm to 0.5 m/s.
          "Route 2 MotionTime: read \"500\", used \"250 + 250\"",
          "Route 2 Distance: read \"62.5\", used \"0 + 62.5\"",
          "Calculation MotorName: read \"No such motor 1234\", used \"Drennick DL 60-100W-20\""}},
        // 500 mm in 1000 ms up to 1 m/s is one ramp over the whole time.
        {"brake_without_variant.xml",
         {"Route 1 AccelerationTime: read \"500\", used \"1000\"",
          "Route 1 Acceleration: read \"2\", used \"1\"",
          "Route 2 AccelerationTime: read \"500\", used \"1000\"",
          "Route 2 Acceleration: read \"2\", used \"1\"",
          "Calculation CheckBrake: read \"1\", used \"0\""}},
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

// A phase inserted and left empty once hid the first phase's torque failure
// behind a message of its own on that phase, through the gearbox's messages,
// and the status read ERROR_EFF. Wherever the cycle stands still it changes
// nothing but the phase numbers after it.
TEST_F(Cli, AnEmptyPhaseChangesNoFigureStatusOrMessage)
{
    const std::string project = ReadBytes(kData / "gearbox_stop_and_go.xml");
    const std::string empty = "<Route Distance=\"0\" MotionTime=\"0\" MaxSpeed=\"0\" "
                              "PreviousSpeed=\"0\" AccelerationTime=\"0\" Acceleration=\"0\" "
                              "Force=\"0\"/>\n";
    const auto tail = [](const std::string& out) { return out.substr(out.find("\nResults:")); };
    const CRun plain = Run({"evaluate", (kData / "gearbox_stop_and_go.xml").string()});
    ASSERT_EQ(plain.ExitCode, 0);
    EXPECT_NE(plain.Out.find("\nStatus: ERROR\n"), std::string::npos) << plain.Out;
    EXPECT_EQ(Count(plain.Out, "Phase 1:   Motor torque too high"), 1u) << plain.Out;

    // In front, after the braking phase, behind the dwell.
    const std::size_t first = project.find("<Route");
    const std::size_t dwell = project.rfind("<Route");
    const std::size_t end = project.find("</Parameter>");
    for (const std::size_t at : {first, dwell, end}) {
        std::string variant = project;
        variant.insert(at, empty);
        const fs::path path = m_Dir / "variant.xml";
        WriteBytes(path, variant);
        const CRun run = Run({"evaluate", path.string()});
        ASSERT_EQ(run.ExitCode, 0);
        EXPECT_EQ(Count(run.Out, "[37] Phase without motion time."), 1u) << run.Out;
        if (at == first) {
            std::string shifted = tail(plain.Out);
            for (std::size_t p = shifted.find("Phase 1:"); p != std::string::npos;
                 p = shifted.find("Phase 1:", p + 1))
                shifted[p + 6] = '2';
            EXPECT_EQ(tail(run.Out), shifted);
        } else {
            EXPECT_EQ(tail(run.Out), tail(plain.Out));
        }
    }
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

// The sizing result: how much of each limit the drive uses, the figures the
// motor must deliver, and every message with its weight in both languages.
TEST_F(Cli, SizingResultOfTheJson)
{
    // The conveyor example: 0.5 m/s on an 80 mm wheel behind 10:1 is
    // 0.5 / (pi * 0.08 m) * 60 * 10 = 1193.662 rpm, 59.68 % of the motor's
    // 2000 rpm and 19.89 % of the gearbox's 6000 rpm.
    const fs::path conveyor = m_Dir / "conveyor.xml";
    fs::copy_file(kExamples / "conveyor.xml", conveyor);
    CRun run = Run({"evaluate", conveyor.string(), "--json"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::size_t at = run.Out.find("\n  \"sizingResult\": {\n");
    ASSERT_NE(at, std::string::npos) << run.Out;
    const std::string result = run.Out.substr(at, run.Out.find("\n  },\n", at) - at);
    for (const char* line :
         {"\"maximumSpeed\": {\"required\": 1193.662, \"available\": 2000, \"unit\": \"1/min\", "
          "\"utilisation\": 59.68, \"reserve\": 806.338, \"reservePercent\": 40.32, "
          "\"status\": \"ok\"}",
          "\"gearboxMaximumInputSpeed\": {\"required\": 1193.662, \"available\": 6000, "
          "\"unit\": \"1/min\", \"utilisation\": 19.89, \"reserve\": 4806.338, "
          "\"reservePercent\": 80.11, \"status\": \"ok\"}",
          "\"maximumSpeed\": {\"value\": 1193.662, \"unit\": \"1/min\"}", "\"messages\": []"})
        EXPECT_NE(result.find(line), std::string::npos) << line << "\n" << result;
    for (const char* key :
         {"\"rmsTorque\": {\"required\": ", "\"maximumTorque\": {\"required\": ",
          "\"inertiaRatio\": {\"required\": ", "\"gearboxMaximumOutputTorque\": {\"required\": ",
          "\"gearboxRmsOutputTorque\": {\"required\": ", "\"rmsTorque\": {\"value\": ",
          "\"maximumTorque\": {\"value\": ", "\"inertiaRatio\": {\"value\": "})
        EXPECT_EQ(Count(result, key), 1u) << key;
    // The results the JSON had before stand as they stood.
    EXPECT_NE(run.Out.find("\"MaxMotorRevs\": {\"value\": 1193.662, \"unit\": \"rpm\"}"),
              std::string::npos);

    // The gearbox of this file may take no torque at all (its 1e39 Nm is read
    // as 0): no share of it, yet exceeded, and the engine's message in English
    // and German whatever the language asked for. Without the gearbox its
    // checks are not listed.
    const fs::path zero = m_Dir / "not_finite.xml";
    fs::copy_file(kData / "not_finite.xml", zero);
    run = Run({"evaluate", zero.string(), "--json", "--language", "German"});
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(IsCleanUtf8(run.Out));
    EXPECT_NE(run.Out.find("\"gearboxMaximumOutputTorque\": {\"required\": 0.566, "
                           "\"available\": 0, \"unit\": \"Nm\", \"utilisation\": null, "
                           "\"reserve\": -0.566, \"reservePercent\": null, "
                           "\"status\": \"exceeded\"}"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("{\"phase\": 1, \"code\": 12, \"criticality\": \"error\", \"text\": "
                           "{\"en\": \"Gearbox max. torque exceeded: permissible 0.00 Nm, "
                           "required 0.57 Nm.\", \"de\": \"Max. Getriebemoment "
                           "\xC3\xBC"
                           "berschritten: zul\xC3\xA4ssig 0.00 Nm, erforderlich 0.57 Nm.\"}}"),
              std::string::npos)
        << run.Out;

    const fs::path still = m_Dir / "status_without_motion.xml";
    fs::copy_file(kData / "status_without_motion.xml", still);
    run = Run({"evaluate", still.string(), "--json"});
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Count(run.Out, "\"gearbox"), 0u);
    EXPECT_NE(run.Out.find("{\"phase\": 1, \"code\": 37, \"criticality\": \"info\", "),
              std::string::npos);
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

// A file that parses but holds no project: after the language's words, what
// the file lacks.
TEST_F(Cli, FilesThatAreNoProjectSayWhy)
{
    const fs::path motor = m_Dir / "motor.xml";
    WriteBytes(motor, "<Drive><MotorParams><Param Id=\"2\" Va=\"M\"/></MotorParams></Drive>");
    const fs::path empty = m_Dir / "empty.xml";
    WriteBytes(empty, "<Parameter/>");
    const struct
    {
        fs::path Project;
        std::string Reason;
    } cases[] = {
        {kData / "no_phase.xml", "no phase (Route)"},
        {empty, "no phase (Route)"},
        {motor, "root element is 'Drive', expected 'Parameter'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Project.string());
        for (const char* command : {"evaluate", "rank"}) {
            const CRun run = Run({command, c.Project.string()});
            EXPECT_EQ(run.ExitCode, 2);
            EXPECT_EQ(run.Out, "");
            EXPECT_EQ(run.Err, "The file could not be read or does not contain a project.\n"
                               "torvana-cli: File:'" +
                                   c.Project.string() + "': " + c.Reason + "\n");
        }
    }
}

// A configuration of the user's own: the shipped languages beside a motor
// directory the test fills.
class CliConfig : public Cli
{
protected:
    void SetUp() override
    {
        Cli::SetUp();
        m_Config = m_Dir / "config";
        m_Motors = m_Config / "ZEL-Motorendateien";
        m_Languages = m_Config / "Sprachen";
        fs::create_directories(m_Motors);
        fs::create_directories(m_Languages);
        for (const char* name : {"English.xml", "German.xml"})
            fs::copy_file(fs::path(TORVANA_CONFIG_DIR) / "Sprachen" / name, m_Languages / name);
    }
    // The conveyor example (230 V motors) with another motor named.
    fs::path ProjectNaming(const std::string& motor)
    {
        std::string text = ReadBytes(kExamples / "conveyor.xml");
        const std::string named = "\"Drennick DS 80-600W-20\"";
        const std::size_t at = text.find(named);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, named.size(), "\"" + motor + "\"");
        const fs::path project = m_Dir / "project.xml";
        WriteBytes(project, text);
        return project;
    }

    fs::path m_Config;
    fs::path m_Motors;
    fs::path m_Languages;
};

// Every data file left out is named once on standard error, with its reason,
// and the command goes on with the rest. A motor with a value that is no
// finite number is one of them: a project naming it gets the first motor
// listed instead, as for any motor the catalogue does not know.
TEST_F(CliConfig, EverySkippedDataFileIsNamedOnceAndTheCommandGoesOn)
{
    WriteBytes(m_Languages / "broken.xml", "<Language LanguageName=\"Broken\">");
    WriteMotor(m_Motors / "a_good.xml", "Good 230", "230", "0.5");
    WriteMotor(m_Motors / "b_nan.xml", "Faulty", "230", "nan");
    WriteMotor(m_Motors / "c_beyond_float.xml", "Huge torque", "230", "1e39");
    WriteMotor(m_Motors / "d_infinite.xml", "Infinite", "230", "-inf");
    WriteBytes(m_Motors / "e_broken.xml", "<Drive><MotorParams><Param Id=\"2\" Va=\"Half\"/>");
    ASSERT_EQ(::mkfifo((m_Motors / "f_pipe.xml").c_str(), 0600), 0);
    fs::create_symlink("nowhere.xml", m_Motors / "g_dangling.xml");
    {
        // Sparse: refused for its size before a byte is read.
        std::ofstream huge(m_Motors / "h_huge.xml", std::ios::binary);
        huge.seekp((std::streamoff{17} << 20) - 1);
        huge.put(' ');
    }
    fs::create_symlink("/dev/null", m_Motors / "i_device.xml");
    // Not data files: nothing to say about them.
    WriteBytes(m_Motors / "notes.txt", "not a motor");
    ASSERT_EQ(::mkfifo((m_Motors / "pipe.txt").c_str(), 0600), 0);

    const struct
    {
        fs::path File;
        std::string Reason; // a part of it
    } skipped[] = {
        {m_Languages / "broken.xml", "no element found"},
        {m_Motors / "b_nan.xml", "left out: Param Id 5 ('nan') is not a finite number"},
        {m_Motors / "c_beyond_float.xml", "left out: Param Id 5 ('1e39') is not a finite number"},
        {m_Motors / "d_infinite.xml", "left out: Param Id 5 ('-inf') is not a finite number"},
        {m_Motors / "e_broken.xml", "no element found"},
        {m_Motors / "f_pipe.xml", "skipped: a FIFO, not a regular file"},
        {m_Motors / "g_dangling.xml", "skipped: a dangling symbolic link"},
        {m_Motors / "h_huge.xml", "refused: the file holds 17 MiB"},
        {m_Motors / "i_device.xml", "skipped: a symbolic link to a character device"},
    };
    const fs::path project = ProjectNaming("Faulty");
    const CRun run = Run({"evaluate", project.string(), "--config", m_Config.string()});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out.rfind("Project: ", 0), 0u);

    std::istringstream lines(run.Err);
    std::string line;
    for (const auto& file : skipped) {
        SCOPED_TRACE(file.File.string());
        ASSERT_TRUE(std::getline(lines, line));
        const std::string named = "torvana-cli: warning: File:'" + file.File.string() + "': ";
        EXPECT_EQ(line.rfind(named, 0), 0u) << line;
        EXPECT_NE(line.find(file.Reason), std::string::npos) << line;
    }
    // Languages first, then motors, in the order of their paths; then the
    // project's own repairs.
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "torvana-cli: warning: Calculation MotorName: read \"Faulty\", used \"Good "
                    "230\"");
    EXPECT_FALSE(std::getline(lines, line)) << line;
    EXPECT_EQ(Count(run.Err, "notes.txt") + Count(run.Err, "pipe.txt"), 0u);

    // The motors whose values are no numbers are not offered at all.
    const CRun ranked = Run({"rank", project.string(), "--config", m_Config.string()});
    EXPECT_EQ(ranked.ExitCode, 0);
    for (const char* motor : {"Good 230", "Faulty", "Huge torque", "Infinite"})
        EXPECT_EQ(Count(ranked.Out, motor), std::string(motor) == "Good 230" ? 1u : 0u) << motor;
}

// Nothing can be sized without a motor: an empty catalogue, or one whose
// files were all left out, is a configuration that cannot be used.
TEST_F(CliConfig, CatalogueWithoutAUsableMotorExitsWithThree)
{
    const std::string project = (kExamples / "conveyor.xml").string();
    const std::string message =
        "torvana-cli: no usable motor in the motor directory " + m_Motors.string() + "\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"evaluate", project, "--config", m_Config.string()},
          std::vector<std::string>{"rank", project, "--config", m_Config.string()},
          std::vector<std::string>{"convert", project, (m_Dir / "out.xml").string(), "--config",
                                   m_Config.string()}}) {
        SCOPED_TRACE(args[0]);
        const CRun empty = Run(args);
        EXPECT_EQ(empty.ExitCode, 3);
        EXPECT_EQ(empty.Out, "");
        EXPECT_EQ(empty.Err, message);
    }
    EXPECT_FALSE(fs::exists(m_Dir / "out.xml"));

    // A motor without a name cannot be listed either.
    WriteMotor(m_Motors / "a_nan.xml", "Faulty", "230", "nan");
    WriteBytes(m_Motors / "b_nameless.xml",
               "<Drive><MotorParams><Param Id=\"3\" Va=\"230\"/></MotorParams></Drive>");
    const CRun skipped = Run({"evaluate", project, "--config", m_Config.string()});
    EXPECT_EQ(skipped.ExitCode, 3);
    EXPECT_EQ(skipped.Out, "");
    EXPECT_EQ(skipped.Err, "torvana-cli: warning: File:'" + (m_Motors / "a_nan.xml").string() +
                               "': left out: Param Id 5 ('nan') is not a finite number\n" +
                               message);
}

// Saving through a link writes the file the link points to, also when that
// file does not exist yet; the link stays a link.
TEST_F(Cli, ConvertWritesThroughALink)
{
    const fs::path example = kExamples / "conveyor.xml";
    fs::create_directories(m_Dir / "store");
    WriteBytes(m_Dir / "store" / "existing.xml", "old");
    fs::create_symlink("store/existing.xml", m_Dir / "existing-link.xml");
    fs::create_symlink("store/new.xml", m_Dir / "dangling-link.xml");
    for (const char* link : {"existing", "dangling"}) {
        SCOPED_TRACE(link);
        const fs::path path = m_Dir / (std::string(link) + "-link.xml");
        const CRun run = Run({"convert", example.string(), path.string()});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_TRUE(fs::is_symlink(path));
    }
    EXPECT_EQ(ReadBytes(m_Dir / "store" / "existing.xml"), ReadBytes(example));
    EXPECT_EQ(ReadBytes(m_Dir / "store" / "new.xml"), ReadBytes(example));
}

// A file may hold a number that names no mechanism, input method or switch
// setting. The number is kept, so that the file saves back unchanged, and the
// evaluation takes it for what it always did: a switch at 2 is off.
TEST_F(Cli, NumbersThatNameNoSettingAreKeptAndEvaluatedAsBefore)
{
    const struct
    {
        const char* Example;
        const char* Key;
        const char* Odd;
        const char* Same; // the number the evaluation takes Odd for
        bool Readable;    // compare the readable report rather than the JSON
    } cases[] = {
        {"rack_pulley.xml", "Gearbox", "2", "0", false},
        {"conveyor.xml", "Gearbox", "2", "0", false},
        {"rack_pulley.xml", "Pulley", "2", "0", false},
        {"rack_pulley.xml", "Machine", "7", "3", false},
        {"rack_pulley.xml", "Method", "5", "1", false},
        {"rack_pulley.xml", "MotorCurrent230V", "2", "0", false},
        {"rack_pulley.xml", "MotorCurrent230V", "-1", "0", false},
        // The JSON's rotor inertia shows the brake variant's at 2; the figures
        // are those without the brake.
        {"ballscrew_vertical.xml", "CheckBrake", "2", "0", true},
    };
    const auto withValue = [](std::string text, const std::string& key, const std::string& value) {
        const std::string attribute = "\t" + key + " ";
        const std::size_t at = text.find(attribute);
        EXPECT_EQ(Count(text, attribute), 1u) << key;
        const std::size_t open = text.find('"', at) + 1;
        return text.replace(open, text.find('"', open) - open, value);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Example) + " " + c.Key + "=" + c.Odd);
        const std::string example = ReadBytes(kExamples / c.Example);
        const fs::path project = m_Dir / "project.xml";
        const std::string odd = withValue(example, c.Key, c.Odd);
        WriteBytes(project, odd);

        const fs::path saved = m_Dir / "saved.xml";
        ASSERT_EQ(Run({"convert", project.string(), saved.string()}).ExitCode, 0);
        EXPECT_EQ(ReadBytes(saved), odd);

        // One path for both, as the readable report names it.
        std::vector<std::string> args{"evaluate", project.string(), "--json"};
        if (c.Readable)
            args.pop_back();
        const CRun oddRun = Run(args);
        WriteBytes(project, withValue(example, c.Key, c.Same));
        const CRun sameRun = Run(args);
        EXPECT_EQ(oddRun.ExitCode, sameRun.ExitCode);
        EXPECT_EQ(oddRun.Out, sameRun.Out);
        EXPECT_EQ(oddRun.Err, sameRun.Err);
    }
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
        {"rank", project, "--ratios"},
        {"evaluate", project, "--ratios", "3"},
        {"import-csv", project, project},
        {"import-csv", project, "-o", (m_Dir / "out.xml").string()},
        {"import-csv", project, project, "-o"},
        {"import-csv", project, project, "-o", (m_Dir / "out.xml").string(), "--csv"},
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

    for (const char* ratios :
         {"", "0", "-3", "3,,5", "3,", ",3", "three", "3;5", "nan", "inf", "1e39", "auto,3"}) {
        SCOPED_TRACE(ratios);
        const CRun run = Run({"rank", project, "--ratios", ratios});
        EXPECT_EQ(run.ExitCode, 64);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("torvana-cli: --ratios needs auto or a list of ratios", 0), 0u)
            << run.Err;
    }
}

// Asked to, the ranking searches each motor's gearbox ratio and shows the one
// chosen with the ratio that matches the load's inertia; unasked, it prints
// what it always has.
TEST_F(Cli, RankSearchesGearRatiosOnRequest)
{
    const fs::path project = m_Dir / "conveyor.xml";
    fs::copy_file(kExamples / "conveyor.xml", project);

    const CRun plain = Run({"rank", project.string(), "--json"});
    EXPECT_EQ(plain.ExitCode, 0);
    EXPECT_EQ(plain.Out, ReadBytes(kData / "expected" / "rank_conveyor.json"));
    const CRun plainTable = Run({"rank", project.string()});
    EXPECT_EQ(plainTable.ExitCode, 0);
    EXPECT_NE(plainTable.Out.find(" lambda\n"), std::string::npos) << plainTable.Out;
    EXPECT_EQ(Count(plainTable.Out, "i_J"), 0u);

    const struct
    {
        std::string Ratios;
        std::vector<std::string> Tried;
    } cases[] = {
        {"3,5,10", {"3", "5", "10"}},
        {"auto",
         {"3", "4", "5", "7", "8", "10", "16", "20", "25", "28", "35", "40", "50", "70", "100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ratios);
        const CRun json = Run({"rank", project.string(), "--ratios", c.Ratios, "--json"});
        EXPECT_EQ(json.ExitCode, 0);
        EXPECT_EQ(json.Err, "");
        const std::size_t motors = Count(json.Out, "\"name\": ");
        EXPECT_EQ(motors, Count(plain.Out, "\"name\": "));
        EXPECT_EQ(Count(json.Out, "\"inertiaMatchRatio\": "), motors);
        std::size_t ratios = 0;
        const std::string key = "\"gearRatio\": ";
        for (std::size_t at = json.Out.find(key); at != std::string::npos;
             at = json.Out.find(key, at + 1)) {
            const std::size_t start = at + key.size();
            const std::string ratio =
                json.Out.substr(start, json.Out.find_first_of(",}", start) - start);
            EXPECT_NE(std::find(c.Tried.begin(), c.Tried.end(), ratio), c.Tried.end()) << ratio;
            ++ratios;
        }
        EXPECT_EQ(ratios, motors);

        const CRun table = Run({"rank", project.string(), "--ratios=" + c.Ratios});
        EXPECT_EQ(table.ExitCode, 0);
        EXPECT_NE(table.Out.find(" lambda       i     i_J\n"), std::string::npos) << table.Out;
    }
}

// With its gearbox on and the inertia ratio above 5 the report names the
// gearbox ratio that brings it to 5. The conveyor: 25 kg on wheels of 80 mm
// (400 kgcm2) and two wheels of 1.2 kg (2 x 9.6 kgcm2) make 419.2 kgcm2;
// the gearbox adds 0.13 kgcm2, the rotor has 1.45 kgcm2. With i = 5 the
// ratio is (419.2 / 25 + 0.13) / 1.45 = 11.65; it is 5 from
// i = sqrt(419.2 / (5 x 1.45 - 0.13)) = 7.6731 on, 7.674 to three decimals.
// 0.5 m/s on 80 mm wheels are 119.366 rpm: the motor's 2000 rpm allow
// i = 16.755. With 125 kg even that ratio leaves the ratio above 5
// (i = sqrt(2019.2 / 7.12) = 16.84): no line then, nor without a gearbox.
TEST_F(Cli, ReportNamesTheGearRatioThatBringsTheInertiaRatioToFive)
{
    const std::string hint = "With a gearbox ratio of 7.674 or more the inertia ratio is 5 or "
                             "below; the motor's rated speed allows a gearbox ratio of up to "
                             "16.755.";
    const std::string high = "Inertia ratio 11.65 is above 5";
    const fs::path project = m_Dir / "hint.xml";
    fs::copy_file(kData / "inertia_gear_hint.xml", project);
    const CRun run = Run({"evaluate", project.string()});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Count(run.Out, high), 1u) << run.Out;
    EXPECT_EQ(Count(run.Out, hint), 1u) << run.Out;
    // The hint follows the line it answers.
    EXPECT_LT(run.Out.find(high), run.Out.find(hint));

    const std::string text = ReadBytes(project);
    const auto variant = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const std::size_t at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            changed.replace(at, from.size(), to);
        WriteBytes(project, changed);
        return Run({"evaluate", project.string()});
    };
    const CRun heavy = variant("MassBand           = \"25\"", "MassBand           = \"125\"");
    EXPECT_EQ(heavy.ExitCode, 0);
    EXPECT_EQ(Count(heavy.Out, "is above 5: the drive"), 1u) << heavy.Out;
    EXPECT_EQ(Count(heavy.Out, "With a gearbox ratio"), 0u) << heavy.Out;
    const CRun direct = variant("Gearbox           = \"1\"", "Gearbox           = \"0\"");
    EXPECT_EQ(direct.ExitCode, 0);
    EXPECT_EQ(Count(direct.Out, "is above 5: the drive"), 1u) << direct.Out;
    EXPECT_EQ(Count(direct.Out, "With a gearbox ratio"), 0u) << direct.Out;
}

// A gearbox taken from the catalogue keeps its type in the file, and with it
// its flange counts as the input flange: the conveyor's 80 mm motor does not
// fit the 60 mm gearbox. A gearbox entered by hand, or one switched off, says
// nothing of its flange.
TEST_F(Cli, MotorLargerThanTheCatalogueGearboxFlangeIsNoted)
{
    const std::string note = "The motor's flange of 80 mm is larger than the input flange of "
                             "the gearbox, 60 mm: the motor does not fit the gearbox.";
    const fs::path project = m_Dir / "flange.xml";
    fs::copy_file(kData / "catalogue_gearbox_flange.xml", project);
    const CRun run = Run({"evaluate", project.string()});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Count(run.Out, note), 1u) << run.Out;

    // The file is as the program writes it, the catalogue type included.
    const fs::path out = m_Dir / "converted.xml";
    ASSERT_EQ(Run({"convert", project.string(), out.string()}).ExitCode, 0);
    const std::string text = ReadBytes(project);
    EXPECT_EQ(ReadBytes(out), text);

    const auto variant = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const std::size_t at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            changed.replace(at, from.size(), to);
        WriteBytes(project, changed);
        return Run({"evaluate", project.string()});
    };
    const CRun byHand = variant("\r\n\t\tCatalogueType   = \"Tessmar TP1 060\"", "");
    EXPECT_EQ(byHand.ExitCode, 0);
    EXPECT_EQ(Count(byHand.Out, "than the input flange"), 0u) << byHand.Out;
    const CRun off = variant("Gearbox           = \"1\"", "Gearbox           = \"0\"");
    EXPECT_EQ(off.ExitCode, 0);
    EXPECT_EQ(Count(off.Out, "than the input flange"), 0u) << off.Out;
    const CRun fits = variant("Flange          = \"60\"", "Flange          = \"80\"");
    EXPECT_EQ(fits.ExitCode, 0);
    EXPECT_EQ(Count(fits.Out, "than the input flange"), 0u) << fits.Out;
}

// With --gearboxes each motor is ranked with a shipped catalogue gearbox
// whose input flange takes the motor's flange, at one of that gearbox's own
// ratios; a motor larger than every gearbox flange keeps the project's.
TEST_F(Cli, RankSearchesCatalogueGearboxesOnRequest)
{
    const fs::path project = m_Dir / "conveyor.xml";
    fs::copy_file(kExamples / "conveyor.xml", project);
    const CRun json =
        Run({"rank", project.string(), "--gearboxes", "--voltage", "230,400", "--json"});
    EXPECT_EQ(json.ExitCode, 0);
    EXPECT_EQ(json.Err, "");
    const std::size_t motors = Count(json.Out, "\"name\": ");
    EXPECT_GT(motors, 5u);
    EXPECT_EQ(Count(json.Out, "\"gearbox\": "), motors);
    EXPECT_GT(Count(json.Out, "\"gearbox\": \"Tessmar TP"), 0u) << json.Out;
    // The 400 V motors of 180 mm and more fit no shipped gearbox.
    EXPECT_GT(Count(json.Out, "\"gearbox\": null"), 0u) << json.Out;
    const std::string small = "\"name\": \"Drennick DS 60-300W-20\"";
    const std::size_t at = json.Out.find(small);
    ASSERT_NE(at, std::string::npos) << json.Out;
    const std::string line = json.Out.substr(at, json.Out.find('\n', at) - at);
    // A 60 mm motor on a gearbox of 60 mm or more.
    EXPECT_EQ(line.find("\"gearbox\": \"Tessmar TP1 040\""), std::string::npos) << line;
    EXPECT_EQ(line.find("\"gearbox\": \"Tessmar TP2 040\""), std::string::npos) << line;

    const CRun table = Run({"rank", project.string(), "--gearboxes", "--top", "3"});
    EXPECT_EQ(table.ExitCode, 0);
    EXPECT_NE(table.Out.find("     i_J  Gearbox\n"), std::string::npos) << table.Out;

    const CRun both = Run({"rank", project.string(), "--gearboxes", "--ratios", "auto"});
    EXPECT_EQ(both.ExitCode, 64);
    EXPECT_NE(both.Err.find("--ratios and --gearboxes exclude each other"), std::string::npos)
        << both.Err;

    // A configuration without gearbox files has nothing to search.
    const fs::path config = m_Dir / "config";
    fs::create_directories(config);
    fs::create_directory_symlink(fs::path(TORVANA_CONFIG_DIR) / "ZEL-Motorendateien",
                                 config / "ZEL-Motorendateien");
    fs::create_directory_symlink(fs::path(TORVANA_CONFIG_DIR) / "Sprachen", config / "Sprachen");
    const CRun missing =
        Run({"rank", project.string(), "--gearboxes", "--config", config.string()});
    EXPECT_EQ(missing.ExitCode, 3);
    EXPECT_NE(missing.Err.find("gearbox directory"), std::string::npos) << missing.Err;
}

// The CSV of a cycle: "name [unit]" headers parted by ";", the start point,
// then one line per phase of the file, each with the same number of cells and
// ending where the next begins.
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
        ASSERT_EQ(line.rfind("Time [ms];Position [mm];LinearVelocity [m/s];", 0), 0u) << line;
        EXPECT_EQ(line.find(','), std::string::npos) << line;
        const auto cells = [](const std::string& text) {
            std::vector<std::string> split;
            std::size_t start = 0;
            for (std::size_t at; (at = text.find(';', start)) != std::string::npos; start = at + 1)
                split.push_back(text.substr(start, at - start));
            split.push_back(text.substr(start));
            return split;
        };
        const std::vector<std::string> header = cells(line);
        const auto column = [&header](const char* name) {
            return std::size_t(std::find(header.begin(), header.end(), name) - header.begin());
        };
        const std::size_t phase = column("Phase [-]");
        const std::size_t motionTime = column("MotionTime [ms]");
        const std::size_t torque = column("MotorTorque [Nm]");
        ASSERT_LT(torque, header.size());
        ASSERT_TRUE(std::getline(csv, line));
        EXPECT_EQ(line.rfind("0.000;", 0), 0u) << line;
        std::size_t rows = 0;
        double end = 0;
        while (std::getline(csv, line)) {
            const std::vector<std::string> row = cells(line);
            ASSERT_EQ(row.size(), header.size()) << line;
            EXPECT_EQ(row[phase], std::to_string(++rows));
            // The points and results with three decimals, as the grid shows
            // them; the phase table with the digits of the project file, and
            // so no thousandths that are not there.
            for (std::size_t c : {std::size_t(0), torque}) {
                const std::size_t point = row[c].find('.');
                ASSERT_NE(point, std::string::npos) << line;
                EXPECT_EQ(row[c].size() - point, 4u) << row[c];
            }
            EXPECT_EQ(row[motionTime].find_first_not_of("0123456789."), std::string::npos)
                << row[motionTime];
            EXPECT_NE(row[motionTime].back(), '.') << row[motionTime];
            // Each point's time is the phases' sum, rounded once.
            end += std::strtod(row[motionTime].c_str(), nullptr);
            EXPECT_NEAR(std::strtod(row[0].c_str(), nullptr), end, 0.00051) << line;
        }
        EXPECT_EQ(rows, routes);
        EXPECT_TRUE(IsCleanUtf8(run.Out));
    }
}

// The cycle of one project exported and imported into another gives that
// project the same phases; the rest of the project stays its own.
TEST_F(Cli, ImportCsvTakesTheCycleOfAnExport)
{
    const fs::path source = kExamples / "multi_phase_cycle.xml";
    const CRun exported = Run({"evaluate", source.string(), "--csv"});
    ASSERT_EQ(exported.ExitCode, 0);
    const fs::path csv = m_Dir / "cycle.csv";
    WriteBytes(csv, exported.Out);
    const fs::path target = m_Dir / "conveyor.xml";
    fs::copy_file(kExamples / "conveyor.xml", target);
    const std::string before = ReadBytes(target);

    const fs::path out = m_Dir / "imported.xml";
    const CRun imported = Run({"import-csv", target.string(), csv.string(), "-o", out.string()});
    EXPECT_EQ(imported.ExitCode, 0) << imported.Err;
    EXPECT_EQ(imported.Err, "");
    EXPECT_EQ(ReadBytes(target), before);

    // The phase columns, not the results: the mechanism is the conveyor's.
    const auto phaseColumns = [](const std::string& text) {
        std::string kept;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::size_t at = 0;
            for (int cell = 0; cell < 12 && at != std::string::npos; ++cell)
                at = line.find(';', at + 1);
            kept += line.substr(0, at) + "\n";
        }
        return kept;
    };
    const CRun again = Run({"evaluate", out.string(), "--csv"});
    ASSERT_EQ(again.ExitCode, 0);
    EXPECT_EQ(phaseColumns(again.Out), phaseColumns(exported.Out));
    const CRun conveyor = Run({"evaluate", target.string(), "--json"});
    const CRun result = Run({"evaluate", out.string(), "--json"});
    EXPECT_NE(conveyor.Out, result.Out);
}

// Every sample project that evaluates gives its cycle as CSV, and importing
// that into the project gives, once converted, the bytes that converting the
// project gives: the CSV carries the phases as the project file does. A
// project that does not evaluate (broken on purpose) cannot be converted
// either.
TEST_F(Cli, ImportOfAnExportConvertsToTheSameProject)
{
    std::size_t compared = 0;
    for (const fs::path& folder : {kExamples, kData.parent_path() / "projects", kData}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const fs::path& project = entry.path();
            if (project.extension() != ".xml")
                continue;
            SCOPED_TRACE(project.string());
            const fs::path converted = m_Dir / "converted.xml";
            const CRun exported = Run({"evaluate", project.string(), "--csv"});
            const CRun convert = Run({"convert", project.string(), converted.string()});
            if (folder == kData && exported.ExitCode == 2) {
                EXPECT_EQ(convert.ExitCode, 2);
                continue;
            }
            ASSERT_EQ(exported.ExitCode, 0) << exported.Err;
            ASSERT_EQ(convert.ExitCode, 0) << convert.Err;
            const fs::path csv = m_Dir / "cycle.csv";
            WriteBytes(csv, exported.Out);
            const fs::path imported = m_Dir / "imported.xml";
            const CRun import =
                Run({"import-csv", project.string(), csv.string(), "-o", imported.string()});
            ASSERT_EQ(import.ExitCode, 0) << import.Err;
            const fs::path again = m_Dir / "again.xml";
            ASSERT_EQ(Run({"convert", imported.string(), again.string()}).ExitCode, 0);
            EXPECT_EQ(ReadBytes(again), ReadBytes(converted));
            ++compared;
        }
    }
    EXPECT_GE(compared, 15u);
}

// A file with a line the grid would not take is not imported: the lines are
// named, nothing is written, and the exit status tells why.
TEST_F(Cli, ImportCsvNamesRefusedLinesAndWritesNothing)
{
    const fs::path project = kExamples / "conveyor.xml";
    const fs::path out = m_Dir / "out.xml";
    const struct
    {
        const char* Name;
        std::string Text;
        int ExitCode;
        std::vector<std::string> Said;
    } cases[] = {
        {"a refused cell and a time going back",
         "Time [s];Speed [m/s]\n0;0\n0.2;1\n0.3;fast\n0.1;1\n0.4;1\n",
         65,
         {"Line 4, Speed [m/s]: \"fast\" - expected one number",
          "Line 5, Time [s]: \"0.1\" - the time lies before the time of the line above"}},
        {"no time column", "Speed [rpm]\n0\n100\n", 65, {"Line 1: \"Speed [rpm]\""}},
        {"no phase", "Time [s];Speed [m/s]\n0;0\n", 65, {"no phase that could be taken"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path csv = m_Dir / "profile.csv";
        WriteBytes(csv, c.Text);
        const CRun run = Run({"import-csv", project.string(), csv.string(), "-o", out.string()});
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_EQ(run.Out, "");
        for (const std::string& said : c.Said)
            EXPECT_NE(run.Err.find(said), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(out));
    }
    const CRun missing =
        Run({"import-csv", project.string(), (m_Dir / "none.csv").string(), "-o", out.string()});
    EXPECT_EQ(missing.ExitCode, 66);
    EXPECT_NE(missing.Err.find("cannot read"), std::string::npos) << missing.Err;
    EXPECT_FALSE(fs::exists(out));
}

// A belt of 10 kg on a 100 mm drum without friction, a rotor of 1.45 kgcm2,
// no gearbox: 0 -> 1 m/s in 200 ms with jerk over the whole ramp, 600 ms at
// speed, braked to rest in 200 ms without jerk. The mean acceleration is
// 5 m/s2, its torque 0.025145 kgm2 x 100 rad/s2 = 2.5145 Nm; jerk doubles the
// peak to 10 m/s2 and 5.029 Nm and makes the ramp's squared torque 4/3 of
// that of a ramp without: sqrt(6.3227 Nm2 x 0.2 s x (4/3 + 1) / 1 s) = 1.718
// Nm, without jerk sqrt(6.3227 x 0.4) = 1.590 Nm.
TEST_F(Cli, JerkRaisesThePeakAndTheEffectiveTorque)
{
    const fs::path jerky = kData / "jerk_conveyor.xml";
    const std::string file = ReadBytes(jerky);
    const std::string jerkAttribute = "\"0\"\r\n\t\tJerkPercent      = \"100\">";
    ASSERT_EQ(Count(file, jerkAttribute), 1u);
    std::string plain = file;
    plain.replace(plain.find(jerkAttribute), jerkAttribute.size(), "\"0\">");
    const fs::path without = m_Dir / "without_jerk.xml";
    WriteBytes(without, plain);

    struct CCase
    {
        fs::path File;
        std::vector<std::string> Expected;
    };
    const CCase cases[] = {
        {jerky,
         {"\"EffectiveTorque\": {\"value\": 1.718,", "\"MaxTorque\": {\"value\": 5.029,",
          "\"Acceleration\": 5, \"JerkPercent\": 100, \"PeakAcceleration\": 10,",
          "\"MaxSpeed\": 0, \"PreviousSpeed\": 1, \"AccelerationTime\": 200, \"Acceleration\": "
          "5, \"JerkPercent\": 0, \"PeakAcceleration\": 5,"}},
        {without,
         {"\"EffectiveTorque\": {\"value\": 1.59,",
          "\"MaxSpeed\": 1, \"PreviousSpeed\": 0, \"AccelerationTime\": 200, \"Acceleration\": "
          "5, \"JerkPercent\": 0, \"PeakAcceleration\": 5,"}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.File.filename().string());
        const CRun run = Run({"evaluate", c.File.string(), "--json"});
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Err, "");
        for (const std::string& expected : c.Expected)
            EXPECT_EQ(Count(run.Out, expected), 1u) << expected << "\n" << run.Out;

        // The file is as the program writes it: converting keeps the jerk of
        // the first ramp and writes none for the phases without.
        const fs::path out = m_Dir / "converted.xml";
        ASSERT_EQ(Run({"convert", c.File.string(), out.string()}).ExitCode, 0);
        EXPECT_EQ(ReadBytes(out), ReadBytes(c.File));
    }

    const CRun text = Run({"evaluate", jerky.string()});
    EXPECT_NE(text.Out.find("      1     100.000    200.000      1.000      0.000      5.000    "
                            "100.000     10.000    200.000      0.000\n"),
              std::string::npos)
        << text.Out;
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

// A project that names a drive: the drive catalogue beside the motors, the
// figures in the JSON and the report, a malformed curve named and ignored.
TEST_F(Cli, AChosenDriveGetsItsFiguresAndChecks)
{
    const fs::path data = TORVANA_TEST_DATA_DIR;
    const fs::path config = m_Dir / "config";
    fs::create_directories(config);
    fs::copy(fs::path(TORVANA_CONFIG_DIR) / "Sprachen", config / "Sprachen",
             fs::copy_options::recursive);
    fs::copy(data / "motors" / "braking", config / "ZEL-Motorendateien",
             fs::copy_options::recursive);
    fs::copy(data / "drives" / "braking", config / "ZEL-Reglerdateien",
             fs::copy_options::recursive);
    WriteBytes(config / "ZEL-Motorendateien" / "z_curve.xml",
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<Drive><MotorParams>"
               "<Param Id=\"2\" Va=\"Curved\"/><Param Id=\"3\" Va=\"230\"/>"
               "<Param Id=\"18\" Va=\"0:5;1000\"/></MotorParams></Drive>");

    std::string text = ReadBytes(data / "projects" / "braking_conveyor.xml");
    const std::string motor = "MotorName         = \"Test 600W R\"";
    ASSERT_NE(text.find(motor), std::string::npos);
    text.replace(text.find(motor), motor.size(), motor + "\r\n\t\tDriveName = \"Test amp\"");
    const fs::path project = m_Dir / "braking.xml";
    WriteBytes(project, text);

    const CRun json = Run({"evaluate", project.string(), "--config", config.string(), "--json"});
    EXPECT_EQ(json.ExitCode, 0);
    EXPECT_EQ(json.Err, "torvana-cli: warning: File:'" +
                            (config / "ZEL-Motorendateien" / "z_curve.xml").string() +
                            "': Param Id 18 ('0:5;1000') is no speed-torque curve, ignored\n");
    for (const char* expected :
         {"\"DriveName\": \"Test amp\"", "\"DriveFound\": true", "\"RmsCurrentExceeded\": true",
          "\"PeakCurrentExceeded\": false", "\"ExternalResistorNeeded\": true",
          "\"RegenEnergy\": 3.71", "\"MotorCurrent\": 2.958",
          "External braking resistor needed: 1.4 W continuous, 43.7 W peak, at most 3478.4 Ohm",
          // The sizing result: the peak power fed back and the resistor's mean.
          "\"regenerativePower\": {\"value\": 43.7", "\"brakingResistorPower\": {\"value\": 1.39"})
        EXPECT_EQ(Count(json.Out, expected) > 0, true) << expected << "\n" << json.Out;

    const CRun report = Run({"evaluate", project.string(), "--config", config.string()});
    EXPECT_EQ(report.ExitCode, 0);
    EXPECT_NE(report.Out.find("Drive: Test amp"), std::string::npos) << report.Out;
    EXPECT_NE(report.Out.find("Drive figures:\n  Drive                            Test amp\n"),
              std::string::npos)
        << report.Out;
    EXPECT_NE(report.Out.find("  Resistor mean power [W]               1.4\n"), std::string::npos)
        << report.Out;

    // Ranked, each motor with the drive's checks: 1.871 A of 1.5 A rated and
    // 2.958 A of 6 A peak at 0.85 Nm/A; without a torque constant or a curve
    // a check does not apply.
    const CRun ranked = Run({"rank", project.string(), "--config", config.string(), "--json"});
    EXPECT_EQ(ranked.ExitCode, 0);
    const auto line = [&ranked](const std::string& motor) {
        const std::size_t at = ranked.Out.find("{\"name\": \"" + motor + "\"");
        return at == std::string::npos ? std::string()
                                       : ranked.Out.substr(at, ranked.Out.find('\n', at) - at);
    };
    for (const char* motor : {"Test 600W R", "Test 600W"})
        EXPECT_NE(line(motor).find("\"driveChecks\": {\"rmsCurrent\": 124.73, \"peakCurrent\": "
                                   "49.30"),
                  std::string::npos)
            << ranked.Out;
    EXPECT_NE(line("Test 600W").find("\"peakCurve\": null, \"s1Curve\": null}}"), std::string::npos)
        << ranked.Out;
    EXPECT_NE(line("Curved").find("\"driveChecks\": {\"rmsCurrent\": null, \"peakCurrent\": null"),
              std::string::npos)
        << ranked.Out;
}
