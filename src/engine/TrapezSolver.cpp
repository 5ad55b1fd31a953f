/*
 * Recognises a cycle that is a single symmetric trapezoidal move, and in CTrapezSolver checks,
 * completes and expands the six quantities of such a move. Times are in ms, distance in mm, speed
 * in m/s and acceleration in m/s², so v = a·ta/1000 and each ramp covers v·ta/2 mm. CheckField
 * runs on each committed value, and Complete derives what the chosen method leaves open; both
 * queue their outcome as effects that TakeEffects hands over in order. BuildPhases writes the move
 * as phases, and RecogniseTrapezMove reads such phases back into values.
 */
#include "engine/TrapezSolver.h"

#include <cmath>
#include <utility>

namespace Veltrano::Torvana {

namespace {

float NarrowSqrt(float value)
{
    return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

// Equal but for the rounding of a value written to a file and read back (six
// significant digits) or derived once more; zero only equals zero.
bool Near(float a, float b)
{
    // The tolerance is 1e-4 of the larger magnitude: 1000 matches 1000.1 but not 1000.2.
    return std::fabs(a - b) <= 1e-4f * std::fmax(std::fabs(a), std::fabs(b));
}

} // namespace

std::optional<TrapezValues> RecogniseTrapezMove(const std::vector<CRouteParameter>& phases)
{
    // Acceleration and deceleration are required; a constant phase and a rest add at most two
    // more.
    if (phases.size() < 2 || phases.size() > 4)
        return std::nullopt;
    const CRouteParameter& accelerate = phases[0];
    const float v = accelerate.MaxSpeed;
    const float ta = accelerate.MotionTime;
    const float a = accelerate.Acceleration;
    // The first phase ramps from standstill with a = v/ta·1000 over v·ta/2 mm: v = 0.5 m/s and ta
    // = 200 ms give 2.5 m/s² and 50 mm.
    if (!(v > 0 && ta > 0 && a > 0) || accelerate.PreviousSpeed != 0 ||
        !Near(accelerate.AccelerationTime, ta) || !Near(a, v / ta * 1000.0f) ||
        !Near(accelerate.Distance, v * 0.5f * ta))
        return std::nullopt;

    std::size_t next = 1;
    float constantTime = 0;
    float distance = accelerate.Distance;
    const CRouteParameter& second = phases[next];
    // A non-zero speed marks a constant phase at v; with speed 0 the second phase is already the
    // deceleration.
    if (second.MaxSpeed != 0) {
        if (!Near(second.MaxSpeed, v) || !Near(second.PreviousSpeed, v) ||
            !(second.MotionTime > 0) || second.Acceleration != 0 || second.AccelerationTime != 0 ||
            !Near(second.Distance, second.MotionTime * v))
            return std::nullopt;
        constantTime = second.MotionTime;
        distance += second.Distance;
        ++next;
    }

    if (next >= phases.size())
        return std::nullopt;
    const CRouteParameter& decelerate = phases[next++];
    // The deceleration mirrors the ramp up: same time, same positive acceleration, same distance,
    // ending at speed 0.
    if (decelerate.MaxSpeed != 0 || !Near(decelerate.PreviousSpeed, v) ||
        !Near(decelerate.MotionTime, ta) || !Near(decelerate.AccelerationTime, ta) ||
        !Near(decelerate.Acceleration, a) || !Near(decelerate.Distance, accelerate.Distance))
        return std::nullopt;
    distance += decelerate.Distance;

    float restTime = 0;
    // Only a rest may follow, with time and no speed or distance.
    if (next < phases.size()) {
        const CRouteParameter& rest = phases[next++];
        if (!(rest.MotionTime > 0) || rest.MaxSpeed != 0 || rest.PreviousSpeed != 0 ||
            rest.Distance != 0)
            return std::nullopt;
        restTime = rest.MotionTime;
    }
    if (next != phases.size())
        return std::nullopt;

    TrapezValues move;
    move.AccelTime = ta;
    move.MotionTime = ta * 2.0f + constantTime;
    move.RestTime = restTime;
    move.Distance = distance;
    move.Acceleration = a;
    move.MaxSpeed = v;
    return move;
}

CTrapezSolver::CTrapezSolver(const TrapezValues& values, ETrapezMethod method)
    : m_values(values), m_method(method)
{}

float CTrapezSolver::Get(int field) const
{
    switch (field) {
    case TrapezAccelTime:
        return m_values.AccelTime;
    case TrapezMotionTime:
        return m_values.MotionTime;
    case TrapezRestTime:
        return m_values.RestTime;
    case TrapezDistance:
        return m_values.Distance;
    case TrapezAcceleration:
        return m_values.Acceleration;
    case TrapezMaxSpeed:
        return m_values.MaxSpeed;
    default:
        return 0;
    }
}

void CTrapezSolver::Set(int field, float value)
{
    switch (field) {
    case TrapezAccelTime:
        m_values.AccelTime = value;
        break;
    case TrapezMotionTime:
        m_values.MotionTime = value;
        break;
    case TrapezRestTime:
        m_values.RestTime = value;
        break;
    case TrapezDistance:
        m_values.Distance = value;
        break;
    case TrapezAcceleration:
        m_values.Acceleration = value;
        break;
    case TrapezMaxSpeed:
        m_values.MaxSpeed = value;
        break;
    default:
        break;
    }
}

std::vector<TrapezEffect> CTrapezSolver::TakeEffects()
{
    // Hands over the queued effects and empties the queue, so each batch is carried out once.
    return std::exchange(m_effects, {});
}

void CTrapezSolver::Emit(TrapezEffect::Kind kind)
{
    m_effects.push_back(TrapezEffect{kind, 0, 0});
}

void CTrapezSolver::ShowError(int textId, int focusField)
{
    // An error always takes the OK button away as well.
    m_effects.push_back(TrapezEffect{TrapezEffect::Kind::ShowError, textId, focusField});
    Emit(TrapezEffect::Kind::DisableOk);
}

bool CTrapezSolver::HasSpeedAccelDistance() const
{
    const TrapezValues& q = m_values;
    return q.MaxSpeed > 0 && q.Acceleration > 0 && q.Distance > 0;
}

bool CTrapezSolver::IsComplete() const
{
    const TrapezValues& q = m_values;
    // Non-zero is enough here, negatives included, and the rest time plays no part;
    // HasSpeedAccelDistance wants values above 0.
    return q.MaxSpeed != 0 && q.Acceleration != 0 && q.MotionTime != 0 && q.Distance != 0 &&
           q.AccelTime != 0;
}

// Acceleration time of the triangle profile that covers the distance with the
// given acceleration, never reaching a constant speed.
float CTrapezSolver::TriangleAccelTime() const
{
    const TrapezValues& q = m_values;
    // Two ramps with no constant phase cover a·ta², so ta = √(s/a), with s in mm: s = 50 mm and a
    // = 2.5 m/s² give √0.02 s ≈ 141.4 ms.
    return NarrowSqrt(q.Distance / (q.Acceleration * 1000.0f)) * 1000.0f;
}

void CTrapezSolver::Complete()
{
    TrapezValues& q = m_values;
    if (!IsTimeMethod()) {
        if (!HasSpeedAccelDistance()) {
            Emit(TrapezEffect::Kind::DisableOk);
            Emit(TrapezEffect::Kind::Redisplay);
            return;
        }
        // v = 0.5 m/s and a = 2.5 m/s² give ta = 200 ms, and the two ramps then cover ta·v = 100
        // mm.
        q.AccelTime = q.MaxSpeed / q.Acceleration * 1000.0f;
        // s = 50 mm is shorter than that, so the triangle gives ta ≈ 141.4 ms, v ≈ 0.354 m/s and
        // tm ≈ 282.8 ms.
        if (q.Distance - q.AccelTime * q.MaxSpeed < 0) {
            // Too short to reach the speed: the move becomes a triangle.
            q.AccelTime = TriangleAccelTime();
            q.MaxSpeed = q.AccelTime / 1000.0f * q.Acceleration;
            q.MotionTime = q.AccelTime + q.AccelTime;
            Emit(TrapezEffect::Kind::HideError);
            Emit(TrapezEffect::Kind::EnableOk);
            Emit(TrapezEffect::Kind::Redisplay);
            return;
        }
        // The remaining distance at v: s = 300 mm leaves 200/0.5 = 400 ms, so tm = 800 ms; a
        // remainder below 1 µs is set to 0.
        float constantTime = (q.Distance - q.AccelTime * q.MaxSpeed) / q.MaxSpeed;
        if (std::fabs(constantTime) < 0.001f)
            constantTime = 0;
        q.MotionTime = q.AccelTime * 2.0f + constantTime;
        // In this method the check never reports an error; it queues its own hide, enable and
        // redisplay effects before those below.
        if (CheckAccelerationTime(TrapezDistance)) {
            Emit(TrapezEffect::Kind::Redisplay);
            return;
        }
        if (q.MaxSpeed != 0 && q.Acceleration != 0 && q.Distance != 0) {
            Emit(TrapezEffect::Kind::HideError);
            Emit(TrapezEffect::Kind::EnableOk);
        } else {
            Emit(TrapezEffect::Kind::DisableOk);
        }
        Emit(TrapezEffect::Kind::Redisplay);
        return;
    }

    if (!(q.AccelTime > 0 && q.MotionTime > 0 && q.Distance > 0)) {
        Emit(TrapezEffect::Kind::DisableOk);
        Emit(TrapezEffect::Kind::Redisplay);
        return;
    }
    // With tm below 2·ta the check shows AccelTimeInvalid, because the field passed is not the
    // acceleration time, and nothing is derived.
    if (CheckAccelerationTime(TrapezDistance)) {
        Emit(TrapezEffect::Kind::Redisplay);
        return;
    }
    // The distance of a symmetric trapezoid is v * (tm - ta).
    q.Acceleration = q.Distance / ((q.MotionTime - q.AccelTime) * q.AccelTime) * 1000.0f;
    // From s = v·(tm − ta) and v = a·ta/1000: ta = 200, tm = 800 and s = 300 give a = 2.5 m/s² and
    // v = 0.5 m/s.
    q.MaxSpeed = q.Acceleration * q.AccelTime / 1000.0f;
    if (IsComplete()) {
        Emit(TrapezEffect::Kind::HideError);
        Emit(TrapezEffect::Kind::EnableOk);
    } else {
        Emit(TrapezEffect::Kind::DisableOk);
    }
    Emit(TrapezEffect::Kind::Redisplay);
}

bool CTrapezSolver::CheckAccelerationTime(int field)
{
    TrapezValues& q = m_values;
    // Both ramps must fit in tm; tm = 2·ta exactly is a triangle and passes.
    if (q.AccelTime * 2.0f > q.MotionTime) {
        if (IsTimeMethod() && q.MotionTime > 0) {
            ShowError(field == TrapezAccelTime ? TrapezMsgAccelTimeTooLong
                                               : TrapezMsgAccelTimeInvalid);
            return true;
        }
        // The triangle needs a positive acceleration and a distance of at least 0;
        // without them its time is not finite, so the move stays as it is and
        // counts as incomplete below.
        if (!IsTimeMethod() && q.Acceleration > 0 && q.Distance >= 0) {
            // The stored acceleration time is left alone: the next Complete()
            // derives it again from speed and acceleration.
            const float triangleTime = TriangleAccelTime();
            q.MotionTime = triangleTime * 2.0f;
            q.MaxSpeed = triangleTime / 1000.0f * q.Acceleration;
            Emit(TrapezEffect::Kind::HideError);
            Emit(TrapezEffect::Kind::EnableOk);
            Emit(TrapezEffect::Kind::Redisplay);
            return false;
        }
    }
    // No conflict, or one left as it is: the error line is cleared, and OK is allowed only when v,
    // a and s are all above 0.
    Emit(TrapezEffect::Kind::HideError);
    if (HasSpeedAccelDistance())
        Emit(TrapezEffect::Kind::EnableOk);
    Emit(TrapezEffect::Kind::Redisplay);
    return false;
}

void CTrapezSolver::CheckField(int field)
{
    TrapezValues& q = m_values;
    // ShowError also disables OK and sends the focus back to the refused field.
    if (Get(field) < 0) {
        ShowError(TrapezMsgNegativeValue, field);
        Emit(TrapezEffect::Kind::Redisplay);
        return;
    }
    Emit(TrapezEffect::Kind::HideError);

    // A zero in one of the four profile quantities voids the other three; the
    // user starts the profile again from there.
    if ((field == TrapezAccelTime || field == TrapezMotionTime || field == TrapezAcceleration ||
         field == TrapezMaxSpeed) &&
        Get(field) == 0) {
        // Distance and rest time are kept.
        q.AccelTime = 0;
        q.MotionTime = 0;
        q.Acceleration = 0;
        q.MaxSpeed = 0;
        Emit(TrapezEffect::Kind::Redisplay);
        return;
    }

    const bool complete = IsComplete();
    // An incomplete profile after a new acceleration time only disables OK, with a warning that
    // moves no focus when ta exceeds half of a known tm.
    if (field == TrapezAccelTime && !complete) {
        Emit(TrapezEffect::Kind::DisableOk);
        if (q.AccelTime * 2.0f > q.MotionTime && q.MotionTime > 0)
            ShowError(TrapezMsgAccelTimeTooLong);
        Emit(TrapezEffect::Kind::Redisplay);
        return;
    }
    if (!complete)
        Emit(TrapezEffect::Kind::DisableOk);
    // Passing TrapezMaxSpeed makes a times-method conflict show AccelTimeInvalid.
    if (!CheckAccelerationTime(TrapezMaxSpeed)) {
        if (HasSpeedAccelDistance())
            Emit(TrapezEffect::Kind::EnableOk);
        Emit(TrapezEffect::Kind::HideError);
    }
    Emit(TrapezEffect::Kind::Redisplay);
}

void CTrapezSolver::BuildPhases(std::vector<CRouteParameter>& phases, std::size_t& phaseIndex)
{
    const TrapezValues& q = m_values;
    // The phases from phaseIndex to the end (none when phaseIndex is past the end) follow the
    // move's phases once the list is rebuilt.
    std::vector<CRouteParameter> kept;
    if (phaseIndex < phases.size())
        kept.assign(phases.begin() + static_cast<std::ptrdiff_t>(phaseIndex), phases.end());

    phases.clear();
    // Starts at 4 phases, one less for each of the constant phase and the rest that is left out.
    m_trapezPhaseCount = 4;

    CRouteParameter accelerate;
    accelerate.Distance = q.MaxSpeed * 0.5f * q.AccelTime;
    accelerate.MotionTime = q.AccelTime;
    accelerate.MaxSpeed = q.MaxSpeed;
    accelerate.PreviousSpeed = 0;
    accelerate.Acceleration = q.Acceleration;
    accelerate.AccelerationTime = q.AccelTime;
    phases.push_back(accelerate);

    CRouteParameter constant;
    constant.MotionTime = q.MotionTime - q.AccelTime * 2.0f;
    constant.Distance = (q.MotionTime - q.AccelTime * 2.0f) * q.MaxSpeed;
    constant.MaxSpeed = q.MaxSpeed;
    constant.PreviousSpeed = q.MaxSpeed;
    constant.Acceleration = 0;
    constant.AccelerationTime = 0;
    // Left out when tm = 2·ta; ta = 200 ms, tm = 800 ms and v = 0.5 m/s give 400 ms over 200 mm.
    if (constant.Distance > 0)
        phases.push_back(constant);
    else
        --m_trapezPhaseCount;

    // The deceleration carries a positive acceleration; the direction follows
    // from the maximum speed lying below the previous speed.
    CRouteParameter decelerate;
    decelerate.Distance = q.MaxSpeed * 0.5f * q.AccelTime;
    decelerate.MotionTime = q.AccelTime;
    decelerate.MaxSpeed = 0;
    decelerate.PreviousSpeed = q.MaxSpeed;
    decelerate.Acceleration = q.Acceleration;
    decelerate.AccelerationTime = q.AccelTime;
    phases.push_back(decelerate);

    if (q.RestTime > 0) {
        CRouteParameter rest;
        rest.MotionTime = q.RestTime;
        phases.push_back(rest);
    } else {
        --m_trapezPhaseCount;
    }

    phases.insert(phases.end(), kept.begin(), kept.end());

    // Drops the empty placeholder phase the main window keeps for an empty cycle.
    for (auto it = phases.begin(); it != phases.end(); ++it) {
        // Only the first phase without time is removed; the break also stops any use of the
        // iterator that erase invalidated.
        if (it->MotionTime == 0) {
            phases.erase(it);
            break;
        }
    }
    // Chains the speeds, so the first kept phase starts at the move's last MaxSpeed.
    for (std::size_t i = 1; i < phases.size(); ++i)
        phases[i].PreviousSpeed = phases[i - 1].MaxSpeed;

    // The move's phases lead the list, so this is the index of its last one: 3 with a constant
    // phase and a rest, 1 with neither.
    phaseIndex = static_cast<std::size_t>(m_trapezPhaseCount - 1);
}

} // namespace Veltrano::Torvana
