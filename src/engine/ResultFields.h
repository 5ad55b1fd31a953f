#pragma once
// The figures an evaluation leaves in the records, by the id of the field
// that shows them: which member of which record the field shows, and how. The
// window's fields and the texts the report's sink receives go by this one
// table, so that a field cannot show one member on screen and another in a
// file or on the command line.
//
// Not here: the effective torque, which the report writes once the cycle is
// done and reads back from its field; the rotor inertia, which is the brake
// variant's when the brake is counted; the status, a word.

#include "catalogue/MotorData.h"
#include "records/CalculationParameter.h"
#include "records/PulleyParameter.h"
#include "resource/ControlIds.h"

namespace Veltrano::Torvana {

enum class EResultFormat
{
    // Three decimals, as every result field shows its figure.
    Decimals,
    // The motor's catalogue figures: no more digits than the value has. The
    // window reads them back from their fields.
    ShortFloat,
};

template <class TRecord> struct CResultBinding
{
    int FieldId;
    float TRecord::*Member;
    EResultFormat Format;
};

inline constexpr CResultBinding<CCalculationParameter> CalculationResultBindings[] = {
    {IDC_MAX_BELT_SPEED, &CCalculationParameter::MaxBeltSpeed, EResultFormat::Decimals},
    {IDC_MAX_BELT_FORCE, &CCalculationParameter::MaxBeltForce, EResultFormat::Decimals},
    {IDC_FRICTION_TORQUE, &CCalculationParameter::MaxFrictionTorque, EResultFormat::Decimals},
    {IDC_ACCEL_TORQUE, &CCalculationParameter::MaxAccelTorque, EResultFormat::Decimals},
    {IDC_MAX_TORQUE, &CCalculationParameter::MaxTotalTorque, EResultFormat::Decimals},
    {IDC_LIFT_TORQUE, &CCalculationParameter::MaxLiftTorque, EResultFormat::Decimals},
    {IDC_LOAD_INERTIA, &CCalculationParameter::ReflectedInertia, EResultFormat::Decimals},
    {IDC_INERTIA_RATIO, &CCalculationParameter::InertiaRatio, EResultFormat::Decimals},
    {IDC_MECHANICAL_POWER, &CCalculationParameter::MechanicalPower, EResultFormat::Decimals},
    {IDC_MOTOR_REVS, &CCalculationParameter::MaxMotorRevs, EResultFormat::Decimals},
    {IDC_MEAN_MOTOR_REVS, &CCalculationParameter::MeanMotorRevsShown, EResultFormat::Decimals},
    {IDC_GEAR_OUTPUT_REVS, &CCalculationParameter::MaxGearOutputRevs, EResultFormat::Decimals},
    {IDC_PULLEY_OUTPUT_REVS, &CCalculationParameter::MaxPulleyOutputRevs, EResultFormat::Decimals},
    // The limit of the move shown; a report over a cycle that takes time
    // shows the cycle's maximum in its place.
    {IDC_MAX_GEAR_RATIO, &CCalculationParameter::GearRatioLimit, EResultFormat::Decimals},
};

// The pulley stage's results, of the active pulley record.
inline constexpr CResultBinding<CPulleyParameter> PulleyResultBindings[] = {
    {IDC_PULLEY_INERTIA, &CPulleyParameter::TotalInertia, EResultFormat::Decimals},
    {IDC_PULLEY_EFFECTIVE_TEETH, &CPulleyParameter::EffectiveTeeth, EResultFormat::Decimals},
    {IDC_BELT_LENGTH, &CPulleyParameter::BeltLength, EResultFormat::Decimals},
};

inline constexpr CResultBinding<MotorData> MotorResultBindings[] = {
    {IDC_MOTOR_REST_CURRENT, &MotorData::RestCurrent, EResultFormat::Decimals},
    {IDC_MOTOR_STATIC_TORQUE, &MotorData::StaticTorque, EResultFormat::ShortFloat},
    {IDC_MOTOR_RATED_TORQUE, &MotorData::RatedLoadTorque, EResultFormat::ShortFloat},
    {IDC_MOTOR_MAX_TORQUE, &MotorData::MaxLoadTorque, EResultFormat::ShortFloat},
    {IDC_MOTOR_RATED_REVS, &MotorData::RatedRevs, EResultFormat::ShortFloat},
    {IDC_TORQUE_CONSTANT, &MotorData::TorqueConstant, EResultFormat::ShortFloat},
    {IDC_MOTOR_FLANGE, &MotorData::Flange, EResultFormat::ShortFloat},
    {IDC_MOTOR_MASS, &MotorData::Mass, EResultFormat::ShortFloat},
};

// What the results are called outside the window: the key of the command
// line's JSON and the caption of its text output, with the unit as the text
// shows it (Latin-1). In the order the JSON lists them.
struct CResultName
{
    int FieldId;
    const char* Key;
    const char* Caption;
    const char* Unit;
};

inline constexpr CResultName ResultNames[] = {
    {IDC_EFFECTIVE_TORQUE, "EffectiveTorque", "Eff. torque over cycle", "Nm"},
    {IDC_MAX_TORQUE, "MaxTorque", "Max. torque", "Nm"},
    {IDC_ACCEL_TORQUE, "AccelTorque", "Accel. torque", "Nm"},
    {IDC_FRICTION_TORQUE, "FrictionTorque", "Friction torque", "Nm"},
    {IDC_LIFT_TORQUE, "LiftTorque", "Vert. torque rise", "Nm"},
    {IDC_LOAD_INERTIA, "LoadInertia", "Load inertia", "kgcm\xB2"},
    {IDC_INERTIA_RATIO, "InertiaRatio", "Inertia ratio (lambda)", ""},
    {IDC_MECHANICAL_POWER, "MechanicalPower", "Mechanical power", "kW"},
    {IDC_MOTOR_REVS, "MaxMotorRevs", "Max. motor revs", "rpm"},
    {IDC_MEAN_MOTOR_REVS, "MeanMotorRevs", "Mean motor revs", "rpm"},
    {IDC_GEAR_OUTPUT_REVS, "MaxGearOutputRevs", "Max. gear output revs", "rpm"},
    {IDC_PULLEY_OUTPUT_REVS, "MaxPulleyOutputRevs", "Max. pulley output revs", "rpm"},
    {IDC_MAX_GEAR_RATIO, "MaxGearRatio", "Max. gear ratio", ""},
    {IDC_MAX_BELT_SPEED, "MaxBeltSpeed", "Max. belt speed", "m/s"},
    {IDC_MAX_BELT_FORCE, "MaxBeltForce", "Max. belt force", "N"},
    {IDC_ROTOR_INERTIA, "RotorInertia", "Rotor inertia", "kgcm\xB2"},
    {IDC_MOTOR_REST_CURRENT, "RestCurrent", "Rest current", "A"},
};

// The names of result field fieldId; null for a field without.
inline const CResultName* FindResultName(int fieldId)
{
    for (const CResultName& name : ResultNames)
        if (name.FieldId == fieldId)
            return &name;
    return nullptr;
}

} // namespace Veltrano::Torvana
