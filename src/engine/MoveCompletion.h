#pragma once
// Completes the six motion quantities of one move (motion time, acceleration
// time, previous speed, distance, maximum speed, acceleration) from those that
// are set, assuming a constant acceleration from the previous to the maximum
// speed. The quantities are identified by the control ids of the main window's
// motion fields.

#include "records/CalculationParameter.h"
#include "resource/ControlIds.h"

namespace Veltrano::Torvana {

enum MoveField : int
{
    MoveMaxSpeed = IDC_MAX_SPEED,           // m/s
    MoveAcceleration = IDC_ACCELERATION,    // m/s2
    MoveMotionTime = IDC_MOTION_TIME,       // ms
    MoveAccelTime = IDC_ACCEL_TIME,         // ms
    MovePreviousSpeed = IDC_PREVIOUS_SPEED, // m/s
    MoveDistance = IDC_DISTANCE,            // mm
    MovePhaseForce = IDC_PHASE_FORCE,       // N, takes no part in the completion
};

// The window that shows the motion fields. Without one the completion works on
// the record alone.
class IMoveFieldHost
{
public:
    virtual ~IMoveFieldHost() = default;
    // Fields -> calculation record.
    virtual void ReadMoveFields() = 0;
    // Marks the edit control of that id as changed; false when there is none.
    virtual bool MarkFieldChanged(int controlId) = 0;
    // Calculation record -> fields.
    virtual void WriteMoveFields() = 0;
};

class CMoveCompletion
{
public:
    // Set by a caller that hands over values which are not in the fields.
    bool CalledFromCycleGrid = false;
    // Cleared by a caller that does not want the window's fields read first.
    bool ReadFieldsFirst = true;
    // The value last handed over; kept for the caller, not used here.
    float LastValue = 0;

    // fieldId names the quantity just set. Returns true when the quantities were
    // completed and written back to the host.
    bool CompleteMove(CCalculationParameter& calc, int fieldId, float value,
                      IMoveFieldHost* host = nullptr);
};

} // namespace Veltrano::Torvana
