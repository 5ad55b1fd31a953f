// Text forms are what project files hold, so they are pinned down exactly.

#include "common/Any.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using Veltrano::Common::AnyCast;
using Veltrano::Common::AnyFromText;
using Veltrano::Common::AnyToText;
using Veltrano::Common::CAny;
using Veltrano::Common::FloatAsWritten;

namespace {

struct ToTextCase
{
    CAny value;
    const char* text;
};

class AnyToTextTest : public testing::TestWithParam<ToTextCase>
{};

TEST_P(AnyToTextTest, WritesClassicText)
{
    std::string text;
    ASSERT_TRUE(AnyToText(text, GetParam().value, nullptr));
    EXPECT_EQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AnyToTextTest,
    testing::Values(ToTextCase{CAny(0.3f), "0.3"}, ToTextCase{CAny(100.0f), "100"},
                    ToTextCase{CAny(90.0f), "90"}, ToTextCase{CAny(7870.0f), "7870"},
                    ToTextCase{CAny(0.0001f), "0.0001"}, ToTextCase{CAny(0.00001f), "1e-05"},
                    ToTextCase{CAny(123456.7f), "123457"},
                    ToTextCase{CAny(1234567.0f), "1.23457e+06"},
                    ToTextCase{CAny(166.66667f), "166.667"}, ToTextCase{CAny(-2.5f), "-2.5"},
                    ToTextCase{CAny(0.0f), "0"}, ToTextCase{CAny(-17), "-17"},
                    ToTextCase{CAny(4000000000u), "4000000000"},
                    ToTextCase{CAny(static_cast<short>(-3)), "-3"}, ToTextCase{CAny('A'), "A"},
                    ToTextCase{CAny(static_cast<unsigned char>('z')), "z"},
                    ToTextCase{CAny(std::string(" a  b ")), " a  b "}));

// When writing fails, the output string keeps its old content, so a caller can keep a default text
// in it and still find it there.
TEST(AnyToText, EmptyValueFailsAndLeavesTextAlone)
{
    std::string text = "before";
    EXPECT_FALSE(AnyToText(text, CAny(), nullptr));
    EXPECT_EQ(text, "before");
}

// An empty CAny has no held type to parse into, so reading fails and the value stays empty instead
// of taking on some type.
TEST(AnyFromText, EmptyValueFailsAndStaysEmpty)
{
    CAny value;
    EXPECT_FALSE(AnyFromText(value, "1", nullptr));
    EXPECT_TRUE(value.Empty());
}

struct FloatCase
{
    // `ok` is the expected return of AnyFromText, and `value` is compared only when `ok` is true.
    // The failing cases still carry a value, as with "1e60", but it is never checked.
    const char* text;
    bool ok;
    float value;
};

class AnyFromTextFloat : public testing::TestWithParam<FloatCase>
{};

TEST_P(AnyFromTextFloat, ReadsLeadingNumber)
{
    // The value starts as a float -1. The type assertion runs even after a failed read, so every
    // case proves that parsing never replaces the held float with another type.
    CAny value(-1.0f);
    EXPECT_EQ(AnyFromText(value, GetParam().text, nullptr), GetParam().ok);
    ASSERT_EQ(value.Type(), typeid(float));
    if (GetParam().ok) {
        EXPECT_EQ(*AnyCast<float>(&value), GetParam().value);
    }
}

// "0x10" reads as 0 because float reading takes the leading "0" and stops at the "x". "-0.25mm"
// shows that trailing letters after the number are ignored.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnyFromTextFloat,
    testing::Values(FloatCase{"12abc", true, 12.0f}, FloatCase{"", false, 0.0f},
                    FloatCase{"  7.5", true, 7.5f}, FloatCase{"1e3", true, 1000.0f},
                    FloatCase{"0.3", true, 0.3f}, FloatCase{"abc", false, 0.0f},
                    // Hexadecimal is for integers only.
                    FloatCase{"0x10", true, 0.0f}, FloatCase{"+2.5", true, 2.5f},
                    FloatCase{".5", true, 0.5f}, FloatCase{"-0.25mm", true, -0.25f},
                    // An exponent without digits spoils the number.
                    FloatCase{"1e", false, 0.0f}, FloatCase{"-", false, 0.0f},
                    // What the writer writes for non-finite values reads back;
                    // words that merely begin like them do not.
                    FloatCase{"inf", true, std::numeric_limits<float>::infinity()},
                    FloatCase{" -inf", true, -std::numeric_limits<float>::infinity()},
                    FloatCase{"INF", true, std::numeric_limits<float>::infinity()},
                    FloatCase{"info", false, 0.0f}, FloatCase{"nanny", false, 0.0f},
                    FloatCase{"in", false, 0.0f},
                    // Underflow reads as zero; overflow fails.
                    FloatCase{"1e-60", true, 0.0f}, FloatCase{"1e60", false, 3.40282347e+38f}));

// NaN never compares equal, even to itself, so isnan and signbit check it instead. The expected
// sign comes from whether the text begins with a minus.
TEST(AnyFromTextFloat, NanReadsBackWithEitherSign)
{
    for (const char* text : {"nan", "-nan", "NaN"}) {
        CAny value(1.0f);
        EXPECT_TRUE(AnyFromText(value, text, nullptr)) << text;
        EXPECT_TRUE(std::isnan(*AnyCast<float>(&value))) << text;
        EXPECT_EQ(std::signbit(*AnyCast<float>(&value)), text[0] == '-') << text;
    }
}

// What a file gives back for a float: six significant digits, the sign of a
// zero and of a NaN kept.
TEST(FloatAsWritten, KeepsSixDigitsAndSigns)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Each pair holds a float and what reading back its six-digit text gives. For example, 1234567
    // writes as "1.23457e+06" and reads back as 1234570, and the smallest subnormal comes back as
    // 1.4013e-45.
    const struct
    {
        float value;
        float read;
    } cases[] = {
        {166.66667f, 166.667f},          {1234567.0f, 1234570.0f}, {0.1f, 0.1f}, {-2.5f, -2.5f},
        {3.40282347e+38f, 3.40282e+38f}, {1.4e-45f, 1.4013e-45f},  {inf, inf},   {-inf, -inf}};
    for (const auto& c : cases)
        EXPECT_EQ(FloatAsWritten(c.value), c.read) << c.value;

    // Negative zero compares equal to 0.0f, so only signbit can show that its sign survives the
    // write and the read.
    EXPECT_TRUE(std::signbit(FloatAsWritten(-0.0f)));
    EXPECT_EQ(FloatAsWritten(-0.0f), 0.0f);
    // A NaN with its sign bit set must stay NaN and keep that sign after the round trip.
    const float nan = FloatAsWritten(-std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_TRUE(std::signbit(nan));
}

struct UnsignedCase
{
    const char* text;
    bool ok;
    unsigned int value;
};

class AnyFromTextUnsigned : public testing::TestWithParam<UnsignedCase>
{};

TEST_P(AnyFromTextUnsigned, ReadsDecimalOrLowerCaseHex)
{
    // The value starts at 77 so that each case overwrites a known non-zero value, and the type
    // must remain unsigned int.
    CAny value(77u);
    EXPECT_EQ(AnyFromText(value, GetParam().text, nullptr), GetParam().ok);
    ASSERT_EQ(value.Type(), typeid(unsigned int));
    if (GetParam().ok) {
        EXPECT_EQ(*AnyCast<unsigned int>(&value), GetParam().value);
    }
}

// Hex digits are taken only up to the first non-hex character: "0x1g" gives 1, and a bare "0x"
// gives 0. " 7 " shows that spaces around a decimal number are accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, AnyFromTextUnsigned,
    testing::Values(UnsignedCase{"0x1F", true, 31u}, UnsignedCase{"0x1f", true, 31u},
                    // Capital X is no hex prefix: "0" is read.
                    UnsignedCase{"0X1F", true, 0u}, UnsignedCase{"0x", true, 0u},
                    UnsignedCase{"0x1g", true, 1u},
                    // "0x" before a non-hex character reads "0".
                    UnsignedCase{"0xg", true, 0u}, UnsignedCase{"42", true, 42u},
                    UnsignedCase{" 7 ", true, 7u}, UnsignedCase{"", false, 0u}));

// Hexadecimal numbers are read as a 32-bit unsigned long, which saturates.
TEST(AnyFromText, HexBeyondThirtyTwoBitsSaturates)
{
    // 0x100000001 needs 33 bits, so the result clamps to 0xFFFFFFFF rather than wrapping round to
    // 1.
    CAny value(5u);
    ASSERT_TRUE(AnyFromText(value, "0x100000001", nullptr));
    EXPECT_EQ(*AnyCast<unsigned int>(&value), 0xFFFFFFFFu);

    // In a long, the hex text 0xFFFFFFFF ends up as -1, the 32-bit pattern with every bit set,
    // whatever the width of long.
    CAny number(0L);
    ASSERT_TRUE(AnyFromText(number, "0xFFFFFFFF", nullptr));
    EXPECT_EQ(*AnyCast<long>(&number), -1L);
}

// long and unsigned long hold 32 bits in the files' texts, whatever the
// width of long here.
struct LongCase
{
    const char* text;
    bool ok;
    long value;
};

class AnyFromTextLong : public testing::TestWithParam<LongCase>
{};

TEST_P(AnyFromTextLong, ReadsWithinThirtyTwoBits)
{
    CAny value(7L);
    EXPECT_EQ(AnyFromText(value, GetParam().text, nullptr), GetParam().ok);
    ASSERT_EQ(value.Type(), typeid(long));
    if (GetParam().ok) {
        EXPECT_EQ(*AnyCast<long>(&value), GetParam().value);
    }
}

// The bounds are the 32-bit signed range, and one past either end fails. The lower bound is
// written as -2147483647L - 1 so that no literal outside a 32-bit long appears.
INSTANTIATE_TEST_SUITE_P(Texts, AnyFromTextLong,
                         testing::Values(LongCase{"2147483647", true, 2147483647L},
                                         LongCase{"-2147483648", true, -2147483647L - 1},
                                         LongCase{"2147483648", false, 0},
                                         LongCase{"-2147483649", false, 0}));

// "-1" wraps to 0xFFFFFFFF instead of failing, the same result as "4294967295". "4294967296", one
// past the 32-bit maximum, fails.
TEST(AnyFromText, UnsignedLongWrapsAndOverflowsAtThirtyTwoBits)
{
    CAny value(7UL);
    ASSERT_TRUE(AnyFromText(value, "-1", nullptr));
    EXPECT_EQ(*AnyCast<unsigned long>(&value), 0xFFFFFFFFUL);
    ASSERT_TRUE(AnyFromText(value, "4294967295", nullptr));
    EXPECT_EQ(*AnyCast<unsigned long>(&value), 0xFFFFFFFFUL);
    EXPECT_FALSE(AnyFromText(value, "4294967296", nullptr));
}

TEST(AnyFromText, HexIsTakenIntoSignedIntegersToo)
{
    // A signed int also accepts the "0x" prefix, so "0x10" gives 16.
    CAny value(0);
    ASSERT_TRUE(AnyFromText(value, "0x10", nullptr));
    EXPECT_EQ(*AnyCast<int>(&value), 16);
}

TEST(AnyFromText, TextIsTakenUnchanged)
{
    // Reading into a string keeps leading, inner and trailing spaces exactly. Empty text is a
    // valid string, unlike for the number types, where "" fails.
    CAny value(std::string("old"));
    const std::string text = "  leading, inner  and trailing  ";
    ASSERT_TRUE(AnyFromText(value, text, nullptr));
    EXPECT_EQ(*AnyCast<std::string>(&value), text);

    ASSERT_TRUE(AnyFromText(value, "", nullptr));
    EXPECT_EQ(*AnyCast<std::string>(&value), "");
}

TEST(AnyEquality, TypeDecidesBeforeValue)
{
    // An int 1 and an unsigned 1 are unequal, so values of different held types never compare
    // equal. An empty CAny equals only another empty one, in either order of operands.
    EXPECT_FALSE(CAny(1) == CAny(1u));
    EXPECT_TRUE(CAny(1) == CAny(1));
    EXPECT_FALSE(CAny(1) == CAny(2));
    EXPECT_TRUE(CAny() == CAny());
    EXPECT_FALSE(CAny() == CAny(0));
    EXPECT_FALSE(CAny(0) == CAny());
    // Since type decides before value, this equality means a string literal is held as
    // std::string, not as a char pointer.
    EXPECT_TRUE(CAny("x") == CAny(std::string("x")));
}

TEST(AnyCast, NullOrWrongTypeGivesNull)
{
    CAny value(1.5f);
    // A wrong target type, or a null CAny pointer, gives nullptr rather than throwing.
    EXPECT_EQ(AnyCast<int>(&value), nullptr);
    EXPECT_EQ(AnyCast<float>(static_cast<CAny*>(nullptr)), nullptr);
    ASSERT_NE(AnyCast<float>(&value), nullptr);
    EXPECT_EQ(*AnyCast<float>(&value), 1.5f);
}

TEST(AnyCopy, SelfAssignmentAndCopiesAreIndependent)
{
    CAny value(std::string("text"));
    CAny& alias = value;
    // Assigning through an alias to the same object must leave the held string intact.
    value = alias;
    EXPECT_EQ(*AnyCast<std::string>(&value), "text");

    // Changing the copy's string leaves the original unchanged, so a copy owns its own held value.
    CAny copy(value);
    *AnyCast<std::string>(&copy) = "changed";
    EXPECT_EQ(*AnyCast<std::string>(&value), "text");
}

} // namespace
