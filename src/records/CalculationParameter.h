#pragma once
// The central record of one drive: the inputs of the current move, the
// drive-train switches, the chosen motor and filters (persisted), and every
// result the engine writes (not persisted). The main window holds a second
// instance into which the engine computes the same move without the gearbox.

#include "common/PropertyContainer.h"
#include "persistence/PersistXML.h"

#include <string>
#include <utility>

namespace Veltrano::Torvana {

// The members below keep the number a file holds, also one that names none of
// the enumerators (Machine="7", Gearbox="2"), so that such a file saves back as
// it was read. Code that tests a value says which enumerator it means: a
// switch tested for On is off at 2, one tested for Off is on at 2.

// How a move is entered; the main window's radio buttons "Enter time" and
// "Enter distance". The trapezoid dialog keeps its own method in the same
// member.
enum class EInputMethod : unsigned int
{
    Time = 0,
    Distance = 1,
};

// The mechanism the motor drives; each has its own record and page.
enum class EMechanism : unsigned int
{
    ConveyorBelt = 0,
    SteeringRack = 1,
    BallScrew = 2,
};

// A stage, the brake or a supply voltage switched on or off.
enum class ESwitch : unsigned int
{
    Off = 0,
    On = 1,
};

inline ESwitch ToSwitch(bool on)
{
    return on ? ESwitch::On : ESwitch::Off;
}

// Element "Calculation". Version is the project file version (15 when saved).
// The file holds Method, Machine and the switches as numbers.
class CCalculationParameter : public Persistence::IPersistXML,
                              public Common::CPropertyContainer<CCalculationParameter>
{
public:
    CCalculationParameter();

    void SetDefaults();

    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack& stack) override;
    void Write(Persistence::IWriter& writer) const override;

    // Persistent, named after their keys.
    int Version = 0;
    float MotionTime = 0;
    float AccelTime = 0;
    float PreviousSpeed = 0;
    float Distance = 0;
    float MaxSpeed = 0;
    float Acceleration = 0;
    float ExtraLoadInertia = 0;
    float ExtraMotorInertia = 0;
    EInputMethod Method = EInputMethod::Time;
    EMechanism Machine = EMechanism::ConveyorBelt;
    ESwitch Gearbox = ESwitch::Off;
    ESwitch Pulley = ESwitch::Off;
    std::string MotorName;
    ESwitch CheckBrake = ESwitch::Off;
    std::string Comment;
    // Which supply voltages the motor list shows.
    ESwitch MotorCurrent48V = ESwitch::Off;
    ESwitch MotorCurrent230V = ESwitch::Off;
    ESwitch MotorCurrent400V = ESwitch::Off;
    // The drive (amplifier) chosen from the drive catalogue; empty: none, and
    // the file then holds no such attribute.
    std::string DriveName;

    int GetVersion() const { return Version; }
    void SetVersion(int value) { Version = value; }
    float GetMotionTime() const { return MotionTime; }
    void SetMotionTime(float value) { MotionTime = value; }
    float GetAccelTime() const { return AccelTime; }
    void SetAccelTime(float value) { AccelTime = value; }
    float GetPreviousSpeed() const { return PreviousSpeed; }
    void SetPreviousSpeed(float value) { PreviousSpeed = value; }
    float GetDistance() const { return Distance; }
    void SetDistance(float value) { Distance = value; }
    float GetMaxSpeed() const { return MaxSpeed; }
    void SetMaxSpeed(float value) { MaxSpeed = value; }
    float GetAcceleration() const { return Acceleration; }
    void SetAcceleration(float value) { Acceleration = value; }
    float GetExtraLoadInertia() const { return ExtraLoadInertia; }
    void SetExtraLoadInertia(float value) { ExtraLoadInertia = value; }
    float GetExtraMotorInertia() const { return ExtraMotorInertia; }
    void SetExtraMotorInertia(float value) { ExtraMotorInertia = value; }
    unsigned int GetMethod() const { return static_cast<unsigned int>(Method); }
    void SetMethod(unsigned int value) { Method = static_cast<EInputMethod>(value); }
    unsigned int GetMachine() const { return static_cast<unsigned int>(Machine); }
    void SetMachine(unsigned int value) { Machine = static_cast<EMechanism>(value); }
    unsigned int GetGearbox() const { return static_cast<unsigned int>(Gearbox); }
    void SetGearbox(unsigned int value) { Gearbox = static_cast<ESwitch>(value); }
    unsigned int GetPulley() const { return static_cast<unsigned int>(Pulley); }
    void SetPulley(unsigned int value) { Pulley = static_cast<ESwitch>(value); }
    std::string GetMotorName() const { return MotorName; }
    void SetMotorName(std::string value) { MotorName = std::move(value); }
    unsigned int GetCheckBrake() const { return static_cast<unsigned int>(CheckBrake); }
    void SetCheckBrake(unsigned int value) { CheckBrake = static_cast<ESwitch>(value); }
    std::string GetComment() const { return Comment; }
    void SetComment(std::string value) { Comment = std::move(value); }
    int GetMotorCurrent48V() const { return static_cast<int>(MotorCurrent48V); }
    void SetMotorCurrent48V(int value) { MotorCurrent48V = static_cast<ESwitch>(value); }
    int GetMotorCurrent230V() const { return static_cast<int>(MotorCurrent230V); }
    void SetMotorCurrent230V(int value) { MotorCurrent230V = static_cast<ESwitch>(value); }
    int GetMotorCurrent400V() const { return static_cast<int>(MotorCurrent400V); }
    void SetMotorCurrent400V(int value) { MotorCurrent400V = static_cast<ESwitch>(value); }
    std::string GetDriveName() const { return DriveName; }
    void SetDriveName(std::string value) { DriveName = std::move(value); }

    // Settings and phase data the main window puts here; never persisted.
    float DefaultEfficiency = 0;    // % put into an efficiency field that is out of range
    float DefaultFrictionCoeff = 0; // put into a friction field that is out of range
    float JerkPercent = 0;          // jerk share of the current phase's ramp, 0 ... 100 %
    float PhaseForce = 0;           // Force of the current phase, carried along

    // Results of the engine. "Max..." and "Mean..." are over the whole cycle.
    float LoadRevsStart = 0; // rpm at the mechanism shaft, start speed of the move
    float LoadRevs = 0;      // rpm at the mechanism shaft, end speed of the move
    float GearRatioLimit = 0;
    float LoadFrictionTorque = 0; // Nm at the mechanism shaft
    float TotalTorque = 0;
    float LoadInertia = 0; // kgcm2 at the mechanism shaft
    float DeltaOmega = 0;  // rad/s
    float AngularAcceleration = 0;
    float AccelTorque = 0;
    float FrictionTorque = 0; // at the motor, gearbox no-load torque included
    float SquaredTorqueTime = 0;
    float MoveTorque = 0; // Nm at the motor over the whole move, signed
    float HoldingTorque = 0;
    float LiftTorque = 0;
    float LowerTorque = 0;
    float ReflectedInertia = 0; // kgcm2 seen at the motor shaft
    float InertiaRatio = 0;
    float MotorRevs = 0;
    float GearOutputRevs = 0;
    float PulleyOutputRevs = 0;
    float MechanicalPower = 0; // kW
    float MaxBeltSpeed = 0;
    float MaxBeltForce = 0;
    float MaxGearRatio = 0;
    float MaxAccelTorque = 0;
    float MaxFrictionTorque = 0;
    float MaxTotalTorque = 0;
    float MaxLiftTorque = 0;
    float MaxMotorRevs = 0;
    float MaxGearOutputRevs = 0;
    float MaxPulleyOutputRevs = 0;
    float MeanMotorRevs = 0;
    float MeanMotorRevsShown = 0;
    float EffectiveTorque = 0;

    bool EffTorqueExceeded = false;
    bool NotOptimal = false;
    bool ParameterErrorFlag = false;
    bool EfficiencyInvalid = false;
    bool FrictionInvalid = false;
    bool AngleInvalid = false;
    bool ReportGearMaxTorque = false;
    bool ReportGearRatedTorque = false;
    bool ReportGearInputRevs = false;

private:
    static bool RegisterProperties();
};

} // namespace Veltrano::Torvana
