// Numbers as typed into a field: what is taken and what is refused.

#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

using Veltrano::Common::ParseNumberText;

namespace {

struct SCase
{
    const char* Text;
    std::optional<double> Value; // nullopt: refused
};

const SCase Cases[] = {
    {"20", 20.0},
    {"-2.5", -2.5},
    {"+3", 3.0},
    {"  12.25 ", 12.25},
    {"1,5", 1.5},
    {"1.5", 1.5},
    {".5", 0.5},
    {",5", 0.5},
    {"5.", 5.0},
    {"0,125", 0.125}, // a leading 0 is never a thousands group
    {"12,5", 12.5},
    {"1,2345", 1.2345},
    {"1234,567", 1234.567}, // four digits before the comma: no group
    {"1.200", 1.2},         // the point is the fields' own mark
    {"-0", 0.0},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {",", std::nullopt},
    {"abc", std::nullopt},
    {"2o", std::nullopt},
    {"o2", std::nullopt},
    {"1.200,5", std::nullopt},
    {"1,200.5", std::nullopt},
    {"20.5.3", std::nullopt},
    {"1,200", std::nullopt}, // 1.2 or 1200: not guessed
    {"-12,000", std::nullopt},
    {"1 200", std::nullopt},
    {"--1", std::nullopt},
    {"1-", std::nullopt},
    {"1e3", std::nullopt},
    {"1e39", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"0x10", std::nullopt},
    {"3.4e38", std::nullopt},
};

} // namespace

TEST(NumberText, WholeNumbersOnly)
{
    for (const SCase& c : Cases) {
        const std::optional<double> got = ParseNumberText(c.Text);
        ASSERT_EQ(got.has_value(), c.Value.has_value()) << '"' << c.Text << '"';
        if (c.Value) {
            EXPECT_DOUBLE_EQ(*got, *c.Value) << '"' << c.Text << '"';
        }
    }
}

TEST(NumberText, ACommaReaderHasNoThousandsGroups)
{
    // Where the comma is the reader's decimal mark, "1,200" is 1.2; the point
    // stays a decimal mark, as project files and many users write it.
    const SCase cases[] = {
        {"1,200", 1.2},
        {"-12,000", -12.0},
        {"20,000", 20.0},
        {"1.200", std::nullopt}, // 1200 or 1,2: not guessed
        {"-12.500", std::nullopt},
        {"0.200", 0.2}, // a leading 0 is never a thousands group
        {"1234.500", 1234.5},
        {"1.2", 1.2},
        {"1.20", 1.2},
        {"1.2000", 1.2},
        {"0,125", 0.125},
        {"1,5", 1.5},
        {"1.200,5", std::nullopt},
        {"1,200.5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"2o", std::nullopt},
    };
    for (const SCase& c : cases) {
        const std::optional<double> got = ParseNumberText(c.Text, ',');
        ASSERT_EQ(got.has_value(), c.Value.has_value()) << '"' << c.Text << '"';
        if (c.Value) {
            EXPECT_DOUBLE_EQ(*got, *c.Value) << '"' << c.Text << '"';
        }
    }
}

TEST(NumberText, FiniteAsAFloat)
{
    // 340282346638528859811704183484516925440 is the largest float; one more
    // digit is beyond it, although a double still holds it.
    const std::string largest = "340282346638528859811704183484516925440";
    ASSERT_TRUE(ParseNumberText(largest).has_value());
    EXPECT_EQ(static_cast<float>(*ParseNumberText(largest)), std::numeric_limits<float>::max());
    EXPECT_FALSE(ParseNumberText(largest + "0").has_value());
    EXPECT_FALSE(ParseNumberText("-" + largest + "0").has_value());
}

TEST(NumberText, APossibleThousandsGroupNamesBothReadings)
{
    struct SGroupCase
    {
        const char* Text;
        char Mark;
        const char* Group;
        const char* Decimal;
    };
    const SGroupCase cases[] = {
        {"1.200", ',', "1200", "1,2"},           {"12.500", ',', "12500", "12,5"},
        {"-1.000", ',', "-1000", "-1"},          {"1,200", '.', "1200", "1.2"},
        {" 999,999 ", '.', "999999", "999.999"}, {"+4,050", '.', "4050", "4.05"},
    };
    for (const SGroupCase& c : cases) {
        const Veltrano::Common::SNumberReading reading =
            Veltrano::Common::ReadNumberText(c.Text, c.Mark);
        EXPECT_FALSE(reading.Value.has_value()) << c.Text;
        EXPECT_EQ(reading.Refusal, Veltrano::Common::ENumberRefusal::ThousandsGroup) << c.Text;
        EXPECT_EQ(reading.GroupReading, c.Group) << c.Text;
        EXPECT_EQ(reading.DecimalReading, c.Decimal) << c.Text;
    }
    // The reader's own mark is never a group; other refusals name no reading.
    EXPECT_EQ(Veltrano::Common::ReadNumberText("1,200", ',').Value, 1.2);
    EXPECT_EQ(Veltrano::Common::ReadNumberText("1.200", '.').Value, 1.2);
    const Veltrano::Common::SNumberReading letters = Veltrano::Common::ReadNumberText("1e39");
    EXPECT_EQ(letters.Refusal, Veltrano::Common::ENumberRefusal::NotANumber);
    EXPECT_TRUE(letters.GroupReading.empty());
}

TEST(NumberText, MinusZeroIsZero)
{
    const std::optional<double> zero = ParseNumberText("-0,000", ',');
    ASSERT_TRUE(zero.has_value());
    EXPECT_FALSE(std::signbit(*zero));
}
