/*
 * Checks CErrorList. Entries keep their code and two optional values in the order added, and
 * Remove drops every entry of a code. Message gives text only for codes that have one. StatusText
 * picks the status from the first code and also reshapes the list: it adds ERR_NONE to an empty
 * list and drops ERR_NONE behind a leading error. The parameterised cases therefore check the
 * status and the list left behind together.
 */
#include "engine/ErrorList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

// Flattens the list to its codes so that a whole list can be compared in one expectation.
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
    // An empty list answers with a sentinel rather than ERR_NONE, so "no entries" and "no problem"
    // stay apart.
    EXPECT_EQ(list.FirstCode(), ERR_LIST_EMPTY);
}

TEST(ErrorList, RemoveErasesEveryEntryOfTheCodeAndKeepsTheOrder)
{
    CErrorList list;
    list.Add(ERR_MOTOR_SPEED, true, 3000.0f, 3600.0f);
    list.Add(ERR_SPEED_SIGN);
    // Duplicates are kept. This second ERR_MOTOR_SPEED carries no values, yet Remove matches it by
    // code alone.
    list.Add(ERR_MOTOR_SPEED);
    list.Add(ERR_NONE);
    list.Remove(ERR_MOTOR_SPEED);
    EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{ERR_SPEED_SIGN, ERR_NONE}));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ErrorList, EntriesKeepTheirValues)
{
    CErrorList list;
    list.Add(ERR_MOTOR_TORQUE, true, 12.5f, 10.0f);
    const ErrorEntry e = list.Entries().front();
    EXPECT_EQ(e.code, ERR_MOTOR_TORQUE);
    EXPECT_TRUE(e.hasValues);
    EXPECT_EQ(e.value1, 12.5f);
    EXPECT_EQ(e.value2, 10.0f);
}

TEST(ErrorList, TextsCoverCodesUpTo21And37And38Only)
{
    // The texts run from code 0 up to the last of the block of 22, then
    // codes 37 and 38; the codes beside them have none.
    constexpr std::int32_t lastOfBlock = 21;
    CErrorList list;
    // Without language files the string manager still answers with a
    // placeholder, so every mapped code has some text.
    EXPECT_FALSE(list.Message(ERR_NONE).empty());
    EXPECT_FALSE(list.Message(lastOfBlock).empty());
    EXPECT_FALSE(list.Message(ERR_NO_MOTION_TIME).empty());
    EXPECT_FALSE(list.Message(ERR_SPEED_JUMP).empty());
    EXPECT_TRUE(list.Message(lastOfBlock + 1).empty());
    EXPECT_TRUE(list.Message(ERR_NO_MOTION_TIME - 1).empty());
    EXPECT_TRUE(list.Message(ERR_ANGLE_REPLACED).empty());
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
    // StatusText must run before Codes, because the expected lists are those left after it
    // reshaped the entries. An error code first gives an error status even with a later ERR_NONE,
    // and ERR_NONE or ERR_NO_MOTION_TIME first gives OK whatever follows. The mechanism, pulley
    // and speed-jump codes give a parameter error.
    EXPECT_EQ(list.StatusText(), c.status);
    EXPECT_EQ(Codes(list), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    ErrorList, StatusTextCases,
    ::testing::Values(StatusCase{"Empty", {}, STATUS_OK, {ERR_NONE}},
                      StatusCase{"NoProblem", {ERR_NONE}, STATUS_OK, {ERR_NONE}},
                      StatusCase{"SignOnly", {ERR_SPEED_SIGN}, STATUS_ERROR, {ERR_SPEED_SIGN}},
                      StatusCase{"LeadingErrorDropsNoProblem",
                                 {ERR_MOTOR_SPEED, ERR_NONE, ERR_MOTOR_TORQUE},
                                 STATUS_ERROR,
                                 {ERR_MOTOR_SPEED, ERR_MOTOR_TORQUE}},
                      StatusCase{"NoMotionTimeIsOk",
                                 {ERR_NO_MOTION_TIME, ERR_MOTOR_TORQUE},
                                 STATUS_OK,
                                 {ERR_NO_MOTION_TIME, ERR_MOTOR_TORQUE}},
                      StatusCase{"MechanismMissing",
                                 {ERR_MECHANISM_LENGTH, ERR_SPEED_SIGN},
                                 STATUS_PARAMETER_ERROR,
                                 {ERR_MECHANISM_LENGTH, ERR_SPEED_SIGN}},
                      StatusCase{"PulleyIncomplete",
                                 {ERR_PULLEY_INCOMPLETE},
                                 STATUS_PARAMETER_ERROR,
                                 {ERR_PULLEY_INCOMPLETE}},
                      StatusCase{"SpeedJump",
                                 {ERR_SPEED_JUMP, ERR_NONE},
                                 STATUS_PARAMETER_ERROR,
                                 {ERR_SPEED_JUMP}},
                      StatusCase{"LeadingNoProblemStays",
                                 {ERR_NONE, ERR_SPEED_SIGN},
                                 STATUS_OK,
                                 {ERR_NONE, ERR_SPEED_SIGN}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
