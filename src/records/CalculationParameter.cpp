/*
 * Sets up the "Calculation" record. The constructor builds the property table from
 * RegisterProperties and then resets every member through SetDefaults. Reading and writing of the
 * element both go through the shared Detail helpers, which work from that table. Only the
 * registered inputs reach a file. SetDefaults also clears the engine results and flags, so calling
 * it again starts a new calculation without touching the settings the main window copied in.
 */
#include "records/CalculationParameter.h"

#include "records/RecordElement.h"

namespace Veltrano::Torvana {

// The property table is built before SetDefaults runs, so the table exists before any member is
// reset or read.
CCalculationParameter::CCalculationParameter()
{
    BuildPropertyTable(&CCalculationParameter::RegisterProperties);
    SetDefaults();
}

// The && chain stops at the first Register that returns false, and the whole table then reports
// failure. Registration order is not id order: 313 comes before 311 and 312, and ids 8 to 13 are
// interleaved.
bool CCalculationParameter::RegisterProperties()
{
    // Method, Machine and the switches are registered as unsigned int, and the supply voltages as
    // int, through accessors that cast. A number that names no enumerator, such as Machine 7, is
    // kept as it is. DriveName alone is optional, with an empty default.
    return Register<int>(300, "Version", "Version Number", "Version Number",
                         &CCalculationParameter::GetVersion, &CCalculationParameter::SetVersion) &&
           Register<float>(9, "MotionTime", "Motion time", "Motion time",
                           &CCalculationParameter::GetMotionTime,
                           &CCalculationParameter::SetMotionTime) &&
           Register<float>(12, "AccelTime", "Acceleration time", "Acceleration time",
                           &CCalculationParameter::GetAccelTime,
                           &CCalculationParameter::SetAccelTime) &&
           Register<float>(11, "PreviousSpeed", "Previous speed", "Previous speed",
                           &CCalculationParameter::GetPreviousSpeed,
                           &CCalculationParameter::SetPreviousSpeed) &&
           Register<float>(8, "Distance", "Distance", "Distance",
                           &CCalculationParameter::GetDistance,
                           &CCalculationParameter::SetDistance) &&
           Register<float>(10, "MaxSpeed", "Max. speed", "Max. speed",
                           &CCalculationParameter::GetMaxSpeed,
                           &CCalculationParameter::SetMaxSpeed) &&
           Register<float>(13, "Acceleration", "Acceleration", "Acceleration",
                           &CCalculationParameter::GetAcceleration,
                           &CCalculationParameter::SetAcceleration) &&
           Register<float>(301, "ExtraLoadInertia", "Extra load inertia", "Extra load inertia",
                           &CCalculationParameter::GetExtraLoadInertia,
                           &CCalculationParameter::SetExtraLoadInertia) &&
           Register<float>(302, "ExtraMotorInertia", "Extra motor inertia", "Extra motor inertia",
                           &CCalculationParameter::GetExtraMotorInertia,
                           &CCalculationParameter::SetExtraMotorInertia) &&
           Register<unsigned int>(303, "Method", "Method", "Method",
                                  &CCalculationParameter::GetMethod,
                                  &CCalculationParameter::SetMethod) &&
           Register<unsigned int>(305, "Machine", "Machine", "Machine",
                                  &CCalculationParameter::GetMachine,
                                  &CCalculationParameter::SetMachine) &&
           Register<unsigned int>(306, "Gearbox", "Gearbox checked", "Gearbox checked",
                                  &CCalculationParameter::GetGearbox,
                                  &CCalculationParameter::SetGearbox) &&
           Register<unsigned int>(307, "Pulley", "Pulley checked", "Pulley checked",
                                  &CCalculationParameter::GetPulley,
                                  &CCalculationParameter::SetPulley) &&
           Register<std::string>(308, "MotorName", "Motor Name", "Motor Name",
                                 &CCalculationParameter::GetMotorName,
                                 &CCalculationParameter::SetMotorName) &&
           Register<unsigned int>(309, "CheckBrake", "Check Brake", "Check Brake",
                                  &CCalculationParameter::GetCheckBrake,
                                  &CCalculationParameter::SetCheckBrake) &&
           Register<std::string>(310, "Comment", "Comment", "Comment",
                                 &CCalculationParameter::GetComment,
                                 &CCalculationParameter::SetComment) &&
           Register<int>(313, "MotorCurrent48V", "Motor current 48V", "Motor current 48V",
                         &CCalculationParameter::GetMotorCurrent48V,
                         &CCalculationParameter::SetMotorCurrent48V) &&
           Register<int>(311, "MotorCurrent230V", "Motor current 230V", "Motor current 230V",
                         &CCalculationParameter::GetMotorCurrent230V,
                         &CCalculationParameter::SetMotorCurrent230V) &&
           Register<int>(312, "MotorCurrent400V", "Motor current 400V", "Motor current 400V",
                         &CCalculationParameter::GetMotorCurrent400V,
                         &CCalculationParameter::SetMotorCurrent400V) &&
           RegisterOptional<std::string>(314, "DriveName", "Drive Name", "Drive Name",
                                         &CCalculationParameter::GetDriveName,
                                         &CCalculationParameter::SetDriveName, std::string());
}

// Resets the persistent inputs, the phase data and the engine results. DefaultEfficiency,
// DefaultFrictionCoeff and MaxMotorRevs, MaxGearOutputRevs and MaxPulleyOutputRevs are left as
// they are.
void CCalculationParameter::SetDefaults()
{
    Version = 0;
    MotionTime = 0.0f;
    AccelTime = 0.0f;
    PreviousSpeed = 0.0f;
    Distance = 0.0f;
    MaxSpeed = 0.0f;
    Acceleration = 0.0f;
    ExtraLoadInertia = 0.0f;
    ExtraMotorInertia = 0.0f;
    // A new record enters moves by time and drives a conveyor belt, with gearbox, pulley and brake
    // check all off.
    Method = EInputMethod::Time;
    Machine = EMechanism::ConveyorBelt;
    Gearbox = ESwitch::Off;
    Pulley = ESwitch::Off;
    MotorName.clear();
    CheckBrake = ESwitch::Off;
    Comment.clear();
    // The in-class initializers have all three voltages Off. The constructor calls SetDefaults, so
    // a new record has 48V, 230V and 400V all On.
    MotorCurrent48V = ESwitch::On;
    MotorCurrent230V = ESwitch::On;
    MotorCurrent400V = ESwitch::On;
    DriveName.clear();

    // DefaultEfficiency, DefaultFrictionCoeff and the three cycle speed maxima
    // survive: the settings own the first two, the cycle clears the others.
    PhaseForce = 0;
    // From here on, every engine result is reset to zero, including the cycle-wide Max and Mean
    // values other than the three speed maxima.
    JerkPercent = 0;
    LoadRevsStart = 0;
    LoadRevs = 0;
    GearRatioLimit = 0;
    LoadFrictionTorque = 0;
    TotalTorque = 0;
    LoadInertia = 0;
    DeltaOmega = 0;
    AngularAcceleration = 0;
    AccelTorque = 0;
    FrictionTorque = 0;
    SquaredTorqueTime = 0;
    MoveTorque = 0;
    HoldingTorque = 0;
    LiftTorque = 0;
    LowerTorque = 0;
    ReflectedInertia = 0;
    InertiaRatio = 0;
    MotorRevs = 0;
    GearOutputRevs = 0;
    PulleyOutputRevs = 0;
    MechanicalPower = 0;
    MaxBeltSpeed = 0;
    MaxBeltForce = 0;
    MaxGearRatio = 0;
    MaxAccelTorque = 0;
    MaxFrictionTorque = 0;
    MaxTotalTorque = 0;
    MaxLiftTorque = 0;
    MeanMotorRevs = 0;
    MeanMotorRevsShown = 0;
    EffectiveTorque = 0;

    // All nine result flags start false.
    EffTorqueExceeded = false;
    NotOptimal = false;
    ParameterErrorFlag = false;
    EfficiencyInvalid = false;
    FrictionInvalid = false;
    AngleInvalid = false;
    ReportGearMaxTorque = false;
    ReportGearRatedTorque = false;
    ReportGearInputRevs = false;
}

// The shared reader fills the registered properties from the "Calculation" element on the stack.
Persistence::IPersistXML*
CCalculationParameter::OnStartElement(const Persistence::CXmlElementStack& stack)
{
    Detail::ReadRecordElement(*this, stack, "Calculation");
    // No nested element is handed to another object.
    return nullptr;
}

// Has nothing to finish, because all values are taken when the element starts.
void CCalculationParameter::OnEndElement(const Persistence::CXmlElementStack&) {}

// Uses the same element name as OnStartElement, so a written record reads back into the same
// members.
void CCalculationParameter::Write(Persistence::IWriter& writer) const
{
    Detail::WriteRecordElement(*this, writer, "Calculation");
}

} // namespace Veltrano::Torvana
