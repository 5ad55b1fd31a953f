/*
 * Checks that SafeFormat fills a format string from a vector of doubles, in order. Only the
 * conversions e, E, f, F, g and G take an argument, with flags, width, precision and an l modifier
 * allowed. Any other conversion, an incomplete one, or one with no argument left is copied
 * literally and uses no argument.
 */
#include "engine/SafeFormat.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

struct FormatCase
{
    // Becomes the suffix of the parameterized test's name through the naming lambda below, so each
    // name must be a unique identifier.
    const char* name;
    std::string format;
    std::vector<double> args;
    std::string expected;
};

class SafeFormatTest : public ::testing::TestWithParam<FormatCase>
{};

TEST_P(SafeFormatTest, FormatsOnlyFloatingConversions)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(SafeFormat(c.format, c.args), c.expected);
}

const double kInf = std::numeric_limits<double>::infinity();

// The capped cases show that width and precision are each held to 100. %99999f pads to 100
// characters (92 spaces, then 1.000000), and %.99999999999f gives 100 fraction digits. Literal
// conversions use no argument, so in StringConversionLiteral the 2 goes to %.1f.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFormatTest,
    ::testing::Values(
        FormatCase{"PlainText", "no placeholder", {1.0}, "no placeholder"},
        FormatCase{"Empty", "", {}, ""},
        FormatCase{
            "TwoValuesInOrder", "max %.3f, is %.1f", {3000, 3500.25}, "max 3000.000, is 3500.2"},
        FormatCase{"DefaultPrecision", "%f", {1.5}, "1.500000"},
        FormatCase{"AllLetters",
                   "%e|%E|%g|%G|%F",
                   {1.5, 1.5, 1.5, 0.0001, 2},
                   "1.500000e+00|1.500000E+00|1.5|0.0001|2.000000"},
        FormatCase{"FlagsAndWidth",
                   "[%-8.2f][%+.1f][%08.2f][% .0f][%#.0f]",
                   {1.5, 2, -3.25, 4, 5},
                   "[1.50    ][+2.0][-0003.25][ 4][5.]"},
        FormatCase{"LengthModifierL", "%lf", {2}, "2.000000"},
        FormatCase{"PercentEscape", "100%% of %.0f%%", {7}, "100% of 7%"},
        FormatCase{"MissingArgumentKeptLiterally", "%.3f and %.2e", {1}, "1.000 and %.2e"},
        FormatCase{"NoArguments", "torque %.3f Nm", {}, "torque %.3f Nm"},
        FormatCase{"SurplusArgumentsIgnored", "%.0f", {1, 2, 3}, "1"},
        FormatCase{"StringConversionLiteral", "%s and %.1f", {2}, "%s and 2.0"},
        FormatCase{"WriteBackConversionLiteral", "%n%.1f", {2}, "%n2.0"},
        FormatCase{"IntegerAndPointerLiteral", "%d %x %p %c %i %u", {1}, "%d %x %p %c %i %u"},
        FormatCase{"StarWidthLiteral", "%*d|%*.*f|%.*f", {5, 1}, "%*d|%*.*f|%.*f"},
        FormatCase{"LongDoubleLiteral", "%Lf %hf %llf", {1}, "%Lf %hf %llf"},
        FormatCase{"HugeWidthCapped", "%99999f", {1}, std::string(100 - 8, ' ') + "1.000000"},
        FormatCase{"HugePrecisionCapped", "%.99999999999f", {0.5}, "0.5" + std::string(99, '0')},
        FormatCase{"TrailingPercent", "50%", {1}, "50%"},
        FormatCase{"IncompleteConversion", "%-5.", {1}, "%-5."},
        FormatCase{"PercentAfterFlags", "%-%.1f", {1}, "%-1.0"},
        FormatCase{"NonFinite", "%.1f", {kInf}, "inf"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(SafeFormat, LongOutputIsNotCutShort)
{
    // With no fraction, 1e300 prints as a 1 followed by 300 digits, 301 characters, so output this
    // long must come back whole.
    EXPECT_EQ(SafeFormat("%.0f", {1e300}).size(), 301u);
}

TEST(SafeFormat, WritesTheDecimalMarkGivenInNumbersOnly)
{
    // The text around the numbers keeps its points: a version, a date.
    EXPECT_EQ(SafeFormat("v01.00.043 %.3f kg, %.1e; %g. %.0f", {20.0, 2.25, 0.5, 3.0}, ','),
              "v01.00.043 20,000 kg, 2,2e+00; 0,5. 3");
    EXPECT_EQ(SafeFormat("%.3f", {20.0}, '.'), "20.000");
    // Infinity has no decimal mark, so passing a comma leaves it unchanged.
    EXPECT_EQ(SafeFormat("%.1f", {kInf}, ','), "inf");
}

TEST(SafeFormat, WritesADecimalPointUnderACommaLocale)
{
    const CCommaLocale comma;
    // Skips rather than fails where the comma locale cannot be activated. Otherwise, the points in
    // the expected text show that SafeFormat ignores the active locale's decimal mark by default.
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(SafeFormat("max %.3f, is %.1e", {3000.5, 2.25}), "max 3000.500, is 2.2e+00");
}

} // namespace
