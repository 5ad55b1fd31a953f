#include "engine/ErrorList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

std::vector<std::int32_t> Codes(const CErrorList& list)
{
    std::vector<std::int32_t> codes;
    for (const ErrorEntry& e : list.Entries())
        codes.push_back(e.code);
    return codes;
}

TEST(ErrorList, EmptyListHasSentinelFirstCode)
{
    CErrorList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.FirstCode(), 10000);
}

TEST(ErrorList, RemoveErasesEveryEntryOfTheCodeAndKeepsTheOrder)
{
    CErrorList list;
    list.Add(6, true, 3000.0f, 3600.0f);
    list.Add(19);
    list.Add(6);
    list.Add(0);
    list.Remove(6);
    EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{19, 0}));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ErrorList, EntriesKeepTheirValues)
{
    CErrorList list;
    list.Add(16, true, 12.5f, 10.0f);
    const ErrorEntry e = list.Entries().front();
    EXPECT_EQ(e.code, 16);
    EXPECT_TRUE(e.hasValues);
    EXPECT_EQ(e.value1, 12.5f);
    EXPECT_EQ(e.value2, 10.0f);
}

TEST(ErrorList, TextsCoverCodesUpTo21And37Only)
{
    CErrorList list;
    // Without language files the string manager still answers with a
    // placeholder, so every mapped code has some text.
    EXPECT_FALSE(list.Message(0).empty());
    EXPECT_FALSE(list.Message(21).empty());
    EXPECT_FALSE(list.Message(37).empty());
    EXPECT_TRUE(list.Message(22).empty());
    EXPECT_TRUE(list.Message(39).empty());
}

struct StatusCase
{
    const char* name;
    std::vector<std::int32_t> given;
    std::string status;
    std::vector<std::int32_t> after;
};

class StatusTextCases : public ::testing::TestWithParam<StatusCase>
{};

TEST_P(StatusTextCases, FollowsTheFirstCode)
{
    const StatusCase& c = GetParam();
    CErrorList list;
    for (std::int32_t code : c.given)
        list.Add(code);
    EXPECT_EQ(list.StatusText(), c.status);
    EXPECT_EQ(Codes(list), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    ErrorList, StatusTextCases,
    ::testing::Values(StatusCase{"Empty", {}, "OK", {0}}, StatusCase{"NoProblem", {0}, "OK", {0}},
                      StatusCase{"SignOnly", {19}, "ERROR", {19}},
                      StatusCase{"LeadingErrorDropsNoProblem", {6, 0, 16}, "ERROR", {6, 16}},
                      StatusCase{"NoMotionTimeIsOk", {37, 16}, "OK", {37, 16}},
                      StatusCase{"MechanismMissing", {10, 19}, "PARAMETER ERROR", {10, 19}},
                      StatusCase{"PulleyIncomplete", {14}, "PARAMETER ERROR", {14}},
                      StatusCase{"LeadingNoProblemStays", {0, 19}, "OK", {0, 19}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
