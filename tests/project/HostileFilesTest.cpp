// Hostile and huge files at the three readers, what the writer writes coming
// back whole, and saves killed at random moments.

#include "catalogue/MotorManager.h"
#include "localisation/StringManager.h"
#include "persistence/MetaInfoParser.h"
#include "project/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace Veltrano::Torvana;
using Veltrano::Persistence::LastParseDiagnostic;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Entries(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct TProject
{
    CGearboxParameter Gearbox;
    CPulleyParameter Pulley;
    CCalculationParameter Calculation;
    CConveyorParameter Conveyor;
    CBallScrewParameter BallScrew;
    CSteeringRackParameter Rack;
    std::vector<CRouteParameter> Phases;

    CProjectRecords Records()
    {
        return {Gearbox, Pulley, Calculation, Conveyor, BallScrew, Rack, Phases};
    }
};

class HostileFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IStringManager::Instance()->SetCurrentLanguage("English"));
        std::string pattern = (fs::temp_directory_path() / "torvana-hostile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    fs::path m_Dir;
};

// A gigabyte file of each kind, made sparse: refused from its size, which
// the reason names with the file and the limit, before a byte is parsed.
TEST_F(HostileFiles, AGigabyteFileOfEachKindIsRefusedForItsSize)
{
    const fs::path path = m_Dir / "huge.xml";
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ::close(fd);
    }
    const std::string named = "File:'" + path.string() + "': ";

    TProject project;
    bool versionChanged = false;
    EXPECT_FALSE(LoadProject(path.string(), project.Records(), versionChanged));
    EXPECT_EQ(LastParseDiagnostic().rfind(named, 0), 0u) << LastParseDiagnostic();
    EXPECT_NE(LastParseDiagnostic().find("limit of 256 MiB"), std::string::npos);

    CMotorManager motors;
    ASSERT_TRUE(motors.Load(m_Dir.string()));
    EXPECT_TRUE(motors.Motors().empty());
    EXPECT_EQ(LastParseDiagnostic().rfind(named, 0), 0u) << LastParseDiagnostic();
    EXPECT_NE(LastParseDiagnostic().find("limit of 16 MiB"), std::string::npos);

    CStringManager strings;
    ASSERT_TRUE(strings.Load(m_Dir.string()));
    EXPECT_TRUE(strings.Languages().empty());
    EXPECT_NE(LastParseDiagnostic().find("limit of 16 MiB"), std::string::npos);
}

TEST_F(HostileFiles, NonFiniteNumbersAndTabsSurviveSaveAndLoad)
{
    const float inf = std::numeric_limits<float>::infinity();
    TProject saved;
    saved.Calculation.Comment = "tab\there\tand a trailing one\t";
    saved.Gearbox.Type = "\t";
    saved.Phases.resize(2);
    saved.Phases[0].MaxSpeed = inf; // what move completion makes of a huge speed
    saved.Phases[0].Force = -inf;
    saved.Phases[1].Distance = std::numeric_limits<float>::quiet_NaN();
    const fs::path path = m_Dir / "p.xml";
    ASSERT_TRUE(SaveProject(path.string(), saved.Records()));

    TProject loaded;
    bool versionChanged = false;
    ASSERT_TRUE(LoadProject(path.string(), loaded.Records(), versionChanged));
    EXPECT_EQ(loaded.Calculation.Comment, saved.Calculation.Comment);
    EXPECT_EQ(loaded.Gearbox.Type, "\t");
    ASSERT_EQ(loaded.Phases.size(), 2u);
    EXPECT_EQ(loaded.Phases[0].MaxSpeed, inf);
    EXPECT_EQ(loaded.Calculation.MaxSpeed, inf);
    EXPECT_EQ(loaded.Phases[0].Force, -inf);
    EXPECT_TRUE(std::isnan(loaded.Phases[1].Distance));
    // Values without a tab are written exactly as before.
    EXPECT_NE(ReadBytes(path).find("MaxSpeed         = \"inf\""), std::string::npos);
}

// Sleeps for a number of microseconds.
void Pause(long microseconds)
{
    struct timespec delay = {microseconds / 1000000, (microseconds % 1000000) * 1000};
    while (::nanosleep(&delay, &delay) != 0) {
    }
}

// A child saves two large projects in turn, without end, and is killed at a
// random moment. The file must then hold one of the two whole, and the next
// save must leave nothing beside it. TORVANA_SAVE_KILL_TRIALS asks for more
// trials than the few of a normal run.
TEST_F(HostileFiles, ASaveKilledAtAnyMomentLeavesOneWholeProjectAndNoStrayFile)
{
    int trials = 25;
    if (const char* requested = std::getenv("TORVANA_SAVE_KILL_TRIALS"))
        trials = std::max(1, std::atoi(requested));

    TProject projects[2];
    for (int i = 0; i < 2; ++i) {
        projects[i].Phases.resize(5000);
        for (std::size_t p = 0; p < projects[i].Phases.size(); ++p)
            projects[i].Phases[p].Distance = static_cast<float>(p * 2 + i);
    }
    const fs::path path = m_Dir / "project.xml";
    std::string bytes[2];
    long saveMicroseconds = 0;
    for (int i = 0; i < 2; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(SaveProject(path.string(), projects[i].Records()));
        saveMicroseconds =
            std::max<long>(saveMicroseconds, std::chrono::duration_cast<std::chrono::microseconds>(
                                                 std::chrono::steady_clock::now() - start)
                                                 .count());
        bytes[i] = ReadBytes(path);
    }
    ASSERT_NE(bytes[0], bytes[1]);

    std::mt19937 rng(4711u);
    int leftovers = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; i ^= 1)
                SaveProject(path.string(), projects[i].Records());
        }
        // Anywhere within the first few saves, the start of the process included.
        Pause(static_cast<long>(rng() % static_cast<unsigned>(3 * saveMicroseconds + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const std::string now = ReadBytes(path);
        ASSERT_TRUE(now == bytes[0] || now == bytes[1]) << "trial " << trial;
        if (Entries(m_Dir).size() > 1)
            ++leftovers;
        ASSERT_TRUE(SaveProject(path.string(), projects[trial % 2].Records()));
        ASSERT_EQ(Entries(m_Dir), std::vector<std::string>{"project.xml"}) << "trial " << trial;
    }
    RecordProperty("trials", trials);
    RecordProperty("killed_saves_that_left_a_temporary_file", leftovers);
    std::printf("%d killed saves, %d left a temporary file that the next save removed\n", trials,
                leftovers);
}

} // namespace
