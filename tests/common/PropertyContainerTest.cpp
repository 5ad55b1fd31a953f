/*
 * Tests a container base that each record class derives from with itself as the type argument. The
 * constructor passes BuildPropertyTable a lambda that registers every member with an id, key,
 * names, getter and setter. Callers then reach values only by id, as typed values or as text, with
 * -1, null or false for anything unknown. One table serves every object of a class, and one
 * duplicate id leaves that class with no properties at all.
 */
#include "common/PropertyContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Veltrano::Common;

namespace {

// A record of each member type the real records use, ids out of order so that
// enumeration by id is visible.
class TSample : public CPropertyContainer<TSample>
{
public:
    TSample()
    {
        // The && chain stops at the first Register that returns false; the lambda's result reports
        // whether the whole table was built.
        BuildPropertyTable([] {
            return Register<float>(20, "Ratio", "Ratio", "Gear ratio", &TSample::GetRatio,
                                   &TSample::SetRatio) &&
                   Register<int>(5, "Steps", "Steps", "Steps", &TSample::GetSteps,
                                 &TSample::SetSteps) &&
                   Register<unsigned int>(10, "Flag", "Flag", "Flag", &TSample::GetFlag,
                                          &TSample::SetFlag) &&
                   Register<std::string>(15, "Name", "Name", "Name", &TSample::GetName,
                                         &TSample::SetName);
        });
    }

    // Ratio starts at 1, so a refused write shows as Ratio still being 1.
    float Ratio = 1;
    int Steps = 0;
    unsigned int Flag = 0;
    std::string Name;

    float GetRatio() const { return Ratio; }
    void SetRatio(float v) { Ratio = v; }
    int GetSteps() const { return Steps; }
    void SetSteps(int v) { Steps = v; }
    unsigned int GetFlag() const { return Flag; }
    void SetFlag(unsigned int v) { Flag = v; }
    std::string GetName() const { return Name; }
    void SetName(std::string v) { Name = std::move(v); }
};

// Registers the same id twice: the whole table must go.
class TDuplicate : public CPropertyContainer<TDuplicate>
{
public:
    TDuplicate()
    {
        BuildPropertyTable([] {
            return Register<float>(1, "A", "A", "A", &TDuplicate::Get, &TDuplicate::Set) &&
                   Register<float>(2, "B", "B", "B", &TDuplicate::Get, &TDuplicate::Set) &&
                   Register<float>(1, "C", "C", "C", &TDuplicate::Get, &TDuplicate::Set);
        });
    }
    float Value = 0;
    float Get() const { return Value; }
    void Set(float v) { Value = v; }
};

TEST(PropertyContainer, EnumeratesByAscendingId)
{
    TSample sample;
    ASSERT_EQ(sample.GetCount(), 4);
    std::vector<int> ids;
    for (int i = 0; i < sample.GetCount(); ++i)
        ids.push_back(sample.GetIdAt(i));
    EXPECT_EQ(ids, (std::vector<int>{5, 10, 15, 20}));
    // Indices outside 0..3 on either side give -1; they do not fail.
    EXPECT_EQ(sample.GetIdAt(-1), -1);
    EXPECT_EQ(sample.GetIdAt(4), -1);
}

TEST(PropertyContainer, FindIdIsCaseSensitive)
{
    TSample sample;
    EXPECT_EQ(sample.FindId("Ratio"), 20);
    // Keys match exactly, so a difference in case alone misses.
    EXPECT_EQ(sample.FindId("ratio"), -1);
    EXPECT_EQ(sample.FindId(""), -1);
}

TEST(PropertyContainer, PropertyCarriesRegisteredDescription)
{
    TSample sample;
    const IProperty* property = sample.GetProperty(20);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetKey(), "Ratio");
    EXPECT_EQ(property->GetDescription(), "Gear ratio");
    // The registered flags equal PROP_STANDARD, which includes PROP_PERSISTENT and leaves out
    // PROP_NOT_LOADED.
    EXPECT_EQ(property->GetFlags(), PROP_STANDARD);
    EXPECT_NE(property->GetFlags() & PROP_PERSISTENT, 0);
    EXPECT_EQ(property->GetFlags() & PROP_NOT_LOADED, 0);
    EXPECT_EQ(property->GetConverter(), nullptr);
    EXPECT_TRUE(property->GetDefault().Empty());
}

TEST(PropertyContainer, UnknownIdChangesNothing)
{
    TSample sample;
    // Each output starts with a known value, so a failed call that wrote anything would be seen.
    std::string text = "unchanged";
    CAny value(3);
    int flags = 42;
    EXPECT_EQ(sample.GetProperty(999), nullptr);
    EXPECT_FALSE(sample.GetValueText(999, text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(sample.GetValue(999, value));
    EXPECT_EQ(*AnyCast<int>(&value), 3);
    EXPECT_FALSE(sample.SetValue(999, CAny(1.0f)));
    EXPECT_FALSE(sample.SetValueText(999, "1"));
    EXPECT_FALSE(sample.GetFlags(999, flags));
    EXPECT_EQ(flags, 42);
}

struct TextCase
{
    int id;
    const char* text;
    bool ok;
    // Read back by GetValueText even when the set fails, so a refused text must leave the value
    // set up in the test.
    const char* after; // value text after the call
};

class PropertyContainerText : public testing::TestWithParam<TextCase>
{};

TEST_P(PropertyContainerText, SetValueTextReadsInMemberType)
{
    TSample sample;
    sample.Ratio = 2.5f;
    sample.Steps = 7;
    sample.Flag = 1;
    sample.Name = "old";
    const TextCase& c = GetParam();
    EXPECT_EQ(sample.SetValueText(c.id, c.text), c.ok);
    std::string text;
    ASSERT_TRUE(sample.GetValueText(c.id, text));
    EXPECT_EQ(text, c.after);
}

// The unsigned member takes "0x1" as 1. The string member keeps blanks and an empty text as they
// are. The float member refuses an empty text and keeps 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyContainerText,
    testing::Values(TextCase{20, "0.25", true, "0.25"}, TextCase{20, "abc", false, "2.5"},
                    TextCase{20, "", false, "2.5"}, TextCase{5, "-12", true, "-12"},
                    TextCase{5, "x", false, "7"}, TextCase{10, "0x1", true, "1"},
                    TextCase{10, "0", true, "0"}, TextCase{15, " new ", true, " new "},
                    TextCase{15, "", true, ""}));

TEST(PropertyContainer, SetValueNeedsTheMemberType)
{
    TSample sample;
    // CAny(3) holds an int, not a float, so it is refused with no conversion.
    EXPECT_FALSE(sample.SetValue(20, CAny(3)));
    EXPECT_EQ(sample.Ratio, 1.0f);
    EXPECT_TRUE(sample.SetValue(20, CAny(3.0f)));
    EXPECT_EQ(sample.Ratio, 3.0f);

    CAny value;
    ASSERT_TRUE(sample.GetValue(10, value));
    // GetValue hands back the member's own type, unsigned int here.
    EXPECT_EQ(value.Type(), typeid(unsigned int));
}

TEST(PropertyContainer, DuplicateIdLeavesClassWithoutProperties)
{
    TDuplicate first;
    // A second object shows that a later construction still sees an empty table.
    TDuplicate second;
    EXPECT_EQ(first.GetCount(), 0);
    EXPECT_EQ(second.GetCount(), 0);
    EXPECT_EQ(first.FindId("A"), -1);
    EXPECT_EQ(first.GetIdAt(0), -1);
}

TEST(PropertyContainer, ObjectsShareOneTableButNotValues)
{
    TSample a;
    TSample b;
    ASSERT_TRUE(a.SetValueText(20, "4"));
    EXPECT_EQ(a.Ratio, 4.0f);
    EXPECT_EQ(b.Ratio, 1.0f);
    // Both objects return the same property pointer, yet the value set through a leaves b at 1.
    EXPECT_EQ(a.GetProperty(20), b.GetProperty(20));
}

} // namespace
