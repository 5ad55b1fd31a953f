/*
 * Exercises CTrapezSolver, which completes a trapezoidal move from either speed and acceleration
 * or acceleration and motion times, checks committed fields, and records dialog effects (error
 * shown or hidden, OK enabled or disabled, redisplay) in a list that Effects reads and TakeEffects
 * empties. BuildPhases splices the finished move into a cycle's phase list as up, optional
 * constant-speed, down and optional rest phases, and RecogniseTrapezMove turns such phases back
 * into the move. Each BuildPhases call here follows Complete, so the phases carry derived values.
 * Effect lists are mostly compared whole, so their order is part of what is checked.
 */
#include "engine/TrapezSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

using Kind = TrapezEffect::Kind;

// A plain effect has text id and focus zero, the form in which the solver's non-error effects are
// expected.
TrapezEffect Effect(Kind kind)
{
    return TrapezEffect{kind, 0, 0};
}
// Focus stays zero unless a test expects the error to point at a field, as the negative-value
// check does with the field id.
TrapezEffect Error(int textId, int focus = 0)
{
    return TrapezEffect{Kind::ShowError, textId, focus};
}

// Input for the SpeedAndAcceleration method: only speed, acceleration, distance and rest are
// filled, and the times keep a default TrapezValues' values for Complete to derive.
TrapezValues SpeedMove(float v, float a, float s, float rest = 0)
{
    TrapezValues q;
    q.MaxSpeed = v;
    q.Acceleration = a;
    q.Distance = s;
    q.RestTime = rest;
    return q;
}

// Input for the Times method: acceleration time, whole motion time in ms and distance, leaving
// acceleration and speed to be derived.
TrapezValues TimeMove(float ta, float tm, float s, float rest = 0)
{
    TrapezValues q;
    q.AccelTime = ta;
    q.MotionTime = tm;
    q.Distance = s;
    q.RestTime = rest;
    return q;
}

// Expected shape of one phase: distance, motion time, max speed, previous speed.
struct PhaseShape
{
    float distance;
    float time;
    float speed;
    float previous;
};

// The size is asserted first so the loop never indexes past either list. Times and distances are
// compared to 1e-3 and speeds to 1e-5, and SCOPED_TRACE names the phase index in any failure.
void ExpectPhases(const std::vector<CRouteParameter>& phases, const std::vector<PhaseShape>& shapes)
{
    ASSERT_EQ(phases.size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(phases[i].Distance, shapes[i].distance, 1e-3);
        EXPECT_NEAR(phases[i].MotionTime, shapes[i].time, 1e-3);
        EXPECT_NEAR(phases[i].MaxSpeed, shapes[i].speed, 1e-5);
        EXPECT_NEAR(phases[i].PreviousSpeed, shapes[i].previous, 1e-5);
    }
}

// ---- Complete(), method 0: speed and acceleration given ----------------------

struct SpeedCase
{
    const char* name;
    float v, a, s;
    // Times in ms and speed in m/s, as Complete should leave them.
    float expectedAccelTime, expectedMotionTime, expectedSpeed;
};

class TrapezSpeedMethod : public ::testing::TestWithParam<SpeedCase>
{};

// Trapezoid case: v / a = 1 / 10 s gives 100 ms up and 100 ms down, covering 50 mm each, and the
// remaining 100 mm at 1 m/s take 100 ms, so 300 ms in all. Besides the numbers, the last effect
// must be a Redisplay and an EnableOk must appear somewhere in the list.
TEST_P(TrapezSpeedMethod, DerivesTimes)
{
    const SpeedCase& c = GetParam();
    CTrapezSolver solver(SpeedMove(c.v, c.a, c.s), ETrapezMethod::SpeedAndAcceleration);
    solver.Complete();
    EXPECT_FLOAT_EQ(solver.Values().AccelTime, c.expectedAccelTime);
    EXPECT_FLOAT_EQ(solver.Values().MotionTime, c.expectedMotionTime);
    EXPECT_FLOAT_EQ(solver.Values().MaxSpeed, c.expectedSpeed);
    EXPECT_EQ(solver.Effects().back(), Effect(Kind::Redisplay));
    EXPECT_NE(std::find(solver.Effects().begin(), solver.Effects().end(), Effect(Kind::EnableOk)),
              solver.Effects().end());
}

// sqrt(50 / 10000) * 1000 = 70.7106781 ms; v = 0.0707106781 * 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrapezSpeedMethod,
    ::testing::Values(SpeedCase{"Trapezoid", 1, 10, 200, 100, 300, 1},
                      SpeedCase{"ShortDistanceBecomesTriangle", 1, 10, 50, 70.7106781f,
                                141.4213562f, 0.707106781f},
                      SpeedCase{"DistanceExactlyReachesSpeed", 1, 10, 100, 100, 200, 1},
                      // (100.0005 - 100) / 1 = 0.0005 ms of constant speed is dropped
                      SpeedCase{"TinyConstantTimeSnapped", 1, 10, 100.0005f, 100, 200, 1},
                      SpeedCase{"SmallConstantTimeKept", 1, 10, 100.002f, 100, 200.002f, 1}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

// With zero acceleration nothing can be derived: Complete records only DisableOk and Redisplay and
// leaves the acceleration time at zero.
TEST(TrapezSolver, SpeedMethodWithMissingInputOnlyDisablesOk)
{
    CTrapezSolver solver(SpeedMove(1, 0, 200), ETrapezMethod::SpeedAndAcceleration);
    solver.Complete();
    EXPECT_EQ(solver.Effects(),
              (std::vector<TrapezEffect>{Effect(Kind::DisableOk), Effect(Kind::Redisplay)}));
    EXPECT_EQ(solver.Values().AccelTime, 0);
}

// ---- Complete(), method 1: times given ----------------------------------------

TEST(TrapezSolver, TimeMethodDerivesAccelerationAndSpeed)
{
    CTrapezSolver solver(TimeMove(100, 300, 200), ETrapezMethod::Times);
    solver.Complete();
    // 200 / ((300 - 100) * 100) * 1000 = 10 m/s2, 10 * 100 / 1000 = 1 m/s
    EXPECT_FLOAT_EQ(solver.Values().Acceleration, 10);
    EXPECT_FLOAT_EQ(solver.Values().MaxSpeed, 1);
    // Compared whole: a HideError and Redisplay pair, then HideError, EnableOk and a closing
    // Redisplay.
    EXPECT_EQ(solver.Effects(),
              (std::vector<TrapezEffect>{Effect(Kind::HideError), Effect(Kind::Redisplay),
                                         Effect(Kind::HideError), Effect(Kind::EnableOk),
                                         Effect(Kind::Redisplay)}));
}

TEST(TrapezSolver, TimeMethodRejectsAccelTimeAboveHalfTheMotionTime)
{
    // 200 ms up and 200 ms down would exceed the 300 ms motion time, so the move is refused with
    // AccelTimeInvalid, OK is disabled, and acceleration and speed stay zero.
    CTrapezSolver solver(TimeMove(200, 300, 200), ETrapezMethod::Times);
    solver.Complete();
    EXPECT_EQ(solver.Values().Acceleration, 0);
    EXPECT_EQ(solver.Values().MaxSpeed, 0);
    EXPECT_EQ(solver.Effects(),
              (std::vector<TrapezEffect>{Error(TrapezMsgAccelTimeInvalid), Effect(Kind::DisableOk),
                                         Effect(Kind::Redisplay)}));
}

TEST(TrapezSolver, TimeMethodAcceptsAccelTimeOfExactlyHalfAndOmitsConstantPhase)
{
    // At exactly half the motion time the move is accepted: ta = tm / 2 = 150 ms leaves no time at
    // constant speed.
    CTrapezSolver solver(TimeMove(150, 300, 200), ETrapezMethod::Times);
    solver.Complete();
    // 200 / (150 * 150) * 1000 = 8.888889 m/s2, v = 1.333333 m/s
    EXPECT_NEAR(solver.Values().Acceleration, 8.888889, 9e-5);
    EXPECT_NEAR(solver.Values().MaxSpeed, 1.333333f, 1e-6);

    // Up and down in 150 ms each at 1.333333 / 2 on average: 100 mm each.
    std::vector<CRouteParameter> phases(1);
    std::size_t index = 0;
    // Starting at index 0 in a one-phase list, BuildPhases replaces the empty phase with just two
    // phases and moves the index to the last one written.
    solver.BuildPhases(phases, index);
    ExpectPhases(phases, {{100, 150, 1.333333f, 0}, {100, 150, 0, 1.333333f}});
    EXPECT_EQ(index, 1u);
}

// ---- CheckAccelerationTime ----------------------------------------------------

TEST(TrapezSolver, SpeedMethodTurnsTooLongAccelTimeIntoTriangle)
{
    // 100 ms at 10 m/s2 reaches 1 m/s over 50 mm, but the same 50 mm must also hold the
    // deceleration, so the check recasts the move as a triangle.
    TrapezValues q = SpeedMove(1, 10, 50);
    q.AccelTime = 100;
    q.MotionTime = 100;
    CTrapezSolver solver(q, ETrapezMethod::SpeedAndAcceleration);
    // False means no error was raised. Motion time becomes 2 × 70.71 ms, and the peak speed
    // becomes 10 m/s2 × 70.71 ms = 0.7071 m/s.
    EXPECT_FALSE(solver.CheckAccelerationTime(TrapezDistance));
    EXPECT_FLOAT_EQ(solver.Values().MotionTime, 141.4213562f);
    EXPECT_FLOAT_EQ(solver.Values().MaxSpeed, 0.707106781f);
    EXPECT_EQ(solver.Values().AccelTime, 100); // derived again by the next Complete()
    EXPECT_EQ(solver.Effects(),
              (std::vector<TrapezEffect>{Effect(Kind::HideError), Effect(Kind::EnableOk),
                                         Effect(Kind::Redisplay)}));
}

TEST(TrapezSolver, SpeedMethodTriangleWithoutAccelerationLeavesValuesFinite)
{
    // Without acceleration no triangle can be computed, so motion time and speed stay as entered
    // and OK is not enabled.
    TrapezValues q = SpeedMove(1, 0, 50);
    q.AccelTime = 100;
    q.MotionTime = 100;
    CTrapezSolver solver(q, ETrapezMethod::SpeedAndAcceleration);
    EXPECT_FALSE(solver.CheckAccelerationTime(TrapezDistance));
    EXPECT_EQ(solver.Values().MotionTime, 100);
    EXPECT_EQ(solver.Values().MaxSpeed, 1);
    EXPECT_EQ(solver.Effects(),
              (std::vector<TrapezEffect>{Effect(Kind::HideError), Effect(Kind::Redisplay)}));
}

TEST(TrapezSolver, TimeMethodAccelTimeErrorNamesTheCommittedField)
{
    // Times move with ta 200 ms above half of 300 ms: committing the acceleration time itself
    // gives AccelTimeTooLong, and committing distance or speed gives AccelTimeInvalid.
    struct
    {
        int field;
        int text;
    } cases[] = {{TrapezAccelTime, TrapezMsgAccelTimeTooLong},
                 {TrapezDistance, TrapezMsgAccelTimeInvalid},
                 {TrapezMaxSpeed, TrapezMsgAccelTimeInvalid}};
    for (const auto& c : cases) {
        CTrapezSolver solver(TimeMove(200, 300, 200), ETrapezMethod::Times);
        // True means an error was shown. The check records ShowError and DisableOk but no
        // Redisplay of its own, and the error's focus stays zero.
        EXPECT_TRUE(solver.CheckAccelerationTime(c.field));
        EXPECT_EQ(solver.Effects(),
                  (std::vector<TrapezEffect>{Error(c.text), Effect(Kind::DisableOk)}));
    }
}

TEST(TrapezSolver, TimeMethodWithoutMotionTimeReportsNoError)
{
    // Without a motion time there is nothing to weigh the 200 ms against, so the check returns
    // false and only hides the error.
    CTrapezSolver solver(TimeMove(200, 0, 200), ETrapezMethod::Times);
    EXPECT_FALSE(solver.CheckAccelerationTime(TrapezAccelTime));
    EXPECT_EQ(solver.Effects(),
              (std::vector<TrapezEffect>{Effect(Kind::HideError), Effect(Kind::Redisplay)}));
}

// ---- CheckField ---------------------------------------------------------------

TEST(TrapezSolver, NegativeValueIsRejectedWithFocusOnTheField)
{
    // Unlike the acceleration-time errors, whose focus is zero, this error carries the offending
    // field id as its focus.
    CTrapezSolver solver(SpeedMove(1, 10, -5), ETrapezMethod::SpeedAndAcceleration);
    solver.CheckField(TrapezDistance);
    EXPECT_EQ(solver.Effects(),
              (std::vector<TrapezEffect>{Error(TrapezMsgNegativeValue, TrapezDistance),
                                         Effect(Kind::DisableOk), Effect(Kind::Redisplay)}));
}

TEST(TrapezSolver, ZeroInAProfileQuantityClearsTheOtherThree)
{
    for (int field : {TrapezAccelTime, TrapezMotionTime, TrapezAcceleration, TrapezMaxSpeed}) {
        SCOPED_TRACE(field);
        // Aggregate order is acceleration time, motion time, rest, distance, acceleration, speed:
        // 100 ms, 300 ms, 50 ms, 200 mm, 10 m/s2, 1 m/s.
        TrapezValues q{100, 300, 50, 200, 10, 1};
        CTrapezSolver solver(q, ETrapezMethod::SpeedAndAcceleration);
        // Set writes one field by its id. CheckField then applies the zero rule to the whole
        // profile while distance and rest stay as they were.
        solver.Set(field, 0);
        solver.CheckField(field);
        EXPECT_EQ(solver.Values().AccelTime, 0);
        EXPECT_EQ(solver.Values().MotionTime, 0);
        EXPECT_EQ(solver.Values().Acceleration, 0);
        EXPECT_EQ(solver.Values().MaxSpeed, 0);
        EXPECT_EQ(solver.Values().Distance, 200);
        EXPECT_EQ(solver.Values().RestTime, 50);
        EXPECT_EQ(solver.Effects(),
                  (std::vector<TrapezEffect>{Effect(Kind::HideError), Effect(Kind::Redisplay)}));
    }
}

TEST(TrapezSolver, ZeroDistanceHasNoZeroRule)
{
    // The move is incomplete, so the second recorded effect disables OK, yet speed and
    // acceleration time are kept.
    TrapezValues q{100, 300, 0, 0, 10, 1};
    CTrapezSolver solver(q, ETrapezMethod::SpeedAndAcceleration);
    solver.CheckField(TrapezDistance);
    EXPECT_EQ(solver.Values().MaxSpeed, 1);
    EXPECT_EQ(solver.Values().AccelTime, 100);
    EXPECT_EQ(solver.Effects().at(1), Effect(Kind::DisableOk));
}

TEST(TrapezSolver, IncompleteAccelTimeAboveHalfRaisesAccelTimeTooLong)
{
    // With no distance the move is incomplete, but 200 ms over half of 300 ms still raises
    // AccelTimeTooLong. This comes after a first HideError and DisableOk, and OK is disabled again
    // with the error.
    CTrapezSolver solver(TimeMove(200, 300, 0), ETrapezMethod::Times);
    solver.CheckField(TrapezAccelTime);
    EXPECT_EQ(solver.Effects(),
              (std::vector<TrapezEffect>{Effect(Kind::HideError), Effect(Kind::DisableOk),
                                         Error(TrapezMsgAccelTimeTooLong), Effect(Kind::DisableOk),
                                         Effect(Kind::Redisplay)}));
}

TEST(TrapezSolver, CompleteMoveCommitEnablesOk)
{
    // Committing the distance of a complete move enables OK twice in the recorded sequence. The
    // whole seven-effect list is compared, so any reordering of the checks shows here.
    TrapezValues q{100, 300, 0, 200, 10, 1};
    CTrapezSolver solver(q, ETrapezMethod::SpeedAndAcceleration);
    solver.CheckField(TrapezDistance);
    EXPECT_EQ(solver.Effects(),
              (std::vector<TrapezEffect>{Effect(Kind::HideError), Effect(Kind::HideError),
                                         Effect(Kind::EnableOk), Effect(Kind::Redisplay),
                                         Effect(Kind::EnableOk), Effect(Kind::HideError),
                                         Effect(Kind::Redisplay)}));
}

TEST(TrapezSolver, TakeEffectsEmptiesTheList)
{
    // After Complete the list is not empty; TakeEffects returns it and empties the solver's own
    // list.
    CTrapezSolver solver(SpeedMove(1, 10, 200), ETrapezMethod::SpeedAndAcceleration);
    solver.Complete();
    EXPECT_FALSE(solver.TakeEffects().empty());
    EXPECT_TRUE(solver.Effects().empty());
}

// ---- BuildPhases --------------------------------------------------------------

struct BuildCase
{
    const char* name;
    TrapezValues move;
    std::vector<PhaseShape> phases;
    // Expected index after BuildPhases: the position of the last phase written.
    std::size_t index;
};

class TrapezBuildPhases : public ::testing::TestWithParam<BuildCase>
{};

TEST_P(TrapezBuildPhases, FromTheDefaultPhase)
{
    const BuildCase& c = GetParam();
    CTrapezSolver solver(c.move, ETrapezMethod::SpeedAndAcceleration);
    solver.Complete();
    // The main window's empty cycle: one phase without motion time.
    std::vector<CRouteParameter> phases(1);
    std::size_t index = 0;
    solver.BuildPhases(phases, index);
    ExpectPhases(phases, c.phases);
    EXPECT_EQ(index, c.index);
}

const float kTri = 70.7106781f;   // triangle acceleration time, ms
const float kTriV = 0.707106781f; // triangle peak speed, m/s
// Each triangle half runs at an average v/2: 0.7071 × 0.5 × 70.71 ms = 25 mm, so up and down
// together cover the 50 mm.
const float kTriS = kTriV * 0.5f * kTri;

INSTANTIATE_TEST_SUITE_P(
    Cases, TrapezBuildPhases,
    ::testing::Values(BuildCase{"TrapezoidWithoutRest",
                                SpeedMove(1, 10, 200),
                                {{50, 100, 1, 0}, {100, 100, 1, 1}, {50, 100, 0, 1}},
                                2},
                      BuildCase{
                          "TrapezoidWithRest",
                          SpeedMove(1, 10, 200, 500),
                          {{50, 100, 1, 0}, {100, 100, 1, 1}, {50, 100, 0, 1}, {0, 500, 0, 0}},
                          3},
                      BuildCase{"TriangleWithoutRest",
                                SpeedMove(1, 10, 50),
                                {{kTriS, kTri, kTriV, 0}, {kTriS, kTri, 0, kTriV}},
                                1},
                      BuildCase{"TriangleWithRest",
                                SpeedMove(1, 10, 50, 500),
                                {{kTriS, kTri, kTriV, 0}, {kTriS, kTri, 0, kTriV}, {0, 500, 0, 0}},
                                2}),
    [](const ::testing::TestParamInfo<BuildCase>& info) { return info.param.name; });

TEST(TrapezSolver, BuildPhasesKeepsPhasesFromIndexOnAndDropsOnlyFirstEmptyOne)
{
    CTrapezSolver solver(SpeedMove(1, 10, 200, 500), ETrapezMethod::SpeedAndAcceleration);
    solver.Complete();

    std::vector<CRouteParameter> phases(4);
    phases[0].MotionTime = 40; // before the index: replaced by the move
    phases[0].MaxSpeed = 3;
    phases[2].MotionTime = 250; // kept, between two empty phases
    phases[2].MaxSpeed = -2;
    phases[2].Distance = -500;
    std::size_t index = 1;
    // With index 1: the move's four phases are written from position 0, the empty phase at the
    // index is dropped, and old phases 2 and 3 follow behind the move.
    solver.BuildPhases(phases, index);

    // Kept phases take their PreviousSpeed from the phase now before them: 0 after the rest, then
    // -2 after the kept moving phase.
    ExpectPhases(phases, {{50, 100, 1, 0},
                          {100, 100, 1, 1},
                          {50, 100, 0, 1},
                          {0, 500, 0, 0},
                          {-500, 250, -2, 0},
                          {0, 0, 0, -2}});
    // Index 3 is the move's last phase, and TrapezPhaseCount counts the move's own four phases.
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(solver.TrapezPhaseCount(), 4);
}

TEST(TrapezSolver, BuildPhasesWithIndexBeyondTheListKeepsNothing)
{
    CTrapezSolver solver(SpeedMove(1, 10, 200), ETrapezMethod::SpeedAndAcceleration);
    solver.Complete();
    std::vector<CRouteParameter> phases(2);
    phases[1].MotionTime = 100;
    std::size_t index = 5;
    // With index 5 past both phases none of the old list is kept, not even phase 1 with its motion
    // time. Only the three move phases remain, with the index on the last.
    solver.BuildPhases(phases, index);
    EXPECT_EQ(phases.size(), 3u);
    EXPECT_EQ(index, 2u);
}

} // namespace

// ---- RecogniseTrapezMove ----------------------------------------------------------

namespace {

// The phases the dialog makes of a move, as the main window holds them.
std::vector<CRouteParameter> PhasesOf(const TrapezValues& move, ETrapezMethod method)
{
    // Complete derives the times before BuildPhases turns the move into phases.
    CTrapezSolver solver(move, method);
    solver.Complete();
    std::vector<CRouteParameter> phases(1);
    std::size_t index = 0;
    solver.BuildPhases(phases, index);
    return phases;
}

// As a project file keeps them: six significant digits.
std::vector<CRouteParameter> ThroughFile(std::vector<CRouteParameter> phases)
{
    // %g keeps six significant digits, so 70.7106781 is stored as 70.7107, and strtof reads that
    // back as the loss a saved file causes.
    const auto round = [](float& value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", double(value));
        value = std::strtof(text, nullptr);
    };
    for (CRouteParameter& p : phases) {
        // Acceleration and its time are rounded too, since the recogniser checks them, as the
        // "acceleration not the speed's" case shows.
        for (float* value : {&p.Distance, &p.MotionTime, &p.MaxSpeed, &p.PreviousSpeed,
                             &p.Acceleration, &p.AccelerationTime})
            round(*value);
    }
    return phases;
}

struct RecogniseCase
{
    const char* name;
    TrapezValues entered;
    ETrapezMethod method;
    // How many phases the dialog must make for this move before recognition is tried.
    std::size_t phases;
    TrapezValues move; // hand-computed
};

class TrapezRecognise : public ::testing::TestWithParam<RecogniseCase>
{};

} // namespace

// Each case is recognised from the phases as built and again after the six-digit round trip, so
// recognition must tolerate the file's rounding.
TEST_P(TrapezRecognise, GivesBackTheMoveTheDialogMade)
{
    const RecogniseCase& c = GetParam();
    const std::vector<CRouteParameter> made = PhasesOf(c.entered, c.method);
    ASSERT_EQ(made.size(), c.phases);
    // The initializer list holds two vectors: the built phases and their rounded copy.
    for (const auto& phases : {made, ThroughFile(made)}) {
        const std::optional<TrapezValues> move = RecogniseTrapezMove(phases);
        ASSERT_TRUE(move);
        const auto near = [](float value, float expected) {
            // Tolerance is 1e-4 of the expected value, so an expected rest of zero must come back
            // as exactly zero.
            EXPECT_NEAR(value, expected, 1e-4 * std::fabs(expected));
        };
        near(move->AccelTime, c.move.AccelTime);
        near(move->MotionTime, c.move.MotionTime);
        near(move->RestTime, c.move.RestTime);
        near(move->Distance, c.move.Distance);
        near(move->Acceleration, c.move.Acceleration);
        near(move->MaxSpeed, c.move.MaxSpeed);
    }
}

// Triangle: v = 20 × 44.72 / 1000 = 0.8944 m/s over 2 × 44.72 = 89.44 ms in three phases, with no
// constant one. FromTheTimes: a = 300 / ((400 - 100) × 100) × 1000 = 10 m/s2 and v = 10 × 100 /
// 1000 = 1 m/s.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrapezRecognise,
    ::testing::Values(
        // 0.5 m/s at 2 m/s2: 250 ms up, 1000 ms at 0.5 m/s (500 mm), 250 ms down.
        RecogniseCase{"WithConstantSpeedAndRest", SpeedMove(0.5f, 2, 625, 500),
                      ETrapezMethod::SpeedAndAcceleration, 4,
                      TrapezValues{250, 1500, 500, 625, 2, 0.5f}},
        RecogniseCase{"WithoutRest", SpeedMove(1, 10, 200), ETrapezMethod::SpeedAndAcceleration, 3,
                      TrapezValues{100, 300, 0, 200, 10, 1}},
        // Too short for 1 m/s: ta = sqrt(40 mm * 1000 / 20 m/s2) = 44.7214 ms.
        RecogniseCase{"TriangleWithRest", SpeedMove(1, 20, 40, 100),
                      ETrapezMethod::SpeedAndAcceleration, 3,
                      TrapezValues{44.72136f, 89.44272f, 100, 40, 20, 0.8944272f}},
        // 300 mm in 400 ms, 100 ms each way: 1 m/s over the 300 ms between.
        RecogniseCase{"FromTheTimes", TimeMove(100, 400, 300, 50), ETrapezMethod::Times, 4,
                      TrapezValues{100, 400, 50, 300, 10, 1}}),
    [](const ::testing::TestParamInfo<RecogniseCase>& info) { return info.param.name; });

// Any cycle that is not exactly one such move: the dialog opens as it would
// without a move.
TEST(TrapezSolver, RecognisesNoOtherCycle)
{
    // The reference move has four phases: up, constant, down and rest.
    const std::vector<CRouteParameter> move =
        PhasesOf(SpeedMove(0.5f, 2, 625, 500), ETrapezMethod::SpeedAndAcceleration);
    ASSERT_EQ(move.size(), 4u);
    struct Case
    {
        const char* name;
        // Each change edits a copy of the reference phases. Captureless lambdas convert to this
        // pointer.
        void (*change)(std::vector<CRouteParameter>&);
    };
    const Case cases[] = {
        {"one phase", [](auto& p) { p.resize(1); }},
        {"accelerate and constant only", [](auto& p) { p.resize(2); }},
        {"a second move after", [](auto& p) { p.insert(p.end(), p.begin(), p.end()); }},
        {"rest before the deceleration", [](auto& p) { std::swap(p[2], p[3]); }},
        {"reverse move",
         [](auto& p) {
             for (CRouteParameter& phase : p) {
                 phase.MaxSpeed = -phase.MaxSpeed;
                 phase.PreviousSpeed = -phase.PreviousSpeed;
             }
         }},
        {"starts moving", [](auto& p) { p[0].PreviousSpeed = 0.1f; }},
        {"slower deceleration",
         [](auto& p) {
             // The changed deceleration is consistent in itself: 0.5 m/s lost at 1 m/s2 takes 500
             // ms over 125 mm. The case therefore tests that both ramps match, not their
             // arithmetic.
             p[2].MotionTime = p[2].AccelerationTime = 500;
             p[2].Acceleration = 1;
             p[2].Distance = 125;
         }},
        {"constant phase at another speed", [](auto& p) { p[1].MaxSpeed = 0.4f; }},
        {"acceleration not the speed's",
         [](auto& p) { p[0].Acceleration = p[2].Acceleration = 3; }},
        {"rest that moves", [](auto& p) { p[3].Distance = 1; }},
        {"empty list", [](auto& p) { p.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CRouteParameter> phases = move;
        c.change(phases);
        // Each change must make recognition fail.
        EXPECT_FALSE(RecogniseTrapezMove(phases));
    }
    // The unchanged reference is still recognised, so each failure above comes from its change
    // alone.
    EXPECT_TRUE(RecogniseTrapezMove(move));
}
