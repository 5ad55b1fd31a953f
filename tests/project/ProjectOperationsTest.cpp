/*
 * Checks, with GoogleTest, the operations that turn a project file into a usable, repeatable
 * calculation: splitting phases at speed reversals and at a ramp that runs on at constant speed,
 * completing and clamping phase values, deriving pulley wheels, refilling the motor list, loading
 * one phase, picking drive records, reading and repairing files, evaluating and keeping an edit
 * history. Most tests are tables of local case structs walked in a loop under SCOPED_TRACE, so a
 * failing row names itself. The file tests write a small XML project into a fresh temporary
 * directory, read it as the Open command does, and remove the directory before asserting. Phase
 * and ExpectMotion share one argument order, distance, time, end speed, start speed, so expected
 * rows read like the phases they build.
 */
#include "project/ProjectOperations.h"

#include "MotorTables.h"

#include "engine/ReportBuilder.h"
#include "engine/ResultFields.h"
#include "project/CycleOperations.h"
#include "project/InputFields.h"
#include "project/ProjectHistory.h"
#include "project/PulleyInputMethod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;
namespace fs = std::filesystem;

namespace {

// Distance is in mm, time in ms and speeds in m/s. Acceleration, acceleration time and force
// default to 0, so a four-argument call gives a phase with no ramp data and no force. Every other
// member keeps what default construction of CRouteParameter gives it.
CRouteParameter Phase(float distance, float time, float speed, float previous,
                      float acceleration = 0, float accelTime = 0, float force = 0)
{
    CRouteParameter phase;
    phase.Distance = distance;
    phase.MotionTime = time;
    phase.MaxSpeed = speed;
    phase.PreviousSpeed = previous;
    phase.Acceleration = acceleration;
    phase.AccelerationTime = accelTime;
    phase.Force = force;
    return phase;
}

// Compares only the four motion quantities, each with EXPECT_FLOAT_EQ, which allows a few units in
// the last place. Acceleration, ramp time and force are checked separately where a test needs
// them.
void ExpectMotion(const CRouteParameter& phase, float distance, float time, float speed,
                  float previous)
{
    EXPECT_FLOAT_EQ(phase.Distance, distance);
    EXPECT_FLOAT_EQ(phase.MotionTime, time);
    EXPECT_FLOAT_EQ(phase.MaxSpeed, speed);
    EXPECT_FLOAT_EQ(phase.PreviousSpeed, previous);
}

} // namespace

// ---------------------------------------------------------------------------
// Splitting phases whose speed changes sign

TEST(SplitSignChanges, ReversalFromMinusOneToOneEndsTheFirstHalfAtStandstill)
{
    // Both speeds have magnitude 1, so the zero crossing falls halfway: each half takes 200 of the
    // 400 ms. A distance of 0 stays 0 in both halves.
    std::vector<CRouteParameter> phases{Phase(0, 400, 1.0f, -1.0f, 5.0f, 400, 12)};
    SplitSignChanges(phases);
    ASSERT_EQ(phases.size(), 2u);
    ExpectMotion(phases[0], 0, 200, 0, -1);
    ExpectMotion(phases[1], 0, 200, 1, 0);
    // The read acceleration time equals the whole motion time, so each half must come out as a
    // pure ramp. Acceleration and force are copied into both halves unchanged.
    for (const CRouteParameter& half : phases) {
        EXPECT_FLOAT_EQ(half.Acceleration, 5.0f);
        EXPECT_FLOAT_EQ(half.AccelerationTime, half.MotionTime);
        EXPECT_FLOAT_EQ(half.Force, 12.0f);
    }
}

TEST(SplitSignChanges, SharesTimeAndDistanceByTheTwoSpeedsAndCarriesTheEndSpeedOn)
{
    // 1 m/s down to standstill takes two thirds of the phase, -0.5 m/s the rest.
    std::vector<CRouteParameter> phases{Phase(90, 300, -0.5f, 1.0f), Phase(40, 100, -0.5f, 7.0f)};
    // The 300 ms phase splits 1 : 0.5 by speed magnitude, giving 200 and 100 ms. The 90 mm
    // distance splits the same way into 60 and 30 mm. The next phase's stored start speed of 7
    // must be replaced by -0.5.
    SplitSignChanges(phases);
    ASSERT_EQ(phases.size(), 3u);
    ExpectMotion(phases[0], 60, 200, 0, 1);
    ExpectMotion(phases[1], 30, 100, -0.5f, 0);
    // The phase after the pair starts where the pair ends.
    ExpectMotion(phases[2], 40, 100, -0.5f, -0.5f);
}

TEST(SplitSignChanges, SplitsConsecutiveReversalsEachOnce)
{
    // Each phase reverses between speeds of equal magnitude, so each halves: 200 ms becomes 100 +
    // 100 and 50 mm becomes 25 + 25. The second pair starts at -1, where the first pair ended.
    std::vector<CRouteParameter> phases{Phase(50, 200, -1.0f, 1.0f), Phase(50, 200, 1.0f, -1.0f)};
    SplitSignChanges(phases);
    ASSERT_EQ(phases.size(), 4u);
    ExpectMotion(phases[0], 25, 100, 0, 1);
    ExpectMotion(phases[1], 25, 100, -1, 0);
    ExpectMotion(phases[2], 25, 100, 0, -1);
    ExpectMotion(phases[3], 25, 100, 1, 0);
}

TEST(SplitSignChanges, LeavesPhasesWithoutAReversalAlone)
{
    // A phase is split only when its two speeds have opposite signs and neither is 0; each row
    // here fails that test.
    struct Case
    {
        float previous;
        float speed;
    };
    const Case cases[] = {
        {0.0f, 1.0f},   // start from standstill
        {1.0f, 0.0f},   // stop
        {1.0f, 2.0f},   // faster in the same direction
        {-2.0f, -1.0f}, // slower backwards
        {1.0f, 1.0f},   // constant speed
    };
    // Each row must come back as one phase with all four motion values untouched.
    for (const Case& c : cases) {
        std::vector<CRouteParameter> phases{Phase(100, 200, c.speed, c.previous)};
        SplitSignChanges(phases);
        ASSERT_EQ(phases.size(), 1u) << c.previous << " -> " << c.speed;
        ExpectMotion(phases[0], 100, 200, c.speed, c.previous);
    }
}

// ---------------------------------------------------------------------------
// Splitting phases that ramp and then run at a constant speed

namespace {

// One phase as expected: motion time, distance, end and start speed,
// acceleration time and acceleration.
struct SMotion
{
    // The order is time first, which differs from Phase, where distance comes first; the expected
    // rows below follow this order.
    float Time, Distance, Speed, Previous, AccelTime, Acceleration;
};

// Formats each repair with FormatRepair in list order, so a test can compare the whole repair
// list, order included, against a vector of strings.
std::vector<std::string> RepairLines(const CRepairList& repairs)
{
    std::vector<std::string> lines;
    for (const CRepair& repair : repairs)
        lines.push_back(FormatRepair(repair));
    return lines;
}

} // namespace

// Each phase keeps its motion time, distance and both speeds; the distance
// tells where the constant part lies. The figures beside each case are the
// hand calculation: a ramp covers its mean speed times its time, the constant
// part its speed times the rest (m/s times ms is mm).
TEST(SplitRampsWithConstantSpeed, KeepsTimeDistanceAndSpeedsAndNamesWhatItDid)
{
    // What names the row in the trace, Read is the phase as the file gives it, Expected the phases
    // it must become, and Repairs the lines that must be listed; an empty Repairs means the phase
    // is left alone.
    struct SCase
    {
        const char* What;
        CRouteParameter Read;
        std::vector<SMotion> Expected;
        std::vector<std::string> Repairs;
    };
    // A split lists MotionTime and Distance as a sum of the parts. A changed ramp also lists
    // AccelerationTime and Acceleration. In the row without a distance the file gives no
    // acceleration, yet the ramp comes out at 0.5 m/s / 0.1 s = 5 m/s2. The row with a distance
    // beyond the speeds ends exactly like the first row, because only the time is kept. A ramp
    // time of 99.9999 against 100 ms is taken as filling the phase. A reversal is left for
    // SplitSignChanges.
    const SCase cases[] = {
        // 0.25 * 100 = 25, then 0.5 * 300 = 150: 175 mm in 400 ms.
        {"a ramp, then the end speed",
         Phase(175, 400, 0.5f, 0, 5, 100),
         {{100, 25, 0.5f, 0, 100, 5}, {300, 150, 0.5f, 0.5f, 0, 0}},
         {"Route 1 MotionTime: read \"400\", used \"100 + 300\"",
          "Route 1 Distance: read \"175\", used \"25 + 150\""}},
        // The same backwards: speeds below 0, distances as magnitudes.
        {"backwards",
         Phase(175, 400, -0.5f, 0, 5, 100),
         {{100, 25, -0.5f, 0, 100, 5}, {300, 150, -0.5f, -0.5f, 0, 0}},
         {"Route 1 MotionTime: read \"400\", used \"100 + 300\"",
          "Route 1 Distance: read \"175\", used \"25 + 150\""}},
        // 0.5 * 300 = 150 at speed, then braked: 0.25 * 100 = 25.
        {"the start speed, then braking",
         Phase(175, 400, 0, 0.5f, 5, 100),
         {{300, 150, 0.5f, 0.5f, 0, 0}, {100, 25, 0, 0.5f, 100, 5}},
         {"Route 1 MotionTime: read \"400\", used \"300 + 100\"",
          "Route 1 Distance: read \"175\", used \"150 + 25\""}},
        // Braked in 100 ms over 25 mm, then 300 ms at rest.
        {"braking, then at rest",
         Phase(25, 400, 0, 0.5f, 5, 100),
         {{100, 25, 0, 0.5f, 100, 5}, {300, 0, 0, 0, 0, 0}},
         {"Route 1 MotionTime: read \"400\", used \"100 + 300\"",
          "Route 1 Distance: read \"25\", used \"25 + 0\""}},
        // 250 ms at rest, then 0.25 * 250 = 62.5 mm up to 0.5 m/s at 2 m/s2.
        {"at rest, then a ramp",
         Phase(62.5f, 500, 0.5f, 0, 2, 250),
         {{250, 0, 0, 0, 0, 0}, {250, 62.5f, 0.5f, 0, 250, 2}},
         {"Route 1 MotionTime: read \"500\", used \"250 + 250\"",
          "Route 1 Distance: read \"62.5\", used \"0 + 62.5\""}},
        // No distance given (an older file): the ramp, then the end speed.
        {"without a distance",
         Phase(0, 400, 0.5f, 0, 0, 100),
         {{100, 25, 0.5f, 0, 100, 5}, {300, 150, 0.5f, 0.5f, 0, 0}},
         {"Route 1 MotionTime: read \"400\", used \"100 + 300\"",
          "Route 1 Distance: read \"0\", used \"25 + 150\""}},
        // 875 mm in 1000 ms from 0 to 1 m/s: 0.5 * tr + 1 * (1000 - tr) = 875
        // gives a ramp of tr = 250 ms (125 mm at 4 m/s2), not the 500 ms read.
        {"a ramp time the distance does not allow",
         Phase(875, 1000, 1, 0, 2, 500),
         {{250, 125, 1, 0, 250, 4}, {750, 750, 1, 1, 0, 0}},
         {"Route 1 MotionTime: read \"1000\", used \"250 + 750\"",
          "Route 1 Distance: read \"875\", used \"125 + 750\"",
          "Route 1 AccelerationTime: read \"500\", used \"250\"",
          "Route 1 Acceleration: read \"2\", used \"4\""}},
        // 500 mm in 1000 ms from 0 to 1 m/s is one ramp over the whole time,
        // at 1 m/s2.
        {"one ramp over the whole time",
         Phase(500, 1000, 1, 0, 2, 500),
         {{1000, 500, 1, 0, 1000, 1}},
         {"Route 1 AccelerationTime: read \"500\", used \"1000\"",
          "Route 1 Acceleration: read \"2\", used \"1\""}},
        // More than 0.5 m/s covers in 400 ms (200 mm): the time is kept, the
        // ramp read and then the end speed, and the distance gives way.
        {"a distance beyond the speeds",
         Phase(300, 400, 0.5f, 0, 5, 100),
         {{100, 25, 0.5f, 0, 100, 5}, {300, 150, 0.5f, 0.5f, 0, 0}},
         {"Route 1 MotionTime: read \"400\", used \"100 + 300\"",
          "Route 1 Distance: read \"300\", used \"25 + 150\""}},
        // Left as they are.
        {"one ramp", Phase(25, 100, 0.5f, 0, 5, 100), {{100, 25, 0.5f, 0, 100, 5}}, {}},
        {"an acceleration time the file rounded",
         Phase(25, 100, 0.5f, 0, 5, 99.9999f),
         {{100, 25, 0.5f, 0, 99.9999f, 5}},
         {}},
        {"no acceleration time", Phase(100, 200, 1, 0), {{200, 100, 1, 0, 0, 0}}, {}},
        {"a constant speed",
         Phase(100, 200, 0.5f, 0.5f, 0, 50),
         {{200, 100, 0.5f, 0.5f, 50, 0}},
         {}},
        {"a reversal", Phase(0, 400, 1, -1, 5, 100), {{400, 0, 1, -1, 100, 5}}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Force 12 and jerk 20 are set on every read phase, so the loop can see force copied into
        // every part and jerk kept only where it belongs.
        CRouteParameter read = c.Read;
        read.Force = 12;
        read.JerkPercent = 20;
        // The phase after keeps its start speed, the end speed of the split.
        const CRouteParameter after = Phase(10, 100, 0, read.MaxSpeed, 0, 0, 7);
        // A following phase is appended so that the split must insert parts ahead of it; the list
        // then grows by exactly the number of extra parts.
        std::vector<CRouteParameter> phases{read, after};
        CRepairList repairs;
        SplitRampsWithConstantSpeed(phases, &repairs);
        ASSERT_EQ(phases.size(), c.Expected.size() + 1);
        for (std::size_t i = 0; i < c.Expected.size(); ++i) {
            SCOPED_TRACE(i);
            const SMotion& e = c.Expected[i];
            const CRouteParameter& phase = phases[i];
            ExpectMotion(phase, e.Distance, e.Time, e.Speed, e.Previous);
            EXPECT_FLOAT_EQ(phase.AccelerationTime, e.AccelTime);
            EXPECT_FLOAT_EQ(phase.Acceleration, e.Acceleration);
            // Force must reach every part. Jerk drops to 0 only on the constant part of a real
            // split; a phase left whole, such as the constant-speed row, keeps its 20.
            EXPECT_FLOAT_EQ(phase.Force, 12);
            // The jerk shapes the ramp, not the constant part.
            EXPECT_FLOAT_EQ(phase.JerkPercent,
                            e.Speed == e.Previous && c.Expected.size() > 1 ? 0 : 20);
        }
        // The following phase keeps its 10 mm, 100 ms and end speed 0. Its start speed is the read
        // end speed, which is also the end speed of the last part.
        ExpectMotion(phases.back(), 10, 100, 0, read.MaxSpeed);
        // The repair lines must match in content and in order.
        EXPECT_EQ(RepairLines(repairs), c.Repairs);
    }
}

// Each phase is named by its place in the file, however many were split
// before it.
TEST(SplitRampsWithConstantSpeed, NamesEachPhaseByItsPlaceInTheFile)
{
    // Phases 1 and 3 are split and the 500 ms dwell between them is left alone, giving 2 + 1 + 2 =
    // 5 phases. The third read phase then sits at index 3, yet its repairs must still say Route 3.
    std::vector<CRouteParameter> phases{Phase(175, 400, 0.5f, 0, 5, 100), Phase(0, 500, 0, 0),
                                        Phase(175, 400, 0, 0.5f, 5, 100)};
    CRepairList repairs;
    SplitRampsWithConstantSpeed(phases, &repairs);
    EXPECT_EQ(phases.size(), 5u);
    const std::vector<std::string> expected = {
        "Route 1 MotionTime: read \"400\", used \"100 + 300\"",
        "Route 1 Distance: read \"175\", used \"25 + 150\"",
        "Route 3 MotionTime: read \"400\", used \"300 + 100\"",
        "Route 3 Distance: read \"175\", used \"150 + 25\"",
    };
    EXPECT_EQ(RepairLines(repairs), expected);
}

// ---------------------------------------------------------------------------
// Completing every phase on load

TEST(CompletePhases, DerivesTheMissingQuantitiesOfEachPhase)
{
    // The first phase goes from 0 to 1 m/s in 200 ms: 5 m/s2 over the whole time, covering 0.5 *
    // 200 = 100 mm. The second runs at 2 m/s for 500 ms: 1000 mm and no acceleration. The third
    // has both speeds 0, so its stray distance 7, acceleration 3 and ramp time 100 must all be
    // cleared.
    std::vector<CRouteParameter> phases{
        Phase(0, 200, 1.0f, 0, 0, 0, 30), // time and speeds: ramp from standstill
        Phase(0, 500, 2.0f, 2.0f),        // constant speed
        Phase(7, 300, 0, 0, 3.0f, 100),   // dwell with stray motion values
    };
    // A default calculation record is passed; the expected values depend only on the phases.
    CCalculationParameter calculation;
    CompletePhases(phases, calculation);

    ExpectMotion(phases[0], 100, 200, 1, 0);
    EXPECT_FLOAT_EQ(phases[0].Acceleration, 5.0f);
    EXPECT_FLOAT_EQ(phases[0].AccelerationTime, 200.0f);
    EXPECT_FLOAT_EQ(phases[0].Force, 30.0f);

    ExpectMotion(phases[1], 1000, 500, 2, 2);
    EXPECT_FLOAT_EQ(phases[1].Acceleration, 0.0f);

    ExpectMotion(phases[2], 0, 300, 0, 0);
    EXPECT_FLOAT_EQ(phases[2].Acceleration, 0.0f);
    EXPECT_FLOAT_EQ(phases[2].AccelerationTime, 0.0f);
}

// ---------------------------------------------------------------------------
// Inputs the calculation cannot use

TEST(ClampInvalidInputs, ReplacesOutOfRangeValuesOfEveryRecord)
{
    // Efficiency is kept from 0.01 to 100 and 0 is replaced; friction is kept from 0 to 1; angle
    // is kept from 0 to 6.283185. A rejected efficiency or friction takes the calculation default,
    // 85 or 0.25 here. A rejected angle becomes 0, and NaN is rejected for all three.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float efficiency, friction, angle;
        float expectedEfficiency, expectedFriction, expectedAngle;
    };
    const Case cases[] = {
        {100.0f, 0.0f, 0.0f, 100.0f, 0.0f, 0.0f},         // lower and upper bounds kept
        {0.01f, 1.0f, 6.283185f, 0.01f, 1.0f, 6.283185f}, // the other bounds kept
        {0.0f, -0.01f, -0.1f, 85.0f, 0.25f, 0.0f},        // just below
        {100.5f, 1.01f, 6.3f, 85.0f, 0.25f, 0.0f},        // just above
        {nan, nan, nan, 85.0f, 0.25f, 0.0f},              // not a number
    };
    for (const Case& c : cases) {
        // A fresh model per row. Each value is written into every record that carries it, so one
        // row checks all three records.
        CProjectModel model;
        model.Calculation.DefaultEfficiency = 85.0f;
        model.Calculation.DefaultFrictionCoeff = 0.25f;
        model.UserGearbox.Efficiency = model.UserPulley.Efficiency = model.BallScrew.Efficiency =
            c.efficiency;
        model.BallScrew.FrictionCoeff = model.Conveyor.FrictionCoeff =
            model.SteeringRack.FrictionCoeff = c.friction;
        model.BallScrew.Angle = model.Conveyor.Angle = model.SteeringRack.Angle = c.angle;

        // The one-argument form; no repair list is collected here.
        ClampInvalidInputs(model);

        SCOPED_TRACE(testing::Message() << c.efficiency << " " << c.friction << " " << c.angle);
        for (float efficiency : {model.UserGearbox.Efficiency, model.UserPulley.Efficiency,
                                 model.BallScrew.Efficiency})
            EXPECT_FLOAT_EQ(efficiency, c.expectedEfficiency);
        for (float friction : {model.BallScrew.FrictionCoeff, model.Conveyor.FrictionCoeff,
                               model.SteeringRack.FrictionCoeff})
            EXPECT_FLOAT_EQ(friction, c.expectedFriction);
        for (float angle : {model.BallScrew.Angle, model.Conveyor.Angle, model.SteeringRack.Angle})
            EXPECT_FLOAT_EQ(angle, c.expectedAngle);
    }
}

// A phase value the move completion cannot use: not finite becomes 0, a
// negative time, distance or acceleration its magnitude (speeds and forces
// keep their sign). Each replacement is listed with the phase it belongs to.
TEST(ClampInvalidInputs, RepairsUnusablePhaseValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        // A pointer to member lets one loop spoil any float of a phase. Repaired false marks a
        // value that must be kept and not listed: a negative speed or force keeps its sign, and a
        // positive acceleration is already usable.
        float CRouteParameter::*member;
        const char* attribute;
        float value;
        float expected;
        bool repaired;
    };
    using R = CRouteParameter;
    const Case cases[] = {
        {&R::MaxSpeed, "MaxSpeed", nan, 0, true},
        {&R::MaxSpeed, "MaxSpeed", -0.5f, -0.5f, false},
        {&R::PreviousSpeed, "PreviousSpeed", -inf, 0, true},
        {&R::Force, "Force", inf, 0, true},
        {&R::Force, "Force", -20, -20, false},
        {&R::MotionTime, "MotionTime", -300, 300, true},
        {&R::MotionTime, "MotionTime", nan, 0, true},
        {&R::AccelerationTime, "AccelerationTime", -80, 80, true},
        {&R::Distance, "Distance", -90, 90, true},
        {&R::Distance, "Distance", inf, 0, true},
        {&R::Acceleration, "Acceleration", -2, 2, true},
        {&R::Acceleration, "Acceleration", 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attribute << " " << c.value);
        CProjectModel model;
        model.Calculation.DefaultEfficiency = 90;
        model.Calculation.DefaultFrictionCoeff = 0.3f;
        // Only the second phase is spoiled and the first is valid. Exactly one repair is expected,
        // named Route 2, so the phase name is one-based.
        model.Phases = {Phase(10, 100, 0.2f, 0), Phase(10, 100, 0.2f, 0)};
        model.Phases[1].*c.member = c.value;
        CRepairList repairs;
        ClampInvalidInputs(model, &repairs);
        EXPECT_FLOAT_EQ(model.Phases[1].*c.member, c.expected);
        if (c.repaired) {
            ASSERT_EQ(repairs.size(), 1u);
            EXPECT_EQ(repairs[0].Element, "Route 2");
            EXPECT_EQ(repairs[0].Attribute, c.attribute);
        } else {
            EXPECT_TRUE(repairs.empty());
        }
    }
}

// ---------------------------------------------------------------------------
// Pulley input method

TEST(PulleyInputMethod, DerivesWhatIsNotEnteredAndTellsWhichFieldsTakeInput)
{
    using Mode = CPulleyInputFields::EMode;
    // The unsigned flags say which boxes hold input; T1 to R are the values before the call, the
    // exp values those after. Mode and the five booleans are the expected input fields.
    struct Case
    {
        const char* name;
        unsigned fT1, fT2, fD1, fD2;
        float T1, T2, D1, D2, R;
        float expT1, expT2, expD1, expD2, expR;
        Mode mode;
        bool ratio, teeth1, teeth2, diameter1, diameter2;
    };
    // With teeth, T2 = T1 * R (20 * 2 = 40) or T1 = T2 / R, and R = T2 / T1 (40 / 20 = 2, the read
    // 7 replaced). With diameters, D2 = 30 * 2 = 60, D1 = 60 / 3 = 20, and R = 75 / 30 = 2.5. Two
    // entered values with either one at 0 give a ratio of 1. When nothing is entered every value
    // stays as read.
    const Case cases[] = {
        {"T1 and R",      1,    0,    0,     0,     20,   0, 0, 0, 2, 20, 40, 0, 0, 2,
         Mode::ModeTeeth, true, true, false, false, false},
        {"T1 and T2",     1,     1,    0,    0,     20,   40, 0, 0, 7, 20, 40, 0, 0, 2,
         Mode::ModeTeeth, false, true, true, false, false},
        {"T1 and T2, T1 missing", 1,     1,    0,    0,     0,    40, 0, 0, 7, 0, 40, 0, 0, 1,
         Mode::ModeTeeth,         false, true, true, false, false},
        {"T1 and T2, T2 missing", 1,     1,    0,    0,     20,   0, 0, 0, 7, 20, 0, 0, 0, 1,
         Mode::ModeTeeth,         false, true, true, false, false},
        {"T2 and R",      0,    1,     0,    0,     0,    40, 0, 0, 2, 20, 40, 0, 0, 2,
         Mode::ModeTeeth, true, false, true, false, false},
        {"D1 and R",         0,    0,     1,     0,    0,    0, 30, 0, 2, 0, 0, 30, 60, 2,
         Mode::ModeDiameter, true, false, false, true, false},
        {"D1 and D2",        0,     0,     1,     1,    0,   0, 30, 75, 7, 0, 0, 30, 75, 2.5f,
         Mode::ModeDiameter, false, false, false, true, true},
        {"D1 and D2, D1 missing", 0,     0,     1,     1,    0,   0, 0, 75, 7, 0, 0, 0, 75, 1,
         Mode::ModeDiameter,      false, false, false, true, true},
        {"D2 and R",         0,    0,     0,     1,     0,   0, 0, 60, 3, 0, 0, 20, 60, 3,
         Mode::ModeDiameter, true, false, false, false, true},
        {"nothing entered", 0,     0,     0,     0,     5,    6, 7, 8, 9, 5, 6, 7, 8, 9,
         Mode::ModeNone,    false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPulleyParameter pulley;
        pulley.Teeth1 = c.fT1;
        pulley.Teeth2 = c.fT2;
        pulley.Diameter1 = c.fD1;
        pulley.Diameter2 = c.fD2;
        pulley.Wheel1Teeth = c.T1;
        pulley.Wheel2Teeth = c.T2;
        pulley.Wheel1Diameter = c.D1;
        pulley.Wheel2Diameter = c.D2;
        pulley.Ratio = c.R;
        // EffectiveTeeth starts at 9 so the test can see that diameter mode clears it and teeth or
        // no mode keeps it.
        pulley.EffectiveTeeth = 9;

        const CPulleyInputFields fields = ApplyPulleyInputMethod(pulley);

        EXPECT_FLOAT_EQ(pulley.Wheel1Teeth, c.expT1);
        EXPECT_FLOAT_EQ(pulley.Wheel2Teeth, c.expT2);
        EXPECT_FLOAT_EQ(pulley.Wheel1Diameter, c.expD1);
        EXPECT_FLOAT_EQ(pulley.Wheel2Diameter, c.expD2);
        EXPECT_FLOAT_EQ(pulley.Ratio, c.expR);
        EXPECT_EQ(fields.Mode, c.mode);
        EXPECT_EQ(fields.Ratio, c.ratio);
        EXPECT_EQ(fields.Teeth1, c.teeth1);
        EXPECT_EQ(fields.Teeth2, c.teeth2);
        EXPECT_EQ(fields.Diameter1, c.diameter1);
        EXPECT_EQ(fields.Diameter2, c.diameter2);
        // Teeth in mesh mean nothing when the wheels are given by diameter.
        EXPECT_FLOAT_EQ(pulley.EffectiveTeeth, c.mode == Mode::ModeDiameter ? 0.0f : 9.0f);
    }
}

// ---------------------------------------------------------------------------
// Motor list and motor selection

namespace {

// An in-memory motor table. Every motor gets the same torque constant of 0.5, so the expected rest
// currents follow from static torque alone.
class CFakeCatalogue final : public CMotorTables
{
public:
    void AddMotor(const std::string& name, const std::string& volts, const std::string& torque)
    {
        Add({{MOTOR_NAME, name},
             {MOTOR_VOLTAGE, volts},
             {MOTOR_STATIC_TORQUE, torque},
             {MOTOR_TORQUE_CONSTANT, "0.5"}});
    }
};

// One motor per voltage class: 48, 230 and 400.7 V, the last still listed in the 400 V class. All
// three classes start switched on, and each test switches off what it needs. m_Motor receives the
// selected motor's values.
class MotorSelection : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Catalogue.AddMotor("A230", "230", "1");
        m_Catalogue.AddMotor("B400", "400.7", "2");
        m_Catalogue.AddMotor("C48", "48", "3");
        m_Calculation.MotorCurrent48V = m_Calculation.MotorCurrent230V =
            m_Calculation.MotorCurrent400V = ESwitch::On;
    }

    CFakeCatalogue m_Catalogue;
    CCalculationParameter m_Calculation;
    MotorData m_Motor;
};

} // namespace

TEST_F(MotorSelection, SelectsTheProjectsMotorAndReadsItsValues)
{
    m_Calculation.MotorName = "B400";
    // The list comes out by voltage class, not in the order the motors were added.
    const MotorListContent list = RefillMotorList(m_Catalogue, m_Calculation, m_Motor);
    // By voltage class, lowest first.
    EXPECT_EQ(list.Names, (std::vector<std::string>{"C48", "A230", "B400"}));
    // B400 is third in the sorted list, hence index 2. Its rest current of 4 equals its static
    // torque over the torque constant, 2 / 0.5.
    EXPECT_EQ(list.Selected, 2);
    EXPECT_FLOAT_EQ(m_Motor.StaticTorque, 2.0f);
    EXPECT_FLOAT_EQ(m_Motor.RestCurrent, 4.0f);
}

TEST_F(MotorSelection, FallsBackToTheFirstListedMotorWhenTheNameIsNotListed)
{
    m_Calculation.MotorName = "A230";
    // With the 230 V class off, A230 is not listed. Selection falls back to index 0, writes C48
    // back as the project's motor name and loads its torque of 3.
    m_Calculation.MotorCurrent230V = ESwitch::Off;
    const MotorListContent list = RefillMotorList(m_Catalogue, m_Calculation, m_Motor);
    EXPECT_EQ(list.Names, (std::vector<std::string>{"C48", "B400"}));
    EXPECT_EQ(list.Selected, 0);
    EXPECT_EQ(m_Calculation.MotorName, "C48");
    EXPECT_FLOAT_EQ(m_Motor.StaticTorque, 3.0f);
}

TEST_F(MotorSelection, AnEmptyListClearsTheMotorButKeepsItsName)
{
    m_Calculation.MotorName = "B400";
    // All classes off: the list is empty and Selected is -1. The stored name must survive while
    // the motor values already set to non-zero are cleared to 0.
    m_Calculation.MotorCurrent48V = m_Calculation.MotorCurrent230V =
        m_Calculation.MotorCurrent400V = ESwitch::Off;
    m_Motor.StaticTorque = 5;
    m_Motor.RotorInertia = 1;
    m_Motor.RestCurrent = 2;

    const MotorListContent list = RefillMotorList(m_Catalogue, m_Calculation, m_Motor);

    EXPECT_TRUE(list.Names.empty());
    EXPECT_EQ(list.Selected, -1);
    EXPECT_EQ(m_Calculation.MotorName, "B400");
    EXPECT_FLOAT_EQ(m_Motor.StaticTorque, 0.0f);
    EXPECT_FLOAT_EQ(m_Motor.RotorInertia, 0.0f);
    EXPECT_FLOAT_EQ(m_Motor.RestCurrent, 0.0f);
}

// ---------------------------------------------------------------------------
// Phase loading and the active stages

TEST(LoadPhase, TakesThePreviousSpeedFromTheLastPhaseThatTakesTime)
{
    // Loading phase 3 must skip phases 2 and 1, which take no time, and take the start speed from
    // phase 0's end speed of 1.5. The 99 stored in phase 3 plays no part.
    const std::vector<CRouteParameter> phases{
        Phase(100, 200, 1.5f, 0, 7.5f, 200, 3),
        Phase(0, 0, 9.0f, 0),              // no time: its speed is never reached
        Phase(0, 0, 0, 0, 4.0f, 50),       // empty phase with stray ramp values
        Phase(50, 100, 0.5f, 99, 10, 100), // the stored previous speed is ignored
    };
    CCalculationParameter calculation;

    LoadPhase(phases, 3, calculation);
    EXPECT_FLOAT_EQ(calculation.PreviousSpeed, 1.5f);
    EXPECT_FLOAT_EQ(calculation.MaxSpeed, 0.5f);
    EXPECT_FLOAT_EQ(calculation.Distance, 50.0f);
    EXPECT_FLOAT_EQ(calculation.Acceleration, 10.0f);

    // Phase 2 takes no time and has both speeds 0, so its stray acceleration 4 and ramp time 50
    // must not reach the calculation.
    LoadPhase(phases, 2, calculation);
    EXPECT_FLOAT_EQ(calculation.Acceleration, 0.0f);
    EXPECT_FLOAT_EQ(calculation.AccelTime, 0.0f);

    // Phase 0 has no earlier phase, so it starts from 0. Its force of 3 is carried into
    // PhaseForce.
    LoadPhase(phases, 0, calculation);
    EXPECT_FLOAT_EQ(calculation.PreviousSpeed, 0.0f);
    EXPECT_FLOAT_EQ(calculation.PhaseForce, 3.0f);
}

TEST(ProjectModel, AStageThatIsSwitchedOffReachesTheEngineAsItsNeutralRecord)
{
    // DriveRecords returns references, so addresses show which record the engine gets. The neutral
    // gearbox has ratio 1 whatever ratio the user entered.
    CProjectModel model;
    model.UserGearbox.Ratio = 10;
    model.UserPulley.Ratio = 3;

    model.Calculation.Gearbox = ESwitch::Off;
    model.Calculation.Pulley = ESwitch::Off;
    EXPECT_EQ(&model.DriveRecords().Gearbox, &model.NeutralGearbox);
    EXPECT_EQ(&model.DriveRecords().Pulley, &model.NeutralPulley);
    EXPECT_FLOAT_EQ(model.DriveRecords().Gearbox.Ratio, 1.0f);

    model.Calculation.Gearbox = ESwitch::On;
    model.Calculation.Pulley = ESwitch::On;
    EXPECT_EQ(&model.DriveRecords().Gearbox, &model.UserGearbox);
    EXPECT_EQ(&model.DriveRecords().Pulley, &model.UserPulley);
    // The file always gets the user's records, switched on or not.
    model.Calculation.Gearbox = ESwitch::Off;
    EXPECT_EQ(&model.FileRecords().Gearbox, &model.UserGearbox);
}

TEST(EvaluateCycle, AStageSwitchedOffDoesNotChangeTheEffectiveTorque)
{
    // Builds the same level conveyor twice, differing only in the user's gearbox record. No stage
    // switch is set, so the test relies on the default model leaving the gearbox off.
    auto effectiveTorque = [](bool userGearboxEdited) {
        CProjectModel model;
        model.Conveyor.MassBand = 10;
        model.Conveyor.WheelDiameter = 50;
        model.Motor.RotorInertia = 1;
        model.Motor.RatedRevs = 3000;
        model.Phases = {Phase(100, 200, 1.0f, 0, 5.0f, 200)};
        if (userGearboxEdited) {
            model.UserGearbox.Ratio = 10;
            model.UserGearbox.Efficiency = 50;
        }
        CDriveCalculator calculator;
        EvaluateCycle(model, calculator);
        return model.Calculation.EffectiveTorque;
    };
    const float plain = effectiveTorque(false);
    EXPECT_GT(plain, 0.0f);
    // Exact equality: the switched-off record must play no part at all, not merely a small one.
    EXPECT_EQ(effectiveTorque(true), plain);
}

// ---------------------------------------------------------------------------
// Reading a project as the Open command does

TEST(ReadProject, RepairsSplitsAndCompletesWhatTheFileHolds)
{
    // mkdtemp (POSIX) replaces the trailing XXXXXX in place, hence a mutable string and its
    // data(). It returns null on failure, which stops the test before any file is written.
    std::string pattern = (fs::temp_directory_path() / "torvana-ops-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path path = fs::path(pattern) / "reversal.xml";
    // Efficiency 150 is out of range and version 12 is older than the current one. The first route
    // reverses from 1 to -0.5 m/s, and the second is a 200 ms dwell.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                           "<Parameter>\n"
                           "<Gearbox Efficiency=\"150\"/>\n"
                           "<Calculation Version=\"12\" MotorName=\"kept\"/>\n"
                           "<Route Distance=\"90\" MotionTime=\"300\" MaxSpeed=\"-0.5\" "
                           "PreviousSpeed=\"1\"/>\n"
                           "<Route Distance=\"0\" MotionTime=\"200\" MaxSpeed=\"0\" "
                           "PreviousSpeed=\"0\"/>\n"
                           "</Parameter>\n";
    CProjectModel model;
    model.Calculation.DefaultEfficiency = 90;
    // MaxSpeed and the one-phase list are set beforehand so the test can see that reading replaces
    // them.
    model.Calculation.MaxSpeed = 42; // reset by the read like every calculation input
    model.Phases = {Phase(1, 1, 1, 1)};

    const bool read = ReadProject(path.string(), model);
    // Removed before the assertions, so the directory goes even when an assertion below stops the
    // test.
    fs::remove_all(pattern);

    ASSERT_TRUE(read);
    // Reading raises the version to the current project version and keeps the motor name.
    // Efficiency 150 is replaced by the default of 90.
    EXPECT_EQ(model.Calculation.Version, kProjectVersion);
    EXPECT_EQ(model.Calculation.MotorName, "kept");
    EXPECT_FLOAT_EQ(model.UserGearbox.Efficiency, 90.0f);
    // Split 200 ms / 100 ms, then completed from time and speeds as constant
    // ramps, which puts the distances where the ramps take them.
    ASSERT_EQ(model.Phases.size(), 3u);
    // The 200 ms half from 1 m/s to rest is completed as a 5 m/s2 ramp covering 0.5 * 200 = 100
    // mm, replacing the 60 mm its share of the file's distance gave. The 100 ms half to -0.5 m/s
    // becomes 5 m/s2 and 25 mm.
    ExpectMotion(model.Phases[0], 100, 200, 0, 1);
    EXPECT_FLOAT_EQ(model.Phases[0].Acceleration, 5.0f);
    ExpectMotion(model.Phases[1], 25, 100, -0.5f, 0);
    EXPECT_FLOAT_EQ(model.Phases[1].Acceleration, 5.0f);
    // The following phase now starts at the end speed of the split phase.
    ExpectMotion(model.Phases[2], 50, 200, 0, -0.5f);
    EXPECT_FLOAT_EQ(model.Phases[2].Acceleration, 2.5f);
}

// A ramp to 0.5 m/s in 100 ms that runs on at that speed for 300 ms, braked
// in 100 ms and at rest for 500 ms: a cycle of 1000 ms and 200 mm. On a
// level, frictionless belt with 10 kg on a 100 mm drum and a rotor of
// 1.45 kgcm2, J = 10 * 0.05^2 + 0.000145 = 0.025145 kgm2; each ramp changes
// the drum's speed by 0.5 / 0.05 = 10 rad/s in 0.1 s and takes
// 0.025145 * 100 = 2.5145 Nm, nothing else takes torque. Over the whole
// second the effective torque is 2.5145 * sqrt(0.2 / 1.0) = 1.12452 Nm (the
// first phase cut down to its ramp gave 2.5145 * sqrt(0.2 / 0.7) = 1.34406).
TEST(ReadProject, ARampThatRunsOnKeepsTheCycleItsTimeAndItsDistance)
{
    std::string pattern = (fs::temp_directory_path() / "torvana-ops-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path path = fs::path(pattern) / "runs-on.xml";
    // Gearbox and Pulley at 0 switch both stages off, and Machine 0 selects the conveyor whose
    // record follows. The three routes are the ramp that runs on, the 100 ms brake and the 500 ms
    // dwell.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                           "<Parameter>\n"
                           "<Calculation Version=\"15\" Machine=\"0\" Gearbox=\"0\" "
                           "Pulley=\"0\"/>\n"
                           "<Conveyor MassBand=\"10\" WheelDiameter=\"100\" WheelMass=\"0\" "
                           "FrictionCoeff=\"0\" ExtraFrictionForce=\"0\" Angle=\"0\"/>\n"
                           "<Route Distance=\"175\" MotionTime=\"400\" MaxSpeed=\"0.5\" "
                           "PreviousSpeed=\"0\" AccelerationTime=\"100\" Acceleration=\"5\"/>\n"
                           "<Route Distance=\"25\" MotionTime=\"100\" MaxSpeed=\"0\" "
                           "PreviousSpeed=\"0.5\" AccelerationTime=\"100\" Acceleration=\"5\"/>\n"
                           "<Route Distance=\"0\" MotionTime=\"500\" MaxSpeed=\"0\" "
                           "PreviousSpeed=\"0\" AccelerationTime=\"0\" Acceleration=\"0\"/>\n"
                           "</Parameter>\n";
    CProjectModel model;
    model.Calculation.DefaultEfficiency = 90;
    model.Calculation.DefaultFrictionCoeff = 0.3f;
    CRepairList repairs;
    const bool read = ReadProject(path.string(), model, &repairs);
    fs::remove_all(pattern);
    ASSERT_TRUE(read);

    // Only Route 1 is listed. The brake is already a ramp over its whole time and the dwell has
    // nothing to change.
    const std::vector<std::string> told = {"Route 1 MotionTime: read \"400\", used \"100 + 300\"",
                                           "Route 1 Distance: read \"175\", used \"25 + 150\""};
    EXPECT_EQ(RepairLines(repairs), told);
    ASSERT_EQ(model.Phases.size(), 4u);
    ExpectMotion(model.Phases[0], 25, 100, 0.5f, 0);
    ExpectMotion(model.Phases[1], 150, 300, 0.5f, 0.5f);
    ExpectMotion(model.Phases[2], 25, 100, 0, 0.5f);
    ExpectMotion(model.Phases[3], 0, 500, 0, 0);
    // The split keeps the file's totals: 400 + 100 + 500 = 1000 ms and 175 + 25 + 0 = 200 mm.
    float time = 0;
    float distance = 0;
    for (const CRouteParameter& phase : model.Phases) {
        time += phase.MotionTime;
        distance += phase.Distance;
    }
    EXPECT_FLOAT_EQ(time, 1000);
    EXPECT_FLOAT_EQ(distance, 200);

    // The rotor inertia is given in kgcm2, as in the hand calculation above the test. The
    // tolerance of 0.00002 Nm is about twenty times float precision at that size.
    model.Motor.RotorInertia = 1.45f;
    model.Motor.RatedRevs = 3000;
    CDriveCalculator calculator;
    EvaluateCycle(model, calculator);
    EXPECT_NEAR(model.Calculation.EffectiveTorque, 1.12452f, 0.00002f);

    // Opened again, nothing more to split or to tell.
    const std::vector<CRouteParameter> once = model.Phases;
    repairs.clear();
    RepairProject(model, &repairs);
    EXPECT_TRUE(repairs.empty());
    EXPECT_FALSE(PhaseListsDiffer(model.Phases, once));
}

TEST(ReadProject, RefusesAFileWithoutPhases)
{
    std::string pattern = (fs::temp_directory_path() / "torvana-ops-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path path = fs::path(pattern) / "empty.xml";
    // The file holds a calculation record but no route, so the read is refused.
    std::ofstream(path) << "<Parameter><Calculation Machine=\"2\"/></Parameter>\n";
    CProjectModel model;
    const bool read = ReadProject(path.string(), model);
    fs::remove_all(pattern);
    EXPECT_FALSE(read);
    // The directory was already removed, so this path does not exist and the read must fail as
    // well.
    EXPECT_FALSE(ReadProject((fs::path(pattern) / "missing.xml").string(), model));
}

TEST(ReadProject, ListsValuesThatAreNotNumbersWithWhatIsUsed)
{
    std::string pattern = (fs::temp_directory_path() / "torvana-ops-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path path = fs::path(pattern) / "bad.xml";
    // Values tried: text, a number with blanks around it, a decimal comma, a value beyond float
    // range and an angle above its range. Route 1 gives only a time; Route 2 gives a distance that
    // is not a number.
    std::ofstream(path) << "<Parameter>\n"
                           "<Conveyor MassBand=\"abc\" WheelDiameter=\" 80 \" "
                           "ExtraFrictionForce=\"0,25\" WheelMass=\"1e39\" Angle=\"7\"/>\n"
                           "<Route MotionTime=\"500\"/>\n<Route Distance=\"x\"/>\n"
                           "</Parameter>\n";
    CProjectModel model;
    model.Calculation.DefaultEfficiency = 90;
    model.Calculation.DefaultFrictionCoeff = 0.3f;
    CRepairList repairs;
    const bool read = ReadProject(path.string(), model, &repairs);
    fs::remove_all(pattern);
    ASSERT_TRUE(read);

    std::vector<std::string> listed;
    for (const CRepair& repair : repairs)
        listed.push_back(repair.Element + " " + repair.Attribute + " " + repair.ValueRead + " -> " +
                         repair.ValueUsed);
    // The conveyor values that do not read as numbers come first and Route 2 next. The
    // out-of-range angle comes last, from the range check after reading.
    const std::vector<std::string> expected = {
        "Conveyor ExtraFrictionForce 0,25 -> 0",
        "Conveyor WheelMass 1e39 -> 0",
        "Conveyor MassBand abc -> 0",
        "Route 2 Distance x -> 0",
        "Conveyor Angle 7 -> 0",
    };
    EXPECT_EQ(listed, expected);
    EXPECT_FLOAT_EQ(model.Conveyor.WheelDiameter, 80.0f); // blanks around a number are fine
}

// ---------------------------------------------------------------------------
// Evaluating a project: what the figures are is a matter of the inputs only

TEST(EvaluateProject, EarlierResultsAndFlagsPlayNoPart)
{
    // The phases ramp to 0.5 m/s at 2 m/s2 in 250 ms (62.5 mm), run 1000 ms at that speed (500
    // mm), brake the same way and dwell 500 ms.
    CProjectModel model;
    model.Calculation.DefaultEfficiency = 90;
    model.Calculation.DefaultFrictionCoeff = 0.3f;
    model.Conveyor.MassBand = 40;
    model.Conveyor.WheelDiameter = 100;
    model.Motor.RotorInertia = 2;
    model.Motor.RatedLoadTorque = 1;
    model.Motor.MaxLoadTorque = 3;
    model.Motor.RatedRevs = 3000;
    model.Phases = {Phase(62.5f, 250, 0.5f, 0, 2, 250), Phase(500, 1000, 0.5f, 0.5f),
                    Phase(62.5f, 250, 0, 0.5f, 2, 250), Phase(0, 500, 0, 0)};
    CDriveCalculator calculator;

    CResultCapture first;
    CReportBuilder firstReport(calculator, first);
    // Phase index 2 selects the constant-speed phase, and the model records the index it used.
    EvaluateProject(model, calculator, firstReport, 2);
    EXPECT_EQ(model.PhaseIndex, 2u);
    EXPECT_FALSE(first.Report().empty());

    // What a different earlier state might have left behind.
    CCalculationParameter& c = model.Calculation;
    // Flags are inverted and result fields set to arbitrary values. The second run must produce
    // the same fields and report, so none of these may feed back into the figures.
    c.NotOptimal = !c.NotOptimal;
    c.EffTorqueExceeded = !c.EffTorqueExceeded;
    c.ParameterErrorFlag = true;
    c.MaxBeltSpeed = c.MaxBeltForce = 99;
    c.InertiaRatio = 0.5f;
    c.EffectiveTorque = 42;
    model.Motor.SelectionResult = "OK";
    model.UserPulley.BeltLength = 7;

    CResultCapture second;
    CReportBuilder secondReport(calculator, second);
    EvaluateProject(model, calculator, secondReport, 2);
    EXPECT_EQ(second.Fields(), first.Fields());
    EXPECT_EQ(second.Report(), first.Report());

    // A phase index past the end means the last phase.
    CResultCapture past;
    CReportBuilder pastReport(calculator, past);
    // An index of 99 is clamped to 3, the last of the four phases.
    EvaluateProject(model, calculator, pastReport, 99);
    EXPECT_EQ(model.PhaseIndex, 3u);
}

TEST(RepairProject, ChangesNothingTheSecondTime)
{
    // TORVANA_EXAMPLES_DIR comes from the build. Reading already repairs the file, so a second
    // repair must list nothing and leave the times, distances and ramps exactly equal.
    for (const char* example :
         {"conveyor.xml", "ballscrew_vertical.xml", "multi_phase_cycle.xml", "rack_pulley.xml"}) {
        SCOPED_TRACE(example);
        CProjectModel model;
        model.Calculation.DefaultEfficiency = 90;
        model.Calculation.DefaultFrictionCoeff = 0.3f;
        ASSERT_TRUE(ReadProject(std::string(TORVANA_EXAMPLES_DIR "/") + example, model));
        const std::vector<CRouteParameter> once = model.Phases;
        CRepairList repairs;
        RepairProject(model, &repairs);
        EXPECT_TRUE(repairs.empty());
        ASSERT_EQ(model.Phases.size(), once.size());
        for (std::size_t i = 0; i < once.size(); ++i) {
            EXPECT_EQ(model.Phases[i].MotionTime, once[i].MotionTime) << i;
            EXPECT_EQ(model.Phases[i].Distance, once[i].Distance) << i;
            EXPECT_EQ(model.Phases[i].Acceleration, once[i].Acceleration) << i;
            EXPECT_EQ(model.Phases[i].AccelerationTime, once[i].AccelerationTime) << i;
        }
    }
}

// ---------------------------------------------------------------------------
// The table of input fields

namespace {

// Each binding's file attribute names the very member the field is bound to,
// and no field is bound twice.
template <class TRecord>
void ExpectBindingsAgreeWithTheFile(std::span<const CInputBinding<TRecord>> table,
                                    std::set<int>& fieldIds)
{
    // Every field id goes into one set shared across all tables, so an id bound twice anywhere
    // fails the insert. 123.25 is exact in float, which lets an exact comparison prove that Key
    // and Member name the same field.
    for (const CInputBinding<TRecord>& binding : table) {
        SCOPED_TRACE(binding.Key);
        EXPECT_TRUE(fieldIds.insert(binding.FieldId).second) << binding.FieldId;
        TRecord record;
        record.*binding.Member = 123.25f;
        const int id = record.FindId(binding.Key);
        ASSERT_GE(id, 0);
        Veltrano::Common::CAny value;
        ASSERT_TRUE(record.GetValue(id, value));
        const float* read = Veltrano::Common::AnyCast<float>(&value);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(*read, 123.25f);
        // BoundInput must return the address of the bound member itself, the pointer the input
        // field writes through.
        EXPECT_EQ(BoundInput(table, record, binding.FieldId), &(record.*binding.Member));
    }
}

} // namespace

TEST(InputFields, EveryFieldIsBoundToTheMemberItsFileAttributeNames)
{
    std::set<int> fieldIds;
    ExpectBindingsAgreeWithTheFile<CConveyorParameter>(ConveyorBindings, fieldIds);
    ExpectBindingsAgreeWithTheFile<CSteeringRackParameter>(SteeringRackBindings, fieldIds);
    ExpectBindingsAgreeWithTheFile<CBallScrewParameter>(BallScrewBindings, fieldIds);
    ExpectBindingsAgreeWithTheFile<CGearboxParameter>(GearboxBindings, fieldIds);
    ExpectBindingsAgreeWithTheFile<CPulleyParameter>(PulleyBindings, fieldIds);
    ExpectBindingsAgreeWithTheFile<CCalculationParameter>(CalculationBindings, fieldIds);
    CConveyorParameter conveyor;
    // IDC_GEAR_RATIO belongs to the gearbox, so the conveyor table must not bind it.
    EXPECT_EQ(BoundInput<CConveyorParameter>(ConveyorBindings, conveyor, IDC_GEAR_RATIO), nullptr);

    // A motion field: its phase's attribute names the phase's member, the
    // phase shown carries it into the calculation member, and the grid's
    // column enters that same member.
    for (const CMotionBinding& binding : MotionBindings) {
        // The motion ids go into the same set as the record ids, and the lookup by id must return
        // this very table entry.
        SCOPED_TRACE(binding.Key);
        EXPECT_TRUE(fieldIds.insert(binding.FieldId).second) << binding.FieldId;
        EXPECT_EQ(FindMotionBinding(binding.FieldId), &binding);
        CRouteParameter phase;
        phase.*binding.PhaseMember = 123.25f;
        const int id = phase.FindId(binding.Key);
        ASSERT_GE(id, 0);
        Veltrano::Common::CAny value;
        ASSERT_TRUE(phase.GetValue(id, value));
        const float* read = Veltrano::Common::AnyCast<float>(&value);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(*read, 123.25f);

        CCalculationParameter calculation;
        // CopyPhaseToCalculation must carry the phase member into the calculation member the same
        // binding names.
        CopyPhaseToCalculation(phase, calculation);
        EXPECT_EQ(calculation.*binding.Member, 123.25f);

        CRouteParameter entered;
        const ECellRefusal refusal = StoreCheckedCellValue(entered, binding.Column, 7.5);
        // A binding without a grid column must refuse input as read-only. Any other column must
        // store the double 7.5 into the phase member as float.
        if (binding.Column == CMotionBinding::NoColumn) {
            EXPECT_EQ(refusal, ECellRefusal::ReadOnly);
        } else {
            EXPECT_EQ(refusal, ECellRefusal::None);
            EXPECT_EQ(entered.*binding.PhaseMember, 7.5f);
        }
    }
    // A field from a record table must not be found among the motion fields.
    EXPECT_EQ(FindMotionBinding(IDC_GEAR_RATIO), nullptr);

    // A field shows a result or takes an input, never both, and shows one
    // member.
    auto expectResultsOnce = [&fieldIds](const auto& table) {
        for (const auto& binding : table)
            EXPECT_TRUE(fieldIds.insert(binding.FieldId).second) << binding.FieldId;
    };
    expectResultsOnce(CalculationResultBindings);
    expectResultsOnce(PulleyResultBindings);
    expectResultsOnce(MotorResultBindings);
}

// ---------------------------------------------------------------------------
// The history of edits

TEST(ProjectHistory, UndoesAndRedoesWholeProjectsAndDropsWhatANewEditReplaces)
{
    // Projects told apart by their load mass.
    std::vector<CProjectModel> states(5);
    // Each state gets MassBand equal to its index, so one float tells the five projects apart.
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i].Conveyor.MassBand = float(i);
    const auto mass = [](const CProjectModel& model) { return model.Conveyor.MassBand; };

    // Room for three edits. Each Record call takes a name id, the project before and the project
    // after; Undo returns the before state and Redo the after state.
    CProjectHistory history(3);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    // Four edits, 100 to 103, are recorded into room for three.
    for (int i = 0; i < 4; ++i)
        history.Record(100 + i, states[std::size_t(i)], states[std::size_t(i) + 1]);
    // Three kept: the oldest edit (0 -> 1) is gone.
    EXPECT_EQ(history.UndoNameId(), 103);
    EXPECT_EQ(mass(history.Undo()), 3.0f);
    EXPECT_EQ(mass(history.Undo()), 2.0f);
    EXPECT_EQ(mass(history.Undo()), 1.0f);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.RedoNameId(), 101);
    // Redoing edit 101 gives its after state, mass 2. Edit 101 becomes the next undo and 102 the
    // next redo.
    EXPECT_EQ(mass(history.Redo()), 2.0f);
    EXPECT_EQ(history.UndoNameId(), 101);
    EXPECT_EQ(history.RedoNameId(), 102);

    // A new edit after an undo: what was undone cannot come back.
    history.Record(200, states[2], states[0]);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.RedoNameId(), 0);
    EXPECT_EQ(mass(history.Undo()), 2.0f);
    EXPECT_EQ(mass(history.Redo()), 0.0f);

    // Clear empties both directions.
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

// ---------------------------------------------------------------------------
// A click on a pulley input box

TEST(PulleyInputBox, SwitchesWhatIsEnteredAndDerivesTheRest)
{
    // Box is the control clicked. The four flags give the boxes after the click; t1 to ratio are
    // the values before it. Focus is the control that should take focus, 0 for none.
    struct Case
    {
        const char* what;
        int box;
        unsigned teeth1, teeth2, diameter1, diameter2; // the boxes after the click
        float t1, t2, d1, d2, ratio;                   // before
        float expectT1, expectT2, expectD1, expectD2, expectRatio;
        unsigned expectGear; // 1: the ratio is entered
        int focus;
    };
    // Gear starts at 1 in every row and ends at 0 unless the ratio stays entered. In the second
    // row wheel 1 becomes 20 teeth, replacing 7. In the third both teeth counts are cleared to 0.
    const Case cases[] = {
        // Both teeth entered: the ratio follows from them, 60 / 20 = 3.
        {"teeth 2 ticked beside teeth 1", IDC_INPUT_TEETH2, 1, 1, 0, 0, 20, 60, 0, 0, 2, 20, 60, 0,
         0, 3, 0, 0},
        // Teeth 2 and the ratio: wheel 1 has 60 / 3 = 20 teeth.
        {"teeth 1 unticked beside teeth 2", IDC_INPUT_TEETH1, 0, 1, 0, 0, 7, 60, 0, 0, 3, 20, 60, 0,
         0, 3, 1, IDC_INPUT_RATIO},
        // Leaving the last teeth box: diameter 1 and the ratio are entered,
        // diameter 2 = 40 * 2.5 = 100 mm, the teeth cleared.
        {"last teeth box unticked", IDC_INPUT_TEETH1, 0, 0, 0, 0, 20, 50, 40, 0, 2.5f, 0, 0, 40,
         100, 2.5f, 1, IDC_INPUT_DIAMETER1},
        // Both diameters without a first one: no divisor, the ratio is 1.
        {"diameter 2 beside an empty diameter 1", IDC_INPUT_DIAMETER2, 0, 0, 1, 1, 0, 0, 0, 80, 4,
         0, 0, 0, 80, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPulleyParameter pulley;
        pulley.Teeth1 = c.teeth1;
        pulley.Teeth2 = c.teeth2;
        pulley.Diameter1 = c.diameter1;
        pulley.Diameter2 = c.diameter2;
        pulley.Wheel1Teeth = c.t1;
        pulley.Wheel2Teeth = c.t2;
        pulley.Wheel1Diameter = c.d1;
        pulley.Wheel2Diameter = c.d2;
        pulley.Ratio = c.ratio;
        pulley.Gear = 1;
        // Every click must report at least one step, whatever it changed.
        const CPulleyInputOutcome outcome = ApplyPulleyInputBox(pulley, c.box);
        EXPECT_FLOAT_EQ(pulley.Wheel1Teeth, c.expectT1);
        EXPECT_FLOAT_EQ(pulley.Wheel2Teeth, c.expectT2);
        EXPECT_FLOAT_EQ(pulley.Wheel1Diameter, c.expectD1);
        EXPECT_FLOAT_EQ(pulley.Wheel2Diameter, c.expectD2);
        EXPECT_FLOAT_EQ(pulley.Ratio, c.expectRatio);
        EXPECT_EQ(pulley.Gear, c.expectGear);
        EXPECT_EQ(outcome.Focus, c.focus);
        EXPECT_FALSE(outcome.Steps.empty());
    }
}
