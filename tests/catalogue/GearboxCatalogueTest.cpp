/*
 * Tests the gearbox catalogue: how one file's text becomes a gearbox with ascending, unique
 * ratios, and which files are offered, left out with a problem line, or left unlisted without one.
 * It also covers how a directory tree is loaded and reloaded, and whether the shipped gearbox
 * files are complete and plausible. Small helpers write the XML text, and ScratchDir gives the
 * directory test a temporary tree that is removed afterwards.
 */
#include "catalogue/GearboxCatalogue.h"
#include "catalogue/MotorData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace Veltrano::Torvana;
namespace fs = std::filesystem;

namespace {

// The types in the order Gearboxes holds them, so a test can check order and duplicates at once.
std::vector<std::string> Types(const CGearboxCatalogue& catalogue)
{
    std::vector<std::string> types;
    for (const CCatalogueGearbox& gearbox : catalogue.Gearboxes())
        types.push_back(gearbox.Type);
    return types;
}

// A gearbox file: GearboxParams under a Drive root, the root the catalogue expects, as the
// motor-file and other-root cases show.
std::string File(const std::string& params)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<Drive><GearboxParams>" + params +
           "</GearboxParams></Drive>\n";
}

std::string Param(int id, const std::string& value)
{
    return "<Param Id=\"" + std::to_string(id) + "\" Va=\"" + value + "\"/>";
}

// A temporary directory for one test, made with a unique name and removed with everything in it
// when the object goes out of scope.
class ScratchDir
{
public:
    ScratchDir()
    {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable buffer; hence a
        // string and its data().
        std::string pattern = (fs::temp_directory_path() / "torvana-gearboxes-XXXXXX").string();
        m_Path = mkdtemp(pattern.data());
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        fs::remove_all(m_Path, ignored);
    }
    const fs::path& Path() const { return m_Path; }
    void Write(const fs::path& relative, const std::string& text) const
    {
        fs::create_directories((m_Path / relative).parent_path());
        // Binary mode writes the bytes as given, so a Latin-1 byte such as \xfc stays a single
        // byte.
        std::ofstream(m_Path / relative, std::ios::binary) << text;
    }

private:
    fs::path m_Path;
};

} // namespace

TEST(GearboxCatalogue, ReadsEveryValueOfAFile)
{
    CGearboxCatalogue catalogue;
    // Whitespace of any kind separates the ratios, here spaces and a tab, with 3 given twice; Id
    // 42 is no known parameter and raises no problem.
    catalogue.ParseText("g/full.xml", File(Param(1, " 10 3 5  3\t7 ") + Param(2, "Gr\xfcn 60") +
                                           Param(3, "44") + Param(4, "20") + Param(5, "0.05") +
                                           Param(6, "0.13") + Param(7, "6000") + Param(8, "97") +
                                           Param(9, "60") + Param(42, "kept, unused")));
    EXPECT_TRUE(catalogue.LoadProblems().empty());
    const auto gearbox = catalogue.Find("Gr\xfcn 60");
    ASSERT_TRUE(gearbox);
    // The ratios ascending and each once, whatever order the file gives.
    EXPECT_EQ(gearbox->Ratios, (std::vector<float>{3, 5, 7, 10}));
    EXPECT_EQ(gearbox->MaxTorque, 44.0f);
    EXPECT_EQ(gearbox->RatedLoadTorque, 20.0f);
    EXPECT_EQ(gearbox->NoLoadTorque, 0.05f);
    EXPECT_EQ(gearbox->Inertia, 0.13f);
    EXPECT_EQ(gearbox->MaxInputRevs, 6000.0f);
    EXPECT_EQ(gearbox->Efficiency, 97.0f);
    EXPECT_EQ(gearbox->Flange, 60.0f);
    // Lookup is by the whole type and is case-sensitive, so a lower-case first letter or a prefix
    // finds nothing.
    EXPECT_FALSE(catalogue.Find("gr\xfcn 60"));
    EXPECT_FALSE(catalogue.Find("Gr\xfcn"));
}

// What is offered, left out or kept unlisted, file by file, with the line
// the load names the file with.
TEST(GearboxCatalogue, OffersRefusesAndNamesFiles)
{
    const std::string ratios = Param(1, "3 5");
    const std::string type = Param(2, "Box");
    // Offered tells whether a gearbox is listed; Problem is the line expected in LoadProblems, or
    // empty for none. The last case is cut off after two Params: 22 characters of opening tags and
    // 24 for each Param make 70, so the parser fails at column 71, yet the values read so far
    // still give a gearbox.
    const struct
    {
        const char* What;
        std::string Text;
        bool Offered;
        std::string Problem; // after "File:'g/box.xml': "
    } cases[] = {
        {"complete", File(ratios + type), true, ""},
        {"no type: not listed", File(ratios), false, ""},
        {"no ratios: not listed", File(type), false, ""},
        {"a word that is no ratio", File(Param(1, "3 x 5") + type), false,
         "left out: Param Id 1 ('3 x 5') is no list of ratios above 0"},
        {"ratio with a unit", File(Param(1, "3 5:1") + type), false,
         "left out: Param Id 1 ('3 5:1') is no list of ratios above 0"},
        {"ratio 0", File(Param(1, "0 5") + type), false,
         "left out: Param Id 1 ('0 5') is no list of ratios above 0"},
        {"negative ratio", File(Param(1, "5 -3") + type), false,
         "left out: Param Id 1 ('5 -3') is no list of ratios above 0"},
        {"ratio beyond a float", File(Param(1, "5 1e39") + type), false,
         "left out: Param Id 1 ('5 1e39') is no list of ratios above 0"},
        {"blank ratios", File(Param(1, "  ") + type), false,
         "left out: Param Id 1 ('  ') is no list of ratios above 0"},
        {"torque not a number", File(ratios + type + Param(3, "nan")), false,
         "left out: Param Id 3 ('nan') is not a finite number"},
        {"inertia beyond a float", File(ratios + type + Param(6, "1e39")), false,
         "left out: Param Id 6 ('1e39') is not a finite number"},
        {"the type is text", File(ratios + Param(2, "nan")), true, ""},
        {"a value without a number reads 0", File(ratios + type + Param(9, "abc")), true, ""},
        {"motor file", "<Drive><MotorParams>" + ratios + type + "</MotorParams></Drive>", false,
         ""},
        {"other root", "<Gear><GearboxParams>" + ratios + type + "</GearboxParams></Gear>", false,
         ""},
        {"broken after the values", "<Drive><GearboxParams>" + ratios + type, true,
         "no element found (line 1, column 71)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        CGearboxCatalogue catalogue;
        catalogue.ParseText("g/box.xml", c.Text);
        EXPECT_EQ(catalogue.Gearboxes().size(), c.Offered ? 1u : 0u);
        const std::vector<std::string> problems =
            c.Problem.empty() ? std::vector<std::string>{}
                              : std::vector<std::string>{"File:'g/box.xml': " + c.Problem};
        EXPECT_EQ(catalogue.LoadProblems(), problems);
        // Each problem line comes with exactly one skipped file, while a file that merely lacks a
        // type or ratios is neither listed nor skipped.
        EXPECT_EQ(catalogue.SkippedFiles().size(), problems.size());
    }
}

TEST(GearboxCatalogue, LoadsADirectoryAsTheMotorFilesAreLoaded)
{
    ScratchDir dir;
    dir.Write("b/second.xml", File(Param(1, "4") + Param(2, "Second")));
    // The extension is matched without regard to case, so a.XML is read while c.xml.bak is not;
    // b/second.xml shows that subdirectories are searched.
    dir.Write("a.XML", File(Param(1, "3") + Param(2, "First")));
    dir.Write("c.xml.bak", File(Param(1, "3") + Param(2, "Backup")));
    dir.Write("d.xml", File(Param(1, "3") + Param(2, "Second") + Param(3, "7")));
    // Cut off and with an infinite ratio, so both reasons end up in one skipped entry, joined by a
    // semicolon; 22 + 27 + 24 characters put the XML error at column 74.
    dir.Write("e.xml", "<Drive><GearboxParams>" + Param(2, "Broken") + Param(1, "inf"));
    // Larger than any data file may be: refused unread, as a motor file is.
    dir.Write("f.xml", File(Param(1, "3") + Param(2, "Huge") +
                            std::string(Veltrano::Persistence::kMaxDataFileBytes, ' ')));
    // A named pipe is no regular file; opening it for reading would wait for a writer, so it must
    // be skipped unread.
    ASSERT_EQ(mkfifo((dir.Path() / "pipe.xml").c_str(), 0600), 0);

    CGearboxCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(dir.Path().string()));
    EXPECT_EQ(Types(catalogue), (std::vector<std::string>{"First", "Second", "Second"}));
    // A type given twice: the first file in path order.
    EXPECT_EQ(catalogue.Find("Second")->Ratios, std::vector<float>{4});
    const std::vector<CSkippedFile>& skipped = catalogue.SkippedFiles();
    // The three entries follow path order: e.xml, f.xml, then pipe.xml.
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].Path, (dir.Path() / "e.xml").string());
    EXPECT_EQ(skipped[0].Reason, "no element found (line 1, column 74); left out: Param Id 1 "
                                 "('inf') is not a finite number");
    EXPECT_EQ(skipped[1].Path, (dir.Path() / "f.xml").string());
    EXPECT_NE(skipped[1].Reason.find("16"), std::string::npos) << skipped[1].Reason;
    EXPECT_EQ(skipped[2].Path, (dir.Path() / "pipe.xml").string());

    // The next load starts from nothing; a missing directory fails.
    fs::remove_all(dir.Path() / "b");
    ASSERT_TRUE(catalogue.Load(dir.Path().string()));
    EXPECT_EQ(Types(catalogue), (std::vector<std::string>{"First", "Second"}));
    // A failed load also leaves the catalogue empty.
    EXPECT_FALSE(catalogue.Load((dir.Path() / "missing").string()));
    EXPECT_TRUE(catalogue.Gearboxes().empty());
}

TEST(ShippedGearboxes, EveryGearboxIsCompleteAndPlausible)
{
    CGearboxCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Getriebedateien"));
    EXPECT_TRUE(catalogue.LoadProblems().empty());
    ASSERT_GE(catalogue.Tables().size(), 10u);
    std::set<std::string> types;
    bool oneStage = false;
    bool twoStage = false;
    for (const auto& [path, params] : catalogue.Tables()) {
        SCOPED_TRACE(path);
        // Every Id from GEARBOX_RATIOS to GEARBOX_FLANGE must appear exactly once in each shipped
        // file.
        for (int id = GEARBOX_RATIOS; id <= GEARBOX_FLANGE; ++id)
            EXPECT_EQ(params.count(id), 1u) << "parameter " << id;
        const CCatalogueGearbox g = ReadGearboxData(params);
        EXPECT_TRUE(types.insert(g.Type).second) << "type given twice: " << g.Type;
        ASSERT_FALSE(g.Ratios.empty());
        EXPECT_GE(g.Ratios.front(), 3.0f);
        // A gearbox whose largest ratio is at most 10 counts as one-stage, and one whose smallest
        // ratio exceeds 10 as two-stage; the shipped set needs at least one of each.
        oneStage = oneStage || g.Ratios.back() <= 10.0f;
        twoStage = twoStage || g.Ratios.front() > 10.0f;
        EXPECT_GE(g.MaxTorque, g.RatedLoadTorque);
        EXPECT_GT(g.RatedLoadTorque, 0.0f);
        EXPECT_GT(g.NoLoadTorque, 0.0f);
        EXPECT_GT(g.Inertia, 0.0f);
        EXPECT_GT(g.MaxInputRevs, 0.0f);
        // Efficiency is a percentage, like the 97 read in the first test: above 50 and at most
        // 100.
        EXPECT_GT(g.Efficiency, 50.0f);
        EXPECT_LE(g.Efficiency, 100.0f);
        EXPECT_GT(g.Flange, 0.0f);
    }
    EXPECT_TRUE(oneStage);
    EXPECT_TRUE(twoStage);
}
