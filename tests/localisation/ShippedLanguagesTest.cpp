#include "localisation/StringManager.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

// Counts the printf conversions of a message text; -1 when one of them is
// not a floating one (the callers pass doubles only) or a "%" stands alone.
int FloatConversions(const std::string& text)
{
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        ++i;
        if (i < text.size() && text[i] == '%') {
            continue;
        }
        while (i < text.size() && std::strchr("-+ #0", text[i]) != nullptr) {
            ++i;
        }
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                ++i;
            }
        }
        if (i >= text.size() || std::strchr("fFeEgG", text[i]) == nullptr) {
            return -1;
        }
        ++count;
    }
    return count;
}

std::vector<std::uint32_t> RequiredIds()
{
    std::vector<std::uint32_t> ids{1520, 1521, 1522, 1562, 1563,  1565,  1568, 1569,
                                   1570, 4000, 4100, 4200, 10100, 25000, 25001};
    for (std::uint32_t id : {0,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14, 16, 17, 19, 20, 22,
                             23, 24, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}) {
        ids.push_back(5000 + id);
    }
    for (std::uint32_t id = 5040; id <= 5049; ++id) {
        ids.push_back(id);
    }
    for (std::uint32_t id = 25010; id <= 25017; ++id) {
        ids.push_back(id);
    }
    // The help without a viewer, the reasons of a failed save, the filters
    // of the project file dialogs.
    for (std::uint32_t id = 27510; id <= 27519; ++id) {
        ids.push_back(id);
    }
    // The cycle dialog's buttons and the texts of refused entries.
    for (std::uint32_t id = 27600; id <= 27608; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// How many values the callers pass with each message text.
int ValuesPassed(std::uint32_t id)
{
    switch (id) {
    case 5006: // rated revs, motor revs
    case 5011: // max input revs, speed
    case 5012: // max torque, torque
    case 5013: // rated load torque, effective torque
    case 5016: // torque, max load torque
    case 5020: // effective torque, rated load torque
        return 2;
    case 5017: // inertia ratio
        return 1;
    default:
        return 0;
    }
}

class ShippedLanguages : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(s_Strings.Load(TORVANA_CONFIG_DIR "/Sprachen")); }
    static CStringManager s_Strings;
};

CStringManager ShippedLanguages::s_Strings;

} // namespace

TEST_F(ShippedLanguages, AreEnglishAndGerman)
{
    std::vector<std::string> names;
    s_Strings.GetLanguageNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"English", "German"}));
}

TEST_F(ShippedLanguages, DefineEveryTextTheProgramAsksFor)
{
    for (const char* language : {"English", "German"}) {
        for (std::uint32_t id : RequiredIds()) {
            std::string text = s_Strings.GetText(language, id, false);
            EXPECT_NE(text, "Kein Text") << language << " " << id;
            EXPECT_FALSE(text.empty()) << language << " " << id;
        }
    }
}

TEST_F(ShippedLanguages, GiveTheirReadersDecimalMark)
{
    EXPECT_EQ(DecimalMark(s_Strings, "English"), '.');
    EXPECT_EQ(DecimalMark(s_Strings, "German"), ',');
    // A language the store does not know writes numbers as files do.
    EXPECT_EQ(DecimalMark(s_Strings, "Klingon"), '.');
}

TEST_F(ShippedLanguages, MessageTextsTakeTheirValuesAsFloats)
{
    for (const char* language : {"English", "German"}) {
        for (std::uint32_t id = 5000; id <= 5049; ++id) {
            std::string text = s_Strings.GetText(language, id, false);
            if (text == "Kein Text") {
                continue;
            }
            EXPECT_EQ(FloatConversions(text), ValuesPassed(id))
                << language << " " << id << ": " << text;
        }
    }
}

TEST_F(ShippedLanguages, MaterialNamesAreTheOnesTheDensityDialogKnows)
{
    EXPECT_EQ(s_Strings.GetText("English", 1565, false), "Steel");
    EXPECT_EQ(s_Strings.GetText("German", 1565, false), "Stahl");
    EXPECT_EQ(s_Strings.GetText("English", 1568, false), "Aluminium");
    EXPECT_EQ(s_Strings.GetText("German", 1568, false), "Aluminium");
}

TEST_F(ShippedLanguages, TextsAreLatin1NotUtf8)
{
    // A file saved as UTF-8 under a Latin-1 declaration would arrive as
    // two-byte garbage per umlaut.
    bool umlautSeen = false;
    for (const char* language : {"English", "German"}) {
        for (std::uint32_t id : RequiredIds()) {
            for (bool tooltip : {false, true}) {
                std::string text = s_Strings.GetText(language, id, tooltip);
                for (std::size_t i = 0; i < text.size(); ++i) {
                    auto byte = static_cast<unsigned char>(text[i]);
                    umlautSeen = umlautSeen || byte == 0xE4 || byte == 0xF6 || byte == 0xFC;
                    if (byte == 0xC3 && i + 1 < text.size()) {
                        auto next = static_cast<unsigned char>(text[i + 1]);
                        EXPECT_FALSE(next >= 0x80 && next <= 0xBF) << language << " " << id;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(umlautSeen);
}

namespace {

// A caption as the help quotes it: no mnemonic, no trailing dots, UTF-8.
std::string AsQuoted(const std::string& caption)
{
    std::string text;
    for (char c : caption) {
        if (c == '&') {
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    while (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// The help tells the user which group, tab, button and menu item to use by
// its caption; renaming one in a language file must not leave the help
// naming something the window no longer shows.
TEST_F(ShippedLanguages, HelpNamesWhatTheWindowShows)
{
    std::vector<std::uint32_t> ids{IDC_MOTOR_GROUP,
                                   IDC_GEARBOX_GROUP,
                                   IDC_PULLEY_GROUP,
                                   IDC_RESULTS_GROUP,
                                   IDC_GEAR_CHECK,
                                   IDC_PULLEY_CHECK,
                                   IDC_BRAKE,
                                   IDC_INPUT_METHOD_GROUP,
                                   IDS_TAB_CONVEYOR,
                                   IDS_TAB_STEERING_RACK,
                                   IDS_TAB_BALL_SCREW,
                                   IDC_TRAPEZ,
                                   IDC_MULTI_MOVE_CYCLE,
                                   IDC_CYCLE_INSERT_PHASE,
                                   IDC_CYCLE_DELETE_PHASE,
                                   IDC_SUGGEST_MOTOR,
                                   IDC_RANKING_USE,
                                   IDC_RANKING_SEARCH_LABEL,
                                   IDS_TAB_SPEED,
                                   IDS_TAB_TORQUE,
                                   IDS_TAB_TORQUE_SPEED,
                                   IDS_MENU_EXPORT_REPORT,
                                   IDS_MENU_PRINT,
                                   IDS_MENU_EXPORT_CSV,
                                   ID_FILE_NEW,
                                   ID_FILE_OPEN,
                                   ID_FILE_SAVE,
                                   ID_FILE_SAVE_AS,
                                   ID_FILE_DEFAULT_VARIABLES,
                                   ID_FILE_COMMENT};
    for (std::uint32_t word = 0; word < 6; ++word) {
        ids.push_back(IDS_STATUS_WORD_FIRST + word);
    }
    for (auto [language, page] : {std::pair{"English", "VORTA_Torvana_EN.html"},
                                  std::pair{"German", "VORTA_Torvana_DE.html"}}) {
        const std::string help = ReadFile(std::string(TORVANA_HELP_SOURCE_DIR "/") + page);
        ASSERT_FALSE(help.empty()) << page;
        for (std::uint32_t id : ids) {
            const std::string caption = AsQuoted(s_Strings.GetText(language, id, false));
            EXPECT_NE(help.find(caption), std::string::npos)
                << page << " does not name " << id << " \"" << caption << "\"";
        }
    }
}
