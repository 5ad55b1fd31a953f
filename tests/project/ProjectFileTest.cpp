/*
 * Tests how project XML files are read into, and written from, the fixture's parameter records:
 * gearbox, pulley, calculation, conveyor, ball screw, steering rack and the list of route phases.
 * Records() bundles these members into a CProjectRecords, and LoadProject, SaveProject,
 * ProjectFileText and ProjectFileHolds all act on the members through it, so each test checks the
 * members afterwards. Most checks compare raw bytes: the example saved again, the Save that leaves
 * an identical file untouched, and the text in memory against the file on disk. A parameterised
 * suite feeds small hand-written documents, good and broken, through the same load path.
 */
#include "project/ProjectFile.h"
#include "localisation/StringManager.h"
#include "persistence/MetaInfoParser.h"
#include "project/ParameterWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;
namespace Persistence = Veltrano::Persistence;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF pairs as they are, which the byte comparisons below rely on; a file that
// cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode so that the bytes land unchanged, with no newline translation; any earlier file at
// the path is replaced.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The tests show that this example has CR LF line ends, ends with "</Parameter>\r\n", holds one
// phase and carries the current version stamp.
const fs::path kExample = fs::path(TORVANA_TEST_DATA_DIR) / "projects" / "example.xml";

// A full set of records as the main window holds them, and a scratch directory
// for the files a test writes.
class ProjectFile : public testing::Test
{
protected:
    void SetUp() override
    {
        // The language is set before each test rather than once per run.
        ASSERT_TRUE(IStringManager::Instance()->SetCurrentLanguage("English"));
        std::string pattern = (fs::temp_directory_path() / "torvana-project-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so the pattern then names the
        // directory just created.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        // Every test starts with one empty phase, so a Save with no further setup still has a
        // first phase to take into the calculation.
        m_Phases.emplace_back();
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    CProjectRecords Records()
    {
        // Built afresh on every call from the current members; the tests hold no copy of it.
        return {m_Gearbox, m_Pulley, m_Calculation, m_Conveyor, m_BallScrew, m_Rack, m_Phases};
    }

    bool Load(const fs::path& path, bool& versionChanged)
    {
        return LoadProject(path.string(), Records(), versionChanged);
    }

    bool LoadText(const std::string& xml, bool& versionChanged)
    {
        // Each call reuses input.xml in the scratch directory, overwriting the text of the
        // previous call.
        const fs::path path = m_Dir / "input.xml";
        WriteBytes(path, xml);
        return Load(path, versionChanged);
    }

    fs::path m_Dir;
    CGearboxParameter m_Gearbox;
    CPulleyParameter m_Pulley;
    CCalculationParameter m_Calculation;
    CConveyorParameter m_Conveyor;
    CBallScrewParameter m_BallScrew;
    CSteeringRackParameter m_Rack;
    std::vector<CRouteParameter> m_Phases;
};

TEST_F(ProjectFile, ExampleRoundTripsByteForByte)
{
    bool versionChanged = true;
    // The flag starts true, so a load that leaves it untouched still fails the check that follows.
    ASSERT_TRUE(Load(kExample, versionChanged));
    EXPECT_FALSE(versionChanged);
    ASSERT_EQ(m_Phases.size(), 1u);
    // An exact float comparison holds because the value is compared as parsed from the file's
    // text.
    EXPECT_EQ(m_Phases[0].AccelerationTime, 166.667f);
    EXPECT_EQ(m_Calculation.MotorName, "Motor 1");
    EXPECT_EQ(m_Conveyor.MassBand, 10.0f);

    const fs::path saved = m_Dir / "saved.xml";
    ASSERT_TRUE(SaveProject(saved.string(), Records()));
    const std::string expected = ReadBytes(kExample);
    ASSERT_FALSE(expected.empty());
    // The saved bytes equal the file's own, CR LF line ends included.
    EXPECT_EQ(ReadBytes(saved), expected);
}

TEST_F(ProjectFile, SaveTakesTheFirstPhaseIntoTheCalculation)
{
    m_Phases[0].Distance = 100;
    m_Phases[0].AccelerationTime = 50;
    m_Phases[0].Force = 7;
    m_Phases.emplace_back();
    m_Phases[1].Distance = 300;
    // An old version number, to show that Save stamps the current one.
    m_Calculation.Version = 3;
    const fs::path path = m_Dir / "p.xml";
    ASSERT_TRUE(SaveProject(path.string(), Records()));
    // Save copies the first phase's distance and acceleration time into the calculation record;
    // the second phase's values do not reach it.
    EXPECT_EQ(m_Calculation.Distance, 100.0f);
    EXPECT_EQ(m_Calculation.AccelTime, 50.0f);
    EXPECT_EQ(m_Calculation.Version, kProjectVersion);

    // Resetting the calculation before the load means the 50 read back below must come from the
    // file.
    m_Calculation.SetDefaults();
    bool versionChanged = true;
    ASSERT_TRUE(Load(path, versionChanged));
    EXPECT_FALSE(versionChanged);
    EXPECT_EQ(m_Calculation.AccelTime, 50.0f);
    ASSERT_EQ(m_Phases.size(), 2u);
    EXPECT_EQ(m_Phases[0].Force, 7.0f);
    EXPECT_EQ(m_Phases[1].Distance, 300.0f);
}

TEST_F(ProjectFile, UnchangedSaveLeavesTheFileAlone)
{
    const fs::path path = m_Dir / "p.xml";
    ASSERT_TRUE(SaveProject(path.string(), Records()));
    // Put the time well into the past, so that any rewrite would show.
    const auto past = fs::last_write_time(path) - std::chrono::hours(24);
    // The modification time is moved back a day, so only a real rewrite could change it again.
    fs::last_write_time(path, past);
    ASSERT_TRUE(SaveProject(path.string(), Records()));
    EXPECT_EQ(fs::last_write_time(path), past);

    // One changed value means the bytes differ, and Save then writes the file.
    m_Conveyor.MassBand = 12;
    ASSERT_TRUE(SaveProject(path.string(), Records()));
    EXPECT_NE(fs::last_write_time(path), past);
}

// Whether a file already holds what Save would write is decided on the bytes:
// the example as it is holds its own records; line ends alone do not count;
// anything Save would write differently does, an older version's stamp too.
TEST_F(ProjectFile, FileHoldsWhatSaveWouldWrite)
{
    bool versionChanged = true;
    ASSERT_TRUE(Load(kExample, versionChanged));
    const std::string file = ReadBytes(kExample);
    // The example must contain CR LF, or the LF case below would test nothing.
    ASSERT_NE(file.find("\r\n"), std::string::npos);
    std::string lf = file;
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    // Changes only the first occurrence of the text; if the text is absent, a failure is recorded
    // and the file comes back unchanged.
    auto replaced = [&file](const std::string& from, const std::string& to) {
        std::string text = file;
        const std::size_t at = text.find(from);
        if (at == std::string::npos)
            ADD_FAILURE() << "the example has no " << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct
    {
        const char* What;
        std::string Bytes;
        bool Holds;
    } cases[] = {
        {"the file itself", file, true},
        {"LF line ends", lf, true},
        {"another value", replaced("\"10\"", "\"11\""), false},
        {"an older version", replaced("\"15\"", "\"14\""), false},
        {"another layout", replaced("Ratio           = \"1\"", "Ratio = \"1\""), false},
        {"a line more", file + "\r\n", false},
        {"cut short", file.substr(0, file.size() - 3), false},
        {"an empty file", std::string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The records are those loaded from the example, so each case is measured against what
        // Save would write for them.
        EXPECT_EQ(ProjectFileHolds(c.Bytes, Records()), c.Holds);
    }
}

// The text in memory is what Save writes, without stamping the records.
TEST_F(ProjectFile, FileTextIsWhatSaveWrites)
{
    m_Phases[0].Distance = 100;
    m_Calculation.Distance = 5;
    m_Calculation.Version = 3;
    // Builds the text without touching the records: distance stays 5 and version stays 3, although
    // the text already carries the current stamp.
    const std::string text = ProjectFileText(Records());
    EXPECT_EQ(m_Calculation.Distance, 5.0f);
    EXPECT_EQ(m_Calculation.Version, 3);
    EXPECT_NE(text.find("Version           = \"15\""), std::string::npos);

    const fs::path path = m_Dir / "p.xml";
    ASSERT_TRUE(SaveProject(path.string(), Records()));
    std::string crlf;
    // Turns every LF into CR LF, which is what the file on disk must then equal byte for byte.
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(ReadBytes(path), crlf);
    EXPECT_TRUE(ProjectFileHolds(ReadBytes(path), Records()));
}

TEST_F(ProjectFile, UnwritablePathFails)
{
    // The parent directory does not exist, so the save must report failure.
    EXPECT_FALSE(SaveProject((m_Dir / "missing" / "p.xml").string(), Records()));
}

// Its line end is a bare LF, unlike the example file.
const char* const kHeader = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n";

class ProjectLoad;

// The expected version flag is checked only when the load is expected to succeed; check may be
// empty.
struct LoadCase
{
    const char* what;
    std::string xml;
    bool ok;
    bool versionChanged;
    std::function<void(const ProjectLoad&)> check;
};

// Read access to the fixture's records for the checks.
class ProjectLoad : public ProjectFile, public testing::WithParamInterface<LoadCase>
{
public:
    const CGearboxParameter& Gearbox() const { return m_Gearbox; }
    const CCalculationParameter& Calculation() const { return m_Calculation; }
    const std::vector<CRouteParameter>& Phases() const { return m_Phases; }
};

TEST_P(ProjectLoad, Document)
{
    const LoadCase& c = GetParam();
    // Starts as the opposite of the expected value, so a load that never sets the flag cannot pass
    // by chance.
    bool versionChanged = !c.versionChanged;
    EXPECT_EQ(LoadText(c.xml, versionChanged), c.ok);
    if (c.ok) {
        EXPECT_EQ(versionChanged, c.versionChanged);
    }
    if (c.check)
        c.check(*this);
}

// The case's name becomes the test name, so every name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectLoad,
    testing::Values(
        LoadCase{"OtherRootName",
                 std::string(kHeader) + "<Project><Gearbox Ratio=\"2\"></Gearbox>"
                                        "<Calculation Version=\"15\"/><Route Distance=\"5\"/>"
                                        "</Project>",
                 true, false,
                 [](const ProjectLoad& f) {
                     // The root element's name does not matter; the records inside it are still
                     // read.
                     EXPECT_EQ(f.Gearbox().Ratio, 2.0f);
                     ASSERT_EQ(f.Phases().size(), 1u);
                     EXPECT_EQ(f.Phases()[0].Distance, 5.0f);
                 }},
        LoadCase{"SecondRouteInheritsMissingForce",
                 std::string(kHeader) +
                     "<Parameter><Calculation Version=\"15\"/>"
                     "<Route Distance=\"1\" Force=\"40\"/><Route Distance=\"2\"/></Parameter>",
                 true, false,
                 [](const ProjectLoad& f) {
                     const auto& phases = f.Phases();
                     ASSERT_EQ(phases.size(), 2u);
                     EXPECT_EQ(phases[0].Force, 40.0f);
                     // A route without Force takes the force of the route before it.
                     EXPECT_EQ(phases[1].Force, 40.0f);
                     EXPECT_EQ(phases[1].Distance, 2.0f);
                 }},
        LoadCase{"MissingVersionIsOld",
                 std::string(kHeader) + "<Parameter><Calculation Distance=\"3\"/><Route/>"
                                        "</Parameter>",
                 true, true,
                 [](const ProjectLoad& f) {
                     // With no version in the file, the load reports a change and the calculation
                     // ends up with the current version.
                     EXPECT_EQ(f.Calculation().Version, kProjectVersion);
                     EXPECT_EQ(f.Calculation().Distance, 3.0f);
                 }},
        LoadCase{"NestedAndRepeatedRecordsLastWins",
                 std::string(kHeader) + "<Parameter><Group><Gearbox Ratio=\"2\" Flange=\"9\"/>"
                                        "</Group><Gearbox Ratio=\"3\"/><Unknown Ratio=\"4\"/>"
                                        "<Calculation Version=\"15\"/><Route/></Parameter>",
                 true, false,
                 [](const ProjectLoad& f) {
                     // Records are found at any depth; a repeated record overwrites only the
                     // attributes it gives, so Flange keeps the 9 of the first, and the unknown
                     // element is ignored.
                     EXPECT_EQ(f.Gearbox().Ratio, 3.0f);
                     EXPECT_EQ(f.Gearbox().Flange, 9.0f);
                 }},
        LoadCase{"NoRouteFails",
                 std::string(kHeader) + "<Parameter><Gearbox Ratio=\"2\"></Gearbox>"
                                        "<Calculation Version=\"15\"/></Parameter>",
                 false, false,
                 [](const ProjectLoad& f) {
                     // The records are read all the same; the caller restores them.
                     EXPECT_EQ(f.Gearbox().Ratio, 2.0f);
                     // A document with no route fails, yet leaves the phase list empty and the
                     // other records filled.
                     EXPECT_TRUE(f.Phases().empty());
                 }},
        LoadCase{"MalformedFails",
                 std::string(kHeader) + "<Parameter><Route Distance=\"1\"></Parameter>", false,
                 false, nullptr},
        LoadCase{"EmptyFileFails", "", false, false, nullptr}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.what; });

TEST_F(ProjectFile, PhasesBeyondTheLimitStopTheLoadWithAReason)
{
    // The writer is driven straight through the parser here, so its phase limit can be set lower
    // than usual.
    CParameterWriter writer(m_Gearbox, m_Pulley, m_Calculation, m_Conveyor, m_BallScrew, m_Rack,
                            m_Phases);
    writer.MaxPhases = 3;
    m_Phases.clear();
    const std::string three = "<Parameter><Route/><Route/><Route/></Parameter>";
    ASSERT_TRUE(Persistence::CMetaInfoParser::Instance()->ParseText(three, writer));
    EXPECT_EQ(m_Phases.size(), 3u);

    m_Phases.clear();
    const std::string four = "<Parameter><Route/><Route/><Route/><Route/></Parameter>";
    EXPECT_FALSE(Persistence::CMetaInfoParser::Instance()->ParseText(four, writer));
    // The fourth route stops the parse, and the three phases already added stay in the list.
    EXPECT_EQ(m_Phases.size(), 3u);
    EXPECT_NE(Persistence::LastParseDiagnostic().find("more than 3 phases"), std::string::npos)
        << Persistence::LastParseDiagnostic();
}

TEST_F(ProjectFile, TruncatedExampleFails)
{
    const std::string bytes = ReadBytes(kExample);
    ASSERT_GT(bytes.size(), 100u);
    bool versionChanged = false;
    // Cut after the last phase: the phase is read, but the document is unfinished.
    const std::string end = "</Parameter>\r\n";
    ASSERT_EQ(bytes.substr(bytes.size() - end.size()), end);
    // Only the closing tag is removed, so the failure comes from the unfinished document rather
    // than from a missing phase.
    EXPECT_FALSE(LoadText(bytes.substr(0, bytes.size() - end.size()), versionChanged));
}

TEST_F(ProjectFile, MissingFileFails)
{
    bool versionChanged = false;
    EXPECT_FALSE(Load(m_Dir / "absent.xml", versionChanged));
}

TEST_F(ProjectFile, LoadReplacesThePhaseList)
{
    // Four phases before the load become the example's single phase: a load replaces the list and
    // does not append to it.
    m_Phases.resize(4);
    bool versionChanged = false;
    ASSERT_TRUE(Load(kExample, versionChanged));
    EXPECT_EQ(m_Phases.size(), 1u);
}

} // namespace
