// Seeded random projects and randomly damaged files: a project must survive
// save and load unchanged, and no damaged file may crash or hang the loader.
// Huge files of each kind, non-finite numbers and tabs, and saves killed at
// random moments.

#include "catalogue/MotorManager.h"
#include "common/Any.h"
#include "engine/DriveCalculator.h"
#include "engine/ReportBuilder.h"
#include "localisation/StringManager.h"
#include "persistence/MetaInfoParser.h"
#include "project/ProjectDocument.h"
#include "project/ProjectFile.h"
#include "project/ProjectOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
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
#include <typeinfo>
#include <unistd.h>
#include <vector>

using namespace Veltrano::Torvana;
using Veltrano::Common::AnyCast;
using Veltrano::Common::CAny;
using Veltrano::Common::IPropertyContainer;
using Veltrano::Persistence::LastParseDiagnostic;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

const fs::path kExample = fs::path(TORVANA_TEST_DATA_DIR) / "projects" / "example.xml";

// The distributions of <random> differ between standard libraries; these keep
// a failure reproducible from its seed everywhere.
std::uint32_t Below(std::mt19937& rng, std::uint32_t bound)
{
    return static_cast<std::uint32_t>(rng() % bound);
}

double Unit(std::mt19937& rng)
{
    return static_cast<double>(rng()) / 4294967296.0;
}

float RandomFloat(std::mt19937& rng)
{
    const float sign = Below(rng, 2) == 0 ? 1.0f : -1.0f;
    switch (Below(rng, 10)) {
    case 0:
        return 0.0f;
    case 1:
        return sign * static_cast<float>(Below(rng, 10000));
    case 2: // magnitudes a drive's data really has
        return static_cast<float>(sign * std::pow(10.0, -6.0 + 12.0 * Unit(rng)));
    case 3: // down to the smallest subnormals
        return static_cast<float>(sign * std::pow(10.0, -45.0 + 9.0 * Unit(rng)));
    case 4: // up to the largest finite float
        return static_cast<float>(sign * std::pow(10.0, 30.0 + 8.5 * Unit(rng)));
    case 5: {
        const float edges[] = {FLT_MAX, FLT_MIN, FLT_TRUE_MIN, FLT_EPSILON, 1e-7f, 999999.5f};
        return sign * edges[Below(rng, std::size(edges))];
    }
    default:
        return static_cast<float>(sign * 1000.0 * Unit(rng));
    }
}

// Never empty: an empty text is left out of the file on purpose.
std::string RandomText(std::mt19937& rng)
{
    static const std::string kSpecial = std::string("\"&<>'\n\r\t \x0B\x1F\x01", 12);
    std::string text(1 + Below(rng, 40), ' ');
    for (char& c : text) {
        switch (Below(rng, 4)) {
        case 0:
            c = kSpecial[Below(rng, static_cast<std::uint32_t>(kSpecial.size()))];
            break;
        case 1:
            c = static_cast<char>(0xA0 + Below(rng, 0x60));
            break;
        default:
            c = static_cast<char>(0x20 + Below(rng, 0x5F));
        }
    }
    return text;
}

// One project's records, as the main window holds them.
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

    std::vector<IPropertyContainer*> Containers()
    {
        std::vector<IPropertyContainer*> all = {&Gearbox,  &Pulley,    &Calculation,
                                                &Conveyor, &BallScrew, &Rack};
        for (CRouteParameter& phase : Phases)
            all.push_back(&phase);
        return all;
    }
};

// Every property of every record gets a random value of its type, so that a
// property added later is covered without touching this test.
void Randomise(TProject& project, std::mt19937& rng)
{
    project.Phases.resize(1 + Below(rng, 50));
    for (IPropertyContainer* record : project.Containers()) {
        for (int i = 0; i < record->GetCount(); ++i) {
            const int id = record->GetIdAt(i);
            CAny value;
            ASSERT_TRUE(record->GetValue(id, value));
            CAny next;
            if (value.Type() == typeid(float))
                next = CAny(RandomFloat(rng));
            else if (value.Type() == typeid(int))
                next = CAny(static_cast<int>(rng()));
            else if (value.Type() == typeid(unsigned int))
                next = CAny(static_cast<unsigned int>(rng()));
            else if (value.Type() == typeid(std::string))
                next = CAny(RandomText(rng));
            else
                FAIL() << "no random values for the type of property " << id;
            ASSERT_TRUE(record->SetValue(id, next)) << id;
        }
    }
}

std::vector<std::vector<CAny>> Values(TProject& project)
{
    std::vector<std::vector<CAny>> all;
    for (IPropertyContainer* record : project.Containers()) {
        std::vector<CAny>& values = all.emplace_back();
        for (int i = 0; i < record->GetCount(); ++i)
            record->GetValue(record->GetIdAt(i), values.emplace_back());
    }
    return all;
}

// What a value saved to a file reads back as: floats through their text form,
// texts with what XML makes of them. Line ends are written as character
// and tabs are written as character references and survive.
CAny AfterReload(const CAny& saved)
{
    if (const float* f = AnyCast<float>(&saved)) {
        CAny read(0.0f);
        EXPECT_TRUE(Veltrano::Common::AnyFromText(read, Veltrano::Common::FloatToText(*f), nullptr))
            << *f;
        return read;
    }
    if (const std::string* s = AnyCast<std::string>(&saved)) {
        std::string text = *s;
        // Control characters XML cannot hold are saved as "?".
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t')
                c = '?';
        return CAny(text);
    }
    return saved;
}

std::string Describe(const CAny& value)
{
    std::string text;
    Veltrano::Common::AnyToText(text, value, nullptr);
    return text;
}

class ProjectRobustness : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IStringManager::Instance()->SetCurrentLanguage("English"));
        std::string pattern = (fs::temp_directory_path() / "torvana-robust-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    fs::path m_Dir;
};

TEST_F(ProjectRobustness, RandomProjectsSurviveSaveAndLoad)
{
    std::mt19937 rng(20240611u);
    const fs::path first = m_Dir / "first.xml";
    const fs::path second = m_Dir / "second.xml";
    // Each save syncs the file and its directory to disk, which dominates the
    // run time; a hundred projects keep it within a few seconds.
    for (int n = 0; n < 100; ++n) {
        SCOPED_TRACE("project " + std::to_string(n));
        TProject saved;
        Randomise(saved, rng);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SaveProject(first.string(), saved.Records()));
        // Saving stamps the version and copies the first phase into the
        // calculation; what was written is the state after that.
        const std::vector<std::vector<CAny>> written = Values(saved);

        TProject loaded;
        bool versionChanged = true;
        ASSERT_TRUE(LoadProject(first.string(), loaded.Records(), versionChanged));
        EXPECT_FALSE(versionChanged);
        ASSERT_EQ(loaded.Phases.size(), saved.Phases.size());
        const std::vector<std::vector<CAny>> read = Values(loaded);
        ASSERT_EQ(read.size(), written.size());
        for (std::size_t r = 0; r < written.size(); ++r) {
            ASSERT_EQ(read[r].size(), written[r].size());
            for (std::size_t p = 0; p < written[r].size(); ++p) {
                const CAny expected = AfterReload(written[r][p]);
                EXPECT_TRUE(read[r][p] == expected)
                    << "record " << r << ", property " << p << ": wrote \""
                    << Describe(written[r][p]) << "\", read \"" << Describe(read[r][p]) << "\"";
            }
        }

        // Saved again, the project must give the bytes of the first file.
        ASSERT_TRUE(SaveProject(second.string(), loaded.Records()));
        const std::string bytes = ReadBytes(first);
        ASSERT_FALSE(bytes.empty());
        ASSERT_EQ(ReadBytes(second), bytes);
    }
}

std::string Mutate(std::string bytes, std::mt19937& rng)
{
    static const char* const kInserts[] = {"<", "&", "]]>", "<!DOCTYPE x [<!ENTITY a 'b'>]>",
                                           "&a;"};
    const int count = 1 + static_cast<int>(Below(rng, 4));
    for (int m = 0; m < count; ++m) {
        const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
        const std::uint32_t at = Below(rng, size + 1);
        switch (Below(rng, 7)) {
        case 0:
            if (at < size)
                bytes[at] = static_cast<char>(bytes[at] ^ (1u << Below(rng, 8)));
            break;
        case 1:
            bytes.insert(bytes.begin() + at, static_cast<char>(Below(rng, 256)));
            break;
        case 2:
            bytes.erase(at, 1 + Below(rng, 16));
            break;
        case 3:
            bytes.resize(at);
            break;
        case 4: {
            const std::uint32_t length = Below(rng, size - at + 1);
            const std::string slice = bytes.substr(at, length);
            bytes.insert(Below(rng, size + 1), slice);
            break;
        }
        default: {
            const char* insert = kInserts[Below(rng, std::size(kInserts))];
            // A document type only counts before the root; give it that chance.
            const std::size_t afterHeader = bytes.find('\n');
            const bool early =
                insert[1] == '!' && Below(rng, 2) == 0 && afterHeader != std::string::npos;
            bytes.insert(early ? afterHeader + 1 : at, insert);
        }
        }
    }
    return bytes;
}

TEST_F(ProjectRobustness, DamagedFilesNeitherCrashNorHang)
{
    const std::string original = ReadBytes(kExample);
    ASSERT_GT(original.size(), 100u);
    std::mt19937 rng(7919u);
    const fs::path path = m_Dir / "damaged.xml";
    int accepted = 0;
    for (int n = 0; n < 2000; ++n) {
        // A fresh file each time: truncating and rewriting one file makes
        // ext4 flush it to disk on every close, which multiplies the run time.
        fs::remove(path);
        WriteBytes(path, Mutate(original, rng));
        TProject project;
        bool versionChanged = false;
        if (LoadProject(path.string(), project.Records(), versionChanged)) {
            ++accepted;
            EXPECT_FALSE(project.Phases.empty()) << "mutation " << n;
        }
    }
    // Flipped bits in values or names still make a document; if nothing is
    // accepted, the mutations no longer reach the loader's successful path.
    EXPECT_GT(accepted, 0);
}

std::vector<std::string> Entries(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A gigabyte file of each kind, made sparse: refused from its size, which
// the reason names with the file and the limit, before a byte is parsed.
TEST_F(ProjectRobustness, AGigabyteFileOfEachKindIsRefusedForItsSize)
{
    const fs::path path = m_Dir / "huge.xml";
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ::close(fd);
    }
    // The reason names the file and the limit of its kind.
    const auto expectRefused = [&path](const std::string& reason, const char* limit) {
        EXPECT_EQ(reason.rfind("File:'" + path.string() + "': ", 0), 0u) << reason;
        EXPECT_NE(reason.find(std::string("limit of ") + limit), std::string::npos) << reason;
    };

    TProject project;
    bool versionChanged = false;
    EXPECT_FALSE(LoadProject(path.string(), project.Records(), versionChanged));
    expectRefused(LastParseDiagnostic(), "256 MiB");

    CMotorManager motors;
    ASSERT_TRUE(motors.Load(m_Dir.string()));
    EXPECT_TRUE(motors.Motors().empty());
    ASSERT_EQ(motors.LoadProblems().size(), 1u);
    expectRefused(motors.LoadProblems()[0], "16 MiB");

    CStringManager strings;
    ASSERT_TRUE(strings.Load(m_Dir.string()));
    EXPECT_TRUE(strings.Languages().empty());
    ASSERT_EQ(strings.LoadProblems().size(), 1u);
    expectRefused(strings.LoadProblems()[0], "16 MiB");
}

TEST_F(ProjectRobustness, NonFiniteNumbersAndTabsSurviveSaveAndLoad)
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

// ---------------------------------------------------------------------------
// Opening and saving is a fixed point

// A project as the command line opens it: the project document, with the
// command line's defaults for an efficiency or friction coefficient out of range.
struct COpened
{
    explicit COpened(const IMotorManager& catalogue) : Document(catalogue) {}

    CProjectDocument Document;
    CRepairList Repairs;

    bool Open(const fs::path& path)
    {
        Document.SetDefaults(90.0f, 0.3f);
        return Document.Open(path.string(), &Repairs);
    }
    std::string SavedText() { return Document.FileText(); }
    const CResultCapture& Fields() const { return Document.Result(); }
    const CProjectModel& Model() const { return Document.Model(); }
};

const IMotorManager& ShippedCatalogue()
{
    static CMotorManager catalogue;
    static const bool loaded =
        catalogue.Load(std::string(TORVANA_CONFIG_DIR) + "/ZEL-Motorendateien");
    static_cast<void>(loaded);
    return catalogue;
}

// A number as a user or an older file gives it: mostly one to six digits of a
// plausible size, sometimes an edge of what a float holds or not a number.
float ProjectNumber(std::mt19937& rng)
{
    switch (Below(rng, 20)) {
    case 0:
        return std::numeric_limits<float>::quiet_NaN();
    case 1:
        return Below(rng, 2) == 0 ? std::numeric_limits<float>::infinity()
                                  : -std::numeric_limits<float>::infinity();
    case 2:
    case 3:
        return RandomFloat(rng);
    case 4:
    case 5:
    case 6:
        return 0.0f;
    default: {
        const double digits = std::pow(10.0, static_cast<double>(Below(rng, 6)));
        const double mantissa = std::floor(Unit(rng) * digits * 10.0) / digits;
        return static_cast<float>(mantissa *
                                  std::pow(10.0, static_cast<double>(Below(rng, 5)) - 2));
    }
    }
}

// Every number of every record random, switches and input flags mostly 0 or
// 1, a real motor now and then, and phases of which each motion quantity is
// set or left out at random, with either sign.
void RandomProject(TProject& project, std::mt19937& rng, const std::vector<std::string>& motorNames)
{
    project.Phases.resize(1 + Below(rng, 6));
    for (IPropertyContainer* record : project.Containers()) {
        for (int i = 0; i < record->GetCount(); ++i) {
            const int id = record->GetIdAt(i);
            CAny value;
            ASSERT_TRUE(record->GetValue(id, value));
            if (value.Type() == typeid(float))
                record->SetValue(id, CAny(Below(rng, 2) == 0 ? ProjectNumber(rng) : 0.0f));
            else if (value.Type() == typeid(unsigned int))
                record->SetValue(
                    id, CAny(static_cast<unsigned int>(Below(rng, 4) == 0 ? 2 : Below(rng, 2))));
            else if (value.Type() == typeid(int))
                record->SetValue(id, CAny(static_cast<int>(Below(rng, 2))));
        }
    }
    if (!motorNames.empty() && Below(rng, 2) == 0)
        project.Calculation.MotorName =
            motorNames[Below(rng, static_cast<std::uint32_t>(motorNames.size()))];
    for (CRouteParameter& phase : project.Phases) {
        for (float* value : {&phase.MaxSpeed, &phase.PreviousSpeed}) {
            const float speed = ProjectNumber(rng);
            *value = Below(rng, 2) == 0 ? speed : 0.0f;
            if (Below(rng, 4) == 0)
                *value = -*value;
        }
        for (float* value :
             {&phase.Distance, &phase.MotionTime, &phase.Acceleration, &phase.AccelerationTime})
            *value = Below(rng, 2) == 0 ? ProjectNumber(rng) * 100.0f : 0.0f;
        // Times of no real length, which completion turns into infinite rates.
        if (Below(rng, 20) == 0)
            phase.MotionTime = 1e-40f;
    }
}

TEST_F(ProjectRobustness, OpeningAndSavingIsAFixedPoint)
{
    std::vector<std::string> motorNames;
    ShippedCatalogue().GetMotorNames(motorNames);
    std::uint32_t seed = 7000u;
    int projects = 2500;
    if (const char* more = std::getenv("TORVANA_FIXED_POINT_PROJECTS"))
        projects = std::atoi(more);
    if (const char* given = std::getenv("TORVANA_FIXED_POINT_SEED"))
        seed = static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    std::mt19937 rng(seed);
    const fs::path original = m_Dir / "original.xml";
    const fs::path first = m_Dir / "first.xml";
    int opened = 0;
    for (int n = 0; n < projects; ++n) {
        SCOPED_TRACE("project " + std::to_string(n) + " of seed " + std::to_string(seed));
        TProject project;
        RandomProject(project, rng, motorNames);
        if (HasFatalFailure())
            return;
        WriteBytes(original, ProjectFileText(project.Records()));

        COpened once(ShippedCatalogue());
        if (!once.Open(original))
            continue;
        ++opened;
        const std::string saved = once.SavedText();
        WriteBytes(first, saved);

        COpened twice(ShippedCatalogue());
        ASSERT_TRUE(twice.Open(first)) << saved;
        std::string repairs;
        for (const CRepair& repair : twice.Repairs)
            repairs += FormatRepair(repair) + "\n";
        ASSERT_EQ(repairs, "") << "a saved project opens with repairs:\n" << saved;
        ASSERT_EQ(twice.Fields().Fields(), once.Fields().Fields()) << ReadBytes(original);
        ASSERT_EQ(twice.Fields().Report(), once.Fields().Report()) << ReadBytes(original);
        ASSERT_EQ(twice.SavedText(), saved) << ReadBytes(original);
    }
    // Nearly every random project has a phase; a generator gone wrong would
    // pass the loop without testing anything.
    EXPECT_GT(opened, projects * 9 / 10);
}

// The two drifts users met, with the figures they must give.
TEST_F(ProjectRobustness, OpeningCompletesAPhaseOnceAndForAll)
{
    struct Case
    {
        const char* route;
        float distance, time, accelTime, acceleration;
    };
    const Case cases[] = {
        // Acceleration, time and speed given: the speed is reached after
        // 500 ms at 2 m/s2, over 250 mm; the first opening used to derive
        // 1000 mm from the time and the acceleration and keep the speed.
        {R"(MotionTime="1000" MaxSpeed="1" Acceleration="2")", 250, 500, 500, 2},
        // A time of no real length would need an infinite acceleration: the
        // phase keeps its values.
        {R"(MotionTime="1e-40" MaxSpeed="1")", 0, 1e-40f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        WriteBytes(m_Dir / "p.xml",
                   std::string("<Parameter><Route ") + c.route + "/></Parameter>\n");
        COpened once(ShippedCatalogue());
        ASSERT_TRUE(once.Open(m_Dir / "p.xml"));
        const std::string saved = once.SavedText();
        EXPECT_EQ(saved.find("inf"), std::string::npos) << saved;
        const CRouteParameter& phase = once.Model().Phases.at(0);
        EXPECT_FLOAT_EQ(phase.Distance, c.distance);
        EXPECT_FLOAT_EQ(phase.MotionTime, c.time);
        EXPECT_FLOAT_EQ(phase.AccelerationTime, c.accelTime);
        EXPECT_FLOAT_EQ(phase.Acceleration, c.acceleration);
        EXPECT_FLOAT_EQ(once.Model().Calculation.Distance, c.distance);
        EXPECT_FLOAT_EQ(once.Model().Calculation.MotionTime, c.time);
        WriteBytes(m_Dir / "first.xml", saved);
        COpened twice(ShippedCatalogue());
        ASSERT_TRUE(twice.Open(m_Dir / "first.xml"));
        EXPECT_TRUE(twice.Repairs.empty());
        EXPECT_EQ(twice.SavedText(), saved);
    }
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
TEST_F(ProjectRobustness, ASaveKilledAtAnyMomentLeavesOneWholeProjectAndNoStrayFile)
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
