// Consistency of the language files that ship with the program: both
// languages must offer the same texts, every caption must show something,
// and nothing may arrive garbled through a wrong encoding.
#include "localisation/StringManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

const std::string kDirectory = TORVANA_CONFIG_DIR "/Sprachen";

struct SShippedFile
{
    const char* language;
    const char* file;
};

const SShippedFile kShipped[] = {{"English", "English.xml"}, {"German", "German.xml"}};

// The material labels of the two pulley wheels show a material name, which
// the window-text service takes from the default material text instead.
bool CaptionMayBeEmpty(std::uint32_t id)
{
    return id == 1335 || id == 1338;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t CountOccurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

std::string Ids(const std::set<std::uint32_t>& ids)
{
    std::ostringstream out;
    for (std::uint32_t id : ids)
        out << id << ' ';
    return out.str();
}

class LanguageFiles : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Strings.Load(kDirectory));
        for (const SShippedFile& shipped : kShipped)
            s_Ids.push_back(DefinedIds(shipped.language));
    }

    // Every id the language answers for; text ids are 16-bit in practice.
    static std::set<std::uint32_t> DefinedIds(const std::string& language)
    {
        std::set<std::uint32_t> ids;
        for (std::uint32_t id = 0; id <= 0xFFFF; ++id)
            if (s_Strings.GetText(language, id, false) != "Kein Text")
                ids.insert(id);
        return ids;
    }

    static std::vector<std::string> AllTexts(std::uint32_t id)
    {
        std::vector<std::string> texts;
        for (const SShippedFile& shipped : kShipped)
            for (bool tooltip : {false, true})
                texts.push_back(s_Strings.GetText(shipped.language, id, tooltip));
        return texts;
    }

    static CStringManager s_Strings;
    static std::vector<std::set<std::uint32_t>> s_Ids;
};

CStringManager LanguageFiles::s_Strings;
std::vector<std::set<std::uint32_t>> LanguageFiles::s_Ids;

} // namespace

TEST_F(LanguageFiles, BothLanguagesDefineTheSameIds)
{
    ASSERT_EQ(s_Ids.size(), 2u);
    std::set<std::uint32_t> onlyEnglish;
    std::set<std::uint32_t> onlyGerman;
    for (std::uint32_t id : s_Ids[0])
        if (!s_Ids[1].count(id))
            onlyEnglish.insert(id);
    for (std::uint32_t id : s_Ids[1])
        if (!s_Ids[0].count(id))
            onlyGerman.insert(id);
    EXPECT_TRUE(onlyEnglish.empty()) << "missing in German: " << Ids(onlyEnglish);
    EXPECT_TRUE(onlyGerman.empty()) << "missing in English: " << Ids(onlyGerman);
    EXPECT_GT(s_Ids[0].size(), 300u);
}

TEST_F(LanguageFiles, EveryEntryOfAFileIsTaken)
{
    // An entry without all three attributes, with a repeated id or at the
    // wrong depth is dropped silently by the reader.
    for (std::size_t i = 0; i < std::size(kShipped); ++i) {
        const std::string raw = ReadFile(kDirectory + "/" + kShipped[i].file);
        ASSERT_FALSE(raw.empty()) << kShipped[i].file;
        EXPECT_EQ(CountOccurrences(raw, "<Strings "), s_Ids[i].size()) << kShipped[i].file;
    }
}

TEST_F(LanguageFiles, FilesDeclareLatin1)
{
    for (const SShippedFile& shipped : kShipped) {
        const std::string raw = ReadFile(kDirectory + "/" + shipped.file);
        const std::string declaration = raw.substr(0, raw.find("?>"));
        EXPECT_NE(declaration.find("encoding=\"ISO-8859-1\""), std::string::npos) << shipped.file;
    }
}

TEST_F(LanguageFiles, CaptionsAreNeverEmpty)
{
    for (const SShippedFile& shipped : kShipped)
        for (std::uint32_t id : s_Ids[0]) {
            if (CaptionMayBeEmpty(id))
                continue;
            EXPECT_FALSE(s_Strings.GetText(shipped.language, id, false).empty())
                << shipped.language << " " << id;
        }
}

TEST_F(LanguageFiles, TooltipsAreTranslatedTogether)
{
    // A tooltip given in one language only shows "------" in the other.
    for (std::uint32_t id : s_Ids[0]) {
        const bool english = !s_Strings.GetText("English", id, true).empty();
        const bool german = !s_Strings.GetText("German", id, true).empty();
        EXPECT_EQ(english, german) << id;
    }
}

TEST_F(LanguageFiles, NoPlaceholderTexts)
{
    for (std::uint32_t id : s_Ids[0])
        for (const std::string& text : AllTexts(id)) {
            EXPECT_EQ(text.find("------"), std::string::npos) << id << ": " << text;
            EXPECT_EQ(text.find("Kein Text"), std::string::npos) << id << ": " << text;
            EXPECT_EQ(text.find("Keine Language"), std::string::npos) << id << ": " << text;
        }
}

TEST_F(LanguageFiles, TextsArePrintableLatin1)
{
    for (std::uint32_t id : s_Ids[0])
        for (const std::string& text : AllTexts(id))
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto byte = static_cast<unsigned char>(text[i]);
                // Control characters, and the range where Windows-1252 keeps
                // its dashes and ellipsis, which Latin-1 lacks.
                EXPECT_FALSE(byte < 0x20 || (byte >= 0x7F && byte <= 0x9F))
                    << id << ": byte " << int(byte) << " in " << text;
                // A UTF-8 sequence read as Latin-1: "Ã" or "Â" and a byte of
                // the continuation range.
                if ((byte == 0xC3 || byte == 0xC2) && i + 1 < text.size()) {
                    const auto next = static_cast<unsigned char>(text[i + 1]);
                    EXPECT_FALSE(next >= 0x80 && next <= 0xBF) << id << ": " << text;
                }
            }
}

TEST_F(LanguageFiles, CaptionsHaveAtMostOneWellFormedMnemonic)
{
    for (const SShippedFile& shipped : kShipped)
        for (std::uint32_t id : s_Ids[0]) {
            const std::string text = s_Strings.GetText(shipped.language, id, false);
            int mnemonics = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (text[i] != '&')
                    continue;
                if (i + 1 < text.size() && text[i + 1] == '&') {
                    ++i;
                    continue;
                }
                ++mnemonics;
                const bool marksCharacter = i + 1 < text.size() && text[i + 1] != ' ';
                EXPECT_TRUE(marksCharacter) << shipped.language << " " << id << ": " << text;
            }
            EXPECT_LE(mnemonics, 1) << shipped.language << " " << id << ": " << text;
        }
}
