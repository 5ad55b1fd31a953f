#include "localisation/StringManager.h"

#include <gtest/gtest.h>

#include <cstring>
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
    for (std::uint32_t id : {0,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14, 16, 17, 19, 20,
                             22, 23, 24, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 39}) {
        ids.push_back(5000 + id);
    }
    for (std::uint32_t id = 5040; id <= 5049; ++id) {
        ids.push_back(id);
    }
    for (std::uint32_t id = 25010; id <= 25017; ++id) {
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
