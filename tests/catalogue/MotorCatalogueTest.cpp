#include "catalogue/MotorList.h"
#include "catalogue/MotorManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace Veltrano::Torvana;
namespace fs = std::filesystem;

namespace {

const std::string kMotors = TORVANA_TEST_DATA_DIR "/motors";

std::vector<std::string> Names(const IMotorManager& catalogue)
{
    std::vector<std::string> names;
    catalogue.GetMotorNames(names);
    return names;
}

// A scratch directory of its own per test, so tests may run in parallel.
class ScratchDir
{
public:
    ScratchDir()
    {
        std::string pattern = (fs::temp_directory_path() / "torvana-motors-XXXXXX").string();
        m_Path = mkdtemp(pattern.data());
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        fs::remove_all(m_Path, ignored);
    }
    const fs::path& Path() const { return m_Path; }

    void WriteMotor(const fs::path& relative, const std::string& name, const std::string& volts)
    {
        fs::create_directories((m_Path / relative).parent_path());
        std::ofstream(m_Path / relative)
            << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<Drive><MotorParams>"
            << "<Param Id=\"2\" Va=\"" << name << "\"/><Param Id=\"3\" Va=\"" << volts
            << "\"/></MotorParams></Drive>\n";
    }

private:
    fs::path m_Path;
};

class MotorCatalogue : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Catalogue.Load(kMotors + "/catalogue")); }
    CMotorManager m_Catalogue;
};

} // namespace

TEST_F(MotorCatalogue, ListsNamedMotorsInPathOrder)
{
    // .XML is taken, .xml.bak is not, the sub-directory is searched; files
    // without a name, without MotorParams under Drive, with another root or
    // with lower-case tags add nothing.
    EXPECT_EQ(Names(m_Catalogue),
              (std::vector<std::string>{"Alpha 400", "Upper Case", "Quirks", "Alpha 400",
                                        "Restarted", "Truncated", "No Limit", "Gr\xfcn",
                                        "Twenty Four", "No Voltage", "Nested"}));
}

TEST_F(MotorCatalogue, KeysMotorsByFullPath)
{
    const auto& motors = m_Catalogue.Motors();
    EXPECT_EQ(motors.count(kMotors + "/catalogue/series/deeper/d_nested.xml"), 1u);
    EXPECT_EQ(motors.count(kMotors + "/catalogue/c_backup.xml.bak"), 0u);
    // The nameless motor is kept but never listed.
    ASSERT_EQ(motors.count(kMotors + "/catalogue/f_nameless.xml"), 1u);
    EXPECT_EQ(motors.at(kMotors + "/catalogue/f_nameless.xml").at(4), "3000");
}

TEST_F(MotorCatalogue, GetMotorReturnsTheFirstFileOfAName)
{
    MotorParameterTable params;
    m_Catalogue.GetMotor("Alpha 400", params);
    EXPECT_EQ(params.at(1), "0.265");
    EXPECT_EQ(params.at(42), "kept but unused");
    EXPECT_EQ(params.size(), 12u);
}

TEST_F(MotorCatalogue, GetMotorComparesNamesExactly)
{
    for (const char* name : {"alpha 400", "Alpha 400 ", "Alpha", "Backup", ""}) {
        MotorParameterTable params;
        m_Catalogue.GetMotor(name, params);
        EXPECT_TRUE(params.empty()) << name;
    }
}

TEST_F(MotorCatalogue, ParamRules)
{
    MotorParameterTable params;
    m_Catalogue.GetMotor("Quirks", params);
    EXPECT_EQ(params.at(1), "1.5") << "a repeated Id keeps its first value";
    EXPECT_EQ(params.count(4), 0u) << "a Param without Va is skipped";
    EXPECT_EQ(params.at(5), "  2.5 Nm") << "values stay texts as written";
    EXPECT_EQ(params.size(), 6u);
}

TEST_F(MotorCatalogue, SecondMotorParamsStartsAfresh)
{
    MotorParameterTable params;
    m_Catalogue.GetMotor("Restarted", params);
    EXPECT_EQ(params, (MotorParameterTable{{2, "Restarted"}, {3, "400"}}));
    params.clear();
    m_Catalogue.GetMotor("Replaced", params);
    EXPECT_TRUE(params.empty());
}

TEST_F(MotorCatalogue, TruncatedFileKeepsWhatCameBeforeTheFault)
{
    MotorParameterTable params;
    m_Catalogue.GetMotor("Truncated", params);
    EXPECT_EQ(params, (MotorParameterTable{{2, "Truncated"}, {3, "400"}}));
}

TEST_F(MotorCatalogue, Latin1NameArrivesAsOneByte)
{
    MotorParameterTable params;
    m_Catalogue.GetMotor("Gr\xfcn", params);
    EXPECT_EQ(params.at(3), "48");
}

TEST(MotorCatalogueLoad, ClearsBeforeLoadingAndFailsOnMissingDirectory)
{
    CMotorManager catalogue;
    ASSERT_TRUE(catalogue.Load(kMotors + "/catalogue"));
    ASSERT_TRUE(catalogue.Load(kMotors + "/catalogue"));
    EXPECT_EQ(Names(catalogue).size(), 11u) << "a second load must not add up";

    EXPECT_FALSE(catalogue.Load(kMotors + "/does-not-exist"));
    EXPECT_TRUE(Names(catalogue).empty());
    EXPECT_FALSE(catalogue.Load(kMotors + "/catalogue/A_full.xml")) << "a file is no directory";
    EXPECT_FALSE(catalogue.Load(""));
}

TEST(MotorCatalogueLoad, EmptyDirectoryLoads)
{
    ScratchDir dir;
    CMotorManager catalogue;
    EXPECT_TRUE(catalogue.Load(dir.Path().string()));
    EXPECT_TRUE(catalogue.Motors().empty());
}

TEST(MotorCatalogueLoad, HostileFilesDoNotStopTheScan)
{
    // Exponential entities, an external entity, an empty file, noise and a
    // file in an encoding it does not have: each one fails alone and the
    // scan goes on to the next file.
    CMotorManager catalogue;
    ASSERT_TRUE(catalogue.Load(kMotors + "/hostile"));
    std::vector<std::string> names = Names(catalogue);
    EXPECT_NE(std::find(names.begin(), names.end(), "Survivor"), names.end());
    for (const std::string& name : names) {
        EXPECT_LT(name.size(), 1000u) << "an entity was expanded";
    }
    MotorParameterTable params;
    catalogue.GetMotor("External", params);
    if (!params.empty()) {
        EXPECT_EQ(params.count(4), 0u) << "external entity content must not become a value";
    }
}

TEST(MotorCatalogueLoad, SkipsWhatIsNoRegularFile)
{
    ScratchDir dir;
    dir.WriteMotor("real.xml", "Real", "230");
    // Opening a FIFO for reading would block the start-up for good.
    ASSERT_EQ(mkfifo((dir.Path() / "pipe.xml").c_str(), 0600), 0);
    fs::create_directory(dir.Path() / "folder.xml");
    dir.WriteMotor("folder.xml/inner.xml", "Inner", "48");
    fs::create_symlink(dir.Path() / "missing.xml", dir.Path() / "dangling.xml");
    // A link back up the tree must not make the scan run round in circles.
    fs::create_directory_symlink(dir.Path(), dir.Path() / "loop");

    CMotorManager catalogue;
    ASSERT_TRUE(catalogue.Load(dir.Path().string()));
    EXPECT_EQ(Names(catalogue), (std::vector<std::string>{"Inner", "Real"}));
}

TEST(MotorCatalogueLoad, FollowsLinksToFilesElsewhere)
{
    ScratchDir store;
    ScratchDir dir;
    store.WriteMotor("stored.xml", "Stored", "400");
    fs::create_symlink(store.Path() / "stored.xml", dir.Path() / "linked.xml");
    CMotorManager catalogue;
    ASSERT_TRUE(catalogue.Load(dir.Path().string()));
    EXPECT_EQ(Names(catalogue), (std::vector<std::string>{"Stored"}));
}

TEST(MotorCatalogueInstance, IsOneObject)
{
    EXPECT_NE(IMotorManager::Instance(), nullptr);
    EXPECT_EQ(IMotorManager::Instance(), IMotorManager::Instance());
}

namespace {

struct FilterCase
{
    bool volt48, volt230, volt400;
    std::string motorName;
    std::vector<std::string> names;
    int selected;
};

class MotorListFilter : public MotorCatalogue, public testing::WithParamInterface<FilterCase>
{};

} // namespace

TEST_P(MotorListFilter, ListsByVoltageClassAndSelects)
{
    const FilterCase& c = GetParam();
    MotorListContent list =
        FilterMotorList(m_Catalogue, c.volt48, c.volt230, c.volt400, c.motorName);
    EXPECT_EQ(list.Names, c.names);
    EXPECT_EQ(list.Selected, c.selected);
}

// 230.9 counts as 230 and 400.7 as 400; 24 V and a motor without a voltage
// are never listed; the duplicate name is listed twice with the voltage of
// its first file. The list runs by voltage class, each class by name.
INSTANTIATE_TEST_SUITE_P(
    Flags, MotorListFilter,
    testing::Values(
        FilterCase{false, false, false, "Alpha 400", {}, -1},
        FilterCase{true, false, false, "", {"Gr\xfcn", "Nested"}, 0},
        FilterCase{false, true, false, "Quirks", {"Alpha 400", "Alpha 400", "Quirks"}, 2},
        FilterCase{false, true, false, "Nested", {"Alpha 400", "Alpha 400", "Quirks"}, 0},
        FilterCase{false,
                   false,
                   true,
                   "No Limit",
                   {"No Limit", "Restarted", "Truncated", "Upper Case"},
                   0},
        FilterCase{true,
                   true,
                   true,
                   "Nested",
                   {"Gr\xfcn", "Nested", "Alpha 400", "Alpha 400", "Quirks", "No Limit",
                    "Restarted", "Truncated", "Upper Case"},
                   1}));

// Motor names as the catalogues write them: sizes, powers and voltages
// compare as numbers, the rest as text.
TEST(MotorListOrder, NamesWithNumbersCompareAsNumbers)
{
    const struct
    {
        const char* Less;
        const char* More;
    } cases[] = {
        {"DS_60-300W-20", "DS_100-900W-20"},  // frame size 60 before 100
        {"DS_80-600W-20", "DS_100-900W-20"},  // not "1" before "8"
        {"DT_220-7k-20", "DT_220-11k-20"},    // 7 kW before 11 kW
        {"DT_100-1k-20", "DT_100-1.5k-20"},   // a whole number before its fractions
        {"DS_130-1.2k-20", "DS_130-1.8k-20"}, // fractions as numbers
        {"HX_180-4.4k-15", "LX_60-200W-30"},  // text where there are no digits
        {"Motor 05", "Motor 5"},              // same value: text order keeps it strict
        {"Motor", "Motor 1"},                 // a prefix first
        {"A9", "B1"},                         // text decides before later numbers
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(NaturalLess(c.Less, c.More)) << c.Less << " < " << c.More;
        EXPECT_FALSE(NaturalLess(c.More, c.Less)) << c.More << " < " << c.Less;
    }
    for (const char* name : {"", "DS_60-300W-20", "1.5"})
        EXPECT_FALSE(NaturalLess(name, name)) << name;
}

// A value the calculation cannot use as a float leaves the whole motor out,
// named with the parameter; any other value, also one that reads as 0, keeps
// it. The name is text and never judged.
TEST(MotorCatalogueLoad, MotorWithAValueThatIsNoFiniteNumberIsLeftOut)
{
    const struct
    {
        int Id;
        const char* Value;
        bool Kept;
    } cases[] = {
        {5, "nan", false},       // not a number
        {1, "NaN(0x1)", false},  // in any spelling
        {11, "inf", false},      // infinite
        {7, "-Infinity", false}, // on either side
        {9, "1e39", false},      // beyond the float range
        {4, "-3.5e38", false},   // beyond it on the negative side
        {42, "nano", false},     // any Id: "nan" is all that is read of it
        {6, "3.4e38", true},     // the float range's edge
        {10, "1e-50", true},     // too small for a float: 0
        {8, "abc", true},        // no number at all: 0, as ever
        {3, "  230 V", true},    // the longest number in front
        {2, "nan", true},        // the name
    };
    for (const auto& c : cases) {
        const std::string name = c.Id == MOTOR_NAME ? c.Value : "Motor";
        SCOPED_TRACE(std::to_string(c.Id) + " " + c.Value);
        CMotorManager catalogue;
        catalogue.ParseText("dir/motor.xml", "<Drive><MotorParams><Param Id=\"2\" Va=\"" + name +
                                                 "\"/><Param Id=\"" + std::to_string(c.Id) +
                                                 "\" Va=\"" + c.Value +
                                                 "\"/></MotorParams></Drive>");
        EXPECT_EQ(Names(catalogue),
                  c.Kept ? std::vector<std::string>{name} : std::vector<std::string>{});
        EXPECT_EQ(catalogue.Motors().count("dir/motor.xml"), c.Kept ? 1u : 0u);
        const std::vector<std::string> problems =
            c.Kept ? std::vector<std::string>{}
                   : std::vector<std::string>{"File:'dir/motor.xml': left out: Param Id " +
                                              std::to_string(c.Id) + " ('" + c.Value +
                                              "') is not a finite number"};
        EXPECT_EQ(catalogue.LoadProblems(), problems);
        ASSERT_EQ(catalogue.SkippedFiles().size(), problems.size());
    }
}

// A broken file with such a value is named once, with both reasons.
TEST(MotorCatalogueLoad, BrokenFileWithAnInvalidValueIsNamedOnce)
{
    ScratchDir dir;
    std::ofstream(dir.Path() / "broken.xml")
        << "<Drive><MotorParams><Param Id=\"2\" Va=\"Broken\"/><Param Id=\"1\" Va=\"inf\"/>";
    dir.WriteMotor("good.xml", "Good", "230");
    CMotorManager catalogue;
    ASSERT_TRUE(catalogue.Load(dir.Path().string()));
    EXPECT_EQ(Names(catalogue), std::vector<std::string>{"Good"});
    const std::vector<CSkippedFile> skipped = catalogue.SkippedFiles();
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].Path, (dir.Path() / "broken.xml").string());
    EXPECT_EQ(skipped[0].Reason, "no element found (line 1, column 72); left out: Param Id 1 "
                                 "('inf') is not a finite number");
    EXPECT_EQ(catalogue.LoadProblems(), std::vector<std::string>{SkippedFileLine(skipped[0])});

    // The next load starts from nothing.
    std::filesystem::remove(dir.Path() / "broken.xml");
    ASSERT_TRUE(catalogue.Load(dir.Path().string()));
    EXPECT_TRUE(catalogue.SkippedFiles().empty());
    EXPECT_TRUE(catalogue.LoadProblems().empty());
}

// Whether anything can be sized at all: a motor that can be chosen by name.
TEST(MotorCatalogueLoad, NamedMotorMakesACatalogueUsable)
{
    ScratchDir dir;
    CMotorManager catalogue;
    ASSERT_TRUE(catalogue.Load(dir.Path().string()));
    EXPECT_FALSE(HasNamedMotor(catalogue));
    std::ofstream(dir.Path() / "nameless.xml")
        << "<Drive><MotorParams><Param Id=\"3\" Va=\"230\"/></MotorParams></Drive>";
    ASSERT_TRUE(catalogue.Load(dir.Path().string()));
    EXPECT_FALSE(HasNamedMotor(catalogue));
    dir.WriteMotor("named.xml", "Named", "230");
    ASSERT_TRUE(catalogue.Load(dir.Path().string()));
    EXPECT_TRUE(HasNamedMotor(catalogue));
}
