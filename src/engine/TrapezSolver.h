#pragma once
// One symmetric trapezoidal point-to-point move: derives the missing
// quantities, rejects inconsistent input and turns the move into cycle phases.
// It has no user interface: every operation records effects (error line, OK
// button, focus, re-display) that the dialog carries out in the order given.

#include "records/CalculationParameter.h"
#include "records/RouteParameter.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace Veltrano::Torvana {

// The quantities are identified by the control ids of the trapezoid dialog.
enum TrapezField : int
{
    TrapezAccelTime = IDC_TRAPEZ_ACCEL_TIME,   // ms, acceleration time (= deceleration time)
    TrapezMotionTime = IDC_TRAPEZ_MOTION_TIME, // ms, acceleration + constant speed + deceleration
    TrapezRestTime = IDC_TRAPEZ_REST_TIME,     // ms, rest after the move
    TrapezDistance = IDC_TRAPEZ_DISTANCE,      // mm
    TrapezAcceleration = IDC_TRAPEZ_ACCELERATION, // m/s2 (= deceleration)
    TrapezMaxSpeed = IDC_TRAPEZ_MAX_SPEED,        // m/s
};

// Language text ids of the solver's error messages.
enum TrapezMessage : int
{
    // committed acceleration time > half the motion time
    TrapezMsgAccelTimeTooLong = IDS_TRAPEZ_ACCEL_TIME_TOO_LONG,
    // times method, acceleration time > half the motion time
    TrapezMsgAccelTimeInvalid = IDS_TRAPEZ_ACCEL_TIME_INVALID,
    TrapezMsgNegativeValue = IDS_TRAPEZ_NEGATIVE_VALUE, // committed value below 0
};

struct TrapezEffect
{
    enum class Kind
    {
        ShowError, // show language text textId in the error line
        HideError,
        EnableOk,
        DisableOk,
        Redisplay, // write all six quantities back into the fields
    };
    Kind kind = Kind::Redisplay;
    int textId = 0;     // ShowError only
    int focusField = 0; // ShowError only: field to move the focus to, 0 = leave it

    bool operator==(const TrapezEffect&) const = default;
};

// Which quantities of the move are given; the others are derived.
enum class ETrapezMethod : unsigned int
{
    SpeedAndAcceleration = 0, // acceleration, maximum speed, distance and rest time
    Times = 1,                // acceleration time, motion time, distance and rest time
};

// The dialog keeps its method in the calculation record's Method, number for
// number: the main window's "Enter time" is the speed-and-acceleration method
// here. Any other number in a file is the times method, as it is "Enter
// distance" in the main window.
inline ETrapezMethod TrapezMethodOf(EInputMethod method)
{
    return static_cast<ETrapezMethod>(method);
}

inline EInputMethod InputMethodOf(ETrapezMethod method)
{
    return static_cast<EInputMethod>(method);
}

struct TrapezValues
{
    float AccelTime = 0;    // ta
    float MotionTime = 0;   // tm
    float RestTime = 0;     // tr
    float Distance = 0;     // s
    float Acceleration = 0; // a
    float MaxSpeed = 0;     // v
};

// The move of a cycle that is exactly what BuildPhases makes of one move:
// accelerate from standstill, an optional phase at constant speed, decelerate
// to standstill, an optional rest, and nothing else. Nothing for any other
// cycle. The values agree with the phases to the precision a project file
// keeps them in.
std::optional<TrapezValues> RecogniseTrapezMove(const std::vector<CRouteParameter>& phases);

class CTrapezSolver
{
public:
    CTrapezSolver(const TrapezValues& values, ETrapezMethod method);

    TrapezValues& Values() { return m_values; }
    const TrapezValues& Values() const { return m_values; }
    // By field id; an unknown id reads 0 and is not written.
    float Get(int field) const;
    void Set(int field, float value);

    ETrapezMethod Method() const { return m_method; }
    void SetMethod(ETrapezMethod method) { m_method = method; }

    // Number of phases the last BuildPhases made from the move (4 before).
    int TrapezPhaseCount() const { return m_trapezPhaseCount; }

    // A new value was committed to field.
    void CheckField(int field);
    // Derives the dependent quantities of the current method.
    void Complete();
    // True when an error was reported.
    bool CheckAccelerationTime(int field);
    // Replaces the phases from phaseIndex on by the move and keeps the rest
    // after it; phaseIndex becomes the last phase made from the move.
    void BuildPhases(std::vector<CRouteParameter>& phases, std::size_t& phaseIndex);

    const std::vector<TrapezEffect>& Effects() const { return m_effects; }
    std::vector<TrapezEffect> TakeEffects();

private:
    bool IsTimeMethod() const { return m_method != ETrapezMethod::SpeedAndAcceleration; }
    bool HasSpeedAccelDistance() const;
    bool IsComplete() const;
    float TriangleAccelTime() const;

    void ShowError(int textId, int focusField = 0);
    void Emit(TrapezEffect::Kind kind);

    TrapezValues m_values;
    ETrapezMethod m_method = ETrapezMethod::SpeedAndAcceleration;
    int m_trapezPhaseCount = 4;
    std::vector<TrapezEffect> m_effects;
};

} // namespace Veltrano::Torvana
