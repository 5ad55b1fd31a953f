#include "engine/DriveCalculator.h"

#include "DriveRecordSet.h"
#include "engine/TorqueProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// Expected figures are worked out by hand from the physics of the drive, with
// the derivation beside them, and compared with a tolerance of about 1e-5
// relative: room for the rounding of a chain of single-precision steps and
// for the engine's pi of 3.1415925, none for a wrong or missing term.

using namespace Veltrano::Torvana;

namespace {

std::vector<std::int32_t> CodesOf(const std::vector<ErrorEntry>& entries)
{
    std::vector<std::int32_t> codes;
    for (const ErrorEntry& e : entries)
        codes.push_back(e.code);
    return codes;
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
        calc.Machine = EMechanism::ConveyorBelt;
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
        calc.Machine = EMechanism::BallScrew;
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
    calc.Machine = EMechanism::ConveyorBelt;
    conveyor.WheelDiameter = 100.0f;
    conveyor.MassBand = 10.0f;
    conveyor.NumberOfWheels = 2.0f;
    conveyor.WheelMass = 0.5f;
    conveyor.FrictionCoeff = 0.3f;
    conveyor.ExtraFrictionForce = 5.0f;
    conveyor.ExtraInertia = 1.0f;
    calc.Gearbox = ESwitch::On;
    gearbox.Ratio = 5.0f;
    gearbox.Efficiency = 90.0f;
    gearbox.Inertia = 0.2f;
    gearbox.NoLoadTorque = 0.1f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);

    // 1 m/s on a 100 mm wheel: n = v / (pi D) = 1 / 0.314159 m = 3.18310 1/s
    // = 190.98593 rpm; the rated 3000 rpm allow i = 3000 / 190.98593 = 5 pi.
    EXPECT_NEAR(calc.LoadRevs, 190.98593, 2e-3);
    EXPECT_EQ(calc.LoadRevsStart, 0.0f);
    EXPECT_NEAR(calc.GearRatioLimit, 15.707963, 2e-4);
    EXPECT_NEAR(calc.MotorRevs, 954.92966, 1e-2); // 5 x 190.98593
    EXPECT_NEAR(calc.GearOutputRevs, 190.98593, 2e-3);
    EXPECT_NEAR(calc.PulleyOutputRevs, 190.98593, 2e-3);
    EXPECT_NEAR(direct.MotorRevs, 190.98593, 2e-3);
    EXPECT_NEAR(direct.GearOutputRevs, 190.98593, 2e-3);

    // Two solid discs of 0.5 kg, r = 0.05 m: 2 x 0.5 x 0.05^2 / 2 = 0.00125
    // kgm2 = 12.5 kgcm2; 10 kg at r = 0.05 m: 10 x 0.05^2 = 0.025 kgm2 = 250
    // kgcm2; plus 1 kgcm2 extra: 263.5 kgcm2.
    EXPECT_NEAR(calc.LoadInertia, 263.5, 3e-3);
    EXPECT_NEAR(direct.LoadInertia, 263.5, 3e-3);

    // (0.3 x 10 kg x 9.81 + 5 N) x 0.05 m = 34.43 N x 0.05 m = 1.7215 Nm.
    EXPECT_NEAR(calc.LoadFrictionTorque, 1.7215, 2e-5);
    EXPECT_NEAR(direct.LoadFrictionTorque, 1.7215, 2e-5);

    // 263.5 / 5^2 + 0.2 = 10.54 + 0.2 = 10.74 kgcm2; to 3 kgcm2 of rotor 3.58.
    EXPECT_NEAR(calc.ReflectedInertia, 10.74, 1e-4);
    EXPECT_NEAR(calc.InertiaRatio, 3.58, 4e-5);
    EXPECT_NEAR(direct.ReflectedInertia, 263.5, 3e-3);
    EXPECT_FALSE(calc.NotOptimal);

    // 0 -> 1 m/s at r = 0.05 m: 20 rad/s at the wheel, 100 rad/s at the motor;
    // in 100 ms 1000 rad/s2 at the motor, 200 rad/s2 without the gearbox.
    EXPECT_NEAR(calc.DeltaOmega, 100.0, 1e-3);
    EXPECT_NEAR(direct.DeltaOmega, 20.0, 2e-4);
    EXPECT_NEAR(calc.AngularAcceleration, 1000.0, 1e-2);
    EXPECT_NEAR(direct.AngularAcceleration, 200.0, 2e-3);

    // Load through i = 5 and 90 %: 263.5 / 25 / 0.9 = 11.71111 kgcm2; with
    // 3 kgcm2 rotor and 0.2 kgcm2 gearbox 14.91111 kgcm2 x 1000 rad/s2
    // = 1.491111 Nm. Without the gearbox (263.5 + 3) x 200 / 10^4 = 5.33 Nm.
    EXPECT_NEAR(calc.AccelTorque, 1.4911111, 2e-5);
    EXPECT_NEAR(direct.AccelTorque, 5.33, 6e-5);

    // 1.7215 / 0.9 / 5 + 0.1 no-load = 0.3825556 + 0.1 = 0.4825556 Nm.
    EXPECT_NEAR(calc.FrictionTorque, 0.4825556, 5e-6);
    EXPECT_NEAR(direct.FrictionTorque, 1.7215, 2e-5);
    EXPECT_EQ(calc.LiftTorque, 0.0f);
    EXPECT_EQ(calc.HoldingTorque, 0.0f);

    // Speeding up and lifting: T = 0.4825556 + 1.4911111 = 1.9736667 Nm;
    // over 0.5 s T^2 t = 1.9476801 Nm2s. Without the gearbox 1.7215 + 5.33
    // = 7.0515 Nm, 7.0515^2 x 0.5 = 24.861826 Nm2s.
    EXPECT_NEAR(calc.TotalTorque, 1.9736667, 2e-5);
    EXPECT_NEAR(calc.SquaredTorqueTime, 1.9476801, 2e-5);
    EXPECT_NEAR(direct.SquaredTorqueTime, 24.861826, 3e-4);

    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_NONE});
    EXPECT_EQ(motor.SelectionResult, STATUS_OK);
}

TEST_F(DriveCalculatorTest, InclinedRackBrakingThroughPulley)
{
    calc.Machine = EMechanism::SteeringRack;
    rack.SteeringMass = 5.0f;
    rack.MassBand = 15.0f;
    rack.WheelDiameter = 50.0f;
    rack.NumberOfWheels = 1.0f;
    rack.WheelMass = 0.2f;
    rack.FrictionCoeff = 0.1f;
    rack.Angle = 0.5f;
    calc.Pulley = ESwitch::On;
    pulley.Ratio = 2.0f;
    pulley.Efficiency = 95.0f;
    pulley.Stitch = 5.0f;
    pulley.Wheel1Teeth = 20.0f;
    pulley.TotalInertia = 0.4f;
    // Braking from 0.5 m/s to rest: the shaft speeds are those of 0.5 m/s.
    Move(0.0f, 0.5f, 200.0f, 200.0f);

    // 0.5 m/s on a 50 mm pinion: 0.5 / (pi x 0.05) x 60 = 190.98593 rpm; the
    // pulley doubles it at the motor.
    EXPECT_NEAR(calc.LoadRevs, 190.98593, 2e-3);
    EXPECT_EQ(calc.LoadRevsStart, 0.0f);
    EXPECT_NEAR(calc.MotorRevs, 381.97186, 4e-3);
    EXPECT_NEAR(calc.PulleyOutputRevs, 190.98593, 2e-3);
    EXPECT_NEAR(direct.MotorRevs, 381.97186, 4e-3);

    // Pinion 0.2 x 0.025^2 / 2 = 0.0000625 kgm2 = 0.625 kgcm2; 5 + 15 kg at
    // r = 0.025 m: 20 x 0.025^2 = 0.0125 kgm2 = 125 kgcm2; 125.625 kgcm2.
    EXPECT_NEAR(calc.LoadInertia, 125.625, 2e-3);
    // 125.625 / 2^2 + 0.4 = 31.80625 kgcm2; to 3 kgcm2 of rotor 10.602083.
    EXPECT_NEAR(calc.ReflectedInertia, 31.80625, 4e-4);
    EXPECT_NEAR(calc.InertiaRatio, 10.602083, 2e-4);
    EXPECT_TRUE(calc.NotOptimal);

    // 0.5 m/s at r = 0.025 m is 20 rad/s, 40 rad/s at the motor, in 200 ms:
    // 200 rad/s2. Load through i = 2 and 95 %: 125.625 / 4 / 0.95 = 33.05921
    // kgcm2, + 3 rotor + 0.4 pulley = 36.45921 kgcm2 x 200 / 10^4
    // = 0.7291842 Nm.
    EXPECT_NEAR(calc.AngularAcceleration, 200.0, 2e-3);
    EXPECT_NEAR(calc.AccelTorque, 0.7291842, 8e-6);

    // Gravity at the pinion: sin 0.5 x 20 kg x 9.81 x 0.025 m = 0.4794255 x
    // 4.905 = 2.3515823 Nm. Lifting through i = 2 at 95 %: / 0.95 / 2
    // = 1.2376749 Nm; fed back: x 0.95 / 2 = 1.1170016 Nm; held: / 2
    // = 1.1757911 Nm.
    EXPECT_NEAR(calc.LiftTorque, 1.2376749, 2e-5);
    EXPECT_NEAR(calc.LowerTorque, 1.1170016, 2e-5);
    EXPECT_NEAR(calc.HoldingTorque, 1.1757911, 2e-5);
    EXPECT_NEAR(direct.LiftTorque, 1.2376749, 2e-5);

    // 0.1 x 20 kg x 9.81 x 0.025 m = 0.4905 Nm; / 0.95 / 2 = 0.2581579 Nm.
    EXPECT_NEAR(calc.FrictionTorque, 0.2581579, 3e-6);

    // Slowing down while lifting: the acceleration torque helps, and the
    // motor's peak is this move torque: 0.2581579 - 0.7291842 + 1.2376749
    // = 0.7666486 Nm; 0.7666486^2 x 0.2 s = 0.11755 Nm2s.
    EXPECT_NEAR(calc.TotalTorque, 0.7666486, 8e-6);
    EXPECT_NEAR(calc.SquaredTorqueTime, 0.1175500, 2e-6);

    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_NONE});
    EXPECT_EQ(motor.SelectionResult, STATUS_OK);
}

TEST_F(DriveCalculatorTest, VerticalBallScrewLoweringThroughGearbox)
{
    VerticalScrew();
    calc.Gearbox = ESwitch::On;
    gearbox.Ratio = 3.0f;
    gearbox.Efficiency = 95.0f;
    gearbox.Inertia = 0.1f;
    // The brake variant's inertia plus the extra inertia on the motor shaft.
    calc.CheckBrake = ESwitch::On;
    motor.BrakeRotorInertia = 3.5f;
    calc.ExtraMotorInertia = 0.5f;
    Move(-0.2f, 0.0f, 300.0f, 100.0f);

    // 0.2 m/s on a 10 mm pitch: 20 1/s = 1200 rpm; 3600 rpm through i = 3,
    // above the rated 3000.
    EXPECT_NEAR(calc.LoadRevs, 1200.0, 1e-2);
    EXPECT_NEAR(calc.MotorRevs, 3600.0, 4e-2);
    EXPECT_NEAR(direct.MotorRevs, 1200.0, 1e-2);

    // Screw: 7870 x pi x 0.01^2 x 0.5 = 1.236261 kg, x 0.01^2 / 2
    // = 0.0000618108 kgm2 = 0.618108 kgcm2. 50 kg at p / 2 pi = 1.591549 mm:
    // 50 x 0.001591549^2 = 0.00012665148 kgm2 = 1.2665148 kgcm2. With
    // 0.5 kgcm2 extra: 2.3846232 kgcm2; (2.3846232 / 9 + 0.1) / (3.5 + 0.5)
    // = 0.0912395.
    EXPECT_NEAR(calc.LoadInertia, 2.3846232, 3e-5);
    EXPECT_NEAR(calc.InertiaRatio, 0.0912395, 1e-6);

    // -0.2 m/s / 0.01 m x 2 pi = -125.66371 rad/s, x 3 in 100 ms:
    // -3769.9112 rad/s2.
    EXPECT_NEAR(calc.AngularAcceleration, -3769.9112, 4e-2);
    // Only the translated mass goes through the screw efficiency:
    // 1.2665148 / 9 / 0.95 / 0.9 + 1.118108 / 9 / 0.95 = 0.1645893 + 0.1307729,
    // + 4 motor + 0.1 gearbox = 4.3953622 kgcm2 x -3769.9112 / 10^4
    // = -1.6570125 Nm. Without the gearbox: (1.2665148 / 0.9 + 1.118108 + 4)
    // x -1256.6371 / 10^4 = -0.8199993 Nm.
    EXPECT_NEAR(calc.AccelTorque, -1.6570125, 2e-5);
    EXPECT_NEAR(direct.AccelTorque, -0.8199993, 1e-5);

    // (0.1 x 50 x 9.81 + 10) N x 1.591549 mm / 0.9 = 59.05 x 0.001591549 / 0.9
    // = 0.1044233 Nm; through i = 3 at 95 %: 0.0366398 Nm.
    EXPECT_NEAR(calc.LoadFrictionTorque, 0.1044233, 2e-6);
    EXPECT_NEAR(calc.FrictionTorque, 0.0366398, 5e-7);

    // 50 x 9.81 x 0.001591549 m = 0.780655 Nm; lifted: / 0.95 / 3
    // = 0.2739140 Nm; fed back: x 0.95 / 3 = 0.2472074 Nm.
    EXPECT_NEAR(calc.LiftTorque, 0.2739140, 3e-6);
    EXPECT_NEAR(calc.LowerTorque, 0.2472074, 3e-6);
    // Reverse motion speeding up, torques counted in the direction of motion:
    // the motor adds the acceleration torque to the friction, gravity helps.
    // (The acceleration torque's own sign is that of the speed change.)
    // 0.0366398 + 1.6570125 - 0.2472074 = 1.4464449 Nm; x^2 x 0.3 s
    // = 0.6276608 Nm2s.
    EXPECT_NEAR(calc.TotalTorque, 1.4464449, 2e-5);
    EXPECT_NEAR(calc.SquaredTorqueTime, 0.6276608, 1e-5);

    ASSERT_EQ(Codes(), std::vector<std::int32_t>{ERR_MOTOR_SPEED});
    const ErrorEntry speed = errors.Entries().front();
    EXPECT_EQ(speed.value1, 3000.0f);
    EXPECT_NEAR(speed.value2, 3600.0, 4e-2);
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR);
}

// --- Standstill -----------------------------------------------------------

TEST_F(DriveCalculatorTest, DwellOnVerticalConveyorHoldsTheLoad)
{
    SimpleConveyor();
    conveyor.Angle = 1.5707963f;
    Move(1.0f, 0.0f, 500.0f, 100.0f); // leaves shaft speeds behind
    Move(0.0f, 0.0f, 1000.0f, 0.0f);

    EXPECT_EQ(calc.MotorRevs, 0.0f);
    EXPECT_EQ(direct.MotorRevs, 0.0f);
    EXPECT_NEAR(calc.LoadRevs, 190.98593, 2e-3); // 1 m/s on 100 mm, kept
    EXPECT_EQ(calc.AccelTorque, 0.0f);
    EXPECT_EQ(calc.AngularAcceleration, 0.0f);

    // 10 kg hanging at r = 0.05 m: 10 x 9.81 x 0.05 = 4.905 Nm, held and
    // lifted alike without transmissions; friction 0.3 x 98.1 N x 0.05 m
    // = 1.4715 Nm. The sum shown is 6.3765 Nm; the motor holds
    // 4.905 - 0.3 x 1.4715 = 4.46355 Nm, 4.46355^2 x 1 s = 19.923279 Nm2s.
    EXPECT_NEAR(calc.HoldingTorque, 4.905, 5e-5);
    EXPECT_NEAR(calc.FrictionTorque, 1.4715, 2e-5);
    EXPECT_NEAR(calc.LiftTorque, 4.905, 5e-5);
    EXPECT_NEAR(calc.TotalTorque, 6.3765, 7e-5);
    EXPECT_NEAR(calc.SquaredTorqueTime, 19.923279, 2e-4);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_NONE});
    EXPECT_EQ(motor.SelectionResult, STATUS_OK);
}

TEST_F(DriveCalculatorTest, DwellOnHorizontalMechanismNeedsNoTorque)
{
    SimpleConveyor();
    Move(0.0f, 0.0f, 1000.0f, 0.0f);
    EXPECT_EQ(calc.FrictionTorque, 0.0f);
    EXPECT_EQ(calc.TotalTorque, 0.0f);
    EXPECT_EQ(calc.SquaredTorqueTime, 0.0f);
    // 10 kg at r = 0.05 m: 0.025 kgm2, nothing between load and motor.
    EXPECT_NEAR(calc.LoadInertia, 250.0, 3e-3);
    EXPECT_NEAR(calc.ReflectedInertia, 250.0, 3e-3);
    // The standstill only ever raises the flag.
    EXPECT_TRUE(calc.NotOptimal);
}

// At rest the ratios of the records apply whatever the switches say, the
// direct drive leaves the gearbox out, and only the pulley's inertia is
// reduced by the gear ratio.
TEST_F(DriveCalculatorTest, DwellOnInclinedScrewThroughGearboxAndPulley)
{
    calc.Machine = EMechanism::BallScrew;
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
    calc.Gearbox = ESwitch::On;
    gearbox.Ratio = 4.0f;
    gearbox.Efficiency = 90.0f;
    gearbox.Inertia = 0.3f;
    gearbox.NoLoadTorque = 0.05f;
    calc.Pulley = ESwitch::On;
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

    // Screw: 7870 x pi x 0.008^2 x 0.4 = 0.632943 kg, x 0.008^2 / 2
    // = 0.0000202542 kgm2 = 0.2025417 kgcm2. 40 kg at 1.591549 mm:
    // 40 x 0.001591549^2 = 1.0132118 kgcm2. With 0.5 extra: 1.7157536 kgcm2.
    EXPECT_NEAR(calc.LoadInertia, 1.7157536, 2e-5);
    EXPECT_NEAR(direct.LoadInertia, 1.7157536, 2e-5);
    // 1.7157536 / (4 x 2)^2 + 0.3 + 0.4 / 4^2 = 0.0268087 + 0.3 + 0.025
    // = 0.3518087 kgcm2, 35.18087 times the 0.01 kgcm2 rotor; without the
    // gearbox 1.7157536 / 2^2 + 0.4 = 0.8289384 kgcm2.
    EXPECT_NEAR(calc.ReflectedInertia, 0.3518087, 4e-6);
    EXPECT_NEAR(direct.ReflectedInertia, 0.8289384, 9e-6);
    EXPECT_NEAR(calc.InertiaRatio, 35.18087, 4e-4); // far above 5
    // With the gearbox on, the flag stays as the last move left it.
    EXPECT_FALSE(calc.NotOptimal);

    // sin 0.7 x 40 x 9.81 x 0.001591549 m = 0.6442177 x 0.6245240
    // = 0.4023294 Nm at the screw. Through i = 8: held 0.0502912 Nm, lifted
    // / 0.9 / 0.95 = 0.0588201 Nm, fed back x 0.9 x 0.95 = 0.0429990 Nm.
    // Through the pulley alone: 0.2011647, 0.2117523 and 0.1911065 Nm.
    EXPECT_NEAR(calc.HoldingTorque, 0.0502912, 6e-7);
    EXPECT_NEAR(calc.LiftTorque, 0.0588201, 6e-7);
    EXPECT_NEAR(calc.LowerTorque, 0.0429990, 5e-7);
    EXPECT_NEAR(direct.HoldingTorque, 0.2011647, 2e-6);
    EXPECT_NEAR(direct.LiftTorque, 0.2117523, 2e-6);
    EXPECT_NEAR(direct.LowerTorque, 0.1911065, 2e-6);

    // (0.1 x 40 x 9.81 + 5) N x 0.001591549 m / 0.9 = 44.24 x 0.001591549 / 0.9
    // = 0.0782335 Nm at the screw; / 0.9 / 0.95 / 8 + 0.05 no-load
    // = 0.0614376 Nm; through the pulley alone / 0.95 / 2 = 0.0411755 Nm.
    EXPECT_NEAR(calc.LoadFrictionTorque, 0.0782335, 8e-7);
    EXPECT_NEAR(direct.LoadFrictionTorque, 0.0782335, 8e-7);
    EXPECT_NEAR(calc.FrictionTorque, 0.0614376, 6e-7);
    EXPECT_NEAR(direct.FrictionTorque, 0.0411755, 5e-7);

    // Shown sum F + L: 0.1202577 and 0.2529278 Nm. Held: 0.0502912
    // - 0.3 x 0.0614376 = 0.0318599 Nm, ^2 x 0.8 s = 0.00081204 Nm2s;
    // 0.2011647 - 0.3 x 0.0411755 = 0.1888121 Nm, ^2 x 0.8 s = 0.0285200 Nm2s.
    EXPECT_NEAR(calc.TotalTorque, 0.1202577, 2e-6);
    EXPECT_NEAR(direct.TotalTorque, 0.2529278, 3e-6);
    EXPECT_NEAR(calc.SquaredTorqueTime, 0.00081204, 1e-8);
    EXPECT_NEAR(direct.SquaredTorqueTime, 0.0285200, 3e-7);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_NONE});
    EXPECT_EQ(motor.SelectionResult, STATUS_OK);
}

// Reverse at constant speed on a mechanism that rises forwards: the load
// drives the motor, so the torque it feeds back carries the efficiencies as
// a product.
TEST_F(DriveCalculatorTest, ConstantSpeedReverseOnInclineFeedsTheLoadBack)
{
    SimpleConveyor();
    conveyor.Angle = 0.3f;
    calc.Gearbox = ESwitch::On;
    gearbox.Ratio = 2.0f;
    gearbox.Efficiency = 80.0f;
    Move(-0.5f, -0.5f, 1000.0f, 100.0f);

    // sin 0.3 x 10 x 9.81 x 0.05 m = 0.2955202 x 4.905 = 1.4495266 Nm; fed
    // back through i = 2 at 80 %: x 0.8 / 2 = 0.5798106 Nm.
    EXPECT_NEAR(calc.LowerTorque, 0.5798106, 6e-6);
    EXPECT_NEAR(direct.LowerTorque, 1.4495266, 2e-5);
    // 0.3 x 98.1 N x 0.05 m = 1.4715 Nm; / 0.8 / 2 = 0.9196875 Nm.
    EXPECT_NEAR(calc.FrictionTorque, 0.9196875, 1e-5);
    EXPECT_NEAR(direct.FrictionTorque, 1.4715, 2e-5);
    // 0.9196875 - 0.5798106 = 0.3398769 Nm, ^2 x 1 s = 0.1155163 Nm2s.
    EXPECT_NEAR(calc.SquaredTorqueTime, 0.1155163, 2e-6);
    // Without the gearbox friction and gravity nearly cancel: 1.4715
    // - 1.4495266 = 0.0219734 Nm, ^2 x 1 s = 0.00048283 Nm2s.
    EXPECT_NEAR(direct.SquaredTorqueTime, 0.00048283, 5e-9);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_NONE});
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
    // P = 2 pi n T: 2 pi x 1500 / 60 1/s x 2.5 Nm = 392.6991 W; 2 pi x
    // 150 / 60 1/s x 20 Nm = 314.1593 W.
    EXPECT_NEAR(calc.MechanicalPower, 0.3926991, 4e-6); // kW
    EXPECT_NEAR(direct.MechanicalPower, 0.3141593, 4e-6);

    Move(0.0f, 0.0f, 500.0f, 0.0f);
    EXPECT_EQ(calc.MechanicalPower, 0.0f);
    EXPECT_NEAR(direct.MechanicalPower, 0.3141593, 4e-6);
}

TEST_F(DriveCalculatorTest, UnknownMechanismComputesNothing)
{
    SimpleConveyor();
    calc.Machine = static_cast<EMechanism>(3);
    calc.TotalTorque = 7.0f;
    calc.LoadRevs = 42.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(calc.TotalTorque, 7.0f);
    EXPECT_EQ(calc.LoadRevs, 42.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_NONE});
    EXPECT_EQ(motor.SelectionResult, STATUS_OK);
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
    EXPECT_EQ(errors.FirstCode(), ERR_NO_MOTION_TIME);
    EXPECT_FALSE(errors.Contains(ERR_MOTOR_TORQUE));
    EXPECT_EQ(motor.SelectionResult, STATUS_OK);
}

// --- Validation of the move ----------------------------------------------

TEST_F(DriveCalculatorTest, BrakingToRestUsesThePreviousSpeed)
{
    SimpleConveyor();
    Move(0.0f, 2.0f, 500.0f, 500.0f);
    // 2 m/s on 100 mm: 2 / (pi x 0.1 m) x 60 = 381.97186 rpm.
    EXPECT_NEAR(calc.LoadRevs, 381.97186, 4e-3);
    EXPECT_EQ(calc.LoadRevsStart, 0.0f);
    EXPECT_GT(calc.MotorRevs, 0.0f);
}

TEST_F(DriveCalculatorTest, OppositeSpeedsAreReportedAndStillComputed)
{
    SimpleConveyor();
    Move(1.0f, -1.0f, 500.0f, 100.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_SPEED_SIGN});
    EXPECT_NEAR(calc.LoadRevs, 190.98593, 2e-3); // 1 / (pi x 0.1 m) x 60
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR);
}

TEST_F(DriveCalculatorTest, MissingRackDiameterIsReportedOnce)
{
    calc.Machine = EMechanism::SteeringRack;
    rack.MassBand = 10.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_MECHANISM_LENGTH});
    EXPECT_EQ(motor.SelectionResult, STATUS_PARAMETER_ERROR);
}

TEST_F(DriveCalculatorTest, MissingPitchStopsTheMoveAndClearsResults)
{
    calc.Machine = EMechanism::BallScrew;
    screw.LoadMass = 10.0f;
    calc.TotalTorque = 7.0f;
    calc.MaxMotorRevs = 100.0f;
    calc.LoadRevs = 42.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_MECHANISM_LENGTH});
    EXPECT_EQ(calc.TotalTorque, 0.0f);
    EXPECT_EQ(calc.MaxMotorRevs, 0.0f);
    EXPECT_EQ(calc.LoadRevs, 42.0f); // not among the cleared results
}

TEST_F(DriveCalculatorTest, IncompletePulleyIsReportedButTheMoveGoesOn)
{
    SimpleConveyor();
    calc.Pulley = ESwitch::On;
    pulley.Ratio = 1.0f;
    pulley.Stitch = 0.0f;
    pulley.Wheel1Teeth = 20.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_PULLEY_INCOMPLETE});
    EXPECT_NEAR(calc.LoadRevs, 190.98593, 2e-3); // 1 / (pi x 0.1 m) x 60
    EXPECT_GT(calc.TotalTorque, 0.0f);
    EXPECT_EQ(motor.SelectionResult, STATUS_PARAMETER_ERROR);
}

TEST_F(DriveCalculatorTest, PulleyWithoutRatioStopsTheMove)
{
    SimpleConveyor();
    calc.Pulley = ESwitch::On;
    pulley.Ratio = 0.0f;
    pulley.Stitch = 5.0f;
    pulley.Wheel1Teeth = 20.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_PULLEY_INCOMPLETE});
    EXPECT_EQ(calc.LoadRevs, 0.0f);
    EXPECT_EQ(calc.TotalTorque, 0.0f);
}

TEST_F(DriveCalculatorTest, NonPositiveExtraMotorInertiaIsIgnored)
{
    SimpleConveyor();
    calc.ExtraMotorInertia = -2.0f;
    Move(1.0f, 0.0f, 500.0f, 100.0f);
    // 250 kgcm2 of load on the 3 kgcm2 rotor alone; 250 / 1 had the -2 counted.
    EXPECT_NEAR(calc.InertiaRatio, 83.33333, 1e-3);
}

// --- Motor checks ----------------------------------------------------------

TEST_F(DriveCalculatorTest, PeakTorqueWithinTenPercentOfTheLimitFails)
{
    SimpleConveyor();
    // Speeding up: the move torque is friction plus acceleration torque,
    // 0.3 x 98.1 N x 0.05 m = 1.4715 Nm and (250 + 3) kgcm2 x 20 rad/s in
    // 0.1 s = 5.06 Nm: 6.5315 Nm.
    Move(1.0f, 0.0f, 100.0f, 100.0f);
    const float total = calc.TotalTorque;
    EXPECT_NEAR(total, 6.5315, 7e-5);
    motor.MaxLoadTorque = total / 0.95f;
    Move(1.0f, 0.0f, 100.0f, 100.0f);

    ASSERT_EQ(Codes(), std::vector<std::int32_t>{ERR_MOTOR_TORQUE});
    const ErrorEntry e = errors.Entries().front();
    EXPECT_TRUE(e.hasValues);
    EXPECT_EQ(e.value1, total);
    EXPECT_EQ(e.value2, total / 0.95f);
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR);
}

TEST_F(DriveCalculatorTest, MoveTorqueAboveTheLimitCarriesTheRmsValue)
{
    SimpleConveyor();
    conveyor.Angle = 1.5707963f;
    motor.MaxLoadTorque = 1.0f;
    Move(1.0f, 1.0f, 1000.0f, 0.0f);
    ASSERT_EQ(Codes(), std::vector<std::int32_t>{ERR_MOTOR_TORQUE});
    const ErrorEntry e = errors.Entries().front();
    // Lifting 10 kg at constant speed: friction 0.3 x 98.1 N x 0.05 m
    // = 1.4715 Nm plus gravity 98.1 N x 0.05 m = 4.905 Nm.
    EXPECT_NEAR(e.value1, 6.3765, 7e-5);
    EXPECT_EQ(e.value2, 1.0f);
}

TEST_F(DriveCalculatorTest, SpeedErrorFirstSuppressesThePeakTorqueCheck)
{
    SimpleConveyor();
    Move(1.0f, 0.0f, 100.0f, 100.0f);
    motor.MaxLoadTorque = calc.TotalTorque / 0.95f;
    motor.RatedRevs = 100.0f;
    Move(1.0f, 0.0f, 100.0f, 100.0f);
    ASSERT_EQ(Codes(), std::vector<std::int32_t>{ERR_MOTOR_SPEED});
    EXPECT_EQ(errors.Entries().front().value1, 100.0f);
    EXPECT_NEAR(errors.Entries().front().value2, 190.98593, 2e-3);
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

    // -0.2 m/s / 0.01 m x 2 pi = -125.66371 rad/s in 9 ms: -13962.634 rad/s2.
    // The screw of the fixture, 0.618108 kgcm2 + 0.5 extra, and 50 kg at
    // 1.591549 mm, 1.2665148 kgcm2 / 0.9 = 1.4072387 kgcm2; with the 3 kgcm2
    // rotor 5.5253470 kgcm2 x -13962.634 / 10^4 = -7.7148398 Nm.
    EXPECT_NEAR(calc.AccelTorque, -7.7148398, 8e-5);
    // (0.1 x 50 x 9.81 + 10) N x 0.001591549 m / 0.9 = 0.1044233 Nm.
    EXPECT_NEAR(calc.FrictionTorque, 0.1044233, 2e-6);
    // 50 x 9.81 x 0.001591549 m = 0.780655 Nm, fed back without losses.
    EXPECT_NEAR(calc.LowerTorque, 0.780655, 8e-6);

    // Slowing down, not lifting: F - |A| - W = 0.1044233 - 7.7148398
    // - 0.780655 = -8.3910715 Nm.
    EXPECT_NEAR(calc.MoveTorque, -8.3910715, 9e-5);
    EXPECT_NEAR(calc.TotalTorque, -8.3910715, 9e-5);
    // The mixed-sign sum F + A + L = 0.1044233 - 7.7148398 + 0.780655
    // = -6.8297615 Nm stayed within the margin of 8.1 Nm and let the motor
    // pass.
    EXPECT_LT(std::fabs(calc.FrictionTorque + calc.AccelTorque + calc.LiftTorque), 9.0f * 0.9f);

    ASSERT_EQ(Codes(), std::vector<std::int32_t>{ERR_MOTOR_TORQUE});
    const ErrorEntry e = errors.Entries().front();
    EXPECT_NEAR(e.value1, 8.3910715, 9e-5);
    EXPECT_EQ(e.value2, 9.0f);
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR);
}

// Speeding up in reverse on a level conveyor: friction and acceleration both
// act against the motion and add up.
TEST_F(DriveCalculatorTest, ReverseAccelerationAddsFrictionAndAcceleration)
{
    SimpleConveyor();
    motor.MaxLoadTorque = 7.0f;
    Move(-1.0f, 0.0f, 100.0f, 100.0f);

    // 0.3 x 10 kg x 9.81 x 0.05 m = 1.4715 Nm.
    EXPECT_NEAR(calc.FrictionTorque, 1.4715, 2e-5);
    // 250 kgcm2 of belt plus 3 kgcm2 of rotor, -20 rad/s in 100 ms:
    // 0.0253 kgm2 x -200 rad/s2 = -5.06 Nm.
    EXPECT_NEAR(calc.AccelTorque, -5.06, 6e-5);
    // 1.4715 + 5.06 = 6.5315 Nm, above 90 % of 7 Nm (6.3 Nm).
    EXPECT_NEAR(calc.TotalTorque, 6.5315, 7e-5);
    ASSERT_EQ(Codes(), std::vector<std::int32_t>{ERR_MOTOR_TORQUE});
    EXPECT_NEAR(errors.Entries().front().value1, 6.5315, 7e-5);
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
    calc.Gearbox = ESwitch::On;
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
    calc.Machine = EMechanism::ConveyorBelt;
    conveyor.WheelDiameter = 100.0f;
    gearbox.NoLoadTorque = TorqueAtTheMargin;
    motor.MaxLoadTorque = LimitAtTheMargin;
    Move(1.0f, 1.0f, 1000.0f, 0.0f);
    ASSERT_EQ(calc.TotalTorque, TorqueAtTheMargin);
    ASSERT_FALSE(TorqueAtTheMargin > LimitAtTheMargin * 0.9f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_NONE});

    motor.MaxLoadTorque = std::nextafter(LimitAtTheMargin, 0.0f);
    Move(1.0f, 1.0f, 1000.0f, 0.0f);
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_MOTOR_TORQUE});
}

TEST_F(DriveCalculatorTest, EffectiveTorqueMarginIsDoublePrecision)
{
    calc.Machine = EMechanism::ConveyorBelt;
    conveyor.WheelDiameter = 100.0f;
    gearbox.NoLoadTorque = TorqueAtTheMargin;
    motor.MaxLoadTorque = 100.0f;
    motor.RatedLoadTorque = LimitAtTheMargin;
    phases = {Phase(1.0f, 1.0f, 1000.0f, 0.0f)};
    motor.SelectionResult = STATUS_OK;
    engine.UpdateCycleStatus(records);
    ASSERT_EQ(calc.EffectiveTorque, TorqueAtTheMargin);
    EXPECT_TRUE(calc.EffTorqueExceeded);
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR_EFF);

    motor.RatedLoadTorque = std::nextafter(LimitAtTheMargin, 100.0f);
    motor.SelectionResult = STATUS_OK;
    engine.UpdateCycleStatus(records);
    EXPECT_FALSE(calc.EffTorqueExceeded);
    EXPECT_EQ(motor.SelectionResult, STATUS_OK);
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

    // 20 and 40 teeth of 5 mm: pitch diameters 100 mm / pi = 31.830989 mm
    // and 200 mm / pi = 63.661977 mm.
    EXPECT_EQ(pulley.Wheel2Teeth, 40.0f);
    EXPECT_NEAR(pulley.Wheel1Diameter, 31.830989, 4e-4);
    EXPECT_NEAR(pulley.Wheel2Diameter, 63.661977, 7e-4);
    // Too close for the wheels: raised to 1.2 mean diameters,
    // 1.2 x 47.746483 = 57.295780 mm (180 mm / pi).
    EXPECT_NEAR(pulley.Spacing, 57.295780, 6e-4);

    // The small wheel is wrapped over pi - 2 asin((D2 - D1) / 2c), with
    // (D2 - D1) / 2c = (100 / pi) / (360 / pi) = 5 / 18: a share of
    // 0.5 - asin(0.2777778) / pi = 0.4104021 of its 20 teeth, 8.208 teeth in
    // mesh, which rounds down to 8.
    EXPECT_EQ(pulley.EffectiveTeeth, 8.0f);

    // Arcs pi D2 (1 - 0.4104021) + pi D1 0.4104021 = 117.91958 + 41.04021 mm,
    // spans 2 sqrt(c^2 - ((D2 - D1) / 2)^2) = 2 sqrt(3282.8064 - 253.30296)
    // = 110.08185 mm: 269.04164 mm of belt.
    EXPECT_NEAR(pulley.BeltLength, 269.04164, 3e-3);

    // Solid steel discs 10 mm wide: J = rho pi b D^4 / 32, for D1
    // 7870 x pi x 0.01 x 0.031830989^4 / 32 = 0.00000793186 kgm2
    // = 0.0793186 kgcm2; D2 is twice as large, 16 x 0.0793186 = 1.2690979
    // kgcm2.
    EXPECT_NEAR(pulley.Wheel1Inertia, 0.0793186, 8e-7);
    EXPECT_NEAR(pulley.Wheel2Inertia, 1.2690979, 2e-5);
    // At the input: 1.2690979 / 2^2 = 0.3172745 kgcm2, the belt of
    // 0.26904 m x 0.1 kg/m = 0.026904 kg at D1 / 2: 0.026904 x 0.015915^2 kgm2
    // = 0.0681490 kgcm2, and wheel 1: 0.4647421 kgcm2.
    EXPECT_NEAR(pulley.TotalInertia, 0.4647421, 5e-6);

    // 600 rpm of the large wheel: 10 1/s x pi x 0.063661977 m = 2 m/s.
    EXPECT_NEAR(pulley.BeltSpeed, 2.0, 2e-5);
    EXPECT_NEAR(calc.MaxBeltSpeed, 2.0, 2e-5);
    // Horizontal conveyor at rest: only the friction of 10 kg, 0.3 x 98.1 N
    // x 0.05 m = 1.4715 Nm at the mechanism, 1.4715 / 0.031830989 m
    // = 46.228536 N on the large wheel, with 50 % preload 69.342804 N.
    EXPECT_NEAR(pulley.BeltForce, 69.342804, 7e-4);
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
    EXPECT_NEAR(pulley.Wheel2Diameter, 60.0, 6e-4); // 3 x 20 mm
    EXPECT_EQ(pulley.Spacing, 200.0f);
    EXPECT_EQ(pulley.EffectiveTeeth, 0.0f); // cleared, not derived
    EXPECT_GT(pulley.BeltLength, 400.0f);
}

// Wheels of 20 and 60 mm, a mean of 40 mm: a typed centre distance below
// 47.6 mm (1.19 of it) is refused; one from there to below 47.96 mm (1.199)
// is taken and raised to 48 mm (1.2); from 47.96 mm on it stays.
TEST_F(DriveCalculatorTest, ACentreDistanceIsRefusedRaisedOrKept)
{
    const struct
    {
        float Spacing;
        bool Refused;
        float Calculated;
    } cases[] = {
        {10.0f, true, 48.0f},  {47.5f, true, 48.0f},    {47.7f, false, 48.0f},
        {47.9f, false, 48.0f}, {47.97f, false, 47.97f}, {200.0f, false, 200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Spacing);
        pulley.Ratio = 3.0f;
        pulley.Diameter1 = 1;
        pulley.Diameter2 = 1;
        pulley.Wheel1Teeth = 0.0f;
        pulley.Wheel1Diameter = 20.0f;
        pulley.Wheel2Diameter = 60.0f;
        pulley.Spacing = c.Spacing;
        EXPECT_EQ(PulleySpacingRefused(pulley), c.Refused);
        ASSERT_TRUE(engine.CalculatePulley(records));
        EXPECT_NEAR(pulley.Spacing, c.Calculated, 1e-4);
    }
}

TEST_F(DriveCalculatorTest, EqualWheelsMeshJustOverHalfTheirTeeth)
{
    pulley.Ratio = 1.0f;
    pulley.Stitch = 5.0f;
    pulley.Wheel1Teeth = 21.0f;
    ASSERT_TRUE(engine.CalculatePulley(records));
    // Equal wheels wrap exactly half a turn, 10.5 teeth, which would round
    // down; the wrap is taken with 1.5708 for pi / 2 and comes out as
    // 1.5708 / pi = 0.5000012 of a turn: 10.500025 teeth, more than half a
    // tooth over 10.
    EXPECT_EQ(pulley.EffectiveTeeth, 11.0f);
}

TEST_F(DriveCalculatorTest, BallScrewBeltForceActsOnPitchOverPi)
{
    calc.Machine = EMechanism::BallScrew;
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
    // The nut pushes sin 0.4 x 20 kg x 9.81 = 0.3894183 x 196.2 = 76.403879 N
    // of gravity, 0.1 x 196.2 + 3 = 22.62 N of friction and 20 kg x 2 m/s2
    // = 40 N: 139.02388 N. At 10 mm pitch that is 139.02388 x 0.01 / 2 pi
    // = 0.2212634 Nm on the screw, / 0.031830989 m (D2 = 200 mm / pi, half)
    // = 6.9511940 N on the large wheel, with 50 % preload 10.426791 N.
    EXPECT_NEAR(pulley.BeltForce, 10.426791, 1e-4);
    EXPECT_EQ(calc.MaxBeltForce, pulley.BeltForce);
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
    calc.Machine = EMechanism::ConveyorBelt;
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
    // Friction alone, 0.3 x 98.1 N x 0.05 m = 1.4715 Nm, all the time.
    EXPECT_NEAR(engine.CalculateCycle(records), 1.4715, 2e-5);
}

TEST_F(DriveCalculatorTest, MeanSpeedCountsRampsAtHalfTheirSpeed)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 1.0f, 1000.0f, 0.0f), Phase(0.0f, 1.0f, 1000.0f, 1000.0f)};
    engine.CalculateCycle(records);
    // n = 1 m/s / (pi x 0.1 m) = 190.98593 rpm; 1 s at n and a 1 s ramp
    // from n to 0 at n / 2 average over 2 s: 3/4 n = 143.23945 rpm. The
    // rated 3000 rpm allow 3000 / 190.98593 = 15.707963.
    EXPECT_NEAR(calc.MaxMotorRevs, 190.98593, 2e-3);
    EXPECT_NEAR(calc.MeanMotorRevs, 143.23945, 2e-3);
    EXPECT_EQ(calc.MeanMotorRevsShown, calc.MeanMotorRevs);
    EXPECT_NEAR(calc.MaxGearRatio, 15.707963, 2e-4);
}

// A dwell keeps the shaft speeds of the move before it, so after a move at
// constant speed the dwell starts from that speed in the mean.
TEST_F(DriveCalculatorTest, DwellAfterConstantSpeedStartsFromThatSpeedInTheMean)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 1.0f, 1000.0f, 0.0f), Phase(0.0f, 0.0f, 1000.0f, 0.0f)};
    engine.CalculateCycle(records);
    // 1 s at 190.98593 rpm, then 1 s from there to rest at half of it, over
    // 2 s: 3/4 x 190.98593 = 143.23945 rpm.
    EXPECT_NEAR(calc.MeanMotorRevs, 143.23945, 2e-3);
    EXPECT_NEAR(direct.MeanMotorRevs, 143.23945, 2e-3);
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
    // Held all the time: 98.1 N x 0.05 m - 0.3 x 1.4715 Nm = 4.905 - 0.44145
    // = 4.46355 Nm.
    EXPECT_NEAR(engine.CalculateCycle(records), 4.46355, 5e-5);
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
    phases[1].Errors.push_back(ErrorEntry{ERR_PULLEY_INCOMPLETE, false, 0.0f, 0.0f});
    EXPECT_EQ(engine.CalculateCycle(records), 0.0f);
    EXPECT_EQ(calc.MotionTime, 400.0f);
    EXPECT_EQ(calc.PreviousSpeed, 1.0f);
    EXPECT_EQ(calc.MaxMotorRevs, 0.0f);
}

// Where the cycle's speed comes from: the end of the last phase that takes
// time. A phase without it is a dwell of zero length when it ends there and
// covers no distance, and a jump of the speed otherwise.
TEST(CyclePhases, RolesFollowTheSpeedOfTheLastPhaseWithTime)
{
    using R = CCyclePhases::ERole;
    const auto phase = [](float motionTime, float maxSpeed, float distance = 0.0f,
                          float previousSpeed = 0.0f) {
        CRouteParameter p;
        p.MotionTime = motionTime;
        p.MaxSpeed = maxSpeed;
        p.Distance = distance;
        p.PreviousSpeed = previousSpeed;
        return p;
    };
    const struct
    {
        const char* what;
        std::vector<CRouteParameter> phases;
        std::vector<R> roles;
        bool hasTime;
        std::size_t messagePhase;
    } cases[] = {
        {"no phase", {}, {}, false, 0},
        {"empty alone", {phase(0, 0)}, {R::Empty}, false, 0},
        {"empty in front", {phase(0, 0), phase(100, 1)}, {R::Empty, R::Timed}, true, 1},
        {"empty at speed", {phase(100, 1), phase(0, 1)}, {R::Timed, R::Empty}, true, 0},
        // The phase's own start speed does not count, only the cycle's.
        {"said to start elsewhere",
         {phase(100, 1), phase(0, 1, 0, 0), phase(0, 0, 0, 1)},
         {R::Timed, R::Empty, R::SpeedJump},
         true,
         0},
        {"to rest in no time", {phase(100, -0.6f), phase(0, 0)}, {R::Timed, R::SpeedJump}, true, 0},
        {"from rest in no time", {phase(0, 1), phase(100, 1)}, {R::SpeedJump, R::Timed}, true, 1},
        {"a distance in no time",
         {phase(100, 1), phase(0, 1, 5)},
         {R::Timed, R::SpeedJump},
         true,
         0},
        // A jump hands on no speed either: the third phase starts from 1.
        {"after a jump",
         {phase(100, 1), phase(0, 0), phase(0, 1), phase(0, 0)},
         {R::Timed, R::SpeedJump, R::Empty, R::SpeedJump},
         true,
         0},
        {"a dwell with time", {phase(100, 1), phase(200, 0)}, {R::Timed, R::Timed}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CCyclePhases cycle = CCyclePhases::Of(c.phases);
        EXPECT_EQ(cycle.Roles, c.roles);
        EXPECT_EQ(cycle.HasTime, c.hasTime);
        EXPECT_EQ(cycle.MessagePhase, c.messagePhase);
        for (std::size_t i = 0; i < c.roles.size(); ++i)
            EXPECT_EQ(cycle.LeftOut(i), c.hasTime && c.roles[i] == R::Empty) << i;
    }
}

// A dwell of zero length is not even calculated: at rest the vertical belt
// would hold its load with friction and gravity, 1.4715 + 4.905 = 6.3765 Nm,
// above anything the lowering needs. Lowering at a constant 1 m/s takes
// friction less gravity, 1.4715 - 4.905 = -3.4335 Nm, all the time.
TEST_F(DriveCalculatorTest, ADwellOfZeroLengthChangesNoFigureOfTheCycle)
{
    SimpleConveyor();
    conveyor.Angle = 1.5707963f;
    CTorqueProfileRecorder recorder;
    engine.SetCycleObserver(&recorder);
    phases = {Phase(-1.0f, -1.0f, 1000.0f, 0.0f), Phase(-1.0f, -1.0f, 0.0f, 0.0f),
              Phase(-1.0f, -1.0f, 1000.0f, 0.0f), Phase(-1.0f, 0.0f, 0.0f, 0.0f)};
    EXPECT_NEAR(engine.CalculateCycle(records), 3.4335, 3e-5);
    EXPECT_NEAR(calc.MaxTotalTorque, 3.4335, 3e-5);
    EXPECT_NEAR(calc.MaxFrictionTorque, 1.4715, 2e-5);
    EXPECT_NEAR(calc.MaxLiftTorque, 4.905, 3e-5);
    // 1 m/s / (pi x 0.1 m) x 60 over the whole 2 s.
    EXPECT_NEAR(calc.MeanMotorRevs, 190.98593, 2e-3);
    // The direct drive keeps the last phase the cycle ran.
    EXPECT_EQ(direct.MotionTime, 1000.0f);
    EXPECT_EQ(direct.PreviousSpeed, -1.0f);

    // Each phase keeps its place in the profile; the ones left out take no
    // time and carry no torque.
    const STorqueProfile& profile = recorder.Profile();
    ASSERT_EQ(profile.Phases.size(), 4u);
    const std::pair<std::size_t, double> leftOut[] = {{1, 1000.0}, {3, 2000.0}};
    for (const auto& [i, at] : leftOut) {
        SCOPED_TRACE(i);
        EXPECT_EQ(profile.Phases[i].StartMs, at);
        EXPECT_EQ(profile.Phases[i].EndMs, at);
        EXPECT_EQ(profile.Phases[i].MoveTorque, 0.0f);
        EXPECT_EQ(profile.Phases[i].TotalTorque, 0.0f);
    }
    EXPECT_NEAR(profile.Phases[2].MoveTorque, -3.4335, 3e-5);
    EXPECT_TRUE(profile.Complete);
    engine.SetCycleObserver(nullptr);
}

// --- Ramps with jerk ---------------------------------------------------------

// The 10 kg belt of SimpleConveyor without friction on a rotor of 1.45 kgcm2:
// 250 + 1.45 = 251.45 kgcm2. From 0 to 1 m/s in 200 ms the drum turns up by
// 1 m/s / 0.05 m = 20 rad/s, 100 rad/s2 on average: a mean acceleration
// torque of 0.025145 kgm2 x 100 rad/s2 = 2.5145 Nm, 5 m/s2 at the belt.
class JerkTest : public DriveCalculatorTest
{
protected:
    JerkTest()
    {
        SimpleConveyor();
        conveyor.FrictionCoeff = 0.0f;
        motor.RotorInertia = 1.45f;
    }
};

// With jerk over the share p of the ramp the acceleration rises and falls
// linearly over p/2 at each end, so its peak is the mean / (1 - p/200) and
// the mean of its square is peak^2 (1 - 2p/300); the mean stays.
TEST_F(JerkTest, PeakTorqueAndSquaredTorqueFollowTheShapeOfTheRamp)
{
    motor.MaxLoadTorque = 5.0f;
    struct CCase
    {
        float JerkPercent;
        double PeakAcceleration; // m/s2
        double PeakTorque;       // Nm
        // A^2 x 0.2 s x mean square / A^2; A^2 = 6.32271025 Nm2
        double SquaredTorqueTime;
        std::vector<std::int32_t> Codes; // limit 90 % of 5 Nm
    };
    const CCase cases[] = {
        {0.0f, 5.0, 2.5145, 1.26454205, {ERR_NONE}},
        // peak 4/3 of the mean, mean square 16/9 x 2/3 = 32/27
        {50.0f, 6.6666667, 3.3526667, 1.49871650, {ERR_NONE}},
        // peak twice the mean, mean square 4 x 1/3 = 4/3: 5.029 Nm > 4.5 Nm
        {100.0f, 10.0, 5.029, 1.68605607, {ERR_MOTOR_TORQUE}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.JerkPercent);
        calc.JerkPercent = c.JerkPercent;
        Move(1.0f, 0.0f, 200.0f, 200.0f);
        EXPECT_NEAR(CDriveCalculator::PeakAcceleration(5.0f, c.JerkPercent), c.PeakAcceleration,
                    1e-6);
        for (const CCalculationParameter* rec : {&calc, &direct}) {
            EXPECT_NEAR(rec->AccelTorque, 2.5145, 3e-5);
            EXPECT_NEAR(rec->MoveTorque, 2.5145, 3e-5);
            EXPECT_NEAR(rec->TotalTorque, c.PeakTorque, 6e-5);
            EXPECT_NEAR(rec->SquaredTorqueTime, c.SquaredTorqueTime, 2e-5);
        }
        EXPECT_EQ(Codes(), c.Codes);
        if (c.Codes.front() == ERR_MOTOR_TORQUE)
            EXPECT_NEAR(errors.Entries().front().value1, c.PeakTorque, 6e-5);
    }
}

// Braking to rest with friction: the rows keep their signs, friction against
// the motion, the acceleration torque taken away at its peak.
TEST_F(JerkTest, BrakingRampKeepsTheSignsOfItsRow)
{
    conveyor.FrictionCoeff = 0.3f;
    calc.JerkPercent = 100.0f;
    Move(0.0f, 1.0f, 100.0f, 100.0f);
    // F = 0.3 x 98.1 N x 0.05 m = 1.4715 Nm; 20 rad/s in 100 ms on 251.45
    // kgcm2: A = 5.029 Nm, signed as the speed the move leaves.
    EXPECT_NEAR(calc.FrictionTorque, 1.4715, 2e-5);
    EXPECT_NEAR(calc.AccelTorque, 5.029, 6e-5);
    // The mean F - A = -3.5575 Nm, the peak F - 2A = -8.5865 Nm.
    EXPECT_NEAR(calc.MoveTorque, -3.5575, 6e-5);
    EXPECT_NEAR(calc.TotalTorque, -8.5865, 1e-4);
    // (F^2 - 2 F A + 4/3 A^2) x 0.1 s = (2.16531225 - 14.800347
    // + 33.7211213) x 0.1 = 2.1086087 Nm2 s.
    EXPECT_NEAR(calc.SquaredTorqueTime, 2.1086087, 3e-5);
}

// Without a speed change there is no ramp for the jerk to shape: a phase at
// constant speed and a standstill give bit for bit what they give without.
TEST_F(JerkTest, JerkChangesNothingWithoutAcceleration)
{
    conveyor.FrictionCoeff = 0.3f;
    conveyor.Angle = 0.3f;
    struct CMove
    {
        float maxSpeed, previousSpeed, motionTime, accelTime;
    };
    for (const CMove& m : {CMove{1.0f, 1.0f, 1000.0f, 0.0f}, CMove{-1.0f, -1.0f, 1000.0f, 0.0f},
                           CMove{0.0f, 0.0f, 500.0f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(m.previousSpeed) + " -> " + std::to_string(m.maxSpeed));
        calc.JerkPercent = 0.0f;
        Move(m.maxSpeed, m.previousSpeed, m.motionTime, m.accelTime);
        const CCalculationParameter without = calc;
        calc.JerkPercent = 100.0f;
        Move(m.maxSpeed, m.previousSpeed, m.motionTime, m.accelTime);
        EXPECT_EQ(calc.MoveTorque, without.MoveTorque);
        EXPECT_EQ(calc.TotalTorque, without.TotalTorque);
        EXPECT_EQ(calc.SquaredTorqueTime, without.SquaredTorqueTime);
    }
}

// 0 -> 1 m/s in 200 ms with jerk, 600 ms at 1 m/s without torque, braked to
// rest in 200 ms without jerk: (A^2 x 0.2 s x f + A^2 x 0.2 s) / 1 s.
TEST_F(JerkTest, JerkOfTheStartRampRaisesTheEffectiveTorqueOfTheCycle)
{
    struct CCase
    {
        float JerkPercent;
        double EffectiveTorque; // Nm
        double MaxTorque;       // Nm
    };
    const CCase cases[] = {
        {0.0f, 1.5903094, 2.5145},     // sqrt(2 x 1.26454205)
        {50.0f, 1.6623051, 3.3526667}, // sqrt(1.49871650 + 1.26454205)
        {100.0f, 1.7177305, 5.029},    // sqrt(1.68605607 + 1.26454205)
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.JerkPercent);
        phases = {Phase(1.0f, 0.0f, 200.0f, 200.0f), Phase(1.0f, 1.0f, 600.0f, 0.0f),
                  Phase(0.0f, 1.0f, 200.0f, 200.0f)};
        phases[0].JerkPercent = c.JerkPercent;
        calc.JerkPercent = 25.0f;
        calc.MaxTotalTorque = 0.0f;
        CTorqueProfileRecorder recorder;
        {
            CTorqueProfileScope scope(engine, recorder);
            EXPECT_NEAR(engine.CalculateCycle(records), c.EffectiveTorque, 2e-5);
        }
        EXPECT_NEAR(calc.MaxTotalTorque, c.MaxTorque, 6e-5);
        // The diagrams draw the mean and the peak of the ramp.
        ASSERT_EQ(recorder.Profile().Phases.size(), 3u);
        EXPECT_NEAR(recorder.Profile().Phases[0].MoveTorque, 2.5145, 3e-5);
        EXPECT_NEAR(recorder.Profile().Phases[0].TotalTorque, c.MaxTorque, 6e-5);
        // The record gets back its own share; the direct drive keeps the
        // last phase's.
        EXPECT_EQ(calc.JerkPercent, 25.0f);
        EXPECT_EQ(direct.JerkPercent, 0.0f);
    }
}

// --- Gearbox checks over the cycle -------------------------------------------

class GearboxCycleTest : public DriveCalculatorTest
{
protected:
    GearboxCycleTest()
    {
        SimpleConveyor();
        motor.RatedRevs = 5000.0f;
        calc.Gearbox = ESwitch::On;
        gearbox.Ratio = 10.0f;
        // 300 rpm at the wheel, 3000 rpm at the motor: 5 1/s x pi x 0.1 m.
        const float speed = 1.5707963f;
        phases = {Phase(speed, speed, 1000.0f, 0.0f)};
        phases[0].Errors.push_back(ErrorEntry{ERR_SPEED_SIGN, false, 0.0f, 0.0f});
        phases[0].Errors.push_back(ErrorEntry{ERR_NONE, false, 0.0f, 0.0f});
    }
};

TEST_F(GearboxCycleTest, WithinLimitsAddsNothing)
{
    engine.CalculateCycle(records);
    EXPECT_FALSE(errors.Contains(ERR_GEARBOX_SPEED));
    EXPECT_FALSE(errors.Contains(ERR_GEARBOX_TORQUE));
    EXPECT_FALSE(errors.Contains(ERR_GEARBOX_EFF_TORQUE));
    // The first phase gets the list with its own messages merged in.
    ASSERT_EQ(phases[0].Errors.size(), 1u);
    EXPECT_EQ(phases[0].Errors[0].code, ERR_SPEED_SIGN);
}

TEST_F(GearboxCycleTest, GearboxSpeedIsCheckedAtTheOutputSide)
{
    gearbox.MaxInputRevs = 2000.0f; // the motor runs 3000, the output 300
    engine.CalculateCycle(records);
    EXPECT_FALSE(errors.Contains(ERR_GEARBOX_SPEED));

    gearbox.MaxInputRevs = 250.0f;
    engine.CalculateCycle(records);
    ASSERT_TRUE(errors.Contains(ERR_GEARBOX_SPEED));
    const ErrorEntry e = errors.Entries().front();
    EXPECT_EQ(e.code, ERR_GEARBOX_SPEED);
    EXPECT_EQ(e.value1, 250.0f);
    EXPECT_EQ(e.value2, direct.MaxMotorRevs);
    EXPECT_NEAR(e.value2, 300.0, 1e-3);
    EXPECT_NEAR(calc.MaxMotorRevs, 3000.0, 1e-2);
    EXPECT_EQ(CodesOf(phases[0].Errors), Codes());
}

TEST_F(GearboxCycleTest, GearboxTorqueAboveMaxTorque)
{
    gearbox.MaxTorque = 1.0f;
    engine.CalculateCycle(records);
    const std::vector<ErrorEntry> entries = errors.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].code, ERR_GEARBOX_TORQUE);
    EXPECT_EQ(entries[0].value1, 1.0f);
    // At constant speed the output carries the friction, 0.3 x 98.1 N x
    // 0.05 m = 1.4715 Nm.
    EXPECT_NEAR(entries[0].value2, 1.4715, 2e-5);
    EXPECT_EQ(entries[1].code, ERR_SPEED_SIGN);
    EXPECT_EQ(direct.MaxTotalTorque, 0.0f);
}

TEST_F(GearboxCycleTest, GearboxEffectiveTorqueAboveRatedLoadTorque)
{
    gearbox.RatedLoadTorque = 1.0f;
    engine.CalculateCycle(records);
    const ErrorEntry e = errors.Entries().front();
    EXPECT_EQ(e.code, ERR_GEARBOX_EFF_TORQUE);
    EXPECT_EQ(e.value1, 1.0f);
    EXPECT_EQ(e.value2, direct.EffectiveTorque);
    EXPECT_NEAR(e.value2, 1.4715, 2e-5); // friction alone, all the time
}

// The first phase's own messages go behind the gearbox messages, and its own
// values replace those of the same code from the last phase.
TEST_F(GearboxCycleTest, FirstPhaseMessagesFollowTheGearboxMessages)
{
    motor.RatedRevs = 2000.0f; // the motor runs 3000
    gearbox.MaxTorque = 1.0f;
    phases[0].Errors = {ErrorEntry{ERR_MOTOR_SPEED, true, 1.0f, 2.0f},
                        ErrorEntry{ERR_NONE, false, 0.0f, 0.0f},
                        ErrorEntry{ERR_SPEED_SIGN, false, 0.0f, 0.0f}};
    engine.CalculateCycle(records);
    const std::vector<ErrorEntry> entries = errors.Entries();
    ASSERT_EQ(CodesOf(entries),
              (std::vector<std::int32_t>{ERR_GEARBOX_TORQUE, ERR_MOTOR_SPEED, ERR_SPEED_SIGN}));
    EXPECT_EQ(entries[0].value1, 1.0f);
    EXPECT_NEAR(entries[0].value2, 1.4715, 2e-5);
    EXPECT_EQ(entries[1].value1, 1.0f);
    EXPECT_EQ(entries[1].value2, 2.0f);
    ASSERT_EQ(phases[0].Errors.size(), 3u);
    EXPECT_EQ(CodesOf(phases[0].Errors), CodesOf(entries));
    EXPECT_EQ(phases[0].Errors[1].value2, 2.0f);
}

// The checks run after the last phase, whose messages are still in the list;
// they are that phase's own. Here it runs the motor at 6000 rpm of 5000.
TEST_F(GearboxCycleTest, TheLastPhasesMessagesStayOffTheFirst)
{
    phases.push_back(Phase(3.1415926f, 3.1415926f, 1000.0f, 0.0f));
    engine.CalculateCycle(records);
    EXPECT_EQ(CodesOf(phases[0].Errors), Codes());
    EXPECT_EQ(Codes(), std::vector<std::int32_t>{ERR_SPEED_SIGN});
}

// The gearbox messages stand on the first phase that takes time: a phase
// without it is no part of the cycle's time.
TEST_F(GearboxCycleTest, GearboxMessagesSkipAPhaseWithoutTime)
{
    gearbox.MaxTorque = 1.0f; // the output carries 1.4715 Nm
    phases.insert(phases.begin(), CRouteParameter());
    engine.CalculateCycle(records);
    EXPECT_TRUE(phases[0].Errors.empty());
    EXPECT_EQ(CodesOf(phases[1].Errors),
              (std::vector<std::int32_t>{ERR_GEARBOX_TORQUE, ERR_SPEED_SIGN}));
}

TEST_F(GearboxCycleTest, GearboxOffLeavesTheFirstPhaseAlone)
{
    calc.Gearbox = ESwitch::Off;
    gearbox.MaxTorque = 0.0f;
    gearbox.MaxInputRevs = 0.0f;
    gearbox.RatedLoadTorque = 0.0f;
    const std::vector<std::int32_t> before = CodesOf(phases[0].Errors);
    engine.CalculateCycle(records);
    EXPECT_FALSE(errors.Contains(ERR_GEARBOX_SPEED));
    EXPECT_FALSE(errors.Contains(ERR_GEARBOX_TORQUE));
    EXPECT_FALSE(errors.Contains(ERR_GEARBOX_EFF_TORQUE));
    EXPECT_EQ(CodesOf(phases[0].Errors), before);
}

// --- Cycle status --------------------------------------------------------------

TEST_F(DriveCalculatorTest, CycleStatusTakesTheLastPhaseWithAProblem)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 0.0f, 500.0f, 100.0f), Phase(0.0f, 0.0f, 500.0f, 0.0f)};
    phases[0].Errors = {ErrorEntry{ERR_NO_MOTION_TIME, false, 0, 0},
                        ErrorEntry{ERR_SPEED_SIGN, false, 0, 0}};
    phases[1].Errors = {ErrorEntry{ERR_NONE, false, 0, 0}};
    motor.SelectionResult = STATUS_OK;
    engine.UpdateCycleStatus(records);
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR);
    EXPECT_FALSE(calc.EffTorqueExceeded);
    EXPECT_GT(calc.EffectiveTorque, 0.0f);

    phases[1].Errors = {ErrorEntry{ERR_PULLEY_INCOMPLETE, false, 0, 0}};
    motor.SelectionResult = STATUS_OK;
    engine.UpdateCycleStatus(records);
    EXPECT_EQ(motor.SelectionResult, STATUS_PARAMETER_ERROR);

    phases[1].Errors = {ErrorEntry{ERR_SPEED_JUMP, false, 0, 0}};
    motor.SelectionResult = STATUS_OK;
    engine.UpdateCycleStatus(records);
    EXPECT_EQ(motor.SelectionResult, STATUS_PARAMETER_ERROR);
}

TEST_F(DriveCalculatorTest, CycleStatusKeepsAnErrorOfTheMove)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 0.0f, 500.0f, 100.0f)};
    motor.SelectionResult = STATUS_PARAMETER_ERROR;
    engine.UpdateCycleStatus(records);
    EXPECT_EQ(motor.SelectionResult, STATUS_PARAMETER_ERROR);
}

TEST_F(DriveCalculatorTest, EffectiveTorqueAboveNinetyPercentOfRatedFails)
{
    SimpleConveyor();
    phases = {Phase(1.0f, 1.0f, 1000.0f, 0.0f)}; // about 1.47 Nm
    motor.RatedLoadTorque = 1.6f;
    motor.SelectionResult = STATUS_OK;
    engine.UpdateCycleStatus(records);
    EXPECT_TRUE(calc.EffTorqueExceeded);
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR_EFF);

    motor.RatedLoadTorque = 1.7f;
    motor.SelectionResult = STATUS_OK;
    engine.UpdateCycleStatus(records);
    EXPECT_FALSE(calc.EffTorqueExceeded);
    EXPECT_EQ(motor.SelectionResult, STATUS_OK);
}

} // namespace

// The gearbox ratio that brings the inertia ratio to 5: the inertia beyond
// the gearbox over the ratio squared, plus the gearbox's own, against five
// times the motor's; the largest ratio is the cycle's largest reduction less
// the pulley stage. 419.2 kgcm2 beyond a gearbox of 0.13 kgcm2 on a rotor of
// 1.45 kgcm2 need sqrt(419.2 / (7.25 - 0.13)) = 7.6731, 7.674 to 0.001.
TEST(GearRatioForInertiaLimit, SmallestRatioWithinTheSpeedLimit)
{
    const struct
    {
        const char* What;
        float GearInertia;
        float BrakeInertia; // counted when not 0
        float ExtraMotorInertia;
        float PulleyRatio; // pulley stage on when not 0
        float MaxGearRatio;
        float BeyondGear;
        float Needed;
        float Largest;
    } cases[] = {
        {"plain", 0.13f, 0, 0, 0, 16.755f, 419.2f, 7.674f, 16.755f},
        {"pulley of 2", 0.13f, 0, 0, 2, 16.755f, 419.2f, 7.674f, 8.3775f},
        {"pulley of 3: beyond the speed limit", 0.13f, 0, 0, 3, 16.755f, 419.2f, 0, 5.585f},
        {"exactly at the limit", 0.13f, 0, 0, 0, 7.674f, 419.2f, 7.674f, 7.674f},
        {"gearbox inertia alone is 5", 7.25f, 0, 0, 0, 16.755f, 419.2f, 0, 16.755f},
        // 10 - 0.13 = 9.87: sqrt(419.2 / 9.87) = 6.5171.
        {"brake rotor of 2", 0.13f, 2.0f, 0, 0, 16.755f, 419.2f, 6.518f, 16.755f},
        {"extra motor inertia of 0.55", 0.13f, 0, 0.55f, 0, 16.755f, 419.2f, 6.518f, 16.755f},
        {"no motion: no limit", 0.13f, 0, 0, 0, 0, 419.2f, 0, 0},
        {"nothing beyond the gearbox", 0.13f, 0, 0, 0, 16.755f, 0, 0.001f, 16.755f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        CDriveRecordSet set;
        set.motor.RotorInertia = 1.45f;
        set.motor.BrakeRotorInertia = c.BrakeInertia;
        set.calc.CheckBrake = ToSwitch(c.BrakeInertia != 0);
        set.calc.ExtraMotorInertia = c.ExtraMotorInertia;
        set.calc.Gearbox = ESwitch::On;
        set.gearbox.Inertia = c.GearInertia;
        set.calc.Pulley = ToSwitch(c.PulleyRatio != 0);
        set.pulley.Ratio = c.PulleyRatio != 0 ? c.PulleyRatio : 1.0f;
        set.calc.MaxGearRatio = c.MaxGearRatio;
        set.direct.ReflectedInertia = c.BeyondGear;
        const CDriveCalculator::CInertiaGearRatio found =
            CDriveCalculator::GearRatioForInertiaLimit(set.records);
        EXPECT_NEAR(found.Needed, c.Needed, 1e-4f);
        EXPECT_NEAR(found.Largest, c.Largest, 1e-4f);
    }
}
