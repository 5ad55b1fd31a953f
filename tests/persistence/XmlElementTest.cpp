/*
 * Covers how CXmlElement looks up and copies attributes and locations, and how CXmlElementStack
 * indexes its elements. FindAttribute matches case-sensitively and takes the first of duplicate
 * names. FindAttributeInt reads a leading decimal clamped to int, copies own their location
 * independently, and the stack puts the innermost element at index 0 and fully overwrites a reused
 * slot on Push.
 */
#include "persistence/XmlElement.h"

#include <gtest/gtest.h>

#include <climits>

namespace Veltrano::Persistence {
namespace {

TEST(XmlElementTest, FindAttributeTakesTheFirstExactMatch)
{
    CXmlElement element("E");
    element.AddAttribute("Key", "first");
    element.AddAttribute("key", "other case");
    element.AddAttribute("Key", "second");

    std::string value = "unchanged";
    // A lookup that fails leaves the output argument untouched.
    EXPECT_FALSE(element.FindAttribute("KEY", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(element.FindAttribute("Key", value));
    EXPECT_EQ(value, "first");
    // All duplicates are kept, and lookup simply stops at the first.
    ASSERT_EQ(element.GetAttributes().size(), 3u);
}

struct IntCase
{
    const char* Text;
    int Expected;
};

class FindAttributeIntTest : public testing::TestWithParam<IntCase>
{};

TEST_P(FindAttributeIntTest, ReadsLeadingDecimalClamped)
{
    CXmlElement element("E");
    element.AddAttribute("N", GetParam().Text);
    int number = 12345;
    EXPECT_TRUE(element.FindAttributeInt("N", number));
    EXPECT_EQ(number, GetParam().Expected);
}

// Reading stops at the first non-digit, so 12.9 gives 12 and a bare sign gives 0. Values beyond
// int clamp to INT_MAX or INT_MIN, and the call still returns true because the attribute exists.
INSTANTIATE_TEST_SUITE_P(Values, FindAttributeIntTest,
                         testing::Values(IntCase{"42", 42}, IntCase{" \t-7", -7}, IntCase{"+3x", 3},
                                         IntCase{"12.9", 12}, IntCase{"abc", 0}, IntCase{"", 0},
                                         IntCase{"-", 0}, IntCase{"2147483647", INT_MAX},
                                         IntCase{"2147483648", INT_MAX},
                                         IntCase{"-2147483648", INT_MIN},
                                         IntCase{"-99999999999999999999999", INT_MIN}));

TEST(XmlElementTest, FindAttributeIntWithoutAttributeLeavesNumber)
{
    CXmlElement element("E");
    int number = 5;
    EXPECT_FALSE(element.FindAttributeInt("N", number));
    EXPECT_EQ(number, 5);
}

TEST(XmlElementTest, CopiesOwnTheirLocation)
{
    CXmlElement original("E");
    original.SetLocation(CXmlLocation{3, 4, "a.xml"});
    CXmlElement copy(original);
    CXmlElement assigned("X");
    assigned = original;
    // Changing the original after copying must not show in either copy, which proves each element
    // holds its own location.
    original.SetLocation(9, 9, "b.xml");

    ASSERT_NE(copy.GetLocation(), nullptr);
    EXPECT_EQ(copy.GetLocation()->Line, 3);
    EXPECT_EQ(copy.GetLocation()->SystemId, "a.xml");
    ASSERT_NE(assigned.GetLocation(), nullptr);
    EXPECT_EQ(assigned.GetLocation()->Column, 4);
    EXPECT_EQ(assigned.GetName(), "E");

    // Assigning an element that has no location clears the target's location to null.
    assigned = CXmlElement("Plain");
    EXPECT_EQ(assigned.GetLocation(), nullptr);
}

TEST(XmlElementStackTest, IndexZeroIsInnermostAndPopsAreReusable)
{
    CXmlElementStack stack;
    stack.Push(CXmlElement("Root"));
    stack.Push(CXmlElement("Child"));
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].GetName(), "Child");
    EXPECT_EQ(stack[1].GetName(), "Root");

    stack.Pop();
    EXPECT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0].GetName(), "Root");

    // Push replaces a spare slot completely, whatever it held before.
    CXmlElement fresh("Fresh");
    // The slot Child vacated must end up matching fresh exactly, with no attributes and no
    // location.
    stack.Push(fresh);
    EXPECT_EQ(stack[0].GetName(), "Fresh");
    EXPECT_TRUE(stack[0].GetAttributes().empty());
    EXPECT_EQ(stack[0].GetLocation(), nullptr);
}

} // namespace
} // namespace Veltrano::Persistence
