#include "engine/TorqueProfile.h"

#include "DriveRecordSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The profile of small cycles worked out by hand. The decimal figures are the
// hand results; the engine's single precision and its constant for pi leave
// them a few 1e-6 Nm off, hence the tolerance.

using namespace Veltrano::Torvana;

namespace {

constexpr float kTolerance = 1e-4f;

CRouteParameter Phase(float previousSpeed, float maxSpeed, float motionTime)
{
    CRouteParameter phase;
    phase.PreviousSpeed = previousSpeed;
    phase.MaxSpeed = maxSpeed;
    phase.MotionTime = motionTime;
    // Every phase of these cycles changes its speed over its whole time.
    phase.AccelerationTime = previousSpeed == maxSpeed ? 0.0f : motionTime;
    return phase;
}

struct SExpectedStep
{
    double StartMs;
    double EndMs;
    float MoveTorque;
    float StartRevs;
    float EndRevs;
};

class TorqueProfileTest : public ::testing::Test, protected CDriveRecordSet
{
protected:
    TorqueProfileTest()
    {
        motor.RatedRevs = 3000.0f;
        motor.MaxLoadTorque = 10.0f;
        motor.RatedLoadTorque = 4.0f;
        calculator.SetCycleObserver(&recorder);
    }

    // 10 kg on a horizontal conveyor of 100 mm wheels, friction 0.1, motor
    // inertia 5 kgcm2: friction torque 0.4905 Nm, load inertia 250 kgcm2,
    // and 1 m/s are 190.986 rpm.
    void HorizontalConveyor()
    {
        calc.Machine = EMechanism::ConveyorBelt;
        conveyor.WheelDiameter = 100.0f;
        conveyor.MassBand = 10.0f;
        conveyor.FrictionCoeff = 0.1f;
        conveyor.NumberOfWheels = 0.0f;
        conveyor.ExtraFrictionForce = 0.0f;
        conveyor.ExtraInertia = 0.0f;
        conveyor.Angle = 0.0f;
        motor.RotorInertia = 5.0f;
    }

    // 20 kg hanging on a vertical ball screw of 10 mm pitch, 90 % efficient,
    // no friction, motor inertia 1 kgcm2: gravity torque 0.312262 Nm, the
    // load's inertia through the screw 0.562895 kgcm2, and 0.1 m/s are
    // 600 rpm.
    void VerticalBallScrew()
    {
        calc.Machine = EMechanism::BallScrew;
        screw.Pitch = 10.0f;
        screw.LoadMass = 20.0f;
        screw.Efficiency = 90.0f;
        screw.Angle = 1.5707963f;
        screw.FrictionCoeff = 0.0f;
        screw.ExtraFrictionForce = 0.0f;
        screw.Diameter = 0.0f; // no screw inertia
        screw.ExtraInertia = 0.0f;
        motor.RotorInertia = 1.0f;
    }

    const STorqueProfile& Run()
    {
        calc.EffectiveTorque = calculator.CalculateCycle(records);
        return recorder.Profile();
    }

    static void ExpectSteps(const STorqueProfile& profile, const std::vector<SExpectedStep>& steps)
    {
        ASSERT_EQ(profile.Phases.size(), steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            const STorquePhase& got = profile.Phases[i];
            EXPECT_DOUBLE_EQ(got.StartMs, steps[i].StartMs);
            EXPECT_DOUBLE_EQ(got.EndMs, steps[i].EndMs);
            EXPECT_NEAR(got.MoveTorque, steps[i].MoveTorque, kTolerance);
            EXPECT_NEAR(got.StartRevs, steps[i].StartRevs, 1e-3f);
            EXPECT_NEAR(got.EndRevs, steps[i].EndRevs, 1e-3f);
        }
    }

    CDriveCalculator calculator;
    CTorqueProfileRecorder recorder;
};

} // namespace

// Accelerating 0 -> 1 m/s in 200 ms takes 255 kgcm2 * 100 rad/s2 = 2.55 Nm on
// top of the friction; braking to rest takes them off again.
TEST_F(TorqueProfileTest, HorizontalConveyorTrapezoid)
{
    HorizontalConveyor();
    phases = {Phase(0, 1, 200), Phase(1, 1, 500), Phase(1, 0, 200)};
    const STorqueProfile& profile = Run();

    ExpectSteps(profile, {{0, 200, 3.0405f, 0, 190.986f},
                          {200, 700, 0.4905f, 190.986f, 190.986f},
                          {700, 900, -2.0595f, 190.986f, 0}});
    EXPECT_TRUE(profile.Complete);
    // sqrt((3.0405^2 * 0.2 + 0.4905^2 * 0.5 + 2.0595^2 * 0.2) / 0.9)
    EXPECT_NEAR(profile.EffectiveTorque, 1.769347f, kTolerance);
    EXPECT_NEAR(profile.MaxTotalTorque, 3.0405f, kTolerance);
    EXPECT_NEAR(profile.MaxRevs(), 190.986f, 1e-3f);
    EXPECT_FLOAT_EQ(profile.RatedLoadTorque, 4.0f);
    EXPECT_FLOAT_EQ(profile.MaxLoadTorque, 10.0f);
    EXPECT_FLOAT_EQ(profile.RatedRevs, 3000.0f);
    EXPECT_DOUBLE_EQ(profile.CycleMs(), 900.0);
}

// Lowering: the motor holds the load back all the way (negative torque) and
// holds it at rest afterwards (positive holding torque). The acceleration
// torque is 1.562895 kgcm2 * 628.3 rad/s2 = 0.0982 Nm.
// Braking from 1 to 0.5 m/s and then to rest, each as fast as the start:
// both take the 2.55 Nm off the friction, as braking to rest always did.
TEST_F(TorqueProfileTest, SlowingDownWithoutStoppingBrakes)
{
    HorizontalConveyor();
    phases = {Phase(0, 1, 200), Phase(1, 0.5f, 100), Phase(0.5f, 0, 100)};
    const STorqueProfile& profile = Run();

    ExpectSteps(profile, {{0, 200, 3.0405f, 0, 190.986f},
                          {200, 300, -2.0595f, 190.986f, 95.493f},
                          {300, 400, -2.0595f, 95.493f, 0}});
}

TEST_F(TorqueProfileTest, VerticalBallScrewLowering)
{
    VerticalBallScrew();
    phases = {Phase(0, -0.1f, 100), Phase(-0.1f, -0.1f, 400), Phase(-0.1f, 0, 100),
              Phase(0, 0, 200)};
    const STorqueProfile& profile = Run();

    // Torques count in the direction of motion: speeding up downwards takes
    // the acceleration torque against what gravity gives, braking adds it.
    ExpectSteps(profile, {{0, 100, -0.214062f, 0, 600},
                          {100, 500, -0.312262f, 600, 600},
                          {500, 600, -0.410462f, 600, 0},
                          {600, 800, 0.312262f, 0, 0}});
    double squareSum = 0;
    for (const STorquePhase& phase : profile.Phases)
        squareSum += double(phase.MoveTorque) * phase.MoveTorque * (phase.EndMs - phase.StartMs);
    EXPECT_NEAR(profile.EffectiveTorque, std::sqrt(squareSum / 800.0), kTolerance);
    EXPECT_NEAR(profile.EffectiveTorque, 0.316099f, kTolerance);
}

// Dwells on a horizontal conveyor need no torque but count in the time: the
// effective torque falls with the square root of the cycle's length.
TEST_F(TorqueProfileTest, DwellsStretchTheCycle)
{
    HorizontalConveyor();
    phases = {Phase(0, 0, 300), Phase(0, 1, 200), Phase(1, 1, 500), Phase(1, 0, 200),
              Phase(0, 0, 400)};
    const STorqueProfile& profile = Run();

    ExpectSteps(profile, {{0, 300, 0, 0, 0},
                          {300, 500, 3.0405f, 0, 190.986f},
                          {500, 1000, 0.4905f, 190.986f, 190.986f},
                          {1000, 1200, -2.0595f, 190.986f, 0},
                          {1200, 1600, 0, 0, 0}});
    // 1.769347 * sqrt(900 / 1600)
    EXPECT_NEAR(profile.EffectiveTorque, 1.327005f, kTolerance);
    // The mean speed counts the dwells as standing: 190.986 rpm over 500 ms
    // and half of it over 400 ms, in 1600 ms.
    EXPECT_NEAR(profile.MeanRevs, 83.556f, 1e-2f);
}

TEST_F(TorqueProfileTest, APhaseWithAParameterErrorLeavesTheProfileIncomplete)
{
    HorizontalConveyor();
    phases = {Phase(0, 1, 200), Phase(1, 0, 200)};
    phases[1].Errors.push_back(ErrorEntry{ERR_MECHANISM_LENGTH});
    const STorqueProfile& profile = Run();
    EXPECT_FALSE(profile.Complete);
    EXPECT_EQ(profile.Phases.size(), 1u);
    EXPECT_EQ(profile.EffectiveTorque, 0.0f);
}

TEST_F(TorqueProfileTest, EveryCycleStartsAFreshProfile)
{
    HorizontalConveyor();
    phases = {Phase(0, 1, 200), Phase(1, 0, 200)};
    Run();
    phases = {Phase(0, 0, 300)};
    const STorqueProfile& profile = Run();
    ASSERT_EQ(profile.Phases.size(), 1u);
    EXPECT_DOUBLE_EQ(profile.CycleMs(), 300.0);
    EXPECT_EQ(profile.MaxRevs(), 0.0f);
}
