/*
 * Edits a cycle's phase list without any widget. QuantityOfColumn maps a grid column to a phase
 * field through MotionBindings, and that mapping decides which cells can be stored or read.
 * Completion copies a phase into a CCalculationParameter, runs CMoveCompletion and copies the
 * result back only when it is finite. The splits share distance in proportion to start and end
 * speed. Preparing, inserting and deleting take start speeds from the nearest earlier phase with
 * motion time, and CCycleHistory keeps whole states for undo.
 */
#include "project/CycleOperations.h"

#include "common/NumberText.h"
#include "engine/MoveCompletion.h"
#include "project/InputFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace Veltrano::Torvana {

namespace {

// Only the motion time decides this: a phase with distance or speeds but time 0 counts as empty,
// and -0 equals 0.
bool IsEmptyPhase(const CRouteParameter& phase)
{
    return phase.MotionTime == 0.0f;
}

// These are the seven quantities CopyCalculationToPhase writes back; the jerk share is not among
// them.
bool IsFinitePhase(const CRouteParameter& phase)
{
    for (float value : {phase.Distance, phase.MotionTime, phase.MaxSpeed, phase.PreviousSpeed,
                        phase.Acceleration, phase.AccelerationTime, phase.Force})
        if (!std::isfinite(value))
            return false;
    return true;
}

bool AreFinite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The motion field that enters the quantity of column; the end speed for a
// column of none.
const CMotionBinding& CompletionBinding(int column)
{
    // Entries with NoColumn are skipped so no column value can match them; a column without a
    // binding falls back to the end-speed binding.
    for (const CMotionBinding& binding : MotionBindings)
        if (binding.Column != CMotionBinding::NoColumn && binding.Column == column)
            return binding;
    return *FindMotionBinding(MoveMaxSpeed);
}

// A nullptr here is what the store and read functions below report as a read-only column.
float* QuantityOfColumn(CRouteParameter& phase, int column)
{
    // The jerk share shapes the ramps; no field of the window enters it.
    if (column == CycleColumnJerk)
        return &phase.JerkPercent;
    for (const CMotionBinding& binding : MotionBindings)
        if (binding.Column != CMotionBinding::NoColumn && binding.Column == column)
            return &(phase.*binding.PhaseMember);
    return nullptr;
}

} // namespace

// Example: v = 2, p = -1 gives a change of 3, above both 2 and 1, so true; v = 2, p = 1 gives 1,
// not above 2, so false. A speed of 0 never counts as reversing.
bool Reverses(float v, float p)
{
    const float change = std::fabs(v - p);
    return change > std::fabs(v) && change > std::fabs(p) && v != 0.0f && p != 0.0f;
}

bool ReversesWithin(const CPhaseList& phases, std::size_t row)
{
    return row < phases.size() && Reverses(phases[row].MaxSpeed, phases[row].PreviousSpeed);
}

bool ReversesToNext(const CPhaseList& phases, std::size_t row)
{
    return row + 1 < phases.size() && Reverses(phases[row + 1].MaxSpeed, phases[row].MaxSpeed);
}

bool ReversesFromPrevious(const CPhaseList& phases, std::size_t row)
{
    return row > 0 && row < phases.size() &&
           Reverses(phases[row].MaxSpeed, phases[row - 1].MaxSpeed);
}

// Only the first '.' or ',' splits: "-1,5" is true, "1.2.3" is false because its second part holds
// a '.', and "", "-" and "." are true.
bool IsNumberText(const std::string& text)
{
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '-')
        rest.remove_prefix(1);
    const std::size_t separator = rest.find_first_of(".,");
    auto digitsOnly = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (separator == std::string_view::npos)
        return digitsOnly(rest);
    return digitsOnly(rest.substr(0, separator)) && digitsOnly(rest.substr(separator + 1));
}

// Example: "12.5mm" gives 12.5, "abc" gives 0, and "1e39" gives infinity, as it is beyond a float
// though not beyond a double. from_chars takes no leading '+' or blank, so "+5" gives 0.
float LeadingNumber(const std::string& text)
{
    // from_chars reads '.' whatever the process locale says.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On out_of_range, from_chars leaves value untouched, so the sign is read from the text
    // instead.
    if (error == std::errc::result_out_of_range ||
        (error == std::errc() && std::fabs(value) > std::numeric_limits<float>::max()))
        return text.starts_with('-') ? -std::numeric_limits<float>::infinity()
                                     : std::numeric_limits<float>::infinity();
    if (error != std::errc())
        return 0.0f;
    return static_cast<float>(value);
}

bool CycleColumnTakesNegative(int column)
{
    return column == CycleColumnPreviousSpeed || column == CycleColumnMaxSpeed ||
           column == CycleColumnForce;
}

// The checks run in the order read-only, finite, jerk range, sign. Example: motion time -5 is
// Negative, jerk 150 is OutOfRange, and force -5 is stored.
ECellRefusal StoreCheckedCellValue(CRouteParameter& phase, int column, double value)
{
    float* quantity = QuantityOfColumn(phase, column);
    if (quantity == nullptr)
        return ECellRefusal::ReadOnly;
    // Refusing magnitudes beyond the float maximum keeps the narrowing cast below from producing
    // infinity.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return ECellRefusal::NotANumber;
    if (column == CycleColumnJerk && !(value >= JerkPercentMin && value <= JerkPercentMax))
        return ECellRefusal::OutOfRange;
    // "-0" is no value below 0.
    if (!CycleColumnTakesNegative(column) && value < 0)
        return ECellRefusal::Negative;
    *quantity = static_cast<float>(value);
    return ECellRefusal::None;
}

ECellRefusal StoreCheckedCellText(CRouteParameter& phase, int column, const std::string& text,
                                  char decimalMark)
{
    // Tested before parsing, so a derived column reports ReadOnly even for text that is no number.
    if (QuantityOfColumn(phase, column) == nullptr)
        return ECellRefusal::ReadOnly;
    // Only a whole number is taken: an empty cell, a bare sign or a number
    // with something after it would otherwise become 0 or its prefix.
    const std::optional<double> value = Common::ParseNumberText(text, decimalMark);
    if (!value)
        return ECellRefusal::NotANumber;
    return StoreCheckedCellValue(phase, column, *value);
}

std::optional<float> CellQuantity(const CRouteParameter& phase, int column)
{
    // The const_cast only lets the shared lookup run; the pointer it returns is only read.
    const float* quantity = QuantityOfColumn(const_cast<CRouteParameter&>(phase), column);
    if (quantity == nullptr)
        return std::nullopt;
    return *quantity;
}

bool StoreCellText(CRouteParameter& phase, int column, const std::string& text, char decimalMark)
{
    return StoreCheckedCellText(phase, column, text, decimalMark) == ECellRefusal::None;
}

std::string CycleCellText(float value, char decimalMark)
{
    // to_chars writes a point whatever the process locale says.
    char text[64];
    // Fixed notation with three decimals: 1.5f with ',' gives "1,500". The largest float needs 44
    // characters in this form, which fits the 64-byte buffer.
    const auto result =
        std::to_chars(text, text + sizeof text, double(value), std::chars_format::fixed, 3);
    std::replace(text, result.ptr, '.', decimalMark);
    return std::string(text, result.ptr);
}

bool SplitTimed(CPhaseList& phases, std::size_t row, float startSpeed)
{
    if (row >= phases.size())
        return false;
    // A copy, because phases[row] is overwritten and the insert may reallocate the list.
    const CRouteParameter phase = phases[row];
    const float d = phase.Distance;
    const float t = phase.MotionTime;
    const float v = phase.MaxSpeed;
    if (t <= 0.0f || v == 0.0f)
        return false;
    // Example: s = -1, v = 2, d = 30 mm, t = 300 ms gives k = 1.5 and a = 3 / 300 * 1000 = 10 m/s2
    // (the factor turns ms into s), then d2 = 20, t2 = 200, d1 = 10, t1 = 100, so the halves share
    // in the ratio |s| : |v|.
    const float k = std::fabs(startSpeed) / std::fabs(v) + 1.0f;
    const float a = std::fabs(startSpeed - v) / t * 1000.0f;
    const float d2 = d / k;
    const float t2 = t / k;
    const float d1 = d - d2;
    const float t1 = t - t2;
    // Every share is checked before the list is touched, so a refusal leaves it unchanged.
    if (!AreFinite({k, a, d1, d2, t1, t2}))
        return false;

    CRouteParameter toStandstill;
    toStandstill.Distance = d1;
    toStandstill.MotionTime = t1;
    toStandstill.MaxSpeed = 0.0f;
    toStandstill.PreviousSpeed = startSpeed;
    toStandstill.Acceleration = a;
    toStandstill.AccelerationTime = t1;
    toStandstill.Force = phase.Force;

    CRouteParameter fromStandstill;
    fromStandstill.Distance = d2;
    fromStandstill.MotionTime = t2;
    fromStandstill.MaxSpeed = v;
    fromStandstill.PreviousSpeed = 0.0f;
    fromStandstill.Acceleration = a;
    fromStandstill.AccelerationTime = t2;
    fromStandstill.Force = phase.Force;

    phases[row] = toStandstill;
    phases.insert(phases.begin() + static_cast<std::ptrdiff_t>(row) + 1, fromStandstill);
    return true;
}

int SplitAtStandstill(CPhaseList& phases, std::size_t row)
{
    if (row >= phases.size())
        return -1;
    const CRouteParameter phase = phases[row];
    const float d = phase.Distance;
    const float v = phase.MaxSpeed;
    const float p = phase.PreviousSpeed;
    float d1 = 0.0f;
    float d2 = 0.0f;
    // Without a positive distance nothing is divided and both halves get distance 0. Example: p =
    // -1, v = 3, d = 40 gives d2 = 30 and d1 = 10; v = 0 makes k infinite, and the split is
    // refused.
    if (d > 0.0f) {
        const float k = std::fabs(p) / std::fabs(v) + 1.0f;
        d2 = d / k;
        d1 = d - d2;
        if (!AreFinite({k, d1, d2}))
            return -1;
    }
    const float acceleration = std::max(phase.Acceleration, 0.0f);

    CRouteParameter first;
    first.Distance = d1;
    first.MaxSpeed = 0.0f;
    first.PreviousSpeed = p;
    first.Acceleration = acceleration;
    CRouteParameter second;
    second.Distance = d2;
    second.MaxSpeed = v;
    second.PreviousSpeed = 0.0f;
    second.Acceleration = acceleration;

    phases[row] = first;
    phases.insert(phases.begin() + static_cast<std::ptrdiff_t>(row) + 1, second);
    if (d > 0.0f)
        return CycleColumnDistance;
    if (phase.Acceleration > 0.0f)
        return CycleColumnAcceleration;
    return 0;
}

void CopyPhaseToCalculation(const CRouteParameter& phase, CCalculationParameter& calculation)
{
    calculation.MotionTime = phase.MotionTime;
    calculation.MaxSpeed = phase.MaxSpeed;
    calculation.PreviousSpeed = phase.PreviousSpeed;
    calculation.Distance = phase.Distance;
    calculation.Acceleration = phase.Acceleration;
    calculation.AccelTime = phase.AccelerationTime;
    calculation.PhaseForce = phase.Force;
    calculation.JerkPercent = phase.JerkPercent;
}

// The jerk share goes only from phase to calculation; completion never writes it back.
void CopyCalculationToPhase(const CCalculationParameter& calculation, CRouteParameter& phase)
{
    phase.MotionTime = calculation.MotionTime;
    phase.MaxSpeed = calculation.MaxSpeed;
    phase.PreviousSpeed = calculation.PreviousSpeed;
    phase.Distance = calculation.Distance;
    phase.Acceleration = calculation.Acceleration;
    phase.AccelerationTime = calculation.AccelTime;
    phase.Force = calculation.PhaseForce;
}

void CompletePhase(CPhaseList& phases, std::size_t row, int column,
                   CCalculationParameter& calculation)
{
    if (row >= phases.size())
        return;
    CRouteParameter& phase = phases[row];
    // These absolute values stay in the phase even when the completion below is dropped.
    phase.MotionTime = std::fabs(phase.MotionTime);
    phase.Distance = std::fabs(phase.Distance);
    CopyPhaseToCalculation(phase, calculation);

    const CMotionBinding& entered = CompletionBinding(column);
    // The values come from the phase, not from fields of a window.
    CMoveCompletion completion;
    completion.CalledFromCycleGrid = true;
    completion.ReadFieldsFirst = false;
    // The entered value is the one just copied from the phase, so the completion starts from the
    // phase's own quantity.
    completion.CompleteMove(calculation, entered.FieldId, calculation.*entered.Member);

    CRouteParameter completed = phase;
    CopyCalculationToPhase(calculation, completed);
    // After a result that is not finite, the record is reloaded from the phase that was kept, so
    // the caller's calculation matches the list.
    if (IsFinitePhase(completed))
        phase = completed;
    else
        CopyPhaseToCalculation(phase, calculation);
}

void CompletePhasesFrom(CPhaseList& phases, std::size_t row, int column,
                        CCalculationParameter& calculation)
{
    CompletePhase(phases, row, column, calculation);
    // Later rows complete from their end speed, and each reuses the record the previous call left.
    for (std::size_t later = row + 1; later < phases.size(); ++later)
        CompletePhase(phases, later, CycleColumnMaxSpeed, calculation);
}

float PositionChange(const CRouteParameter& phase)
{
    // Example: end speed -2 with distance 10 gives -10; an empty phase ending at -1 also gives
    // -10, while an empty phase starting at -1 and ending at 0 gives 0.
    const bool empty = IsEmptyPhase(phase);
    if (phase.MaxSpeed < 0.0f || (phase.PreviousSpeed < 0.0f && !empty))
        return -phase.Distance;
    return empty ? 0.0f : phase.Distance;
}

std::vector<float> PrepareCycleRows(CPhaseList& phases, const CAskSplit& askSplit)
{
    std::vector<float> positions;
    positions.reserve(phases.size());
    float position = 0.0f;
    for (std::size_t r = 0; r < phases.size(); ++r) {
        // A split inserts the from-standstill half at r + 1, and the loop then visits it as its
        // own row, because the size is read on every pass.
        if (phases[r].MotionTime > 0.0f && ReversesWithin(phases, r)) {
            if (!askSplit(r) || !SplitTimed(phases, r, phases[r].PreviousSpeed))
                phases[r].MaxSpeed = 0.0f;
        }
        // The reference is taken after a possible insert, which may have moved the elements.
        CRouteParameter& phase = phases[r];
        position += PositionChange(phase);
        positions.push_back(position);
        if (r > 0) {
            float previous = 0.0f;
            for (std::size_t before = r; before-- > 0;)
                if (!IsEmptyPhase(phases[before])) {
                    previous = phases[before].MaxSpeed;
                    break;
                }
            phase.PreviousSpeed = previous;
        }
    }
    return positions;
}

std::size_t InsertPhase(CPhaseList& phases, std::size_t row)
{
    // Example: three phases and row 7 give at = 3, an append; an empty list gives at = 0 and speed
    // 0.
    const std::size_t at = std::min(row + 1, phases.size());
    // The new phase holds the speed the axis has there, so that it changes
    // nothing until it is filled in: ending at rest after a move it would be
    // a change of speed in no time.
    float speed = 0.0f;
    for (std::size_t before = at; before-- > 0;)
        if (!IsEmptyPhase(phases[before])) {
            speed = phases[before].MaxSpeed;
            break;
        }
    CRouteParameter phase;
    phase.MaxSpeed = speed;
    phase.PreviousSpeed = speed;
    phases.insert(phases.begin() + static_cast<std::ptrdiff_t>(at), phase);
    return at;
}

SDeleteOutcome DeletePhase(CPhaseList& phases, std::size_t row, std::size_t& phaseIndex)
{
    SDeleteOutcome outcome;
    bool removedNotEmpty = false;
    // Resetting instead of erasing keeps the list non-empty, so count - 1 below stays valid.
    if (phases.size() <= 1) {
        // The cycle keeps at least one phase: the last one is emptied instead.
        phases.assign(1, CRouteParameter());
    } else if (row < phases.size()) {
        removedNotEmpty = !IsEmptyPhase(phases[row]);
        phases.erase(phases.begin() + static_cast<std::ptrdiff_t>(row));
    }

    const std::size_t count = phases.size();
    // A phaseIndex of 0 resets the first phase's start speed; otherwise an empty phase now at row
    // takes the end speed of the nearest earlier phase with motion time.
    if (phaseIndex == 0) {
        phases[0].PreviousSpeed = 0.0f;
    } else if (phaseIndex < count && row < count && IsEmptyPhase(phases[row])) {
        for (std::size_t before = row; before-- > 0;)
            if (!IsEmptyPhase(phases[before])) {
                phases[row].PreviousSpeed = phases[before].MaxSpeed;
                break;
            }
    }
    phaseIndex = std::min(phaseIndex, count - 1);

    // A phase with motion time now at row starts from the end speed of the row directly before it,
    // timed or not, and is split when that start speed reverses its motion.
    if (row < count && !IsEmptyPhase(phases[row])) {
        phases[row].PreviousSpeed = row > 0 ? phases[row - 1].MaxSpeed : 0.0f;
        outcome.Target = row;
        if (ReversesWithin(phases, row) && SplitTimed(phases, row, phases[row].PreviousSpeed))
            outcome.Split = true;
    } else {
        // Example: deleting the non-empty row 1 of three phases and leaving an empty phase there
        // gives target 0; deleting a non-empty last row leaves row == count and also steps back
        // one row.
        outcome.Target = removedNotEmpty && row > 0 ? row - 1 : row;
    }
    return outcome;
}

CCycleHistory::CCycleHistory(SCycleState initial)
{
    m_states.push_back(std::move(initial));
}

// Only the phases are compared, so a change of PhaseIndex alone records nothing.
bool CCycleHistory::Record(SCycleState state)
{
    // Moving from row to row edits nothing.
    if (!PhaseListsDiffer(state.Phases, m_states[m_position].Phases))
        return false;
    // Cuts the states after the current one, dropping what Redo could have brought back.
    m_states.resize(m_position + 1);
    m_states.push_back(std::move(state));
    // At most Depth + 1 states are kept, which is Depth undo steps: a 102nd state drops the oldest
    // and leaves the position at 100.
    if (m_states.size() > Depth + 1)
        m_states.erase(m_states.begin());
    m_position = m_states.size() - 1;
    return true;
}

const SCycleState& CCycleHistory::Undo()
{
    if (CanUndo())
        --m_position;
    return m_states[m_position];
}

const SCycleState& CCycleHistory::Redo()
{
    if (CanRedo())
        ++m_position;
    return m_states[m_position];
}

std::vector<std::pair<double, double>> JerkRampInnerPoints(double t0, double v0, double t1,
                                                           double v1, float jerkPercent)
{
    std::vector<std::pair<double, double>> points;
    const double duration = t1 - t0;
    // The negated comparison also returns no points for a NaN share.
    if (!(jerkPercent > 0.0f) || !(duration > 0.0) || v1 == v0 || !std::isfinite(duration) ||
        !std::isfinite(v1 - v0))
        return points;
    const double share = std::min(static_cast<double>(jerkPercent), 100.0) / 100.0;
    const double jerkTime = share * duration / 2.0;
    // The two jerk parts together gain what jerkTime of constant acceleration would, so the speed
    // change equals peak * (duration - jerkTime). Example: 0 to 1 m/s over 100 ms at 50 % gives
    // jerkTime 25 and peak 1/75.
    const double peak = (v1 - v0) / (duration - jerkTime); // m/s per ms
    const int n = RampPointsPerJerkPart;
    points.reserve(2 * std::size_t(n));
    // Speeding up out of the ramp's start ...
    for (int k = 1; k <= n; ++k) {
        const double tau = jerkTime * k / n;
        points.emplace_back(t0 + tau, v0 + peak * tau * tau / (2.0 * jerkTime));
    }
    // ... at the constant acceleration, when there is such a part, ...
    if (duration - jerkTime > jerkTime)
        points.emplace_back(t1 - jerkTime, v1 - peak * jerkTime / 2.0);
    // ... and easing into the end speed, whose point is the caller's.
    for (int k = n - 1; k >= 1; --k) {
        const double rest = jerkTime * k / n;
        points.emplace_back(t1 - rest, v1 - peak * rest * rest / (2.0 * jerkTime));
    }
    return points;
}

SCycleProfile ComputeCycleProfile(const CPhaseList& phases)
{
    SCycleProfile profile;
    profile.Points.reserve(phases.size() + 2);
    profile.Ends.reserve(phases.size() + 2);
    const auto addEnd = [&profile](double t, double v) {
        profile.Ends.push_back(profile.Points.size());
        profile.Points.emplace_back(t, v);
    };
    addEnd(0.0, 0.0);
    float t = 0.0f;
    float vmax = 0.0f;
    float vmin = 0.0f;
    float speed = 0.0f; // of the nearest phase so far that takes time
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const float startTime = t;
        const float startSpeed = speed;
        // A phase without motion time keeps the previous speed, so its end point repeats the last
        // speed at the same time.
        if (phases[i].MotionTime != 0.0f)
            speed = phases[i].MaxSpeed;
        t += phases[i].MotionTime;
        for (const auto& point :
             JerkRampInnerPoints(startTime, startSpeed, t, speed, phases[i].JerkPercent))
            profile.Points.push_back(point);
        addEnd(t, speed);
        // The final end point is added a second time; with no phases, only (0, 0) is added.
        if (i + 1 == phases.size())
            addEnd(t, speed);
        vmax = std::max(vmax, speed);
        vmin = std::min(vmin, speed);
    }
    // vmin and vmax start at 0, so the speed axis always includes 0. Example: speeds 2 and -1 give
    // a margin of 0.15 and a range of -1.15 to 2.15.
    const float margin = (vmax - vmin) / 20.0f;
    profile.SpeedLower = vmin - margin;
    profile.SpeedUpper = vmax + margin;
    if (profile.SpeedLower == profile.SpeedUpper) {
        profile.SpeedLower = -1.0;
        profile.SpeedUpper = 1.0;
    }
    profile.TimeLower = -t / 100.0f;
    // Example: 500 ms of motion gives -5 to 505 ms, and a cycle without time gives 0 to 1000.
    profile.TimeUpper = t > 0.0f ? t + t / 100.0f : t / 100.0f + 1000.0f;
    return profile;
}

bool PhaseListsDiffer(const CPhaseList& a, const CPhaseList& b)
{
    // The comparison is exact, and 0 equals -0, so flipping the sign of a zero records no history
    // step.
    if (a.size() != b.size())
        return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const CRouteParameter& x = a[i];
        const CRouteParameter& y = b[i];
        if (x.Distance != y.Distance || x.MotionTime != y.MotionTime || x.MaxSpeed != y.MaxSpeed ||
            x.PreviousSpeed != y.PreviousSpeed || x.Acceleration != y.Acceleration ||
            x.AccelerationTime != y.AccelerationTime || x.Force != y.Force ||
            x.JerkPercent != y.JerkPercent)
            return true;
    }
    return false;
}

} // namespace Veltrano::Torvana
