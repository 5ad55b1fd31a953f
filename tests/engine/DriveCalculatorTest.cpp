#include "engine/DriveCalculator.h"

#include "DriveRecordSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// Expected values are worked out by hand from the physics, written here as
// the same single-precision steps in the same order, and compared exactly;
// the decimal figures beside them are the rounded hand results.

using namespace Veltrano::Torvana;

namespace {

constexpr float PI = 3.1415925f;

std::vector<std::int32_t> CodesOf(const std::vector<ErrorEntry>& entries)
{
    std::vector<std::int32_t> codes;
    for (const ErrorEntry& e : entries)
        codes.push_back(e.code);
    return codes;
}

float SinF(float x)
{
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

class DriveCalculatorTest : public ::testing::Test, protected CDriveRecordSet
{
protected:
    DriveCalculatorTest()
    {
        motor.RatedRevs = 3000.0f;
        motor.MaxLoadTorque = 10.0f;
        motor.RatedLoadTorque = 100.0f;
        motor.RotorInertia = 3.0f;
    }

    void SetMove(float maxSpeed, float previousSpeed, float motionTime, float accelTime)
    {
        calc.MaxSpeed = maxSpeed;
        calc.PreviousSpeed = previousSpeed;
        calc.MotionTime = motionTime;
        calc.AccelTime = accelTime;
        direct.AccelTime = accelTime;
        direct.MotionTime = motionTime;
    }

    void Move(float maxSpeed, float previousSpeed, float motionTime, float accelTime)
    {
        SetMove(maxSpeed, previousSpeed, motionTime, accelTime);
        engine.CalculateMove(records);
    }

    // A horizontal conveyor of 100 mm wheel diameter carrying 10 kg.
    void SimpleConveyor()
    {
        calc.Machine = 0;
        conveyor.WheelDiameter = 100.0f;
        conveyor.MassBand = 10.0f;
    }

    static CRouteParameter Phase(float maxSpeed, float previousSpeed, float motionTime,
                                 float accelTime)
    {
        CRouteParameter phase;
        phase.MaxSpeed = maxSpeed;
        phase.PreviousSpeed = previousSpeed;
        phase.MotionTime = motionTime;
        phase.AccelerationTime = accelTime;
        return phase;
    }

    // A vertical steel screw of 20 mm x 500 mm, 10 mm pitch, carrying 50 kg.
    void VerticalScrew()
    {
        calc.Machine = 2;
        screw.Pitch = 10.0f;
        screw.LoadMass = 50.0f;
        screw.Diameter = 20.0f;
        screw.Length = 500.0f;
        screw.DensityValue = 7870.0f;
        screw.Efficiency = 90.0f;
        screw.FrictionCoeff = 0.1f;
        screw.ExtraFrictionForce = 10.0f;
        screw.ExtraInertia = 0.5f;
        screw.Angle = 1.5707963f;
    }

    std::vector<std::int32_t> Codes() const { return CodesOf(errors.Entries()); }

    CDriveCalculator engine;
};

// --- One complete move per mechanism -------------------------------------

TEST_F(DriveCalculatorTest, ConveyorAcceleratingThroughGearbox)
{
    calc.Machine = 0;
    conveyor.WheelDiameter = 100.0f;
    conveyor.MassBand = 10.0f;
    conveyor.NumberOfWheels = 2.0f;
    conveyor.WheelMass = 0.5f;
    conveyor.FrictionCoeff = 0.3f;
    conveyor.ExtraFrictionForce = 5.0f;
    conveyor.ExtraInertia = 1.0f;
    calc.Gearbox = 1;
    gearbox.Ratio = 5.0f;
    gearbox.Efficiency = 90.0f;
    gearbox.Inertia = 0.2f;
    gearbox.NoLoadTorque = 0.1f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);

    const float revs = 1.0f / PI / 100.0f * 1000.0f * 60.0f; // 190.986 rpm
    EXPECT_EQ(calc.LoadRevs, revs);
    EXPECT_NEAR(calc.LoadRevs, 190.986f, 1e-3f);
    EXPECT_EQ(calc.LoadRevsStart, 0.0f);
    EXPECT_EQ(calc.GearRatioLimit, 3000.0f / revs); // 15.708
    EXPECT_EQ(calc.MotorRevs, revs * 5.0f);         // 954.93
    EXPECT_EQ(calc.GearOutputRevs, revs * 5.0f / 5.0f);
    EXPECT_EQ(calc.PulleyOutputRevs, revs);
    EXPECT_EQ(direct.MotorRevs, revs);
    EXPECT_EQ(direct.GearOutputRevs, revs);

    // Two 0.5 kg discs and the load at the rim: 12.5 + 250 + 1 kgcm2.
    const float wheels = 0.5f * 2.0f * 100.0f / 1000.0f * 100.0f / 1000.0f * 0.125f * 10000.0f;
    const float mass = 100.0f * 10.0f / 1000.0f * 100.0f / 1000.0f * 0.25f * 10000.0f;
    const float inertia = wheels + mass + 1.0f;
    EXPECT_EQ(calc.LoadInertia, inertia);
    EXPECT_NEAR(inertia, 263.5f, 1e-4f);
    EXPECT_EQ(direct.LoadInertia, inertia);

    const float loadFriction = (0.3f * 10.0f * 9.81f + 5.0f) * 100.0f / 1000.0f * 0.5f; // 1.7215
    EXPECT_EQ(calc.LoadFrictionTorque, loadFriction);
    EXPECT_EQ(direct.LoadFrictionTorque, loadFriction);

    const float reflected = inertia / 5.0f / 5.0f + 0.2f + 0.0f / 5.0f / 5.0f; // 10.74
    EXPECT_EQ(calc.ReflectedInertia, reflected);
    EXPECT_EQ(calc.InertiaRatio, reflected / 3.0f); // 3.58
    EXPECT_EQ(direct.ReflectedInertia, inertia / 1.0f / 1.0f + 0.0f);
    EXPECT_FALSE(calc.NotOptimal);

    const float deltaOmega = (1.0f - 0.0f) / 100.0f * 2.0f * 1000.0f; // 20 rad/s at the wheel
    EXPECT_EQ(calc.DeltaOmega, deltaOmega * 5.0f);
    EXPECT_EQ(direct.DeltaOmega, deltaOmega * 1.0f);
    const float alpha = deltaOmega * 5.0f / 100.0f * 1000.0f; // 1000 rad/s2
    const float directAlpha = deltaOmega / 100.0f * 1000.0f;  // 200 rad/s2
    EXPECT_EQ(calc.AngularAcceleration, alpha);
    EXPECT_EQ(direct.AngularAcceleration, directAlpha);

    const float loadAtMotor =
        inertia / 1.0f / 1.0f / 5.0f / 5.0f / 90.0f * 100.0f / 100.0f * 100.0f;
    const float accel = (loadAtMotor + 3.0f + 0.2f + 0.0f / 5.0f / 5.0f / 90.0f * 100.0f) * alpha /
                        10000.0f; // 1.4911 Nm
    EXPECT_EQ(calc.AccelTorque, accel);
    EXPECT_NEAR(accel, 1.49111f, 1e-4f);
    const float directAccel =
        (inertia / 1.0f / 1.0f / 100.0f * 100.0f + 3.0f + 0.0f) * directAlpha / 10000.0f; // 5.33
    EXPECT_EQ(direct.AccelTorque, directAccel);

    const float friction =
        loadFriction / 90.0f * 100.0f / 100.0f * 100.0f / 5.0f / 1.0f + 0.1f; // 0.48256
    EXPECT_EQ(calc.FrictionTorque, friction);
    EXPECT_EQ(direct.FrictionTorque, loadFriction / 100.0f * 100.0f / 1.0f);
    EXPECT_EQ(calc.LiftTorque, 0.0f);
    EXPECT_EQ(calc.HoldingTorque, 0.0f);

    const float total = friction + accel + 0.0f; // 1.9737 Nm
    EXPECT_EQ(calc.TotalTorque, total);
    EXPECT_NEAR(total, 1.97367f, 1e-4f);
    // Speeding up and lifting: the move torque is the total torque.
    EXPECT_EQ(calc.SquaredTorqueTime, total * total * (500.0f / 1000.0f));
    const float directTotal = direct.FrictionTorque + directAccel + 0.0f;
    EXPECT_EQ(direct.SquaredTorqueTime, directTotal * directTotal * (500.0f / 1000.0f));

    EXPECT_EQ(Codes(), std::vector<std::int32_t>{0});
    EXPECT_EQ(motor.SelectionResult, "OK");
}

TEST_F(DriveCalculatorTest, InclinedRackBrakingThroughPulley)
{
    calc.Machine = 1;
    rack.SteeringMass = 5.0f;
    rack.MassBand = 15.0f;
    rack.WheelDiameter = 50.0f;
    rack.NumberOfWheels = 1.0f;
    rack.WheelMass = 0.2f;
    rack.FrictionCoeff = 0.1f;
    rack.Angle = 0.5f;
    calc.Pulley = 1;
    pulley.Ratio = 2.0f;
    pulley.Efficiency = 95.0f;
    pulley.Stitch = 5.0f;
    pulley.Wheel1Teeth = 20.0f;
    pulley.TotalInertia = 0.4f;
    // Braking from 0.5 m/s to rest: the shaft speeds are those of 0.5 m/s.
    Move(0.0f, 0.5f, 200.0f, 200.0f);

    const float m = 5.0f + 15.0f;
    const float revs = 0.5f / PI / 50.0f * 1000.0f * 60.0f; // 190.986 rpm
    EXPECT_EQ(calc.LoadRevs, revs);
    EXPECT_EQ(calc.LoadRevsStart, 0.0f);
    EXPECT_EQ(calc.MotorRevs, revs * (1.0f * 2.0f)); // 381.97
    EXPECT_EQ(calc.PulleyOutputRevs, revs);
    EXPECT_EQ(direct.MotorRevs, revs * 2.0f);

    const float inertia = 0.2f * 1.0f * 50.0f / 1000.0f * 50.0f / 1000.0f * 0.125f * 10000.0f +
                          50.0f * m / 1000.0f * 50.0f / 1000.0f * 0.25f * 10000.0f + 0.0f;
    EXPECT_EQ(calc.LoadInertia, inertia);                                      // 125.625
    const float reflected = inertia / 2.0f / 2.0f + 0.0f + 0.4f / 1.0f / 1.0f; // 31.806
    EXPECT_EQ(calc.ReflectedInertia, reflected);
    EXPECT_EQ(calc.InertiaRatio, reflected / 3.0f); // 10.6
    EXPECT_TRUE(calc.NotOptimal);

    const float deltaOmega = (0.5f - 0.0f) / 50.0f * 2.0f * 1000.0f; // 20 rad/s
    const float alpha = deltaOmega * 2.0f / 200.0f * 1000.0f;        // 200 rad/s2
    EXPECT_EQ(calc.AngularAcceleration, alpha);
    const float accel = (inertia / 2.0f / 2.0f / 1.0f / 1.0f / 100.0f * 100.0f / 95.0f * 100.0f +
                         3.0f + 0.0f + 0.4f / 1.0f / 1.0f / 100.0f * 100.0f) *
                        alpha / 10000.0f; // 0.72918
    EXPECT_EQ(calc.AccelTorque, accel);

    const float gravity = SinF(0.5f) * m * 9.81f * (50.0f * 0.001f * 0.5f); // 2.3516 Nm
    EXPECT_NEAR(gravity, 2.35158f, 1e-4f);
    const float lift = gravity / 100.0f * 100.0f / 95.0f * 100.0f / 1.0f / 2.0f; // 1.2377
    EXPECT_EQ(calc.LiftTorque, lift);
    EXPECT_EQ(calc.LowerTorque, gravity * (100.0f / 100.0f) * (95.0f / 100.0f) / (1.0f * 2.0f));
    EXPECT_EQ(calc.HoldingTorque, std::fabs(gravity / 1.0f / 2.0f));
    EXPECT_EQ(direct.LiftTorque, gravity / 95.0f * 100.0f / 2.0f);

    const float loadFriction = (0.1f * m * 9.81f + 0.0f) * 50.0f / 1000.0f * 0.5f; // 0.4905
    const float friction = loadFriction / 100.0f * 100.0f / 95.0f * 100.0f / 1.0f / 2.0f + 0.0f;
    EXPECT_EQ(calc.FrictionTorque, friction); // 0.25816

    // Slowing down while lifting: the acceleration torque helps, and the
    // motor's peak is this move torque.
    const float torque = friction - accel + lift; // 0.76665
    EXPECT_NEAR(torque, 0.76665f, 1e-4f);
    EXPECT_EQ(calc.TotalTorque, torque);
    EXPECT_EQ(calc.SquaredTorqueTime, torque * torque * (200.0f / 1000.0f));

    EXPECT_EQ(Codes(), std::vector<std::int32_t>{0});
    EXPECT_EQ(motor.SelectionResult, "OK");
}

TEST_F(DriveCalculatorTest, VerticalBallScrewLoweringThroughGearbox)
{
    VerticalScrew();
    calc.Gearbox = 1;
    gearbox.Ratio = 3.0f;
    gearbox.Efficiency = 95.0f;
    gearbox.Inertia = 0.1f;
    // The brake variant's inertia plus the extra inertia on the motor shaft.
    calc.CheckBrake = 1;
    motor.BrakeRotorInertia = 3.5f;
    calc.ExtraMotorInertia = 0.5f;
    Move(-0.2f, 0.0f, 300.0f, 100.0f);

    const float revs = 0.2f / 10.0f * 1000.0f * 60.0f; // 1200 rpm
    EXPECT_EQ(calc.LoadRevs, revs);
    EXPECT_EQ(calc.MotorRevs, revs * 3.0f); // 3600 rpm, above the rated 3000
    EXPECT_EQ(direct.MotorRevs, revs * 1.0f);

    const float screwBody = 20.0f / 1000.0f * 20.0f / 1000.0f * PI * 0.25f * 500.0f / 1000.0f *
                            7870.0f * 20.0f / 2000.0f * 20.0f / 2000.0f * 0.5f *
                            10000.0f; // 0.61811
    const float translated =
        10.0f * 50.0f * 0.5f / PI / 1000.0f * 10.0f * 0.5f / PI / 1000.0f * 10000.0f; // 1.26651
    EXPECT_EQ(calc.LoadInertia, screwBody + translated + 0.5f);
    const float motorInertia = 3.5f + 0.5f;
    const float reflected =
        (screwBody + translated + 0.5f) / 3.0f / 3.0f + 0.1f + 0.0f / 3.0f / 3.0f;
    EXPECT_EQ(calc.InertiaRatio, reflected / motorInertia); // 0.0912

    const float deltaOmega = (-0.2f - 0.0f) / 10.0f * 1000.0f * 2.0f * PI; // -125.66 rad/s
    const float alpha = deltaOmega * 3.0f / 100.0f * 1000.0f;
    EXPECT_EQ(calc.AngularAcceleration, alpha);
    // Only the translated mass goes through the screw efficiency.
    const float loadAtMotor =
        translated / 1.0f / 1.0f / 3.0f / 3.0f / 95.0f * 100.0f / 100.0f * 100.0f / 90.0f * 100.0f +
        (screwBody + 0.5f) / 1.0f / 1.0f / 3.0f / 3.0f / 95.0f * 100.0f / 100.0f * 100.0f;
    const float accel = (loadAtMotor + motorInertia + 0.1f + 0.0f / 3.0f / 3.0f / 95.0f * 100.0f) *
                        alpha / 10000.0f; // -1.6570
    EXPECT_EQ(calc.AccelTorque, accel);
    EXPECT_NEAR(accel, -1.65701f, 1e-4f);
    const float directAlpha = deltaOmega * 1.0f / 100.0f * 1000.0f;
    const float directLoad = translated / 1.0f / 1.0f / 100.0f * 100.0f / 90.0f * 100.0f +
                             (screwBody + 0.5f) / 1.0f / 1.0f / 100.0f * 100.0f;
    EXPECT_EQ(direct.AccelTorque, (directLoad + motorInertia + 0.0f) * directAlpha / 10000.0f);

    const float loadFriction =
        (0.1f * 50.0f * 9.81f + 10.0f) * 10.0f / 1000.0f * 0.5f / PI / 90.0f * 100.0f; // 0.10442
    EXPECT_EQ(calc.LoadFrictionTorque, loadFriction);
    const float friction = loadFriction / 95.0f * 100.0f / 100.0f * 100.0f / 3.0f / 1.0f + 0.0f;
    EXPECT_EQ(calc.FrictionTorque, friction);

    const float gravity = SinF(1.5707963f) * 50.0f * 9.81f * (10.0f * 0.5f / PI * 0.001f);
    EXPECT_NEAR(gravity, 0.780655f, 1e-5f);
    const float lift = gravity / 95.0f * 100.0f / 100.0f * 100.0f / 3.0f / 1.0f;
    const float lower = gravity * (95.0f / 100.0f) * (100.0f / 100.0f) / (3.0f * 1.0f); // 0.2472
    EXPECT_EQ(calc.LiftTorque, lift);
    EXPECT_EQ(calc.LowerTorque, lower);
    // Reverse motion speeding up, torques counted in the direction of motion:
    // the motor adds the acceleration torque to the friction, gravity helps.
    // (The acceleration torque's own sign is that of the speed change.)
    const float torque = friction + std::fabs(accel) - lower; // 1.4464
    EXPECT_EQ(calc.TotalTorque, torque);
    EXPECT_EQ(calc.SquaredTorqueTime, torque * torque * (300.0f / 1000.0f));

    ASSERT_EQ(Codes(), std::vector<std::int32_t>{6});
    const ErrorEntry speed = errors.Entries().front();
    EXPECT_EQ(speed.value1, 3000.0f);
    EXPECT_EQ(speed.value2, revs * 3.0f);
    EXPECT_EQ(motor.SelectionResult, "ERROR");
}

// --- Standstill -----------------------------------------------------------

TEST_F(DriveCalculatorTest, DwellOnVerticalConveyorHoldsTheLoad)
{
    SimpleConveyor();
    conveyor.Angle = 1.5707963f;
    Move(1.0f, 0.0f, 500.0f, 100.0f); // leaves shaft speeds behind
    const float revs = calc.LoadRevs;
    Move(0.0f, 0.0f, 1000.0f, 0.0f);

    EXPECT_EQ(calc.MotorRevs, 0.0f);
    EXPECT_EQ(direct.MotorRevs, 0.0f);
    EXPECT_EQ(calc.LoadRevs, revs);
    EXPECT_EQ(calc.AccelTorque, 0.0f);
    EXPECT_EQ(calc.AngularAcceleration, 0.0f);

    const float gravity = SinF(1.5707963f) * 10.0f * 9.81f * (100.0f * 0.001f * 0.5f); // 4.905
    const float holding = std::fabs(gravity / 1.0f / 1.0f);
    const float friction = (0.3f * 10.0f * 9.81f + 0.0f) * 100.0f / 1000.0f * 0.5f / 100.0f *
                               100.0f / 100.0f * 100.0f / 1.0f / 1.0f +
                           0.0f; // 1.4715
    EXPECT_EQ(calc.HoldingTorque, holding);
    EXPECT_EQ(calc.FrictionTorque, friction);
    const float lift = gravity / 100.0f * 100.0f / 100.0f * 100.0f / 1.0f / 1.0f;
    EXPECT_EQ(calc.LiftTorque, lift);
    EXPECT_EQ(calc.TotalTorque, friction + 0.0f + lift);
    const float torque = holding - 0.3f * friction; // 4.464
    EXPECT_EQ(calc.SquaredTorqueTime, torque * torque * (1000.0f / 1000.0f));
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{0});
    EXPECT_EQ(motor.SelectionResult, "OK");
}

TEST_F(DriveCalculatorTest, DwellOnHorizontalMechanismNeedsNoTorque)
{
    SimpleConveyor();
    Move(0.0f, 0.0f, 1000.0f, 0.0f);
    EXPECT_EQ(calc.FrictionTorque, 0.0f);
    EXPECT_EQ(calc.TotalTorque, 0.0f);
    EXPECT_EQ(calc.SquaredTorqueTime, 0.0f);
    EXPECT_EQ(calc.LoadInertia, 250.0f);
    EXPECT_EQ(calc.ReflectedInertia, 250.0f / (1.0f * 1.0f) / (1.0f * 1.0f) + 0.0f);
    // The standstill only ever raises the flag.
    EXPECT_TRUE(calc.NotOptimal);
}

// At rest the ratios of the records apply whatever the switches say, the
// direct drive leaves the gearbox out, and only the pulley's inertia is
// reduced by the gear ratio.
TEST_F(DriveCalculatorTest, DwellOnInclinedScrewThroughGearboxAndPulley)
{
    calc.Machine = 2;
    screw.Pitch = 10.0f;
    screw.LoadMass = 40.0f;
    screw.Diameter = 16.0f;
    screw.Length = 400.0f;
    screw.DensityValue = 7870.0f;
    screw.Efficiency = 90.0f;
    screw.FrictionCoeff = 0.1f;
    screw.ExtraFrictionForce = 5.0f;
    screw.ExtraInertia = 0.5f;
    screw.Angle = 0.7f;
    calc.Gearbox = 1;
    gearbox.Ratio = 4.0f;
    gearbox.Efficiency = 90.0f;
    gearbox.Inertia = 0.3f;
    gearbox.NoLoadTorque = 0.05f;
    calc.Pulley = 1;
    pulley.Ratio = 2.0f;
    pulley.Efficiency = 95.0f;
    pulley.Stitch = 5.0f;
    pulley.Wheel1Teeth = 20.0f;
    pulley.TotalInertia = 0.4f;
    motor.RotorInertia = 0.01f;
    calc.NotOptimal = false;
    calc.LoadRevs = 123.0f;
    calc.LoadRevsStart = 45.0f;
    calc.DeltaOmega = 6.0f;
    calc.GearRatioLimit = 7.0f;
    calc.MeanMotorRevs = 500.0f;
    Move(0.0f, 0.0f, 800.0f, 0.0f);

    EXPECT_EQ(calc.MotorRevs, 0.0f);
    EXPECT_EQ(calc.GearOutputRevs, 0.0f);
    EXPECT_EQ(calc.PulleyOutputRevs, 0.0f);
    EXPECT_EQ(calc.MeanMotorRevs, 0.0f);
    EXPECT_EQ(calc.LoadRevs, 123.0f);
    EXPECT_EQ(calc.LoadRevsStart, 45.0f);
    EXPECT_EQ(calc.DeltaOmega, 6.0f);
    EXPECT_EQ(calc.GearRatioLimit, 7.0f);
    EXPECT_EQ(calc.AccelTorque, 0.0f);
    EXPECT_EQ(direct.AccelTorque, 0.0f);

    const float screwBody = 16.0f / 1000.0f * 16.0f / 1000.0f * PI * 0.25f * 400.0f / 1000.0f *
                            7870.0f * 16.0f / 2000.0f * 16.0f / 2000.0f * 0.5f * 10000.0f;
    const float translated =
        10.0f * 40.0f * 0.5f / PI / 1000.0f * 10.0f * 0.5f / PI / 1000.0f * 10000.0f; // 1.0132
    const float inertia = screwBody + translated + 0.5f;
    EXPECT_EQ(calc.LoadInertia, inertia);
    EXPECT_EQ(direct.LoadInertia, inertia);
    const float reflected = inertia / (4.0f * 2.0f) / (4.0f * 2.0f) + 0.3f + 0.4f / 4.0f / 4.0f;
    EXPECT_EQ(calc.ReflectedInertia, reflected);
    EXPECT_EQ(direct.ReflectedInertia, inertia / 2.0f / 2.0f + 0.4f);
    EXPECT_EQ(calc.InertiaRatio, reflected / 0.01f); // far above 5
    // With the gearbox on, the flag stays as the last move left it.
    EXPECT_FALSE(calc.NotOptimal);

    const float gravity = SinF(0.7f) * 40.0f * 9.81f * (10.0f * 0.5f / PI * 0.001f);
    const float holding = std::fabs(gravity / 4.0f / 2.0f);
    const float lift = gravity / 90.0f * 100.0f / 95.0f * 100.0f / 4.0f / 2.0f;
    EXPECT_EQ(calc.HoldingTorque, holding);
    EXPECT_EQ(calc.LiftTorque, lift);
    EXPECT_EQ(calc.LowerTorque, gravity * (90.0f / 100.0f) * (95.0f / 100.0f) / (4.0f * 2.0f));
    const float directHolding = std::fabs(gravity / 2.0f);
    const float directLift = gravity / 95.0f * 100.0f / 2.0f;
    EXPECT_EQ(direct.HoldingTorque, directHolding);
    EXPECT_EQ(direct.LiftTorque, directLift);
    EXPECT_EQ(direct.LowerTorque, gravity * (95.0f / 100.0f) / 2.0f);

    const float loadFriction =
        (0.1f * 40.0f * 9.81f + 5.0f) * 10.0f / 1000.0f * 0.5f / PI / 90.0f * 100.0f;
    EXPECT_EQ(calc.LoadFrictionTorque, loadFriction);
    EXPECT_EQ(direct.LoadFrictionTorque, loadFriction);
    const float friction = loadFriction / 90.0f * 100.0f / 95.0f * 100.0f / 4.0f / 2.0f + 0.05f;
    const float directFriction = loadFriction / 95.0f * 100.0f / 2.0f;
    EXPECT_EQ(calc.FrictionTorque, friction);
    EXPECT_EQ(direct.FrictionTorque, directFriction);

    EXPECT_EQ(calc.TotalTorque, friction + 0.0f + lift);
    EXPECT_EQ(direct.TotalTorque, directFriction + 0.0f + directLift);
    const float torque = holding - 0.3f * friction;
    const float directTorque = directHolding - 0.3f * directFriction;
    EXPECT_EQ(calc.SquaredTorqueTime, torque * torque * (800.0f / 1000.0f));
    EXPECT_EQ(direct.SquaredTorqueTime, directTorque * directTorque * (800.0f / 1000.0f));
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{0});
    EXPECT_EQ(motor.SelectionResult, "OK");
}

// Reverse at constant speed on a mechanism that rises forwards: the load
// drives the motor, so the torque it feeds back carries the efficiencies as
// a product.
TEST_F(DriveCalculatorTest, ConstantSpeedReverseOnInclineFeedsTheLoadBack)
{
    SimpleConveyor();
    conveyor.Angle = 0.3f;
    calc.Gearbox = 1;
    gearbox.Ratio = 2.0f;
    gearbox.Efficiency = 80.0f;
    Move(-0.5f, -0.5f, 1000.0f, 100.0f);

    const float gravity = SinF(0.3f) * 10.0f * 9.81f * (100.0f * 0.001f * 0.5f); // 1.4498
    const float lower = gravity * (80.0f / 100.0f) * (100.0f / 100.0f) / (2.0f * 1.0f);
    const float directLower = gravity * (100.0f / 100.0f) / 1.0f;
    EXPECT_EQ(calc.LowerTorque, lower);
    EXPECT_EQ(direct.LowerTorque, directLower);
    const float loadFriction = (0.3f * 10.0f * 9.81f + 0.0f) * 100.0f / 1000.0f * 0.5f;
    const float friction = loadFriction / 80.0f * 100.0f / 100.0f * 100.0f / 2.0f / 1.0f + 0.0f;
    const float directFriction = loadFriction / 100.0f * 100.0f / 1.0f;
    EXPECT_EQ(calc.FrictionTorque, friction);
    EXPECT_EQ(direct.FrictionTorque, directFriction);
    const float torque = friction - lower; // 0.4396 Nm
    EXPECT_EQ(calc.SquaredTorqueTime, torque * torque * (1000.0f / 1000.0f));
    const float directTorque = directFriction - directLower;
    EXPECT_EQ(direct.SquaredTorqueTime, directTorque * directTorque * (1000.0f / 1000.0f));
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{0});
}

// A move keeps the mean speed and effective torque of the last cycle; a
// standstill clears the mean speed of the calculation record only.
TEST_F(DriveCalculatorTest, MechanicalPowerComesFromTheLastCycle)
{
    SimpleConveyor();
    calc.MeanMotorRevs = 1500.0f;
    calc.EffectiveTorque = 2.5f;
    direct.MeanMotorRevs = 150.0f;
    direct.EffectiveTorque = 20.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(calc.MechanicalPower, 1500.0f * 6.283185f / 60.0f * 2.5f / 1000.0f); // 0.3927 kW
    EXPECT_EQ(direct.MechanicalPower, 150.0f * 6.283185f / 60.0f * 20.0f / 1000.0f);

    Move(0.0f, 0.0f, 500.0f, 0.0f);
    EXPECT_EQ(calc.MechanicalPower, 0.0f);
    EXPECT_EQ(direct.MechanicalPower, 150.0f * 6.283185f / 60.0f * 20.0f / 1000.0f);
}

TEST_F(DriveCalculatorTest, UnknownMechanismComputesNothing)
{
    SimpleConveyor();
    calc.Machine = 3;
    calc.TotalTorque = 7.0f;
    calc.LoadRevs = 42.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(calc.TotalTorque, 7.0f);
    EXPECT_EQ(calc.LoadRevs, 42.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{0});
    EXPECT_EQ(motor.SelectionResult, "OK");
}

TEST_F(DriveCalculatorTest, ClearResultsLeavesTheOtherResultsAlone)
{
    using Field = float CCalculationParameter::*;
    const std::vector<Field> cleared = {
        &CCalculationParameter::GearRatioLimit,      &CCalculationParameter::FrictionTorque,
        &CCalculationParameter::AccelTorque,         &CCalculationParameter::MaxLiftTorque,
        &CCalculationParameter::SquaredTorqueTime,   &CCalculationParameter::TotalTorque,
        &CCalculationParameter::MechanicalPower,     &CCalculationParameter::LoadFrictionTorque,
        &CCalculationParameter::MaxMotorRevs,        &CCalculationParameter::MaxGearOutputRevs,
        &CCalculationParameter::MaxPulleyOutputRevs, &CCalculationParameter::MeanMotorRevsShown};
    const std::vector<Field> kept = {
        &CCalculationParameter::LoadRevs,        &CCalculationParameter::LoadRevsStart,
        &CCalculationParameter::LoadInertia,     &CCalculationParameter::LiftTorque,
        &CCalculationParameter::HoldingTorque,   &CCalculationParameter::MotorRevs,
        &CCalculationParameter::MaxTotalTorque,  &CCalculationParameter::MaxAccelTorque,
        &CCalculationParameter::MaxGearRatio,    &CCalculationParameter::MeanMotorRevs,
        &CCalculationParameter::EffectiveTorque, &CCalculationParameter::MaxBeltForce};
    for (CCalculationParameter* rec : {&calc, &direct})
        for (const std::vector<Field>* fields : {&cleared, &kept})
            for (Field f : *fields)
                rec->*f = 3.0f;
    CDriveCalculator::ClearResults(calc, direct);
    for (CCalculationParameter* rec : {&calc, &direct}) {
        for (std::size_t i = 0; i < cleared.size(); ++i)
            EXPECT_EQ(rec->*cleared[i], 0.0f) << "cleared field " << i;
        for (std::size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(rec->*kept[i], 3.0f) << "kept field " << i;
    }
}

TEST_F(DriveCalculatorTest, MoveWithoutMotionTimeIsOkAndNeverOverloaded)
{
    SimpleConveyor();
    conveyor.Angle = 1.5707963f;
    motor.MaxLoadTorque = 0.0f;
    Move(1.0f, 0.0f, 0.0f, 100.0f);
    EXPECT_EQ(errors.FirstCode(), 37);
    EXPECT_FALSE(errors.Contains(16));
    EXPECT_EQ(motor.SelectionResult, "OK");
}

// --- Validation of the move ----------------------------------------------

TEST_F(DriveCalculatorTest, BrakingToRestUsesThePreviousSpeed)
{
    SimpleConveyor();
    Move(0.0f, 2.0f, 500.0f, 500.0f);
    EXPECT_EQ(calc.LoadRevs, 2.0f / PI / 100.0f * 1000.0f * 60.0f);
    EXPECT_EQ(calc.LoadRevsStart, 0.0f);
    EXPECT_GT(calc.MotorRevs, 0.0f);
}

TEST_F(DriveCalculatorTest, OppositeSpeedsAreReportedAndStillComputed)
{
    SimpleConveyor();
    Move(1.0f, -1.0f, 500.0f, 100.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{19});
    EXPECT_EQ(calc.LoadRevs, 1.0f / PI / 100.0f * 1000.0f * 60.0f);
    EXPECT_EQ(motor.SelectionResult, "ERROR");
}

TEST_F(DriveCalculatorTest, MissingRackDiameterIsReportedOnce)
{
    calc.Machine = 1;
    rack.MassBand = 10.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{10});
    EXPECT_EQ(motor.SelectionResult, "PARAMETER ERROR");
}

TEST_F(DriveCalculatorTest, MissingPitchStopsTheMoveAndClearsResults)
{
    calc.Machine = 2;
    screw.LoadMass = 10.0f;
    calc.TotalTorque = 7.0f;
    calc.MaxMotorRevs = 100.0f;
    calc.LoadRevs = 42.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{10});
    EXPECT_EQ(calc.TotalTorque, 0.0f);
    EXPECT_EQ(calc.MaxMotorRevs, 0.0f);
    EXPECT_EQ(calc.LoadRevs, 42.0f); // not among the cleared results
}

TEST_F(DriveCalculatorTest, IncompletePulleyIsReportedButTheMoveGoesOn)
{
    SimpleConveyor();
    calc.Pulley = 1;
    pulley.Ratio = 1.0f;
    pulley.Stitch = 0.0f;
    pulley.Wheel1Teeth = 20.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{14});
    EXPECT_EQ(calc.LoadRevs, 1.0f / PI / 100.0f * 1000.0f * 60.0f);
    EXPECT_GT(calc.TotalTorque, 0.0f);
    EXPECT_EQ(motor.SelectionResult, "PARAMETER ERROR");
}

TEST_F(DriveCalculatorTest, PulleyWithoutRatioStopsTheMove)
{
    SimpleConveyor();
    calc.Pulley = 1;
    pulley.Ratio = 0.0f;
    pulley.Stitch = 5.0f;
    pulley.Wheel1Teeth = 20.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{14});
    EXPECT_EQ(calc.LoadRevs, 0.0f);
    EXPECT_EQ(calc.TotalTorque, 0.0f);
}

TEST_F(DriveCalculatorTest, NonPositiveExtraMotorInertiaIsIgnored)
{
    SimpleConveyor();
    calc.ExtraMotorInertia = -2.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(calc.InertiaRatio, calc.ReflectedInertia / 3.0f);
}

// --- Motor checks ----------------------------------------------------------

TEST_F(DriveCalculatorTest, PeakTorqueWithinTenPercentOfTheLimitFails)
{
    SimpleConveyor();
    // Speeding up: the move torque is friction plus acceleration torque.
    Move(1.0f, 0.0f, 100.0f, 100.0f);
    const float total = calc.TotalTorque;
    EXPECT_NEAR(total, 6.5315f, 1e-4f);
    motor.MaxLoadTorque = total / 0.95f;
    Move(1.0f, 0.0f, 100.0f, 100.0f);

    ASSERT_EQ(Codes(), std::vector<std::int32_t>{16});
    const ErrorEntry e = errors.Entries().front();
    EXPECT_TRUE(e.hasValues);
    EXPECT_EQ(e.value1, total);
    EXPECT_EQ(e.value2, total / 0.95f);
    EXPECT_EQ(motor.SelectionResult, "ERROR");
}

TEST_F(DriveCalculatorTest, MoveTorqueAboveTheLimitCarriesTheRmsValue)
{
    SimpleConveyor();
    conveyor.Angle = 1.5707963f;
    motor.MaxLoadTorque = 1.0f;
    Move(1.0f, 1.0f, 1000.0f, 0.0f);
    ASSERT_EQ(Codes(), std::vector<std::int32_t>{16});
    const ErrorEntry e = errors.Entries().front();
    const float torque = calc.FrictionTorque + calc.LiftTorque;
    EXPECT_FLOAT_EQ(e.value1, torque);
    EXPECT_EQ(e.value2, 1.0f);
}

TEST_F(DriveCalculatorTest, SpeedErrorFirstSuppressesThePeakTorqueCheck)
{
    SimpleConveyor();
    Move(1.0f, 0.0f, 100.0f, 100.0f);
    motor.MaxLoadTorque = calc.TotalTorque / 0.95f;
    motor.RatedRevs = 100.0f;
    Move(1.0f, 0.0f, 100.0f, 100.0f);
    ASSERT_EQ(Codes(), std::vector<std::int32_t>{6});
    EXPECT_EQ(errors.Entries().front().value1, 100.0f);
    EXPECT_EQ(errors.Entries().front().value2, calc.MotorRevs);
}

// --- Peak torque of a move: its size in the direction of motion ----------

// Braking a load that is being lowered: the motor holds the load against
// gravity and takes the kinetic energy out, both against the motion. The
// plain sum F + A + L would cancel the gravity against the acceleration.
TEST_F(DriveCalculatorTest, BrakingALoweredVerticalScrewIsCheckedAtItsFullTorque)
{
    VerticalScrew();
    motor.MaxLoadTorque = 9.0f;
    // From 0.2 m/s downwards to rest in 9 ms.
    Move(0.0f, -0.2f, 9.0f, 9.0f);

    const float screwBody = 20.0f / 1000.0f * 20.0f / 1000.0f * PI * 0.25f * 500.0f / 1000.0f *
                            7870.0f * 20.0f / 2000.0f * 20.0f / 2000.0f * 0.5f * 10000.0f;
    const float translated =
        10.0f * 50.0f * 0.5f / PI / 1000.0f * 10.0f * 0.5f / PI / 1000.0f * 10000.0f;
    const float deltaOmega = (-0.2f - 0.0f) / 10.0f * 1000.0f * 2.0f * PI; // -125.66 rad/s
    const float alpha = deltaOmega * 1.0f / 9.0f * 1000.0f;                // -13963 rad/s2
    const float loadAtMotor =
        translated / 1.0f / 1.0f / 1.0f / 1.0f / 100.0f * 100.0f / 100.0f * 100.0f / 90.0f *
            100.0f +
        (screwBody + 0.5f) / 1.0f / 1.0f / 1.0f / 1.0f / 100.0f * 100.0f / 100.0f * 100.0f;
    const float accel = (loadAtMotor + 3.0f + 0.0f + 0.0f / 1.0f / 1.0f / 100.0f * 100.0f) * alpha /
                        10000.0f; // -7.7150
    const float friction = (0.1f * 50.0f * 9.81f + 10.0f) * 10.0f / 1000.0f * 0.5f / PI / 90.0f *
                               100.0f / 100.0f * 100.0f / 100.0f * 100.0f / 1.0f / 1.0f +
                           0.0f; // 0.1044
    const float gravity = SinF(1.5707963f) * 50.0f * 9.81f * (10.0f * 0.5f / PI * 0.001f);
    const float lower = gravity * (100.0f / 100.0f) * (100.0f / 100.0f) / (1.0f * 1.0f); // 0.7807
    const float lift = gravity / 100.0f * 100.0f / 100.0f * 100.0f / 1.0f / 1.0f;
    EXPECT_EQ(calc.AccelTorque, accel);
    EXPECT_EQ(calc.FrictionTorque, friction);
    EXPECT_EQ(calc.LowerTorque, lower);

    // Slowing down, not lifting: F - |A| - W.
    const float torque = friction - std::fabs(accel) - lower;
    EXPECT_NEAR(torque, -8.3913f, 1e-3f);
    EXPECT_EQ(calc.MoveTorque, torque);
    EXPECT_EQ(calc.TotalTorque, torque);
    // The mixed-sign sum stayed within the margin and let the motor pass.
    EXPECT_LT(std::fabs(friction + accel + lift), 9.0f * 0.9f);

    ASSERT_EQ(Codes(), std::vector<std::int32_t>{16});
    const ErrorEntry e = errors.Entries().front();
    EXPECT_EQ(e.value1, -torque);
    EXPECT_EQ(e.value2, 9.0f);
    EXPECT_EQ(motor.SelectionResult, "ERROR");
}

// Speeding up in reverse on a level conveyor: friction and acceleration both
// act against the motion and add up.
TEST_F(DriveCalculatorTest, ReverseAccelerationAddsFrictionAndAcceleration)
{
    SimpleConveyor();
    motor.MaxLoadTorque = 7.0f;
    Move(-1.0f, 0.0f, 100.0f, 100.0f);

    const float friction = (0.3f * 10.0f * 9.81f + 0.0f) * 100.0f / 1000.0f * 0.5f; // 1.4715
    EXPECT_EQ(calc.FrictionTorque, friction);
    // 250 kgcm2 of belt plus 3 kgcm2 of rotor, 20 rad/s in 100 ms.
    EXPECT_NEAR(calc.AccelTorque, -5.06f, 1e-5f);
    const float peak = friction + std::fabs(calc.AccelTorque); // 6.5315, above 6.3
    EXPECT_EQ(calc.TotalTorque, peak);
    ASSERT_EQ(Codes(), std::vector<std::int32_t>{16});
    EXPECT_EQ(errors.Entries().front().value1, peak);
    EXPECT_EQ(errors.Entries().front().value2, 7.0f);
}

// Forward moves that speed up, keep their speed or slow down without
// stopping, and every standstill, keep the sum F + A + L they always had.
// (Braking to rest takes its acceleration torque with the sign of the speed
// it leaves, so there the sum overstated the peak by twice the friction.)
TEST_F(DriveCalculatorTest, ForwardMovesAndStandstillKeepTheSumOfTheirTorques)
{
    SimpleConveyor();
    conveyor.Angle = 0.3f;
    calc.Gearbox = 1;
    gearbox.Ratio = 2.0f;
    gearbox.Efficiency = 80.0f;
    struct CMove
    {
        float maxSpeed, previousSpeed, motionTime, accelTime;
    };
    for (const CMove& m : {CMove{1.0f, 0.0f, 200.0f, 200.0f}, CMove{1.0f, 1.0f, 1000.0f, 0.0f},
                           CMove{0.5f, 1.0f, 200.0f, 200.0f}, CMove{0.0f, 0.0f, 500.0f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(m.previousSpeed) + " -> " + std::to_string(m.maxSpeed));
        Move(m.maxSpeed, m.previousSpeed, m.motionTime, m.accelTime);
        EXPECT_EQ(calc.TotalTorque, calc.FrictionTorque + calc.AccelTorque + calc.LiftTorque);
        EXPECT_EQ(direct.TotalTorque,
                  direct.FrictionTorque + direct.AccelTorque + direct.LiftTorque);
    }
}

// The two 90 % margins are compared in different precisions: the peak torque
// of a move in single, the effective torque of the cycle in double. The
// values sit where the two precisions disagree: 10.5555553 * 0.9f rounds to
// 9.5 in single, while 10.5555553 * 0.9 in double stays just below 9.5.
constexpr float TorqueAtTheMargin = 9.5f;
constexpr float LimitAtTheMargin = 10.5555553f;

TEST_F(DriveCalculatorTest, PeakTorqueMarginIsSinglePrecision)
{
    // A massless belt: the move torque is the gearbox no-load torque alone.
    calc.Machine = 0;
    conveyor.WheelDiameter = 100.0f;
    gearbox.NoLoadTorque = TorqueAtTheMargin;
    motor.MaxLoadTorque = LimitAtTheMargin;
    Move(1.0f, 1.0f, 1000.0f, 0.0f);
    ASSERT_EQ(calc.TotalTorque, TorqueAtTheMargin);
    ASSERT_FALSE(TorqueAtTheMargin > LimitAtTheMargin * 0.9f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{0});

    motor.MaxLoadTorque = std::nextafter(LimitAtTheMargin, 0.0f);
    Move(1.0f, 1.0f, 1000.0f, 0.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{16});
}

TEST_F(DriveCalculatorTest, EffectiveTorqueMarginIsDoublePrecision)
{
    calc.Machine = 0;
    conveyor.WheelDiameter = 100.0f;
    gearbox.NoLoadTorque = TorqueAtTheMargin;
    motor.MaxLoadTorque = 100.0f;
    motor.RatedLoadTorque = LimitAtTheMargin;
    phases = {Phase(1.0f, 1.0f, 1000.0f, 0.0f)};
    motor.SelectionResult = "OK";
    engine.UpdateCycleStatus(records);
    ASSERT_EQ(calc.EffectiveTorque, TorqueAtTheMargin);
    EXPECT_TRUE(calc.EffTorqueExceeded);
    EXPECT_EQ(motor.SelectionResult, "ERROR_EFF");

    motor.RatedLoadTorque = std::nextafter(LimitAtTheMargin, 100.0f);
    motor.SelectionResult = "OK";
    engine.UpdateCycleStatus(records);
    EXPECT_FALSE(calc.EffTorqueExceeded);
    EXPECT_EQ(motor.SelectionResult, "OK");
}

// --- Pulley stage ------------------------------------------------------------

TEST_F(DriveCalculatorTest, PulleyFromTeethAndPitch)
{
    SimpleConveyor();
    calc.LoadRevs = 600.0f;
    pulley.Ratio = 2.0f;
    pulley.Stitch = 5.0f;
    pulley.Wheel1Teeth = 20.0f;
    pulley.Width = 10.0f;
    pulley.MassProM = 0.1f;
    pulley.Wheel1Density = 7870.0f;
    pulley.Wheel2Density = 7870.0f;
    pulley.Spacing = 50.0f;
    ASSERT_TRUE(engine.CalculatePulley(records));

    EXPECT_EQ(pulley.Wheel2Teeth, 40.0f);
    const float d1 = 20.0f * 5.0f / PI;
    const float d2 = 5.0f * 40.0f / PI;
    EXPECT_EQ(pulley.Wheel1Diameter, d1);
    EXPECT_EQ(pulley.Wheel2Diameter, d2);
    EXPECT_NEAR(d1, 31.831f, 1e-3f);
    EXPECT_NEAR(d2, 63.662f, 1e-3f);
    // Too close for the wheels: raised to 1.2 mean diameters.
    const float spacing = (d2 + d1) * 0.5f * 1.2f;
    EXPECT_EQ(pulley.Spacing, spacing);
    EXPECT_NEAR(pulley.Spacing, 57.296f, 1e-3f);

    const float x = (d2 - d1) / spacing * 0.5f;
    const float root = static_cast<float>(std::sqrt(static_cast<double>(1.0f - x * x)));
    const float wrap =
        (static_cast<float>(std::atan(static_cast<double>(-x / root))) + 1.5708f) / PI; // 0.4104
    const float q = 20.0f * wrap; // 8.21 teeth
    EXPECT_EQ(pulley.EffectiveTeeth, 8.0f);
    EXPECT_NEAR(q, 8.208f, 1e-3f);

    const float y = (d1 - d2) * 0.5f;
    const float length =
        d2 * PI * (1.0f - wrap) + d1 * PI * wrap +
        2.0f * static_cast<float>(std::sqrt(static_cast<double>(spacing * spacing - y * y)));
    EXPECT_EQ(pulley.BeltLength, length);
    EXPECT_NEAR(length, 269.0f, 0.1f);

    const float w = 10.0f * 0.098174766f;
    const float e11 = static_cast<float>(std::pow(10.0, -11.0));
    const float j1 = static_cast<float>(std::pow(static_cast<double>(d1), 4.0)) * w * 7870.0f * e11;
    const float j2 = static_cast<float>(std::pow(static_cast<double>(d2), 4.0)) * w * 7870.0f * e11;
    EXPECT_EQ(pulley.Wheel1Inertia, j1); // 0.0794 kgcm2
    EXPECT_EQ(pulley.Wheel2Inertia, j2); // 1.2699 kgcm2
    const float total = static_cast<float>(
        j2 / (2.0f * 2.0f) +
        d1 * d1 * (length / 1000.0f * 0.1f) * 0.25 * static_cast<float>(std::pow(10.0, -2.0)) + j1);
    EXPECT_EQ(pulley.TotalInertia, total);
    EXPECT_NEAR(total, 0.46474f, 1e-4f);

    const float beltSpeed = 600.0f / 60.0f * d2 * PI / 1000.0f; // 2.0 m/s
    EXPECT_EQ(pulley.BeltSpeed, beltSpeed);
    EXPECT_EQ(calc.MaxBeltSpeed, beltSpeed);
    // Horizontal conveyor at rest: only the friction of 10 kg, lever D.
    const float force = SinF(0.0f) * 10.0f * 9.81f + (10.0f * 0.0f + 0.0f + 10.0f * 0.3f * 9.81f);
    EXPECT_EQ(pulley.BeltForce, std::fabs(force * 1.5f * 100.0f / d2));
    EXPECT_EQ(calc.MaxBeltForce, pulley.BeltForce);
}

TEST_F(DriveCalculatorTest, PulleyFromDiametersKeepsTheSpacingAndTeeth)
{
    pulley.Ratio = 3.0f;
    pulley.Diameter1 = 1;
    pulley.Diameter2 = 1;
    pulley.Wheel1Teeth = 0.0f;
    pulley.Wheel1Diameter = 20.0f;
    pulley.Spacing = 200.0f;
    pulley.EffectiveTeeth = 5.0f;
    ASSERT_TRUE(engine.CalculatePulley(records));
    EXPECT_EQ(pulley.Wheel2Diameter, 3.0f * 20.0f);
    EXPECT_EQ(pulley.Spacing, 200.0f);
    EXPECT_EQ(pulley.EffectiveTeeth, 0.0f); // cleared, not derived
    EXPECT_GT(pulley.BeltLength, 400.0f);
}

TEST_F(DriveCalculatorTest, EqualWheelsMeshJustOverHalfTheirTeeth)
{
    pulley.Ratio = 1.0f;
    pulley.Stitch = 5.0f;
    pulley.Wheel1Teeth = 21.0f;
    ASSERT_TRUE(engine.CalculatePulley(records));
    // Equal wheels wrap (0 + 1.5708) / pi = 0.5000012 of a turn: 10.500025
    // teeth, which is more than half a tooth over 10.
    const float q = 21.0f * ((0.0f + 1.5708f) / PI);
    ASSERT_GT(q, 10.5f);
    EXPECT_EQ(pulley.EffectiveTeeth, 11.0f);
}

TEST_F(DriveCalculatorTest, BallScrewBeltForceActsOnPitchOverPi)
{
    calc.Machine = 2;
    calc.Acceleration = 2.0f;
    screw.Pitch = 10.0f;
    screw.LoadMass = 20.0f;
    screw.FrictionCoeff = 0.1f;
    screw.ExtraFrictionForce = 3.0f;
    screw.Angle = 0.4f;
    pulley.Ratio = 2.0f;
    pulley.Stitch = 5.0f;
    pulley.Wheel1Teeth = 20.0f;
    pulley.Spacing = 100.0f;
    ASSERT_TRUE(engine.CalculatePulley(records));
    const float d2 = 5.0f * 40.0f / PI;
    const float force =
        SinF(0.4f) * 20.0f * 9.81f + (20.0f * 0.1f * 9.81f + 3.0f + 20.0f * 2.0f); // 135.99 N
    const float beltForce = std::fabs(force * 1.5f * (10.0f / PI) / d2);           // 10.2 N
    EXPECT_EQ(pulley.BeltForce, beltForce);
    EXPECT_EQ(calc.MaxBeltForce, beltForce);
    EXPECT_EQ(pulley.Spacing, 100.0f);
}

struct IncompletePulley
{
    const char* name;
    float ratio, stitch, teeth, diameter;
    unsigned int diameterFlag;
};

class IncompletePulleyCases : public DriveCalculatorTest,
                              public ::testing::WithParamInterface<IncompletePulley>
{};

TEST_P(IncompletePulleyCases, IsRejectedWithClearedResults)
{
    const IncompletePulley& c = GetParam();
    pulley.Ratio = c.ratio;
    pulley.Stitch = c.stitch;
    pulley.Wheel1Teeth = c.teeth;
    pulley.Wheel1Diameter = c.diameter;
    pulley.Diameter1 = c.diameterFlag;
    pulley.BeltLength = 100.0f;
    pulley.TotalInertia = 1.0f;
    EXPECT_FALSE(engine.CalculatePulley(records));
    EXPECT_EQ(pulley.BeltLength, 0.0f);
    EXPECT_EQ(pulley.TotalInertia, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    DriveCalculator, IncompletePulleyCases,
    ::testing::Values(IncompletePulley{"NoRatio", 0.0f, 5.0f, 20.0f, 0.0f, 0},
                      IncompletePulley{"NoPitchNoDiameterInput", 2.0f, 0.0f, 20.0f, 0.0f, 0},
                      IncompletePulley{"NoTeethNoDiameter", 2.0f, 5.0f, 0.0f, 0.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Cycle -------------------------------------------------------------------

TEST_F(DriveCalculatorTest, EffectiveTorqueIsTheTimeWeightedRms)
{
    // A massless belt driven through a gearbox with 10 Nm no-load torque:
    // 10 Nm at constant speed for 1 s, then 3 s at rest with no torque.
    calc.Machine = 0;
    conveyor.WheelDiameter = 100.0f;
    gearbox.NoLoadTorque = 10.0f;
    phases = {Phase(1.0f, 1.0f, 1000.0f, 0.0f), Phase(0.0f, 0.0f, 3000.0f, 0.0f)};
    EXPECT_EQ(engine.CalculateCycle(records), 5.0f);
    EXPECT_EQ(calc.MaxTotalTorque, 10.0f);
    EXPECT_EQ(calc.MaxFrictionTorque, 10.0f);
}

TEST_F(DriveCalculatorTest, SinglePhaseEffectiveTorqueIsItsTorque)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 1.0f, 1000.0f, 0.0f)};
    const float effective = engine.CalculateCycle(records);
    const float torque = (0.3f * 10.0f * 9.81f + 0.0f) * 100.0f / 1000.0f * 0.5f; // 1.4715
    EXPECT_FLOAT_EQ(effective, torque);
}

TEST_F(DriveCalculatorTest, MeanSpeedCountsRampsAtHalfTheirSpeed)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 1.0f, 1000.0f, 0.0f), Phase(0.0f, 1.0f, 1000.0f, 1000.0f)};
    engine.CalculateCycle(records);
    const float n = 1.0f / PI / 100.0f * 1000.0f * 60.0f;
    EXPECT_EQ(calc.MaxMotorRevs, n);
    const float sum = 1.0f * n + (0.0f + n) * 0.5f * 1.0f;
    EXPECT_EQ(calc.MeanMotorRevs, sum / 2000.0f * 1000.0f); // 3/4 of n
    EXPECT_EQ(calc.MeanMotorRevsShown, calc.MeanMotorRevs);
    EXPECT_EQ(calc.MaxGearRatio, 3000.0f / n);
}

// A dwell keeps the shaft speeds of the move before it, so after a move at
// constant speed the dwell starts from that speed in the mean.
TEST_F(DriveCalculatorTest, DwellAfterConstantSpeedStartsFromThatSpeedInTheMean)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 1.0f, 1000.0f, 0.0f), Phase(0.0f, 0.0f, 1000.0f, 0.0f)};
    engine.CalculateCycle(records);
    const float n = 1.0f / PI / 100.0f * 1000.0f * 60.0f;
    const float sum = 1.0f * n + (n + 0.0f) * 0.5f * 1.0f;
    EXPECT_EQ(calc.MeanMotorRevs, sum / 2000.0f * 1000.0f);
    EXPECT_EQ(direct.MeanMotorRevs, sum / 2000.0f * 1000.0f);
}

TEST_F(DriveCalculatorTest, CycleRestoresTheMoveInputsButKeepsTheCycleResults)
{
    SimpleConveyor();
    SetMove(0.5f, 0.0f, 700.0f, 70.0f);
    calc.TotalTorque = 1.25f;
    phases = {Phase(1.0f, 0.0f, 500.0f, 100.0f), Phase(0.0f, 0.0f, 500.0f, 0.0f)};
    engine.CalculateCycle(records);
    EXPECT_EQ(calc.MaxSpeed, 0.5f);
    EXPECT_EQ(calc.MotionTime, 700.0f);
    EXPECT_EQ(calc.TotalTorque, 1.25f);
    EXPECT_GT(calc.MaxTotalTorque, 0.0f);
    EXPECT_GT(calc.MeanMotorRevs, 0.0f);
    // The direct-drive record keeps the last phase.
    EXPECT_EQ(direct.MotionTime, 500.0f);
    EXPECT_EQ(direct.MaxSpeed, 0.0f);
}

TEST_F(DriveCalculatorTest, DwellOnlyCycleOnVerticalConveyorHoldsTheLoad)
{
    SimpleConveyor();
    conveyor.Angle = 1.5707963f;
    phases = {Phase(0.0f, 0.0f, 1000.0f, 0.0f), Phase(0.0f, 0.0f, 1000.0f, 0.0f)};
    const float effective = engine.CalculateCycle(records);
    const float gravity = SinF(1.5707963f) * 10.0f * 9.81f * (100.0f * 0.001f * 0.5f);
    const float friction = (0.3f * 10.0f * 9.81f + 0.0f) * 100.0f / 1000.0f * 0.5f;
    const float torque = gravity - 0.3f * friction; // 4.464 Nm
    EXPECT_FLOAT_EQ(effective, torque);
    EXPECT_EQ(calc.MeanMotorRevs, 0.0f);
    EXPECT_EQ(calc.MaxMotorRevs, 0.0f);
}

TEST_F(DriveCalculatorTest, CycleWithoutMotionTimeHasNoTorque)
{
    SimpleConveyor();
    conveyor.Angle = 1.5707963f;
    phases = {Phase(1.0f, 0.0f, 0.0f, 0.0f), Phase(0.0f, 0.0f, 0.0f, 0.0f)};
    EXPECT_EQ(engine.CalculateCycle(records), 0.0f);
    EXPECT_EQ(calc.MeanMotorRevs, 0.0f);
    EXPECT_EQ(direct.EffectiveTorque, 0.0f);
    EXPECT_EQ(direct.MeanMotorRevs, 0.0f);

    phases.clear();
    EXPECT_EQ(engine.CalculateCycle(records), 0.0f);
    EXPECT_EQ(calc.MeanMotorRevs, 0.0f);
}

TEST_F(DriveCalculatorTest, PhaseWithParameterErrorStopsTheCycle)
{
    SimpleConveyor();
    SetMove(0.5f, 0.0f, 700.0f, 70.0f);
    phases = {Phase(1.0f, 0.0f, 500.0f, 100.0f), Phase(0.0f, 1.0f, 400.0f, 400.0f)};
    phases[1].Errors.push_back(ErrorEntry{14, false, 0.0f, 0.0f});
    EXPECT_EQ(engine.CalculateCycle(records), 0.0f);
    EXPECT_EQ(calc.MotionTime, 400.0f);
    EXPECT_EQ(calc.PreviousSpeed, 1.0f);
    EXPECT_EQ(calc.MaxMotorRevs, 0.0f);
}

// --- Gearbox checks over the cycle -------------------------------------------

class GearboxCycleTest : public DriveCalculatorTest
{
protected:
    GearboxCycleTest()
    {
        SimpleConveyor();
        motor.RatedRevs = 5000.0f;
        calc.Gearbox = 1;
        gearbox.Ratio = 10.0f;
        // 300 rpm at the wheel, 3000 rpm at the motor.
        const float speed = 300.0f * PI * 100.0f / 60000.0f;
        phases = {Phase(speed, speed, 1000.0f, 0.0f)};
        phases[0].Errors.push_back(ErrorEntry{19, false, 0.0f, 0.0f});
        phases[0].Errors.push_back(ErrorEntry{0, false, 0.0f, 0.0f});
    }
};

TEST_F(GearboxCycleTest, WithinLimitsAddsNothing)
{
    engine.CalculateCycle(records);
    EXPECT_FALSE(errors.Contains(11));
    EXPECT_FALSE(errors.Contains(12));
    EXPECT_FALSE(errors.Contains(13));
    // The first phase gets the list with its own messages merged in.
    ASSERT_EQ(phases[0].Errors.size(), 1u);
    EXPECT_EQ(phases[0].Errors[0].code, 19);
}

TEST_F(GearboxCycleTest, GearboxSpeedIsCheckedAtTheOutputSide)
{
    gearbox.MaxInputRevs = 2000.0f; // the motor runs 3000, the output 300
    engine.CalculateCycle(records);
    EXPECT_FALSE(errors.Contains(11));

    gearbox.MaxInputRevs = 250.0f;
    engine.CalculateCycle(records);
    ASSERT_TRUE(errors.Contains(11));
    const ErrorEntry e = errors.Entries().front();
    EXPECT_EQ(e.code, 11);
    EXPECT_EQ(e.value1, 250.0f);
    EXPECT_EQ(e.value2, direct.MaxMotorRevs);
    EXPECT_NEAR(e.value2, 300.0f, 1e-3f);
    EXPECT_NEAR(calc.MaxMotorRevs, 3000.0f, 1e-2f);
    EXPECT_EQ(CodesOf(phases[0].Errors), Codes());
}

TEST_F(GearboxCycleTest, GearboxTorqueAboveMaxTorque)
{
    gearbox.MaxTorque = 1.0f;
    engine.CalculateCycle(records);
    const std::vector<ErrorEntry> entries = errors.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].code, 12);
    EXPECT_EQ(entries[0].value1, 1.0f);
    EXPECT_EQ(entries[0].value2, std::fabs(direct.TotalTorque)); // 1.4715 Nm
    EXPECT_EQ(entries[1].code, 19);
    EXPECT_EQ(direct.MaxTotalTorque, 0.0f);
}

TEST_F(GearboxCycleTest, GearboxEffectiveTorqueAboveRatedLoadTorque)
{
    gearbox.RatedLoadTorque = 1.0f;
    engine.CalculateCycle(records);
    const ErrorEntry e = errors.Entries().front();
    EXPECT_EQ(e.code, 13);
    EXPECT_EQ(e.value1, 1.0f);
    EXPECT_EQ(e.value2, direct.EffectiveTorque);
    EXPECT_NEAR(e.value2, 1.4715f, 1e-4f);
}

// The first phase's own messages go behind the gearbox messages, and its own
// values replace those of the same code from the last phase.
TEST_F(GearboxCycleTest, FirstPhaseMessagesFollowTheGearboxMessages)
{
    motor.RatedRevs = 2000.0f; // the motor runs 3000
    gearbox.MaxTorque = 1.0f;
    phases[0].Errors = {ErrorEntry{6, true, 1.0f, 2.0f}, ErrorEntry{0, false, 0.0f, 0.0f},
                        ErrorEntry{19, false, 0.0f, 0.0f}};
    engine.CalculateCycle(records);
    const std::vector<ErrorEntry> entries = errors.Entries();
    ASSERT_EQ(CodesOf(entries), (std::vector<std::int32_t>{12, 6, 19}));
    EXPECT_EQ(entries[0].value1, 1.0f);
    EXPECT_EQ(entries[0].value2, std::fabs(direct.TotalTorque));
    EXPECT_EQ(entries[1].value1, 1.0f);
    EXPECT_EQ(entries[1].value2, 2.0f);
    ASSERT_EQ(phases[0].Errors.size(), 3u);
    EXPECT_EQ(CodesOf(phases[0].Errors), CodesOf(entries));
    EXPECT_EQ(phases[0].Errors[1].value2, 2.0f);
}

TEST_F(GearboxCycleTest, GearboxOffLeavesTheFirstPhaseAlone)
{
    calc.Gearbox = 0;
    gearbox.MaxTorque = 0.0f;
    gearbox.MaxInputRevs = 0.0f;
    gearbox.RatedLoadTorque = 0.0f;
    const std::vector<std::int32_t> before = CodesOf(phases[0].Errors);
    engine.CalculateCycle(records);
    EXPECT_FALSE(errors.Contains(11));
    EXPECT_FALSE(errors.Contains(12));
    EXPECT_FALSE(errors.Contains(13));
    EXPECT_EQ(CodesOf(phases[0].Errors), before);
}

// --- Cycle status --------------------------------------------------------------

TEST_F(DriveCalculatorTest, CycleStatusTakesTheLastPhaseWithAProblem)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 0.0f, 500.0f, 100.0f), Phase(0.0f, 0.0f, 500.0f, 0.0f)};
    phases[0].Errors = {ErrorEntry{37, false, 0, 0}, ErrorEntry{19, false, 0, 0}};
    phases[1].Errors = {ErrorEntry{0, false, 0, 0}};
    motor.SelectionResult = "OK";
    engine.UpdateCycleStatus(records);
    EXPECT_EQ(motor.SelectionResult, "ERROR");
    EXPECT_FALSE(calc.EffTorqueExceeded);
    EXPECT_GT(calc.EffectiveTorque, 0.0f);

    phases[1].Errors = {ErrorEntry{14, false, 0, 0}};
    motor.SelectionResult = "OK";
    engine.UpdateCycleStatus(records);
    EXPECT_EQ(motor.SelectionResult, "PARAMETER ERROR");
}

TEST_F(DriveCalculatorTest, CycleStatusKeepsAnErrorOfTheMove)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 0.0f, 500.0f, 100.0f)};
    motor.SelectionResult = "PARAMETER ERROR";
    engine.UpdateCycleStatus(records);
    EXPECT_EQ(motor.SelectionResult, "PARAMETER ERROR");
}

TEST_F(DriveCalculatorTest, EffectiveTorqueAboveNinetyPercentOfRatedFails)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 1.0f, 1000.0f, 0.0f)}; // about 1.47 Nm
    motor.RatedLoadTorque = 1.6f;
    motor.SelectionResult = "OK";
    engine.UpdateCycleStatus(records);
    EXPECT_TRUE(calc.EffTorqueExceeded);
    EXPECT_EQ(motor.SelectionResult, "ERROR_EFF");

    motor.RatedLoadTorque = 1.7f;
    motor.SelectionResult = "OK";
    engine.UpdateCycleStatus(records);
    EXPECT_FALSE(calc.EffTorqueExceeded);
    EXPECT_EQ(motor.SelectionResult, "OK");
}

} // namespace
