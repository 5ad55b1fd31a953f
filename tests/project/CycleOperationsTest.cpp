// The cycle editor's list operations without a window.
#include "project/CycleOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Veltrano::Torvana;

namespace {

CRouteParameter Phase(float distance, float time, float speed, float previous = 0,
                      float acceleration = 0)
{
    CRouteParameter p;
    p.Distance = distance;
    p.MotionTime = time;
    p.MaxSpeed = speed;
    p.PreviousSpeed = previous;
    p.Acceleration = acceleration;
    p.AccelerationTime = time;
    return p;
}

bool AllFinite(const CPhaseList& phases)
{
    for (const CRouteParameter& p : phases)
        for (float v : {p.Distance, p.MotionTime, p.MaxSpeed, p.PreviousSpeed, p.Acceleration,
                        p.AccelerationTime, p.Force})
            if (!std::isfinite(v))
                return false;
    return true;
}

const CAskSplit NeverAsked = [](std::size_t) {
    ADD_FAILURE() << "no question expected";
    return false;
};

} // namespace

TEST(CycleOperations, NumberText)
{
    struct Case
    {
        const char* text;
        bool number;
        float value;
    };
    const Case cases[] = {
        {"", true, 0},     {"-", true, 0},     {"12", true, 12},  {"-1.5", true, -1.5f},
        {"1,5", true, 1},  {".5", true, 0.5f}, {"5.", true, 5},   {"1.2.3", false, 1.2f},
        {"1-2", false, 1}, {"--1", false, 0},  {"1 2", false, 1}, {"1e5", false, 1e5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumberText(c.text), c.number) << c.text;
        EXPECT_FLOAT_EQ(LeadingNumber(c.text), c.value) << c.text;
    }
}

TEST(CycleOperations, CellTextKeepsValueUnlessANumber)
{
    struct Case
    {
        int column;
        const char* text;
        float expected;
    };
    static const std::string tooLong(60, '9');
    const Case cases[] = {
        {CycleColumnDistance, "5,5", 5.5f}, // decimal comma
        {CycleColumnMaxSpeed, "-2", -2.0f},
        {CycleColumnDistance, "1.2.3", 7.0f},         // not a number: unchanged
        {CycleColumnDistance, tooLong.c_str(), 7.0f}, // beyond a float
        {CycleColumnDistance, "", 7.0f},              // an emptied cell is no value
        {CycleColumnDistance, "-", 7.0f},             // nor is a bare sign
        {CycleColumnDistance, "2o", 7.0f},            // nor a number with a tail
        {CycleColumnDistance, "1.200,5", 7.0f},       // two marks: not guessed
        {CycleColumnDistance, "1e39", 7.0f},          // no exponent, and beyond a float
    };
    for (const Case& c : cases) {
        CRouteParameter phase = Phase(7, 0, 0);
        phase.MaxSpeed = 7;
        StoreCellText(phase, c.column, c.text);
        const float got = c.column == CycleColumnMaxSpeed ? phase.MaxSpeed : phase.Distance;
        EXPECT_FLOAT_EQ(got, c.expected) << c.text;
    }
    CRouteParameter phase;
    EXPECT_FALSE(StoreCellText(phase, CycleColumnPosition, "5"));
}

TEST(CycleOperations, JerkCellTakesAShareOnly)
{
    struct Case
    {
        const char* text;
        bool taken;
        float expected;
    };
    const Case cases[] = {
        {"0", true, 0.0f},        {"12,5", true, 12.5f}, {"100", true, 100.0f},
        {"100.01", false, 30.0f}, {"-1", false, 30.0f},  {"abc", false, 30.0f},
    };
    for (const Case& c : cases) {
        CRouteParameter phase = Phase(7, 100, 1);
        phase.JerkPercent = 30;
        const CRouteParameter before = phase;
        EXPECT_EQ(StoreCellText(phase, CycleColumnJerk, c.text), c.taken) << c.text;
        EXPECT_EQ(phase.JerkPercent, c.expected) << c.text;
        phase.JerkPercent = before.JerkPercent;
        EXPECT_FALSE(PhaseListsDiffer({phase}, {before})) << c.text;
    }
}

TEST(CycleOperations, ReversalTests)
{
    const CPhaseList phases{Phase(100, 100, 1), Phase(100, 200, -1, 1), Phase(0, 0, 2, 0)};
    EXPECT_FALSE(ReversesWithin(phases, 0));
    EXPECT_TRUE(ReversesWithin(phases, 1));
    EXPECT_TRUE(ReversesToNext(phases, 0));
    EXPECT_TRUE(ReversesToNext(phases, 1));
    EXPECT_FALSE(ReversesToNext(phases, 2));
    EXPECT_FALSE(ReversesFromPrevious(phases, 0));
    EXPECT_TRUE(ReversesFromPrevious(phases, 1));
    EXPECT_FALSE(ReversesFromPrevious(phases, 3));
    // A speed of 0 on either side is no reversal.
    EXPECT_FALSE(Reverses(0, 1));
    EXPECT_FALSE(Reverses(-1, 0));
}

TEST(CycleOperations, SplitTimedSharesByTheTwoSpeeds)
{
    CPhaseList phases{Phase(100, 200, -1, 1)};
    phases[0].Force = 3;
    ASSERT_TRUE(SplitTimed(phases, 0, 1));
    ASSERT_EQ(phases.size(), 2u);
    struct Expected
    {
        float distance, time, speed, previous;
    };
    const Expected expected[] = {{50, 100, 0, 1}, {50, 100, -1, 0}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(phases[i].Distance, expected[i].distance);
        EXPECT_FLOAT_EQ(phases[i].MotionTime, expected[i].time);
        EXPECT_FLOAT_EQ(phases[i].MaxSpeed, expected[i].speed);
        EXPECT_FLOAT_EQ(phases[i].PreviousSpeed, expected[i].previous);
        EXPECT_FLOAT_EQ(phases[i].Acceleration, 10);
        EXPECT_FLOAT_EQ(phases[i].AccelerationTime, 100);
        EXPECT_FLOAT_EQ(phases[i].Force, 3);
    }
}

TEST(CycleOperations, SplitsRefusedWhereAShareIsNotFinite)
{
    // No time or no end speed: the quotients of the split have no divisor.
    for (const CRouteParameter& phase : {Phase(100, 0, -1, 1), Phase(100, 200, 0, 1)}) {
        CPhaseList phases{phase};
        EXPECT_FALSE(SplitTimed(phases, 0, 1));
        EXPECT_EQ(phases.size(), 1u);
    }
    CPhaseList phases{Phase(100, 0, 0, 1)};
    EXPECT_EQ(SplitAtStandstill(phases, 0), -1);
    EXPECT_EQ(phases.size(), 1u);
    EXPECT_TRUE(AllFinite(phases));
}

TEST(CycleOperations, SplitAtStandstillThenCompletedFromDistance)
{
    CCalculationParameter calculation;
    CPhaseList phases{Phase(100, 0, -1, 1, -3)};
    ASSERT_EQ(SplitAtStandstill(phases, 0), CycleColumnDistance);
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_FLOAT_EQ(phases[0].Distance, 50);
    EXPECT_FLOAT_EQ(phases[1].Distance, 50);
    for (const CRouteParameter& p : phases) {
        EXPECT_EQ(p.MotionTime, 0);
        EXPECT_EQ(p.AccelerationTime, 0);
        EXPECT_EQ(p.Acceleration, 0); // a negative acceleration becomes 0
    }
    CompletePhasesFrom(phases, 0, CycleColumnDistance, calculation);
    // 50 mm from 1 m/s to standstill and back out: 100 ms each at 10 m/s2.
    for (const CRouteParameter& p : phases) {
        EXPECT_FLOAT_EQ(p.MotionTime, 100);
        EXPECT_FLOAT_EQ(p.Acceleration, 10);
    }
    // Without a distance only an acceleration gives something to complete.
    CPhaseList byAcceleration{Phase(0, 0, -1, 1, 5)};
    EXPECT_EQ(SplitAtStandstill(byAcceleration, 0), CycleColumnAcceleration);
    CPhaseList nothing{Phase(0, 0, -1, 1, 0)};
    EXPECT_EQ(SplitAtStandstill(nothing, 0), 0);
}

TEST(CycleOperations, CompletionNeverStoresANonFiniteValue)
{
    // End speed the negative of the start speed, distance entered, no time:
    // the completion's acceleration comes out 0 and its time would divide by it.
    CCalculationParameter calculation;
    CPhaseList phases{Phase(100, 300, 1, -1, 4)};
    phases[0].Acceleration = 4;
    const CRouteParameter before = phases[0];
    CompletePhase(phases, 0, CycleColumnDistance, calculation);
    EXPECT_TRUE(AllFinite(phases));
    EXPECT_FALSE(PhaseListsDiffer(phases, CPhaseList{before}));
    // Nor does a row past the end do anything.
    CompletePhase(phases, 5, CycleColumnDistance, calculation);
    EXPECT_EQ(phases.size(), 1u);
}

TEST(CycleOperations, PositionsRunBackWithNegativeSpeed)
{
    CPhaseList phases{Phase(100, 100, 1), Phase(100, 100, 0, 1), Phase(40, 100, -1, 0)};
    const std::vector<float> positions = PrepareCycleRows(phases, NeverAsked);
    EXPECT_EQ(positions, (std::vector<float>{100, 200, 160}));
    EXPECT_FLOAT_EQ(phases[1].PreviousSpeed, 1);
    EXPECT_FLOAT_EQ(phases[2].PreviousSpeed, 0);
}

TEST(CycleOperations, RowsTakeStartSpeedOfLastTimedPhase)
{
    CPhaseList phases{Phase(100, 100, 2, 5), Phase(0, 0, 7, 9), Phase(50, 100, 1, 9)};
    PrepareCycleRows(phases, NeverAsked);
    EXPECT_FLOAT_EQ(phases[0].PreviousSpeed, 5); // the first row keeps its own
    EXPECT_FLOAT_EQ(phases[1].PreviousSpeed, 2);
    EXPECT_FLOAT_EQ(phases[2].PreviousSpeed, 2); // the dwell takes no part
}

TEST(CycleOperations, ReversalWhileShowingIsSplitOrStopped)
{
    for (bool split : {true, false}) {
        CPhaseList phases{Phase(100, 200, -1, 1)};
        int asked = 0;
        PrepareCycleRows(phases, [&](std::size_t row) {
            EXPECT_EQ(row, 0u);
            ++asked;
            return split;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(phases.size(), split ? 2u : 1u);
        EXPECT_FLOAT_EQ(phases.back().MaxSpeed, split ? -1.0f : 0.0f);
    }
}

TEST(CycleOperations, InsertAfterRow)
{
    CPhaseList phases{Phase(1, 1, 1), Phase(2, 2, 2)};
    EXPECT_EQ(InsertPhase(phases, 0), 1u);
    EXPECT_EQ(phases[1].MotionTime, 0);
    EXPECT_EQ(phases[1].Distance, 0);
    // It holds the speed the first phase ends at: no change of speed in no time.
    EXPECT_EQ(phases[1].PreviousSpeed, 1);
    EXPECT_EQ(phases[1].MaxSpeed, 1);
    EXPECT_EQ(InsertPhase(phases, 10), 3u);
    EXPECT_EQ(phases.size(), 4u);
    EXPECT_EQ(phases[3].MaxSpeed, 2);
    // Before the first phase that takes time, the axis stands.
    CPhaseList still{Phase(0, 0, 0), Phase(2, 2, 2)};
    InsertPhase(still, 0);
    EXPECT_EQ(still[1].MaxSpeed, 0);
}

TEST(CycleOperations, DeletingTheOnlyPhaseEmptiesIt)
{
    CPhaseList phases{Phase(100, 100, 1, 0, 10)};
    std::size_t index = 0;
    const SDeleteOutcome outcome = DeletePhase(phases, 0, index);
    EXPECT_FALSE(outcome.Split);
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_FALSE(PhaseListsDiffer(phases, CPhaseList(1)));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(outcome.Target, 0u);
}

TEST(CycleOperations, DeletingRepairsStartSpeedAndTarget)
{
    // Deleting the middle of +1, 0, +2: the last now starts at the first's end.
    CPhaseList phases{Phase(50, 100, 1), Phase(50, 100, 0, 1), Phase(100, 100, 2, 0)};
    std::size_t index = 1;
    const SDeleteOutcome outcome = DeletePhase(phases, 1, index);
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(outcome.Target, 1u);
    EXPECT_FLOAT_EQ(phases[1].PreviousSpeed, 1);
    // Deleting the last row targets the row before it.
    std::size_t last = 1;
    EXPECT_EQ(DeletePhase(phases, 1, last).Target, 0u);
    EXPECT_EQ(last, 0u);
}

TEST(CycleOperations, DeletionThatReversesSplitsAtStandstill)
{
    // +1 m/s, back to 0, then to -1 m/s: without the middle phase the last
    // runs from +1 to -1 m/s in 100 ms over 50 mm. It is split where it
    // stands still, half the speed change each side: 50 ms and 25 mm to rest,
    // 50 ms and 25 mm to -1 m/s, both at 2 m/s / 0.1 s = 20 m/s2.
    CPhaseList phases{Phase(50, 100, 1), Phase(50, 100, 0, 1), Phase(50, 100, -1, 0)};
    std::size_t index = 1;
    const SDeleteOutcome outcome = DeletePhase(phases, 1, index);
    EXPECT_TRUE(outcome.Split);
    EXPECT_EQ(outcome.Target, 1u);
    ASSERT_EQ(phases.size(), 3u);
    EXPECT_FLOAT_EQ(phases[1].PreviousSpeed, 1);
    EXPECT_FLOAT_EQ(phases[1].MaxSpeed, 0);
    EXPECT_FLOAT_EQ(phases[1].MotionTime, 50);
    EXPECT_FLOAT_EQ(phases[1].Distance, 25);
    EXPECT_FLOAT_EQ(phases[2].PreviousSpeed, 0);
    EXPECT_FLOAT_EQ(phases[2].MaxSpeed, -1);
    EXPECT_FLOAT_EQ(phases[2].MotionTime, 50);
    EXPECT_FLOAT_EQ(phases[2].Distance, 25);
    EXPECT_FLOAT_EQ(phases[1].Acceleration, 20);
    EXPECT_FLOAT_EQ(phases[2].Acceleration, 20);
}

TEST(CycleOperations, HistoryStepsBackAndForth)
{
    const CPhaseList one{Phase(50, 100, 1)};
    const CPhaseList two{Phase(50, 100, 1), Phase(0, 0, 0)};
    const CPhaseList three{Phase(80, 100, 1), Phase(0, 0, 0)};
    CCycleHistory history({one, 0});
    EXPECT_FALSE(history.CanUndo());
    // Selecting another row is no edit.
    EXPECT_FALSE(history.Record({one, 3}));
    EXPECT_TRUE(history.Record({two, 1}));
    EXPECT_TRUE(history.Record({three, 0}));
    EXPECT_FALSE(PhaseListsDiffer(history.Undo().Phases, two));
    EXPECT_EQ(history.Current().PhaseIndex, 1u);
    EXPECT_FALSE(PhaseListsDiffer(history.Undo().Phases, one));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(PhaseListsDiffer(history.Undo().Phases, one));
    EXPECT_FALSE(PhaseListsDiffer(history.Redo().Phases, two));
    // A new edit drops what Redo could have brought back.
    EXPECT_TRUE(history.Record({one, 0}));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(PhaseListsDiffer(history.Undo().Phases, two));

    CCycleHistory deep({CPhaseList(1), 0});
    for (std::size_t i = 1; i <= CCycleHistory::Depth + 5; ++i)
        deep.Record({CPhaseList(i + 1), 0});
    std::size_t undone = 0;
    while (deep.CanUndo()) {
        deep.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, CCycleHistory::Depth);
}

TEST(CycleOperations, ProfilePointsAndRanges)
{
    const CPhaseList phases{Phase(50, 100, 1), Phase(0, 0, 5), Phase(50, 100, -1, 1)};
    const SCycleProfile profile = ComputeCycleProfile(phases);
    const std::vector<std::pair<double, double>> expected{
        {0, 0}, {100, 1}, {100, 1}, {200, -1}, {200, -1}};
    EXPECT_EQ(profile.Points, expected);
    EXPECT_FLOAT_EQ(profile.SpeedLower, -1.1f);
    EXPECT_FLOAT_EQ(profile.SpeedUpper, 1.1f);
    EXPECT_DOUBLE_EQ(profile.TimeLower, -2);
    EXPECT_DOUBLE_EQ(profile.TimeUpper, 202);

    // All speeds 0 and no time: -1..1 m/s over 0..1000 ms.
    const SCycleProfile flat = ComputeCycleProfile(CPhaseList(2));
    EXPECT_EQ(flat.SpeedLower, -1);
    EXPECT_EQ(flat.SpeedUpper, 1);
    EXPECT_EQ(flat.TimeLower, 0);
    EXPECT_EQ(flat.TimeUpper, 1000);
    EXPECT_EQ(flat.Ends, (std::vector<std::size_t>{0, 1, 2, 3}));
}

// An S-curve from 0 to 1 m/s in 100 ms: the speed t^2 / 5000 up to half
// time, 1 - (100 - t)^2 / 5000 after it, 8 points to each half; the ends of
// the phases stay apart from the curve.
TEST(CycleOperations, ProfileOfARampWithJerk)
{
    CPhaseList phases{Phase(50, 100, 1), Phase(50, 100, 1, 1)};
    phases[0].JerkPercent = 100;
    phases[1].JerkPercent = 100; // constant speed: nothing to shape
    const SCycleProfile profile = ComputeCycleProfile(phases);
    ASSERT_EQ(profile.Points.size(), 1u + 15u + 3u);
    EXPECT_EQ(profile.Ends, (std::vector<std::size_t>{0, 16, 17, 18}));
    const std::pair<double, double> expected[] = {
        {6.25, 0.0078125}, {25, 0.125}, {50, 0.5}, {75, 0.875}, {93.75, 0.9921875}};
    for (const auto& [t, v] : expected) {
        const auto at = std::find_if(profile.Points.begin(), profile.Points.end(),
                                     [t = t](const auto& point) { return point.first == t; });
        ASSERT_NE(at, profile.Points.end()) << t;
        EXPECT_NEAR(at->second, v, 1e-12) << t;
    }
    EXPECT_FLOAT_EQ(profile.SpeedUpper, 1.05f);
    EXPECT_DOUBLE_EQ(profile.TimeUpper, 202);

    // A share of 0 and one outside a ramp add no point.
    EXPECT_TRUE(JerkRampInnerPoints(0, 0, 100, 1, 0).empty());
    EXPECT_TRUE(JerkRampInnerPoints(0, 1, 100, 1, 50).empty());
    EXPECT_TRUE(JerkRampInnerPoints(100, 0, 100, 1, 50).empty());
}

TEST(CycleOperations, ListsDiffer)
{
    const CPhaseList a{Phase(1, 2, 3)};
    CPhaseList b = a;
    EXPECT_FALSE(PhaseListsDiffer(a, b));
    b[0].Force = 1;
    EXPECT_TRUE(PhaseListsDiffer(a, b));
    b = a;
    b[0].JerkPercent = 50;
    EXPECT_TRUE(PhaseListsDiffer(a, b));
    EXPECT_TRUE(PhaseListsDiffer(a, CPhaseList{}));
}
