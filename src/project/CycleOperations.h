#pragma once
// The list operations of the cycle editor that touch no widget: splitting a
// phase whose motion reverses, inserting and deleting phases with the repair
// of the start speeds, completing phases through the move completion, the
// grid's derived columns and the chart's points and ranges. The questions the
// editor asks the user come in as callbacks, so that the same code serves a
// window, a command-line tool and the tests.
//
// Every operation keeps the phases finite: where a quotient would take a
// divisor the user made 0, the phase stays as it was or the split is refused,
// because a value that is not finite would reach the project file as "nan" or
// "inf" and poison every later calculation.

#include "records/CalculationParameter.h"
#include "records/RouteParameter.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Veltrano::Torvana {

using CPhaseList = std::vector<CRouteParameter>;

// Columns of the cycle grid; a cell's column is also the edit type handed to
// the phase completion (which quantity was just entered).
enum ECycleColumn : int
{
    CycleColumnPhase = 0,         // row + 1, read-only
    CycleColumnPreviousSpeed = 1, // m/s, read-only, derived
    CycleColumnMaxSpeed = 2,      // m/s
    CycleColumnMotionTime = 3,    // ms
    CycleColumnDistance = 4,      // mm
    CycleColumnAcceleration = 5,  // m/s2
    CycleColumnPosition = 6,      // mm after the phase, read-only, derived
    CycleColumnForce = 7,         // N, hidden
    CycleColumnJerk = 8,          // %, share of the ramp time with jerk; completes nothing
    CycleColumnCount = 9,
};

// The range of a phase's jerk share, in %.
inline constexpr float JerkPercentMin = 0.0f;
inline constexpr float JerkPercentMax = 100.0f;

// The speeds v (end) and p (start) have opposite signs: the motion reverses.
// Exact float comparisons, as the grid shows the values the user typed.
bool Reverses(float v, float p);
// Within the phase (its end against its start speed).
bool ReversesWithin(const CPhaseList& phases, std::size_t row);
// From the end of row to the end of the next phase; false for the last row.
bool ReversesToNext(const CPhaseList& phases, std::size_t row);
// From the end of the phase before row to its end; false for row 0 and past
// the end.
bool ReversesFromPrevious(const CPhaseList& phases, std::size_t row);

// A number as the grid takes it: an optional leading '-', digits, at most one
// '.' or ',' and digits (every part may be empty).
bool IsNumberText(const std::string& text);
// The leading number of text ('.' as decimal point, independent of the
// locale), 0 when there is none.
float LeadingNumber(const std::string& text);

// The end speed and the force have a direction; every other column of the
// grid takes no minus sign.
bool CycleColumnTakesNegative(int column);

// Why a cell's text was not taken.
enum class ECellRefusal
{
    None,
    ReadOnly,   // a column without a quantity of its own (derived, or unknown)
    NotANumber, // not one whole number, or beyond a float
    Negative,   // below 0 in a column without direction
    OutOfRange, // a jerk share outside JerkPercentMin ... Max
};

// Stores the text of a committed cell into the phase's quantity of column, as
// the grid takes a typed or pasted value and a file's cell: read as
// ParseNumberText reads it for the reader's decimalMark; a text refused
// leaves the value as it was.
ECellRefusal StoreCheckedCellText(CRouteParameter& phase, int column, const std::string& text,
                                  char decimalMark = '.');
// The same for a value that is a number already, such as a field's.
ECellRefusal StoreCheckedCellValue(CRouteParameter& phase, int column, double value);
// StoreCheckedCellText; false when nothing was stored.
bool StoreCellText(CRouteParameter& phase, int column, const std::string& text,
                   char decimalMark = '.');

// The phase's quantity in column; nothing for a column without one.
std::optional<float> CellQuantity(const CRouteParameter& phase, int column);

// A value as the grid shows it: three decimals, the reader's decimal mark.
std::string CycleCellText(float value, char decimalMark = '.');

// Replaces phase row by a phase to standstill and one from standstill,
// sharing time and distance in proportion to the start speed s and the end
// speed: the first runs from s to 0, the second from 0 to the end speed, both
// with the acceleration |s - v| / T. Refused (false, list unchanged) for a
// phase without motion time or end speed, or when a share is not finite.
bool SplitTimed(CPhaseList& phases, std::size_t row, float startSpeed);

// Replaces phase row, which has no motion time yet, by two phases meeting at
// standstill, the distance shared as in SplitTimed. Returns the column to
// complete the two phases from: distance when there is one, acceleration when
// only that is given, else 0 (nothing to complete). -1 when refused (a share
// would not be finite); the list is then unchanged.
int SplitAtStandstill(CPhaseList& phases, std::size_t row);

// Copies phase row into the motion of the calculation record, completes the
// move from the quantity of column (2 and unknown columns: the end speed) and
// copies the completed motion back. Motion time and distance are made
// non-negative first. A completion that would leave a quantity not finite
// (a divisor the user made 0) is dropped: the phase keeps its values. Does
// nothing for a row past the end.
void CompletePhase(CPhaseList& phases, std::size_t row, int column,
                   CCalculationParameter& calculation);
// CompletePhase of row with column, then of every later row from its end
// speed, as each start speed may have moved.
void CompletePhasesFrom(CPhaseList& phases, std::size_t row, int column,
                        CCalculationParameter& calculation);

// The motion of phase into the calculation record and back.
void CopyPhaseToCalculation(const CRouteParameter& phase, CCalculationParameter& calculation);
void CopyCalculationToPhase(const CCalculationParameter& calculation, CRouteParameter& phase);

// The distance a phase moves the axis (mm) as the grid's positions count it:
// backwards for a phase that ends below 0, or takes time and starts below 0;
// forwards for any other phase that takes time.
float PositionChange(const CRouteParameter& phase);

// Asked for a timed phase whose motion reverses: true splits it at
// standstill, false stops it at 0.
using CAskSplit = std::function<bool(std::size_t row)>;

// Prepares the phases for showing them row by row, as the grid does on every
// refresh: a timed phase that reverses is split or stopped (askSplit), each
// start speed from row 1 on becomes the end speed of the nearest earlier
// phase that takes time (0 when there is none). Returns the position after
// each phase (mm): a phase that ends or, taking time, starts below 0 runs
// backwards.
std::vector<float> PrepareCycleRows(CPhaseList& phases, const CAskSplit& askSplit);

// An empty phase after row (at row + 1, or at the end for a row past it):
// no time, no distance, and the speed of the nearest earlier phase that takes
// time as its start and end speed (0 when there is none). Returns its
// position.
std::size_t InsertPhase(CPhaseList& phases, std::size_t row);

struct SDeleteOutcome
{
    std::size_t Target = 0; // the row to complete and select afterwards
    // The phase that followed the deleted one now runs from the end speed
    // before it through standstill: it was split there (SplitTimed), its time
    // and distance kept. Target is its first half.
    bool Split = false;
};

// Deletes phase row (the only phase is reset instead), repairs the start
// speed of the phase now at row and clamps phaseIndex. A deletion asks
// nothing, as it can be taken back: where the phase that now follows takes
// time and reverses against the end speed before it, it is split at
// standstill rather than having its end speed changed.
SDeleteOutcome DeletePhase(CPhaseList& phases, std::size_t row, std::size_t& phaseIndex);

// The cycle editor's own history while it is open: each edit of the list (a
// committed cell, a paste, an insert, a delete) is one step that Undo takes
// back whole. States are kept whole, as an edit may split and complete any
// number of phases; the oldest go beyond Depth steps.
struct SCycleState
{
    CPhaseList Phases;
    std::size_t PhaseIndex = 0;
};
class CCycleHistory
{
public:
    static constexpr std::size_t Depth = 100;

    explicit CCycleHistory(SCycleState initial);
    // The state after an edit; phases equal to the current ones are no step.
    // Drops what Redo could have brought back. True when it became a step.
    bool Record(SCycleState state);
    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position + 1 < m_states.size(); }
    // The state before (after) the current one, which it becomes; the current
    // one when there is none.
    const SCycleState& Undo();
    const SCycleState& Redo();
    const SCycleState& Current() const { return m_states[m_position]; }

private:
    std::vector<SCycleState> m_states;
    std::size_t m_position = 0;
};

// The points strictly inside a ramp from (t0 ms, v0 m/s) to (t1, v1) whose
// acceleration changes during jerkPercent % of its time: a jerk part of
// jerkPercent / 100 * T / 2 at either end, where the speed is quadratic in
// time and leaves or reaches the constant acceleration without a kink, and
// that constant acceleration, a_avg / (1 - jerkPercent / 200), in between.
// RampPointsPerJerkPart points to each jerk part. None for a share of 0 (or
// below), a ramp without time or without a change of speed: the straight
// line between the ends is the ramp then. A share above 100 counts as 100.
inline constexpr int RampPointsPerJerkPart = 8;
std::vector<std::pair<double, double>> JerkRampInnerPoints(double t0, double v0, double t1,
                                                           double v1, float jerkPercent);

// What the cycle chart shows: point 0 is (0, 0), point k of Ends ends phase
// k - 1 (speed of the nearest phase at or before it that takes time), the last
// end point twice; between the ends of a ramp with jerk, its S-shape
// (JerkRampInnerPoints). The speed axis with a 5 % margin (-1 to 1 for a flat
// profile), the time axis with 1 % (0 to 1000 for a cycle without time).
struct SCycleProfile
{
    std::vector<std::pair<double, double>> Points; // (ms, m/s)
    // Indices into Points of the end points, in order; every point when no
    // ramp has jerk.
    std::vector<std::size_t> Ends;
    double SpeedLower = 0;
    double SpeedUpper = 0;
    double TimeLower = 0;
    double TimeUpper = 0;
};
SCycleProfile ComputeCycleProfile(const CPhaseList& phases);

// Any phase count or any of the eight values differs (exact comparison).
bool PhaseListsDiffer(const CPhaseList& a, const CPhaseList& b);

} // namespace Veltrano::Torvana
