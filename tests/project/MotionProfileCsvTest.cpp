#include "project/MotionProfileCsv.h"

#include "common/Any.h"
#include "engine/ReportBuilder.h"
#include "localisation/StringManager.h"
#include "project/CycleOperations.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"
#include "resource/TextIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;
namespace fs = std::filesystem;

namespace {

class MotionProfileFile : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen"));
    }
    void SetUp() override { IStringManager::Instance()->SetCurrentLanguage("English"); }
};

// A ramp as the grid completes it: the ramp time is the motion time while
// the speed changes.
CRouteParameter Phase(float start, float end, float time, float distance, float acceleration,
                      float jerk = 0, float force = 0)
{
    CRouteParameter phase;
    phase.PreviousSpeed = start;
    phase.MaxSpeed = end;
    phase.MotionTime = time;
    phase.Distance = distance;
    phase.Acceleration = acceleration;
    phase.AccelerationTime = acceleration != 0 ? time : 0;
    phase.JerkPercent = jerk;
    phase.Force = force;
    return phase;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string Describe(const CPhaseList& phases)
{
    std::string text;
    for (const CRouteParameter& p : phases)
        for (float value : {p.PreviousSpeed, p.MaxSpeed, p.MotionTime, p.Distance, p.Acceleration,
                            p.AccelerationTime, p.JerkPercent, p.Force})
            text += CycleCellText(value) + " ";
    return text;
}

// Two phases, the first with jerk, force and a message, the second not
// reached by the cycle.
CPhaseList TwoPhases()
{
    CPhaseList phases{Phase(0, 0.5f, 250, 62.5f, 2, 50, -12.25f), Phase(0.5f, 0, 250, 62.5f, 2)};
    phases[0].Errors = {ErrorEntry{0}, ErrorEntry{6}, ErrorEntry{16}};
    return phases;
}

STorqueProfile FirstPhaseReached()
{
    STorqueProfile profile;
    profile.Phases.push_back(STorquePhase{0, 250, 1.25f, 1.5f, 0, 1500});
    return profile;
}

std::vector<std::string> Cells(const std::string& line, char separator = ';')
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
        cells.push_back(line.substr(start, at - start));
    cells.push_back(line.substr(start));
    return cells;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The header of the exchange form, with its line end.
std::string ExchangeHeader()
{
    const std::string empty = MotionProfileCsv({}, {});
    return empty.substr(0, empty.find('\n') + 1);
}

} // namespace

TEST_F(MotionProfileFile, ExchangeFormHasUnitsSemicolonsAndTheProjectFilesDigits)
{
    const std::vector<std::string> expected = {
        "Time [ms];Position [mm];LinearVelocity [m/s];LinearAcceleration [m/s^2];Phase [-];"
        "StartVelocity [m/s];MotionTime [ms];Distance [mm];Acceleration [m/s^2];JerkShare [%];"
        "PeakAcceleration [m/s^2];LoadSideForce [N];MotorStartSpeed [1/min];"
        "MotorEndSpeed [1/min];MotorTorque [Nm];TotalTorque [Nm];Messages [-]",
        "0.000;0.000;0;0;;;;;;;;;;;;;",
        // Half of the ramp with jerk: 2 / (1 - 50 / 200) m/s2 at the peak.
        "250.000;62.500;0.5;2;1;0;250;62.5;2;50;2.667;-12.25;0.000;1500.000;1.250;1.500;6 16",
        // Braking: the acceleration to the point is negative.
        "500.000;125.000;0;-2;2;0.5;250;62.5;2;0;2.000;0;;;;;",
    };
    EXPECT_EQ(Lines(MotionProfileCsv(TwoPhases(), FirstPhaseReached())), expected);
    EXPECT_EQ(Lines(MotionProfileCsv({}, {})),
              std::vector<std::string>(expected.begin(), expected.begin() + 2));
}

// A phase's values as the project file holds them: read back, each is the
// float that opening the project gives, however few of its digits three
// decimals would keep, and without an exponent, which no cell takes.
TEST_F(MotionProfileFile, PhaseCellsCarryTheProjectFilesDigits)
{
    const struct
    {
        float Value;
        const char* Cell;
    } cases[] = {
        {0.4f / 0.65f, "0.615385"}, {1.0f / 3.0f, "0.333333"},  {250.0f, "250"},
        {1.5e-05f, "0.000015"},     {-2.5e-07f, "-0.00000025"}, {1234567.0f, "1234570"},
        {-12.25f, "-12.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cell);
        const CPhaseList phases{Phase(0, 0, 100, 0, 0, 0, c.Value)};
        const std::string text = MotionProfileCsv(phases, {});
        const std::vector<std::string> line = Cells(Lines(text)[2]);
        EXPECT_EQ(line[11], c.Cell);
        const SMotionProfileRead read = ReadMotionProfileCsv(text);
        ASSERT_TRUE(read.Refused.empty());
        ASSERT_EQ(read.Phases.size(), 1u);
        const float expected = Veltrano::Common::FloatAsWritten(c.Value);
        EXPECT_EQ(std::memcmp(&read.Phases[0].Force, &expected, sizeof(float)), 0)
            << read.Phases[0].Force;
    }
}

// The points' time and position add up the phases in double: a long cycle
// ends where its phases say, to the thousandth, and a return to the start
// that floats miss by a hair is 0, not "-0.000".
TEST_F(MotionProfileFile, PointsEndWhereThePhasesSay)
{
    CPhaseList longCycle(1000, Phase(0.1f, 0.1f, 2.3f, 0.23f, 0));
    CPhaseList back{Phase(0.001f, 0.001f, 100, 0.1f, 0), Phase(0.002f, 0.002f, 100, 0.2f, 0),
                    Phase(-0.003f, -0.003f, 100, 0.3f, 0)};
    const struct
    {
        const char* Name;
        CPhaseList Phases;
        const char* Time;
        const char* Position;
    } cases[] = {
        {"a thousand phases of 2.3 ms", longCycle, "2300.000", "230.000"},
        {"0.1 and 0.2 mm out, 0.3 mm back", back, "300.000", "0.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::string> last = Cells(Lines(MotionProfileCsv(c.Phases, {})).back());
        EXPECT_EQ(last[0], c.Time);
        EXPECT_EQ(last[1], c.Position);
    }
}

TEST_F(MotionProfileFile, SpreadsheetFormSpeaksTheLanguageWithItsDecimalMark)
{
    IStringManager::Instance()->SetCurrentLanguage("German");
    const std::string german = MotionProfileSpreadsheetCsv(TwoPhases(), FirstPhaseReached(), ',');
    ASSERT_EQ(german.rfind("\xEF\xBB\xBFZeit [ms];Position [mm];Geschwindigkeit [m/s];", 0), 0u);
    const std::vector<std::string> lines = Lines(german);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(
        lines[2],
        "250,000;62,500;0,5;2;1;0;250;62,5;2;50;2,667;-12,25;0,000;1500,000;1,250;1,500;6 16\r");

    IStringManager::Instance()->SetCurrentLanguage("English");
    const std::vector<std::string> english =
        Lines(MotionProfileSpreadsheetCsv(TwoPhases(), FirstPhaseReached(), '.'));
    ASSERT_EQ(english.size(), 4u);
    EXPECT_EQ(english[0].rfind("\xEF\xBB\xBFTime [ms],Position [mm],Speed [m/s],", 0), 0u);
    EXPECT_EQ(english[3], "500.000,125.000,0,-2,2,0.5,250,62.5,2,0,2.000,0,,,,,\r");
}

// Whatever the form, reading an export gives back the phases it was written
// from, jerk and force included.
TEST_F(MotionProfileFile, ExportReadsBackAsTheSamePhases)
{
    const struct
    {
        const char* Name;
        CPhaseList Phases;
    } cases[] = {
        {"jerk, force and a phase not reached", TwoPhases()},
        {"backwards, a dwell, a pull",
         {Phase(0, -0.125f, 100, 6.25f, 1.25f, 100), Phase(-0.125f, -0.125f, 1000, 125, 0),
          Phase(-0.125f, 0, 100, 6.25f, 1.25f, 0, 300), Phase(0, 0, 500, 0, 0, 0, -5)}},
        {"a start from speed", {Phase(1.5f, 1.5f, 40, 60, 0), Phase(1.5f, 3, 1000, 2250, 1.5f)}},
        {"one empty phase", {CRouteParameter()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const std::string& text :
             {MotionProfileCsv(c.Phases, FirstPhaseReached()),
              MotionProfileSpreadsheetCsv(c.Phases, FirstPhaseReached(), ','),
              MotionProfileSpreadsheetCsv(c.Phases, FirstPhaseReached(), '.')}) {
            const SMotionProfileRead read = ReadMotionProfileCsv(text);
            EXPECT_TRUE(read.Refused.empty()) << text;
            EXPECT_FALSE(PhaseListsDiffer(read.Phases, c.Phases)) << Describe(read.Phases) << "\n"
                                                                  << Describe(c.Phases);
        }
    }
}

// The shipped examples hold values with more decimals than the grid shows:
// they come back as the grid shows them.
TEST_F(MotionProfileFile, ExamplesReadBackAsTheGridShowsThem)
{
    for (const char* example :
         {"conveyor.xml", "ballscrew_vertical.xml", "multi_phase_cycle.xml", "rack_pulley.xml"}) {
        SCOPED_TRACE(example);
        CProjectModel model;
        ASSERT_TRUE(ReadProject(std::string(TORVANA_EXAMPLES_DIR "/") + example, model));
        const SMotionProfileRead read = ReadMotionProfileCsv(MotionProfileCsv(model.Phases, {}));
        EXPECT_TRUE(read.Refused.empty());
        ASSERT_EQ(read.Phases.size(), model.Phases.size());
        for (std::size_t i = 0; i < read.Phases.size(); ++i) {
            const CRouteParameter& a = read.Phases[i];
            const CRouteParameter& b = model.Phases[i];
            EXPECT_EQ(CycleCellText(a.MaxSpeed), CycleCellText(b.MaxSpeed)) << i;
            EXPECT_EQ(CycleCellText(a.PreviousSpeed), CycleCellText(b.PreviousSpeed)) << i;
            EXPECT_EQ(CycleCellText(a.MotionTime), CycleCellText(b.MotionTime)) << i;
            EXPECT_EQ(CycleCellText(a.Distance), CycleCellText(b.Distance)) << i;
            EXPECT_EQ(CycleCellText(a.Acceleration), CycleCellText(b.Acceleration)) << i;
            EXPECT_EQ(CycleCellText(a.AccelerationTime), CycleCellText(b.AccelerationTime)) << i;
        }
    }
}

// Each pair of points is a ramp at constant acceleration: its distance is
// the area under the speed, a reversal splits at standstill.
TEST_F(MotionProfileFile, TimeAndSpeedColumnsBecomePhases)
{
    const struct
    {
        const char* Name;
        const char* Text;
        CPhaseList Expected;
    } cases[] = {
        {"seconds and m/s, the columns of a linear time series",
         "Time [s];Position [m];LinearVelocity [m/s];LinearAcceleration [m/s\xC2\xB2]\n"
         "0;0;0;5\n0,2;9;1;0\n1.2;9;1;-5\n1,4;9;0;0\n",
         {Phase(0, 1, 200, 100, 5), Phase(1, 1, 1000, 1000, 0), Phase(1, 0, 200, 100, 5)}},
        {"ms and mm/s, commas, quoted headers, a point repeated",
         "\"t [ms]\",\"v [mm/s]\"\r\n0,500\r\n\r\n0,500\r\n100,1500\r\n",
         {Phase(0.5f, 1.5f, 100, 100, 10)}},
        {"a reversal splits at standstill",
         "Time [s];Speed [m/min]\n0;60\n0.2;-60\n",
         {Phase(1, 0, 100, 50, 10), Phase(0, -1, 100, 50, 10)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const SMotionProfileRead read = ReadMotionProfileCsv(c.Text);
        EXPECT_TRUE(read.Refused.empty());
        EXPECT_FALSE(PhaseListsDiffer(read.Phases, c.Expected)) << Describe(read.Phases) << "\n"
                                                                << Describe(c.Expected);
    }
}

TEST_F(MotionProfileFile, OlderCommaFormReads)
{
    const std::string text = "phase,start_speed_m_s,end_speed_m_s,motion_time_ms,distance_mm,"
                             "acceleration_m_s2,jerk_percent,peak_acceleration_m_s2,force_n,"
                             "start_ms,end_ms\n"
                             "1,0,0.5,250,62.5,2,50,2.66666675,-12.25,0,250\n"
                             "2,0.5,0,250,62.5,2,0,2,0,,\n";
    const SMotionProfileRead read = ReadMotionProfileCsv(text);
    EXPECT_TRUE(read.Refused.empty());
    EXPECT_FALSE(PhaseListsDiffer(read.Phases, TwoPhases())) << Describe(read.Phases);
}

// Every cell passes the grid's check; a line refused is left out, named with
// the header of its cell, and the lines around it are taken.
TEST_F(MotionProfileFile, RefusedLinesAreNamedWithTheirReason)
{
    const std::string header =
        MotionProfileCsv({}, {}).substr(0, MotionProfileCsv({}, {}).find('\n'));
    const struct
    {
        const char* Name;
        std::string Text;
        std::size_t Taken;
        std::vector<SProfileRefusal> Refused;
    } cases[] = {
        {"the grid's rules",
         header + "\n0;0;0;0;;;;;;;;\n"
                  "1;0;1;0;1;0;100;50;abc;0;0;0\n"     // line 3
                  "2;0;1;0;2;1;-100;50;10;0;10;0\n"    // line 4: no negative time
                  "3;0;1;0;3;1;100;50;10;150;10;0\n"   // line 5: jerk above 100 %
                  "4;0;1,5;0;4;1;100;50;10;0;10;-3\n"  // a decimal comma and a pull
                  "5;0;1;0;5;1;100;50;10;1,200;10;0\n" // line 7: 1.2 or 1200?
                  "6;0;1;0;6;0;100\n",                 // line 8
         1,
         {{3, "Acceleration [m/s^2]", "abc", EProfileRefusal::NotANumber},
          {4, "MotionTime [ms]", "-100", EProfileRefusal::Negative},
          {5, "JerkShare [%]", "150", EProfileRefusal::OutOfRange},
          {7, "JerkShare [%]", "1,200", EProfileRefusal::NotANumber},
          {8, "", "6;0;1;0;6;0;100", EProfileRefusal::TooFewCells}}},
        {"points out of order",
         "Time [s];Speed [m/s]\n0;0\n1;1\n0.5;1\n1;2\n2;x\n3;1\n",
         2,
         {{4, "Time [s]", "0.5", EProfileRefusal::TimeBackwards},
          {5, "Speed [m/s]", "2", EProfileRefusal::SpeedJump},
          {6, "Speed [m/s]", "x", EProfileRefusal::NotANumber}}},
        {"beyond what the records hold",
         "Time [min];Speed [m/s]\n0;0\n10000000000000000000000000000000000;1\n1;1\n"
         "1.0000000000000000000001;2\n",
         1,
         {{3, "Time [min]", "10000000000000000000000000000000000", EProfileRefusal::NotANumber},
          {5, "Speed [m/s]", "2", EProfileRefusal::SpeedJump}}},
        {"no time column",
         "Speed [1/min];Torque [Nm]\n0;1\n",
         0,
         {{1, "", "Speed [1/min];Torque [Nm]", EProfileRefusal::NoColumns}}},
        {"empty", "", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const SMotionProfileRead read = ReadMotionProfileCsv(c.Text);
        EXPECT_EQ(read.Phases.size(), c.Taken);
        ASSERT_EQ(read.Refused.size(), c.Refused.size());
        for (std::size_t i = 0; i < c.Refused.size(); ++i) {
            EXPECT_EQ(read.Refused[i].Line, c.Refused[i].Line) << i;
            EXPECT_EQ(read.Refused[i].Column, c.Refused[i].Column) << i;
            EXPECT_EQ(read.Refused[i].Text, c.Refused[i].Text) << i;
            EXPECT_EQ(read.Refused[i].Reason, c.Refused[i].Reason) << i;
        }
    }
    const SMotionProfileRead read = ReadMotionProfileCsv(cases[0].Text);
    ASSERT_EQ(read.Phases.size(), 1u);
    EXPECT_EQ(read.Phases[0].MaxSpeed, 1.5f);
    EXPECT_EQ(read.Phases[0].Force, -3.0f);
}

// A file's numbers are read with its decimal mark: a point in the exchange
// form and wherever "," parts the cells, a comma in the spreadsheet form
// parted by ";" and in another program's file parted so. A comma before three
// digits in a file of decimal points may be a thousands group and is refused.
TEST_F(MotionProfileFile, NumbersAreReadWithTheFilesDecimalMark)
{
    IStringManager::Instance()->SetCurrentLanguage("German");
    const std::string german = Lines(MotionProfileSpreadsheetCsv({}, {}, ',')).front() + "\n";
    IStringManager::Instance()->SetCurrentLanguage("English");
    const std::string english = Lines(MotionProfileSpreadsheetCsv({}, {}, '.')).front() + "\n";
    const struct
    {
        const char* Name;
        std::string Text;
        float Jerk; // of the one phase; below 0 for a line refused
    } cases[] = {
        {"exchange form", ExchangeHeader() + "1;0;1;0;1;0;100;50;10;1.200;10;0\n", 1.2f},
        {"exchange form, a comma that is no thousands group",
         ExchangeHeader() + "1;0;1;0;1;0;100;50;10;1,25;10;0\n", 1.25f},
        {"exchange form, a comma that may be a thousands group",
         ExchangeHeader() + "1;0;1;0;1;0;100;50;10;1,200;10;0\n", -1},
        {"German spreadsheet", german + "1;0;1;0;1;0;100;50;10;1,200;10;0\r\n", 1.2f},
        {"English spreadsheet", english + "1,0,1,0,1,0,100,50,10,1.200,10,0\r\n", 1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const SMotionProfileRead read = ReadMotionProfileCsv(c.Text);
        if (c.Jerk < 0) {
            EXPECT_TRUE(read.Phases.empty());
            ASSERT_EQ(read.Refused.size(), 1u);
            EXPECT_EQ(read.Refused[0].Text, "1,200");
            continue;
        }
        EXPECT_TRUE(read.Refused.empty());
        ASSERT_EQ(read.Phases.size(), 1u);
        EXPECT_EQ(read.Phases[0].JerkPercent, c.Jerk);
    }
}

// A phase given whole keeps its own time and distance; an empty cell is a
// value not given, which the move completion derives as the grid does after
// an entry, and a start speed not given is the end speed before.
TEST_F(MotionProfileFile, EmptyCellsAreDerivedAsTheGridDerivesThem)
{
    const std::string text = ExchangeHeader() +
                             ";;0;;;;;;;;;\n"
                             ";;1;;1;;250;;;;;\n"  // time only: 4 m/s2 over 125 mm
                             ";;1;;2;;;125;;;;\n"  // distance only, at the speed before
                             ";;0;;3;;;;5;;;-20\n" // braking at 5 m/s2, with a pull
                             ";;0;;4;;250;;;;;\n"; // a dwell
    const SMotionProfileRead read = ReadMotionProfileCsv(text);
    EXPECT_TRUE(read.Refused.empty());
    const CPhaseList expected{Phase(0, 1, 250, 125, 4), Phase(1, 1, 125, 125, 0),
                              Phase(1, 0, 200, 100, 5, 0, -20), Phase(0, 0, 250, 0, 0)};
    EXPECT_FALSE(PhaseListsDiffer(read.Phases, expected)) << Describe(read.Phases) << "\n"
                                                          << Describe(expected);
}

// A file of the three decimals written before: a ramp comes back as its
// three decimals allow, never refused.
TEST_F(MotionProfileFile, ThreeDecimalFilesStillRead)
{
    const SMotionProfileRead read = ReadMotionProfileCsv(ReadBytes(
        fs::path(TORVANA_TEST_DATA_DIR) / "profiles" / "out_and_back_three_decimals.csv"));
    EXPECT_TRUE(read.Refused.empty());
    ASSERT_EQ(read.Phases.size(), 8u);
    double time = 0;
    double stroke = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        time += read.Phases[i].MotionTime;
        stroke += read.Phases[i].Distance;
    }
    EXPECT_NEAR(read.Phases[0].MotionTime, 250, 0.5);
    EXPECT_NEAR(read.Phases[0].MaxSpeed, 0.615, 0.0005);
    EXPECT_NEAR(time, 1150, 1);
    EXPECT_NEAR(stroke, 400, 1);
}

// A project's cycle exported and imported into it again is the project's
// own: the project saved after the import is, byte for byte, the project
// saved after opening it. Every sample project that opens; the others are
// broken on purpose and cannot be saved either.
TEST_F(MotionProfileFile, EveryProjectComesBackFromItsExport)
{
    CMotorManager catalogue;
    ASSERT_TRUE(catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
    std::string pattern = (fs::temp_directory_path() / "torvana-csv-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const auto saved = [&](CProjectDocument& document) {
        const fs::path path = dir / "saved.xml";
        EXPECT_TRUE(document.Save(path.string()));
        return ReadBytes(path);
    };

    std::size_t compared = 0;
    for (const fs::path folder :
         {fs::path(TORVANA_EXAMPLES_DIR), fs::path(TORVANA_TEST_DATA_DIR) / "projects",
          fs::path(TORVANA_TEST_DATA_DIR) / "cli"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".xml")
                continue;
            SCOPED_TRACE(entry.path().string());
            CProjectDocument original(catalogue);
            original.SetDefaults(90.0f, 0.3f);
            if (!original.Open(entry.path().string())) {
                EXPECT_EQ(folder.filename(), "cli");
                continue;
            }
            const std::string converted = saved(original);
            const SMotionProfileRead read = ReadMotionProfileCsv(
                MotionProfileCsv(original.Model().Phases, original.TorqueProfile()));
            EXPECT_TRUE(read.Refused.empty());

            CProjectDocument imported(catalogue);
            imported.SetDefaults(90.0f, 0.3f);
            ASSERT_TRUE(imported.Open(entry.path().string()));
            imported.ReplaceCycle(IDS_MENU_IMPORT_CSV, read.Phases);
            const std::string importedText = saved(imported);
            const fs::path path = dir / "imported.xml";
            std::ofstream(path, std::ios::binary) << importedText;
            CProjectDocument reopened(catalogue);
            reopened.SetDefaults(90.0f, 0.3f);
            ASSERT_TRUE(reopened.Open(path.string()));
            EXPECT_EQ(saved(reopened), converted);
            ++compared;
        }
    }
    EXPECT_GE(compared, 15u);
    fs::remove_all(dir);
}

// The phases an import gives are those that opening the saved project gives,
// so that what the window shows after an import is what it shows after
// saving and opening the project, whatever the file: three decimals that do
// not fit together, a time series with a reversal.
TEST_F(MotionProfileFile, AnImportIsWhatOpeningItsSaveGives)
{
    CMotorManager catalogue;
    ASSERT_TRUE(catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
    std::string pattern = (fs::temp_directory_path() / "torvana-csv-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const struct
    {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"three decimals", ReadBytes(fs::path(TORVANA_TEST_DATA_DIR) / "profiles" /
                                     "out_and_back_three_decimals.csv")},
        {"a time series", "Time [s];Speed [m/min]\n0;0\n0.3;37\n1.1;37\n1.4;-23\n1.9;0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const SMotionProfileRead read = ReadMotionProfileCsv(c.Text);
        EXPECT_TRUE(read.Refused.empty());
        CProjectDocument document(catalogue);
        document.SetDefaults(90.0f, 0.3f);
        ASSERT_TRUE(document.Open(TORVANA_EXAMPLES_DIR "/conveyor.xml"));
        ASSERT_TRUE(document.ReplaceCycle(IDS_MENU_IMPORT_CSV, read.Phases));
        const fs::path path = dir / "imported.xml";
        ASSERT_TRUE(document.Save(path.string()));
        CProjectDocument reopened(catalogue);
        reopened.SetDefaults(90.0f, 0.3f);
        ASSERT_TRUE(reopened.Open(path.string()));
        EXPECT_FALSE(PhaseListsDiffer(reopened.Model().Phases, read.Phases))
            << Describe(read.Phases) << "\n"
            << Describe(reopened.Model().Phases);
        EXPECT_EQ(reopened.Result().Fields(), document.Result().Fields());
    }
    fs::remove_all(dir);
}

TEST_F(MotionProfileFile, RefusalsReadInTheLanguage)
{
    const SProfileRefusal cell{4, "Jerk [%]", "150", EProfileRefusal::OutOfRange};
    const SProfileRefusal line{8, "", "6;1", EProfileRefusal::TooFewCells};
    EXPECT_EQ(DescribeProfileRefusal(cell),
              "Line 4, Jerk [%]: \"150\" - expected a number from 0 to 100");
    EXPECT_EQ(DescribeProfileRefusal(line),
              "Line 8: \"6;1\" - the line has fewer cells than the first line names");
    IStringManager::Instance()->SetCurrentLanguage("German");
    EXPECT_EQ(DescribeProfileRefusal(cell),
              "Zeile 4, Jerk [%]: \"150\" - erwartet: eine Zahl von 0 bis 100");
}
