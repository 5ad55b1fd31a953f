/*
 * Loads the shipped motor directory and holds every motor to the data a sizing needs. Each motor
 * must have all Ids 1 to 19, a unique name, a voltage class of 48, 230 or 400, positive figures,
 * and curves that agree with its rated values. Filtering by each voltage class alone must then
 * list at least five motors.
 */
#include "catalogue/MotorList.h"
#include "catalogue/MotorManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace Veltrano::Torvana;

TEST(ShippedMotors, EveryMotorIsCompleteAndPlausible)
{
    CMotorManager catalogue;
    ASSERT_TRUE(catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
    ASSERT_GE(catalogue.Motors().size(), 30u);

    std::set<std::string> names;
    for (const auto& [path, params] : catalogue.Motors()) {
        SCOPED_TRACE(path);
        for (int id = 1; id <= 11; ++id) {
            EXPECT_EQ(params.count(id), 1u) << "parameter " << id;
        }
        ASSERT_EQ(params.count(2), 1u);
        // std::set::insert reports false for a name already seen, so any repeated name fails here.
        EXPECT_TRUE(names.insert(params.at(2)).second) << "name given twice: " << params.at(2);
        EXPECT_TRUE(params.at(3) == "48" || params.at(3) == "230" || params.at(3) == "400");

        MotorData data;
        ReadMotorData(params, data);
        EXPECT_GT(data.RotorInertia, 0.0f);
        EXPECT_GT(data.RatedRevs, 0.0f);
        EXPECT_GT(data.RatedLoadTorque, 0.0f);
        EXPECT_GE(data.StaticTorque, data.RatedLoadTorque);
        EXPECT_GE(data.MaxLoadTorque, data.RatedLoadTorque);
        EXPECT_GT(data.TorqueConstant, 0.0f);
        EXPECT_GT(data.Flange, 0.0f);
        EXPECT_GT(data.Mass, 0.0f);
        // A brake variant's rotor inertia must exceed the plain rotor's; 0 means no brake.
        EXPECT_TRUE(data.BrakeRotorInertia == 0.0f || data.BrakeRotorInertia > data.RotorInertia);

        // The optional data, consistent with the rated values.
        for (int id = 12; id <= 19; ++id)
            EXPECT_EQ(params.count(id), 1u) << "parameter " << id;
        EXPECT_GT(data.WindingResistance, 0.0f);
        EXPECT_GT(data.WindingInductance, 0.0f);
        // A sinusoidal motor: K_E = K_T / sqrt(3) in V rms per rad/s, so
        // 1000 * 2 pi / 60 / sqrt(3) = 60.5 V per 1000 rpm for each Nm/A.
        EXPECT_NEAR(data.VoltageConstant, 60.5f * data.TorqueConstant,
                    0.01f * 60.5f * data.TorqueConstant);
        // Max torque over torque constant is the current the peak needs; 0.999 allows for float
        // rounding.
        EXPECT_GE(data.PeakCurrent, 0.999f * data.MaxLoadTorque / data.TorqueConstant);
        EXPECT_GT(data.MaxRevs, data.RatedRevs);
        EXPECT_GT(data.ThermalTime, 0.0f);
        ASSERT_FALSE(data.ContinuousCurve.empty());
        ASSERT_FALSE(data.PeakCurve.empty());
        // The continuous curve starts at the static torque and passes through the rated point. The
        // peak curve gives the max torque at rated speed, and both curves end at MaxRevs.
        EXPECT_FLOAT_EQ(CurveTorque(data.ContinuousCurve, 0.0f), data.StaticTorque);
        EXPECT_FLOAT_EQ(CurveTorque(data.ContinuousCurve, data.RatedRevs), data.RatedLoadTorque);
        EXPECT_FLOAT_EQ(CurveTorque(data.PeakCurve, data.RatedRevs), data.MaxLoadTorque);
        EXPECT_EQ(data.ContinuousCurve.back().first, data.MaxRevs);
        EXPECT_EQ(data.PeakCurve.back().first, data.MaxRevs);
        // At every continuous vertex the peak curve must allow strictly more torque.
        for (const auto& [revs, torque] : data.ContinuousCurve)
            EXPECT_LT(torque, CurveTorque(data.PeakCurve, revs)) << revs << " rpm";
    }
    EXPECT_TRUE(catalogue.LoadProblems().empty());

    for (int volts : {48, 230, 400}) {
        MotorListContent list =
            FilterMotorList(catalogue, volts == 48, volts == 230, volts == 400, "");
        EXPECT_GE(list.Names.size(), 5u) << volts << " V";
    }
}
