/*
 * Drives CMoveCompletion::CompleteMove, which fills in the missing motion quantities of a
 * CCalculationParameter from those already set. The field id passed says which value was just
 * entered, so that value is kept when the set is overdetermined. A table of cases covers each
 * combination of given quantities and the early outs. The k of its comments reads as the sum of 1
 * for acceleration, 2 for distance, 4 for time and 8 for speed. Four tests then follow the calls
 * made on an IMoveFieldHost: read or mark first, then write back only when the completion goes
 * through.
 */
#include "engine/MoveCompletion.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Veltrano::Torvana;

namespace {

// The six motion quantities in the order t, ta, vp, s, v, a.
struct Motion
{
    // Times in ms, speeds in m/s, distance in mm and acceleration in m/s², as the worked cases use
    // them. The order matches the comment, so each table row reads as given and expected.
    float t, ta, vp, s, v, a;
};

// Copies a Motion into the six fields that CompleteMove reads and writes.
void Load(CCalculationParameter& calc, const Motion& m)
{
    calc.MotionTime = m.t;
    calc.AccelTime = m.ta;
    calc.PreviousSpeed = m.vp;
    calc.Distance = m.s;
    calc.MaxSpeed = m.v;
    calc.Acceleration = m.a;
}

struct CompletionCase
{
    const char* name;
    // Id of the field just edited, one of the Move* ids; it decides which value wins when the
    // quantities conflict.
    int field;
    Motion given;
    Motion expected;
};

class MoveCompletionCases : public ::testing::TestWithParam<CompletionCase>
{};

TEST_P(MoveCompletionCases, DerivesTheMissingQuantities)
{
    const CompletionCase& c = GetParam();
    CCalculationParameter calc;
    Load(calc, c.given);
    CMoveCompletion completion;
    // Called with value 0 and no host, so only the derivation runs, with no window reading or
    // writing.
    completion.CompleteMove(calc, c.field, 0);
    EXPECT_NEAR(calc.MotionTime, c.expected.t, 1e-3);
    EXPECT_NEAR(calc.AccelTime, c.expected.ta, 1e-3);
    // Speeds and acceleration are held tighter than times and distances, which come out in ms and
    // mm.
    EXPECT_NEAR(calc.PreviousSpeed, c.expected.vp, 1e-6);
    EXPECT_NEAR(calc.Distance, c.expected.s, 1e-3);
    EXPECT_NEAR(calc.MaxSpeed, c.expected.v, 1e-6);
    EXPECT_NEAR(calc.Acceleration, c.expected.a, 1e-5);
}

// In AccelDistanceTime the kept acceleration, with 100 ms and 50 mm, gives 1 m/s and overwrites
// the given 7 ms ramp with 100. In AllSetByTime, keeping 1000 ms for 1 → 2 m/s gives a = 1 and s =
// 1000 · (1 + 2) / 2 = 1500 mm. AllSetByAccelTimeUnchanged and PhaseForceIgnored show edited
// fields that start no derivation. SpeedClearedEmptiesTheMove zeroes ramp, distance and
// acceleration but keeps the time.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveCompletionCases,
    ::testing::Values(
        // k = 9: s = 1 / 20 * 1000 = 50 mm, t = sqrt(2 * 0.05 / 10) s = 100 ms
        CompletionCase{
            "AccelAndSpeed", MoveAcceleration, {0, 0, 0, 0, 1, 10}, {100, 100, 0, 50, 1, 10}},
        // k = 10: a = 1 / 0.2 = 5 m/s2, t = 1 / 5 s
        CompletionCase{
            "DistanceAndSpeed", MoveDistance, {0, 0, 0, 100, 1, 0}, {200, 200, 0, 100, 1, 5}},
        // k = 12 at constant speed: s = 2 m/s * 500 ms
        CompletionCase{
            "TimeAtConstantSpeed", MoveMotionTime, {500, 0, 2, 0, 2, 0}, {500, 0, 2, 1000, 2, 0}},
        // k = 12 speeding up from 1 to 3 m/s in 400 ms: a = 5, s = 400 * 0.5 * 2
        CompletionCase{
            "TimeAndSpeedChange", MoveMotionTime, {400, 0, 1, 0, 3, 0}, {400, 400, 1, 400, 3, 5}},
        // Acceleration and distance alone (k = 3) never get past the standstill rule
        CompletionCase{"AccelAndDistanceAtStandstill",
                       MoveAcceleration,
                       {0, 0, 0, 50, 0, 10},
                       {0, 0, 0, 50, 0, 10}},
        // k = 5: s = 0.1^2 * 10 * 0.5 * 1000 = 50
        CompletionCase{
            "AccelAndTime", MoveAcceleration, {100, 0, 0, 0, 0, 10}, {100, 100, 0, 50, 1, 10}},
        // k = 6: a = 2 * 0.05 / 0.01 = 10, v = sqrt(2 * 0.05 * 10); ta untouched
        CompletionCase{
            "DistanceAndTime", MoveDistance, {100, 0, 0, 50, 0, 0}, {100, 0, 0, 50, 1, 10}},
        CompletionCase{"AccelDistanceTime",
                       MoveAcceleration,
                       {100, 7, 0, 50, 0, 10},
                       {100, 100, 0, 50, 1, 10}},
        CompletionCase{
            "AccelDistanceSpeed", MoveDistance, {0, 0, 0, 50, 1, 10}, {100, 100, 0, 50, 1, 10}},
        CompletionCase{
            "AccelTimeSpeed", MoveAcceleration, {100, 0, 0, 0, 1, 10}, {100, 100, 0, 50, 1, 10}},
        // k = 14, time committed: s = sqrt(1) * 200 * 0.5, a = 1 / 0.2
        CompletionCase{"DistanceTimeSpeedByTime",
                       MoveMotionTime,
                       {200, 0, 0, 7, 1, 0},
                       {200, 200, 0, 100, 1, 5}},
        // k = 14, distance committed: a = 1 / 200 * 1000, t = 1 / 5 * 1000
        CompletionCase{"DistanceTimeSpeedByDistance",
                       MoveDistance,
                       {999, 0, 0, 100, 1, 0},
                       {200, 200, 0, 100, 1, 5}},
        // k = 14 at constant speed, distance committed: t = 1000 / 2
        CompletionCase{"ConstantSpeedByDistance",
                       MoveDistance,
                       {7, 3, 2, 1000, 2, 0},
                       {500, 0, 2, 1000, 2, 0}},
        // k = 15, time committed: 1000 ms at 1 m/s plus the ramp 0.5 * 1 m/s
        CompletionCase{
            "AllSetByTime", MoveMotionTime, {1000, 0, 1, 9, 2, 3}, {1000, 1000, 1, 1500, 2, 1}},
        CompletionCase{"AllSetByTimeBraking",
                       MoveMotionTime,
                       {1000, 0, 2, 9, 1, 3},
                       {1000, 1000, 2, 1500, 1, 1}},
        // k = 15, distance committed: a = 3 / 3000 * 1000, t = 1 / 1 * 1000
        CompletionCase{
            "AllSetByDistance", MoveDistance, {3, 0, 1, 1500, 2, 7}, {1000, 1000, 1, 1500, 2, 1}},
        CompletionCase{
            "AllSetBySpeed", MoveMaxSpeed, {5, 0, 1, 5, 2, 1}, {1000, 1000, 1, 1500, 2, 1}},
        CompletionCase{
            "AllSetByAccelTimeUnchanged", MoveAccelTime, {5, 4, 1, 5, 2, 1}, {5, 4, 1, 5, 2, 1}},
        // Step-3 early outs and the speed-cleared rule
        CompletionCase{"TimeCommittedAsZeroChangesNothing",
                       MoveMotionTime,
                       {0, 0, 0, 50, 1, 10},
                       {0, 0, 0, 50, 1, 10}},
        CompletionCase{"NoTimeAtConstantSpeedChangesNothing",
                       MoveDistance,
                       {0, 5, 1, 50, 1, 10},
                       {0, 5, 1, 50, 1, 10}},
        CompletionCase{"SpeedClearedEmptiesTheMove",
                       MoveMaxSpeed,
                       {300, 200, 0, 100, 0, 5},
                       {300, 0, 0, 0, 0, 0}},
        CompletionCase{
            "PhaseForceIgnored", MovePhaseForce, {0, 0, 0, 0, 1, 10}, {0, 0, 0, 0, 1, 10}}),
    [](const ::testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

// Records every call in order. MarkFieldChanged answers with knowsField, so a test can act as a
// host that does not know the field.
class RecordingHost : public IMoveFieldHost
{
public:
    void ReadMoveFields() override { calls.push_back("read"); }
    bool MarkFieldChanged(int controlId) override
    {
        calls.push_back("mark " + std::to_string(controlId));
        return knowsField;
    }
    void WriteMoveFields() override { calls.push_back("write"); }

    bool knowsField = true;
    std::vector<std::string> calls;
};

TEST(MoveCompletion, WindowFieldsAreReadFirstAndWrittenBack)
{
    CCalculationParameter calc;
    Load(calc, {0, 0, 0, 0, 1, 10});
    RecordingHost host;
    CMoveCompletion completion;
    // With a host, the window fields are read before deriving and written after it, and the value
    // passed ends up in LastValue.
    EXPECT_TRUE(completion.CompleteMove(calc, MoveAcceleration, 4.5f, &host));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"read", "write"}));
    EXPECT_EQ(completion.LastValue, 4.5f);
}

TEST(MoveCompletion, CycleGridCallMarksTheFieldInsteadOfReading)
{
    CCalculationParameter calc;
    Load(calc, {0, 0, 0, 0, 1, 10});
    RecordingHost host;
    CMoveCompletion completion;
    // Called from the cycle grid, the edited field is marked in place of the read.
    completion.CalledFromCycleGrid = true;
    EXPECT_TRUE(completion.CompleteMove(calc, MoveAcceleration, 0, &host));
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"mark " + std::to_string(MoveAcceleration), "write"}));
}

TEST(MoveCompletion, CycleGridCallForUnknownFieldStopsBeforeDeriving)
{
    CCalculationParameter calc;
    Load(calc, {0, 0, 0, 0, 1, 10});
    RecordingHost host;
    host.knowsField = false;
    CMoveCompletion completion;
    completion.CalledFromCycleGrid = true;
    // When the host does not know the field, CompleteMove returns false right after marking.
    // Distance stays 0 where the derivation would give 50 mm, and nothing is written.
    EXPECT_FALSE(completion.CompleteMove(calc, MoveAcceleration, 0, &host));
    EXPECT_EQ(calc.Distance, 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"mark " + std::to_string(MoveAcceleration)}));
}

TEST(MoveCompletion, ClearingTheSpeedWritesNothingBack)
{
    CCalculationParameter calc;
    Load(calc, {300, 200, 0, 100, 0, 5});
    RecordingHost host;
    CMoveCompletion completion;
    // With ReadFieldsFirst off there is no read. The cleared speed makes CompleteMove return false
    // before any write, while the move is still emptied.
    completion.ReadFieldsFirst = false;
    EXPECT_FALSE(completion.CompleteMove(calc, MoveMaxSpeed, 0, &host));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(calc.Distance, 0);
}

} // namespace
