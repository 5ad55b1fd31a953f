/*
 * Checks ReadMotorData, which turns a motor's parameter table into MotorData fields, and
 * MotorValue, the text-to-number conversion it uses. A fresh MotorData holds the status
 * PARAMETER_ERROR and zeros. Reading fills each field from its Id, resets absent or unreadable
 * values to 0 and derives the rest current, but leaves the selection status alone. MotorValue
 * parses as the C library does: leading space and a sign are taken, reading stops at the first
 * character that cannot continue a number, and text with no number in front gives 0.
 */
#include "catalogue/MotorData.h"

#include <gtest/gtest.h>

using namespace Veltrano::Torvana;

TEST(MotorData, StartsWithoutSelection)
{
    MotorData data;
    EXPECT_EQ(data.SelectionResult, "PARAMETER_ERROR");
    EXPECT_EQ(data.MaxLoadTorque, 0.0f);
    EXPECT_EQ(data.RestCurrent, 0.0f);
}

TEST(MotorData, ReadsEveryIdIntoItsField)
{
    MotorParameterTable params{{1, "0.265"}, {2, "Alpha"},  {3, "230"},   {4, "3000"},
                               {5, "1.4"},   {6, "1.27"},   {7, "0.5"},   {8, "60"},
                               {9, "1.5"},   {10, "0.285"}, {11, "4.46"}, {42, "7"}};
    MotorData data;
    data.SelectionResult = "OK";
    ReadMotorData(params, data);
    EXPECT_FLOAT_EQ(data.RotorInertia, 0.265f);
    EXPECT_FLOAT_EQ(data.RatedRevs, 3000.0f);
    EXPECT_FLOAT_EQ(data.StaticTorque, 1.4f);
    EXPECT_FLOAT_EQ(data.RatedLoadTorque, 1.27f);
    EXPECT_FLOAT_EQ(data.TorqueConstant, 0.5f);
    EXPECT_FLOAT_EQ(data.Flange, 60.0f);
    EXPECT_FLOAT_EQ(data.Mass, 1.5f);
    EXPECT_FLOAT_EQ(data.BrakeRotorInertia, 0.285f);
    EXPECT_FLOAT_EQ(data.MaxLoadTorque, 4.46f);
    // The rest current is static torque over torque constant, Ids 5 and 7: 1.4 / 0.5 = 2.8.
    EXPECT_FLOAT_EQ(data.RestCurrent, 1.4f / 0.5f);
    EXPECT_EQ(data.SelectionResult, "OK") << "the status belongs to the calculation";
}

TEST(MotorData, MissingAndUnreadableValuesReadAsZero)
{
    // The previous motor's values must not survive into the next one: a motor
    // without parameter 11 has a max load torque of 0 and fails every torque
    // check rather than inheriting a limit.
    MotorData data;
    ReadMotorData({{1, "9"},
                   {4, "9"},
                   {5, "9"},
                   {6, "9"},
                   {7, "3"},
                   {8, "9"},
                   {9, "9"},
                   {10, "9"},
                   {11, "9"}},
                  data);
    // "n/a" reads as 0, and a torque constant of 0 yields a rest current of 0 rather than a
    // quotient.
    ReadMotorData({{5, "2.5"}, {6, "n/a"}, {7, "0"}}, data);
    EXPECT_FLOAT_EQ(data.StaticTorque, 2.5f);
    EXPECT_EQ(data.RatedLoadTorque, 0.0f);
    EXPECT_EQ(data.MaxLoadTorque, 0.0f);
    EXPECT_EQ(data.RotorInertia, 0.0f);
    EXPECT_EQ(data.BrakeRotorInertia, 0.0f);
    EXPECT_EQ(data.RestCurrent, 0.0f) << "no rest current without a torque constant";

    ReadMotorData({{5, "2"}, {7, "-0.5"}}, data);
    EXPECT_EQ(data.RestCurrent, 0.0f) << "nor with a negative one";
}

TEST(MotorData, ValueConversionIsTheCLibraryOne)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // "3,5" stops at the comma and reads 3; "0x10" is taken as hexadecimal, 16.
    for (const Case& c :
         {Case{"1.5", 1.5}, Case{"  2", 2.0}, Case{"\t-0.25", -0.25}, Case{"+3", 3.0},
          Case{"1e3", 1000.0}, Case{"2.5 Nm", 2.5}, Case{"3,5", 3.0}, Case{"abc", 0.0},
          Case{"", 0.0}, Case{".5", 0.5}, Case{"0x10", 16.0}}) {
        EXPECT_DOUBLE_EQ(MotorValue(c.text), c.value) << '"' << c.text << '"';
    }
}
