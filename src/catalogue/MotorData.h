#pragma once
// The parameters of one catalogue motor as texts, and the numeric record of
// the selected motor that the calculation reads.

#include <map>
#include <string>

namespace Veltrano::Torvana {

// Parameter id to value text, as the motor file gives them.
using MotorParameterTable = std::map<int, std::string>;

// Parameter ids of the motor files.
enum MotorParameterId : int
{
    MOTOR_ROTOR_INERTIA = 1,        // kgcm²
    MOTOR_NAME = 2,                 // catalogue key and list entry
    MOTOR_VOLTAGE = 3,              // supply voltage class 48, 230 or 400 V
    MOTOR_RATED_REVS = 4,           // rpm
    MOTOR_STATIC_TORQUE = 5,        // Nm
    MOTOR_RATED_LOAD_TORQUE = 6,    // Nm
    MOTOR_TORQUE_CONSTANT = 7,      // Nm/A
    MOTOR_FLANGE = 8,               // mm
    MOTOR_MASS = 9,                 // kg
    MOTOR_BRAKE_ROTOR_INERTIA = 10, // kgcm², 0 or absent: no brake variant
    MOTOR_MAX_LOAD_TORQUE = 11,     // Nm
};

struct MotorData
{
    float RestCurrent = 0.0f; // A
    float StaticTorque = 0.0f;
    float RatedLoadTorque = 0.0f;
    float RatedRevs = 0.0f;
    float MaxLoadTorque = 0.0f;
    float RotorInertia = 0.0f;
    float TorqueConstant = 0.0f;
    float Flange = 0.0f;
    float Mass = 0.0f;
    float BrakeRotorInertia = 0.0f;
    std::string SelectionResult = "PARAMETER_ERROR";
};

// A motor file value as a number: the C library's text-to-double conversion in
// the classic locale (leading blanks skipped, the longest number prefix taken,
// 0 when there is none), whatever locale the process runs in.
double MotorValue(const std::string& text);

// Describes the first parameter (the name, Id 2, aside) whose value reads as no
// finite float, such as "nan", "inf" or "1e39"
// ("Param Id 5 ('1e39') is not a finite number"); "" when every one is.
std::string NonFiniteParameter(const MotorParameterTable& params);

// Sets every number of data from params (0 for ids that are absent or do not
// read as a number) and derives the rest current; SelectionResult is left as
// it is.
void ReadMotorData(const MotorParameterTable& params, MotorData& data);

} // namespace Veltrano::Torvana
