/*
 * Checks CStringManager against small test language folders: the caption and tooltip of a language
 * and id, "Kein Text" for an id the language does not hold, "Keine Language" for an unknown
 * language name, the wrappers that mark empty texts, language listing and numbering, and how Load
 * treats repeated, unnamed and broken files. The StringManager fixture loads the basic folder
 * afresh before each test, while the StringManagerFiles tests build their own store. The instance
 * tests load the process-wide store and clear it again at their end.
 */
#include "localisation/StringManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

// Root of the test language folders; each test loads one subfolder of it: basic, samename,
// inherit, emptyname or broken.
const std::string kLanguages = TORVANA_TEST_DATA_DIR "/languages";

// Collects the listed names through GetLanguageNames's out-parameter so a test can compare them in
// one expression.
std::vector<std::string> Names(CStringManager& strings)
{
    std::vector<std::string> names;
    strings.GetLanguageNames(names);
    return names;
}

class StringManager : public testing::Test
{
protected:
    // An ASSERT failing in SetUp stops the test before its body, so no test runs on a store that
    // did not load.
    void SetUp() override { ASSERT_TRUE(m_Strings.Load(kLanguages + "/basic")); }
    CStringManager m_Strings;
};

// One lookup: the language name as passed to GetText, the text id, whether the tooltip rather than
// the caption is asked for, and the exact bytes expected.
struct LookupCase
{
    const char* language;
    std::uint32_t id;
    bool tooltip;
    const char* text;
};

// Parameterised over LookupCase on top of the StringManager fixture, so every case starts from a
// freshly loaded basic folder.
class StringLookup : public StringManager, public testing::WithParamInterface<LookupCase>
{};

} // namespace

TEST_P(StringLookup, GetText)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(m_Strings.GetText(c.language, c.id, c.tooltip), c.text);
}

// Id 101 is an entry with empty texts, which GetText returns as empty strings rather than "Kein
// Text". Language names are matched case-sensitively, so "german" misses. The German expectations
// are split into two literals because a hex escape takes every hex digit after it, and "e" would
// otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    Basic, StringLookup,
    testing::Values(LookupCase{"English", 100, false, "Motor"},
                    LookupCase{"English", 100, true, "Motor of the axis"},
                    LookupCase{"English", 101, false, ""}, LookupCase{"English", 101, true, ""},
                    // The first of a repeated id wins.
                    LookupCase{"English", 103, false, "First"},
                    LookupCase{"English", 103, true, "First tip"},
                    // All three attributes are needed, Strings must sit at depth 3.
                    LookupCase{"English", 102, false, "Kein Text"},
                    LookupCase{"English", 104, true, "Kein Text"},
                    LookupCase{"English", 105, false, "Kein Text"},
                    LookupCase{"English", 106, false, "Kein Text"},
                    LookupCase{"English", 108, false, "Kein Text"},
                    LookupCase{"English", 999, true, "Kein Text"},
                    LookupCase{"German", 200, false,
                               "Gr\xf6\xdf"
                               "e"},
                    LookupCase{"German", 200, true, "\xc4nderung"},
                    LookupCase{"german", 100, false, "Keine Language"},
                    LookupCase{"", 100, false, "Keine Language"}));

// The wrappers turn an empty stored text into "------", but they pass "Kein Text" and "Keine
// Language" through unchanged.
TEST_F(StringManager, WindowAndTooltipTextMarkEmptyTexts)
{
    EXPECT_EQ(WindowText(m_Strings, "English", 100), "Motor");
    EXPECT_EQ(TooltipText(m_Strings, "English", 100), "Motor of the axis");
    EXPECT_EQ(WindowText(m_Strings, "English", 101), "------");
    EXPECT_EQ(TooltipText(m_Strings, "English", 101), "------");
    EXPECT_EQ(TooltipText(m_Strings, "English", 999), "Kein Text");
    EXPECT_EQ(WindowText(m_Strings, "French", 100), "Keine Language");
}

// Names come out in alphabetical order, and LanguageIndex numbers them from 1 in that order.
TEST_F(StringManager, ListsLanguagesInNameOrder)
{
    EXPECT_EQ(Names(m_Strings), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(m_Strings.LanguageIndex(),
              (std::map<int, std::string>{{1, "English"}, {2, "German"}}));
}

// An empty name is refused both before and after a language is set, and the refusal leaves the
// current language as it was.
TEST_F(StringManager, CurrentLanguage)
{
    EXPECT_FALSE(m_Strings.SetCurrentLanguage(""));
    EXPECT_TRUE(m_Strings.SetCurrentLanguage("English"));
    EXPECT_FALSE(m_Strings.SetCurrentLanguage(""));
    EXPECT_EQ(m_Strings.CurrentLanguage(), "English");
}

// Each Load discards what an earlier one read. After samename only Twin is listed. A failed load
// of a missing directory leaves the store empty, so Twin then answers "Keine Language". A path to
// a single file is refused as well.
TEST_F(StringManager, LoadStartsAfreshAndFailsOnMissingDirectory)
{
    ASSERT_TRUE(m_Strings.Load(kLanguages + "/samename"));
    EXPECT_EQ(Names(m_Strings), (std::vector<std::string>{"Twin"}));

    EXPECT_FALSE(m_Strings.Load(kLanguages + "/does-not-exist"));
    EXPECT_TRUE(Names(m_Strings).empty());
    EXPECT_EQ(m_Strings.GetText("Twin", 3, false), "Keine Language");
    EXPECT_FALSE(m_Strings.Load(kLanguages + "/basic/English.xml"));
}

// Two files in samename both name Twin; only the later one's ids remain, so id 1 is gone while id
// 3 answers.
TEST(StringManagerFiles, SecondFileOfALanguageReplacesTheFirst)
{
    CStringManager strings;
    ASSERT_TRUE(strings.Load(kLanguages + "/samename"));
    EXPECT_EQ(strings.GetText("Twin", 1, false), "Kein Text");
    EXPECT_EQ(strings.GetText("Twin", 3, false), "three");
}

// A file without a language name adds its entries to the language read just before it (here Alpha)
// and gets no list entry of its own.
TEST(StringManagerFiles, FileWithoutLanguageNameFillsThePreviousLanguage)
{
    CStringManager strings;
    ASSERT_TRUE(strings.Load(kLanguages + "/inherit"));
    EXPECT_EQ(Names(strings), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(strings.GetText("Alpha", 1, false), "Kein Text");
    EXPECT_EQ(strings.GetText("Alpha", 2, false), "unnamed two");
    EXPECT_EQ(strings.GetText("Beta", 5, false), "beta five");
}

// A language with an empty name is reachable through GetText("") but is left out of the names and
// the index. It still counts in the numbering, so Gamma gets 2 and not 1.
TEST(StringManagerFiles, NamelessLanguageIsNotListedButCounted)
{
    CStringManager strings;
    ASSERT_TRUE(strings.Load(kLanguages + "/emptyname"));
    EXPECT_EQ(Names(strings), (std::vector<std::string>{"Gamma"}));
    EXPECT_EQ(strings.LanguageIndex(), (std::map<int, std::string>{{2, "Gamma"}}));
    EXPECT_EQ(strings.GetText("", 1, false), "nameless");
}

// A broken file keeps the entries parsed before its fault, and the load goes on with the next
// file.
TEST(StringManagerFiles, BrokenFilesKeepWhatTheyDeliveredAndDoNotStopTheLoad)
{
    CStringManager strings;
    ASSERT_TRUE(strings.Load(kLanguages + "/broken"));
    EXPECT_EQ(strings.GetText("Broken", 1, false), "before the fault");
    EXPECT_EQ(strings.GetText("Broken", 2, false), "Kein Text");
    EXPECT_EQ(strings.GetText("Mismatched", 1, false), "kept");
    EXPECT_EQ(strings.GetText("Good", 1, false), "fine");
    // Entity expansion must have been refused, not carried out.
    EXPECT_LT(strings.GetText("Laughs", 1, false).size(), 1000u);
    // Each broken file is named once, in path order, with the reader's reason;
    // the good one is not.
    std::vector<std::string> named;
    // Only the part after the last '/' is compared, since the full path depends on where the test
    // data lies.
    for (const CSkippedFile& file : strings.SkippedFiles()) {
        named.push_back(file.Path.substr(file.Path.rfind('/') + 1));
        EXPECT_FALSE(file.Reason.empty()) << file.Path;
    }
    EXPECT_EQ(named, (std::vector<std::string>{"a_truncated.xml", "b_laughs.xml",
                                               "c_mismatched.xml", "d_noise.xml"}));
    // LoadProblems holds one line per skipped file, in the form SkippedFileLine gives it.
    ASSERT_EQ(strings.LoadProblems().size(), 4u);
    EXPECT_EQ(strings.LoadProblems()[0], SkippedFileLine(strings.SkippedFiles()[0]));
}

// Instance returns the same store on every call, and the free WindowText and TooltipText read from
// it. Clear empties it again, after which lookups answer "Keine Language".
TEST(StringManagerInstance, FreeFunctionsUseTheProcessWideStore)
{
    IStringManager* strings = IStringManager::Instance();
    ASSERT_EQ(strings, IStringManager::Instance());
    ASSERT_TRUE(strings->Load(kLanguages + "/basic"));
    EXPECT_EQ(WindowText("English", 100), "Motor");
    EXPECT_EQ(TooltipText("German", 100), "Motor der Achse");
    EXPECT_EQ(WindowText("English", 101), "------");
    strings->Clear();
    EXPECT_EQ(WindowText("English", 100), "Keine Language");
}

// A label shows the default material in the language asked for, whichever
// language wrote it into the record; a name of the user's own, or a language
// without a word for it, shows the stored name. Reading a label back keeps
// the stored spelling of the default material.
TEST(StringManagerInstance, MaterialNamesShownAndStored)
{
    // The shipped files are loaded because the default material words come from them.
    IStringManager* strings = IStringManager::Instance();
    ASSERT_TRUE(strings->Load(TORVANA_CONFIG_DIR "/Sprachen"));
    struct Case
    {
        const char* stored;
        const char* language;
        const char* shown;
    };
    // Each case is checked both ways: the stored name shows as given, and reading that shown text
    // back returns the stored spelling. Lower-case "steel" is not taken for the default, so the
    // match is case-sensitive.
    for (const Case& c : {Case{"Steel", "German", "Stahl"}, Case{"Stahl", "English", "Steel"},
                          Case{"Steel", "English", "Steel"}, Case{"Bronze", "German", "Bronze"},
                          Case{"steel", "German", "steel"}, Case{"Steel", "Klingon", "Steel"}}) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.language);
        EXPECT_EQ(ShownMaterialName(c.stored, c.language), c.shown);
        EXPECT_EQ(StoredMaterialName(c.shown, c.stored, c.language), c.stored);
    }
    // A name the user typed over the default is taken as typed.
    EXPECT_EQ(StoredMaterialName("Bronze", "Steel", "English"), "Bronze");
    // Typing the German default word over a name of the user's own stores that word as typed.
    EXPECT_EQ(StoredMaterialName("Stahl", "Bronze", "German"), "Stahl");
    strings->Clear();
}
