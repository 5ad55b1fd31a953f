#pragma once
// The numbers a user enters into a project, by the id of the field that shows
// them: which member of which record the field is bound to, and the attribute
// the project file keeps it under. One table for every front end: the
// window's fields and the mechanism pages bind through it, so a field cannot
// be bound to one member on screen and stand for another elsewhere.

#include "project/CycleOperations.h"
#include "records/CalculationParameter.h"
#include "records/GearboxParameter.h"
#include "records/MechanismParameters.h"
#include "records/PulleyParameter.h"
#include "records/RouteParameter.h"
#include "resource/ControlIds.h"

#include <span>

namespace Veltrano::Torvana {

template <class TRecord> struct CInputBinding
{
    int FieldId;
    float TRecord::*Member;
    const char* Key; // the attribute of the record's element in a project file
};

inline constexpr CInputBinding<CConveyorParameter> ConveyorBindings[] = {
    {IDC_CONVEYOR_LOAD_MASS, &CConveyorParameter::MassBand, "MassBand"},
    {IDC_CONVEYOR_FRICTION, &CConveyorParameter::FrictionCoeff, "FrictionCoeff"},
    {IDC_CONVEYOR_EXTRA_FORCE, &CConveyorParameter::ExtraFrictionForce, "ExtraFrictionForce"},
    {IDC_CONVEYOR_WHEEL_DIAMETER, &CConveyorParameter::WheelDiameter, "WheelDiameter"},
    {IDC_CONVEYOR_WHEEL_MASS, &CConveyorParameter::WheelMass, "WheelMass"},
    {IDC_CONVEYOR_WHEEL_COUNT, &CConveyorParameter::NumberOfWheels, "NumberOfWheels"},
    {IDC_CONVEYOR_EXTRA_INERTIA, &CConveyorParameter::ExtraInertia, "ExtraInertia"},
    {IDC_CONVEYOR_ANGLE, &CConveyorParameter::Angle, "Angle"},
};

inline constexpr CInputBinding<CSteeringRackParameter> SteeringRackBindings[] = {
    {IDC_RACK_STEERING_MASS, &CSteeringRackParameter::SteeringMass, "SteeringMass"},
    {IDC_RACK_LOAD_MASS, &CSteeringRackParameter::MassBand, "MassBand"},
    {IDC_RACK_FRICTION, &CSteeringRackParameter::FrictionCoeff, "FrictionCoeff"},
    {IDC_RACK_EXTRA_FORCE, &CSteeringRackParameter::ExtraFrictionForce, "ExtraFrictionForce"},
    {IDC_RACK_WHEEL_DIAMETER, &CSteeringRackParameter::WheelDiameter, "WheelDiameter"},
    {IDC_RACK_WHEEL_MASS, &CSteeringRackParameter::WheelMass, "WheelMass"},
    {IDC_RACK_WHEEL_COUNT, &CSteeringRackParameter::NumberOfWheels, "NumberOfWheels"},
    {IDC_RACK_EXTRA_INERTIA, &CSteeringRackParameter::ExtraInertia, "ExtraInertia"},
    {IDC_RACK_ANGLE, &CSteeringRackParameter::Angle, "Angle"},
};

inline constexpr CInputBinding<CBallScrewParameter> BallScrewBindings[] = {
    {IDC_SCREW_LOAD_MASS, &CBallScrewParameter::LoadMass, "LoadMass"},
    {IDC_SCREW_FRICTION, &CBallScrewParameter::FrictionCoeff, "FrictionCoeff"},
    {IDC_SCREW_EXTRA_FORCE, &CBallScrewParameter::ExtraFrictionForce, "ExtraFrictionForce"},
    {IDC_SCREW_PITCH, &CBallScrewParameter::Pitch, "Pitch"},
    {IDC_SCREW_DIAMETER, &CBallScrewParameter::Diameter, "Diameter"},
    {IDC_SCREW_LENGTH, &CBallScrewParameter::Length, "Length"},
    {IDC_SCREW_EFFICIENCY, &CBallScrewParameter::Efficiency, "Efficiency"},
    {IDC_SCREW_EXTRA_INERTIA, &CBallScrewParameter::ExtraInertia, "ExtraInertia"},
    {IDC_SCREW_ANGLE, &CBallScrewParameter::Angle, "Angle"},
};

inline constexpr CInputBinding<CGearboxParameter> GearboxBindings[] = {
    {IDC_GEAR_RATIO, &CGearboxParameter::Ratio, "Ratio"},
    {IDC_GEAR_MAX_TORQUE, &CGearboxParameter::MaxTorque, "MaxTorque"},
    {IDC_GEAR_RATED_TORQUE, &CGearboxParameter::RatedLoadTorque, "RatedLoadTorque"},
    {IDC_GEAR_NO_LOAD_TORQUE, &CGearboxParameter::NoLoadTorque, "NoLoadTorque"},
    {IDC_GEAR_INERTIA, &CGearboxParameter::Inertia, "Inertia"},
    {IDC_GEAR_MAX_INPUT_REVS, &CGearboxParameter::MaxInputRevs, "MaxInputRevs"},
    {IDC_GEAR_EFFICIENCY, &CGearboxParameter::Efficiency, "Efficiency"},
    {IDC_GEAR_FLANGE, &CGearboxParameter::Flange, "Flange"},
};

inline constexpr CInputBinding<CPulleyParameter> PulleyBindings[] = {
    {IDC_PULLEY_RATIO, &CPulleyParameter::Ratio, "Ratio"},
    {IDC_PULLEY_STITCH, &CPulleyParameter::Stitch, "Stitch"},
    {IDC_PULLEY_WIDTH, &CPulleyParameter::Width, "Width"},
    {IDC_PULLEY_MASS_PER_M, &CPulleyParameter::MassProM, "MassProM"},
    {IDC_PULLEY_EFFICIENCY, &CPulleyParameter::Efficiency, "Efficiency"},
    {IDC_WHEEL1_TEETH, &CPulleyParameter::Wheel1Teeth, "Wheel1Teeth"},
    {IDC_WHEEL2_TEETH, &CPulleyParameter::Wheel2Teeth, "Wheel2Teeth"},
    {IDC_PULLEY_SPACING, &CPulleyParameter::Spacing, "Spacing"},
    {IDC_WHEEL1_DIAMETER, &CPulleyParameter::Wheel1Diameter, "Wheel1Diameter"},
    {IDC_WHEEL2_DIAMETER, &CPulleyParameter::Wheel2Diameter, "Wheel2Diameter"},
};

inline constexpr CInputBinding<CCalculationParameter> CalculationBindings[] = {
    {IDC_EXTRA_MOTOR_INERTIA, &CCalculationParameter::ExtraMotorInertia, "ExtraMotorInertia"},
};

// The motion of the phase shown. The calculation record carries it while it is
// shown and computed; the phase keeps it, and the file keeps it with the
// phase. A value entered goes into the phase as the cycle grid's column of the
// same quantity takes it; the previous speed and the acceleration time have
// no column, as the completion derives them from the others.
struct CMotionBinding
{
    static constexpr int NoColumn = -1;

    int FieldId;
    float CCalculationParameter::*Member;
    float CRouteParameter::*PhaseMember;
    const char* Key; // the attribute of the phase's element in a project file
    int Column;      // ECycleColumn, or NoColumn
};

inline constexpr CMotionBinding MotionBindings[] = {
    {IDC_PREVIOUS_SPEED, &CCalculationParameter::PreviousSpeed, &CRouteParameter::PreviousSpeed,
     "PreviousSpeed", CMotionBinding::NoColumn},
    {IDC_MAX_SPEED, &CCalculationParameter::MaxSpeed, &CRouteParameter::MaxSpeed, "MaxSpeed",
     CycleColumnMaxSpeed},
    {IDC_PHASE_FORCE, &CCalculationParameter::PhaseForce, &CRouteParameter::Force, "Force",
     CycleColumnForce},
    {IDC_MOTION_TIME, &CCalculationParameter::MotionTime, &CRouteParameter::MotionTime,
     "MotionTime", CycleColumnMotionTime},
    {IDC_ACCELERATION, &CCalculationParameter::Acceleration, &CRouteParameter::Acceleration,
     "Acceleration", CycleColumnAcceleration},
    {IDC_ACCEL_TIME, &CCalculationParameter::AccelTime, &CRouteParameter::AccelerationTime,
     "AccelerationTime", CMotionBinding::NoColumn},
    {IDC_DISTANCE, &CCalculationParameter::Distance, &CRouteParameter::Distance, "Distance",
     CycleColumnDistance},
};

// The motion field fieldId; null when it is none.
inline const CMotionBinding* FindMotionBinding(int fieldId)
{
    for (const CMotionBinding& binding : MotionBindings)
        if (binding.FieldId == fieldId)
            return &binding;
    return nullptr;
}

// The member of record that field fieldId is bound to; null when the table
// has no such field.
template <class TRecord>
float* BoundInput(std::span<const CInputBinding<TRecord>> table, TRecord& record, int fieldId)
{
    for (const CInputBinding<TRecord>& binding : table)
        if (binding.FieldId == fieldId)
            return &(record.*binding.Member);
    return nullptr;
}

} // namespace Veltrano::Torvana
