// Numbers as typed into a field: what is taken and what is refused.

#include "common/NumberText.h"

#include <gtest/gtest.h>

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
        {"1.200", 1.2},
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
