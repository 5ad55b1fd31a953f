#pragma once
// The parameters of one catalogue motor as texts, and the numeric record of
// the selected motor that the calculation reads.

#include <map>
#include <string>
#include <utility>
#include <vector>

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
    // Optional: absent means unknown, and nothing is computed from them.
    MOTOR_WINDING_RESISTANCE = 12, // Ohm, phase to phase
    MOTOR_WINDING_INDUCTANCE = 13, // mH, phase to phase
    MOTOR_VOLTAGE_CONSTANT = 14,   // V rms phase to phase per 1000 rpm
    MOTOR_PEAK_CURRENT = 15,       // A
    MOTOR_MAX_REVS = 16,           // rpm
    MOTOR_CONTINUOUS_CURVE = 17,   // "rpm:Nm;rpm:Nm;..." with rising speeds
    MOTOR_PEAK_CURVE = 18,         // as MOTOR_CONTINUOUS_CURVE
    MOTOR_THERMAL_TIME = 19,       // min
};

// A speed-torque curve: (rpm, Nm) points with strictly rising speeds, straight
// between them; empty when the motor file gives none or a malformed one.
using SpeedTorqueCurve = std::vector<std::pair<float, float>>;

// The curve a text "rpm:Nm;rpm:Nm;..." describes: at least one point, each
// number finite, speeds rising and not negative, torques not negative; blanks
// around the numbers and one trailing ';' are allowed. False (curve empty) for
// anything else.
bool ParseSpeedTorqueCurve(const std::string& text, SpeedTorqueCurve& curve);

// The torque of curve at revs (rpm, its size counts): straight between two
// points, the first point's torque below the first speed; a negative value
// above the last speed, where the curve allows no torque at all.
float CurveTorque(const SpeedTorqueCurve& curve, float revs);

// Describes the first curve parameter (Id 17, 18) that does not parse
// ("Param Id 17 ('0:1;x') is no speed-torque curve, ignored"); "" when
// every one given does.
std::string MalformedCurve(const MotorParameterTable& params);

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
    // The optional data; 0 or an empty curve when the file gives none.
    float WindingResistance = 0.0f; // Ohm, phase to phase
    float WindingInductance = 0.0f; // mH
    float VoltageConstant = 0.0f;   // V per 1000 rpm
    float PeakCurrent = 0.0f;       // A
    float MaxRevs = 0.0f;           // rpm
    float ThermalTime = 0.0f;       // min
    SpeedTorqueCurve ContinuousCurve;
    SpeedTorqueCurve PeakCurve;
    std::string SelectionResult = "PARAMETER_ERROR";
};

// A motor file value as a number: the C library's text-to-double conversion in
// the classic locale (leading blanks skipped, the longest number prefix taken,
// 0 when there is none), whatever locale the process runs in.
double MotorValue(const std::string& text);

// Describes the first parameter (the name, Id 2, and the curves aside) whose value reads as no
// finite float, such as "nan", "inf" or "1e39"
// ("Param Id 5 ('1e39') is not a finite number"); "" when every one is.
std::string NonFiniteParameter(const MotorParameterTable& params);

// Sets every number of data from params (0 for ids that are absent or do not
// read as a number), the curves that parse (empty otherwise), and derives the
// rest current; SelectionResult is left as it is.
void ReadMotorData(const MotorParameterTable& params, MotorData& data);

} // namespace Veltrano::Torvana
