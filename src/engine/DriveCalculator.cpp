#include "engine/DriveCalculator.h"

#include <algorithm>
#include <cmath>
#include <optional>

// Every result must come out bit for bit the same on every machine: all
// arithmetic is single precision, evaluated left to right in the order the
// formulas are written (no regrouping, no contraction), with the library
// functions evaluated in double and narrowed right away.

namespace Veltrano::Torvana {

namespace {

// One unit in the last place below the float nearest to pi; the results of
// earlier versions were computed with it.
constexpr float PI = 3.1415925f;
constexpr float TWO_PI = 6.283185f;
constexpr float GRAVITY = 9.81f;
// Above this ratio of load to motor inertia the drive is hard to control.
constexpr float INERTIA_RATIO_LIMIT = 5.0f;

float Sqrt(float x)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

float Sin(float x)
{
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

float Pow(float x, double e)
{
    return static_cast<float>(std::pow(static_cast<double>(x), e));
}

float PowerOfTen(double e)
{
    return static_cast<float>(std::pow(10.0, e));
}

// What a mechanism presents at its own input shaft.
struct LoadShaft
{
    float loadInertia = 0.0f;
    float frictionTorque = 0.0f;
    // Signed: positive when the end speed direction lifts the load.
    float gravityTorque = 0.0f;
    float angle = 0.0f;
    // The ball screw's screw efficiency acts on the translated mass only, so
    // the acceleration torque needs that share apart from the rest.
    bool screw = false;
    float translatedInertia = 0.0f;
    float rotatingInertia = 0.0f; // screw body + extra inertia
    float screwEfficiency = 0.0f;
};

// Conveyor belt and rack and pinion are the same model: the moved mass rides
// on the circumference of a drive wheel of diameter D.
struct WheelDrive
{
    float mass;
    float diameter;
    float wheels;
    float wheelMass;
    float friction;
    float extraForce;
    float extraInertia;
    float angle;
};

WheelDrive FromConveyor(const CConveyorParameter& p)
{
    return {p.MassBand,      p.WheelDiameter,      p.NumberOfWheels, p.WheelMass,
            p.FrictionCoeff, p.ExtraFrictionForce, p.ExtraInertia,   p.Angle};
}

WheelDrive FromRack(const CSteeringRackParameter& p)
{
    return {p.SteeringMass + p.MassBand,
            p.WheelDiameter,
            p.NumberOfWheels,
            p.WheelMass,
            p.FrictionCoeff,
            p.ExtraFrictionForce,
            p.ExtraInertia,
            p.Angle};
}

float WheelLoadRevs(const WheelDrive& w, float speed)
{
    return std::fabs(speed) / PI / w.diameter * 1000.0f * 60.0f;
}

float ScrewLoadRevs(const CBallScrewParameter& s, float speed)
{
    return std::fabs(speed) / s.Pitch * 1000.0f * 60.0f;
}

LoadShaft WheelShaft(const WheelDrive& w)
{
    const float D = w.diameter;
    const float m = w.mass;
    LoadShaft shaft;
    // Each wheel a solid disc of diameter D, the mass at radius D/2.
    const float wheels = w.wheelMass * w.wheels * D / 1000.0f * D / 1000.0f * 0.125f * 10000.0f;
    const float load = D * m / 1000.0f * D / 1000.0f * 0.25f * 10000.0f;
    shaft.loadInertia = wheels + load + w.extraInertia;
    // The wheel masses carry no friction.
    shaft.frictionTorque = (w.friction * m * GRAVITY + w.extraForce) * D / 1000.0f * 0.5f;
    const float lever = D * PowerOfTen(-3.0) * 0.5f;
    shaft.gravityTorque = Sin(w.angle) * m * GRAVITY * lever;
    shaft.angle = w.angle;
    return shaft;
}

LoadShaft ScrewShaft(const CBallScrewParameter& s)
{
    const float p = s.Pitch;
    const float m = s.LoadMass;
    const float d = s.Diameter;
    LoadShaft shaft;
    shaft.screw = true;
    // The screw a solid steel cylinder, the mass at radius p / 2 pi.
    const float screw = d / 1000.0f * d / 1000.0f * PI * 0.25f * s.Length / 1000.0f *
                        s.DensityValue * d / 2000.0f * d / 2000.0f * 0.5f * 10000.0f;
    shaft.translatedInertia = p * m * 0.5f / PI / 1000.0f * p * 0.5f / PI / 1000.0f * 10000.0f;
    shaft.rotatingInertia = screw + s.ExtraInertia;
    shaft.loadInertia = screw + shaft.translatedInertia + s.ExtraInertia;
    shaft.screwEfficiency = s.Efficiency;
    shaft.frictionTorque = (s.FrictionCoeff * m * GRAVITY + s.ExtraFrictionForce) * p / 1000.0f *
                           0.5f / PI / s.Efficiency * 100.0f;
    const float lever = p * 0.5f / PI * PowerOfTen(-3.0);
    shaft.gravityTorque = Sin(s.Angle) * m * GRAVITY * lever;
    shaft.angle = s.Angle;
    return shaft;
}

std::optional<LoadShaft> SelectedShaft(const CDriveRecords& r)
{
    switch (r.Calculation.Machine) {
    case EMechanism::ConveyorBelt:
        return WheelShaft(FromConveyor(r.Conveyor));
    case EMechanism::SteeringRack:
        return WheelShaft(FromRack(r.SteeringRack));
    case EMechanism::BallScrew:
        return ScrewShaft(r.BallScrew);
    default:
        return std::nullopt;
    }
}

float MotorInertia(const CDriveRecords& r)
{
    float inertia =
        r.Calculation.CheckBrake == ESwitch::On ? r.Motor.BrakeRotorInertia : r.Motor.RotorInertia;
    if (r.Calculation.ExtraMotorInertia > 0.0f)
        inertia = inertia + r.Calculation.ExtraMotorInertia;
    return inertia;
}

void SetLoadShaft(CCalculationParameter& rec, const LoadShaft& shaft)
{
    rec.LoadInertia = shaft.loadInertia;
    rec.LoadFrictionTorque = shaft.frictionTorque;
}

// Driving torques are divided by the efficiencies, torques fed back by the
// load multiplied by them.
void GravityTorques(const CDriveRecords& r, float gravity)
{
    const float G = r.Gearbox.Ratio;
    const float etaG = r.Gearbox.Efficiency;
    const float P = r.Pulley.Ratio;
    const float etaP = r.Pulley.Efficiency;
    CCalculationParameter& c = r.Calculation;
    CCalculationParameter& d = r.DirectDrive;
    c.HoldingTorque = std::fabs(gravity / G / P);
    c.LiftTorque = gravity / etaG * 100.0f / etaP * 100.0f / G / P;
    c.LowerTorque = gravity * (etaG / 100.0f) * (etaP / 100.0f) / (G * P);
    d.HoldingTorque = std::fabs(gravity / P);
    d.LiftTorque = gravity / etaP * 100.0f / P;
    d.LowerTorque = gravity * (etaP / 100.0f) / P;
}

void FrictionTorques(const CDriveRecords& r)
{
    const float G = r.Gearbox.Ratio;
    const float etaG = r.Gearbox.Efficiency;
    const float P = r.Pulley.Ratio;
    const float etaP = r.Pulley.Efficiency;
    CCalculationParameter& c = r.Calculation;
    CCalculationParameter& d = r.DirectDrive;
    c.FrictionTorque =
        c.LoadFrictionTorque / etaG * 100.0f / etaP * 100.0f / G / P + r.Gearbox.NoLoadTorque;
    d.FrictionTorque = d.LoadFrictionTorque / etaP * 100.0f / P;
}

void InertiaRatios(const CDriveRecords& r, float motorInertia)
{
    if (motorInertia > 0.0f) {
        r.Calculation.InertiaRatio = r.Calculation.ReflectedInertia / motorInertia;
        r.DirectDrive.InertiaRatio = r.DirectDrive.ReflectedInertia / motorInertia;
    }
}

// The torque the motor delivers while the acceleration torque has the size
// accel, by the direction of the motion and whether it speeds up or slows
// down; a standstill holds the load against gravity, helped by 30 % of the
// friction.
float RowTorque(const CCalculationParameter& rec, float accel, float maxSpeed, float previousSpeed)
{
    const float F = rec.FrictionTorque;
    const float L = rec.LiftTorque;
    const float W = rec.LowerTorque;
    const bool lifting = previousSpeed >= 0.0f && maxSpeed >= 0.0f;
    if (maxSpeed == 0.0f && previousSpeed == 0.0f)
        return rec.HoldingTorque - 0.3f * F;
    if (maxSpeed == previousSpeed)
        return lifting ? F + L : F - W;
    if (std::fabs(maxSpeed) > std::fabs(previousSpeed))
        return lifting ? F + accel + L : F + accel - W;
    return lifting ? F - accel + L : F - accel - W;
}

// The move torque is the mean over the move; returns the torque at the peak
// of the acceleration, which for a ramp without jerk is the same. A ramp with
// jerk changes its acceleration linearly over the jerk share of its time,
// half at its start and half at its end, and so needs a higher peak for the
// same speed change; its squared torque integrates to that of the mean
// torque plus the excess mean square of the acceleration torque.
float MoveTorque(CCalculationParameter& rec, float maxSpeed, float previousSpeed, float motionTime,
                 float jerkPercent)
{
    // The acceleration torque carries the sign of the speed change, which for
    // a move that slows down without stopping, or one in reverse, is opposite
    // to what the rows assume: the rows add or take away its size.
    const float A = std::fabs(rec.AccelTorque);
    const float torque = RowTorque(rec, A, maxSpeed, previousSpeed);
    rec.MoveTorque = torque;
    const bool ramp = maxSpeed != previousSpeed;
    if (jerkPercent > 0.0f && ramp && A > 0.0f) {
        const float peakAccel = CDriveCalculator::PeakAcceleration(A, jerkPercent);
        // Mean square of the acceleration over the ramp: peak^2 (1 - 2/3 share).
        const float meanSquare = peakAccel * peakAccel * (1.0f - jerkPercent / 150.0f);
        rec.SquaredTorqueTime = (torque * torque + (meanSquare - A * A)) * (motionTime / 1000.0f);
        return RowTorque(rec, peakAccel, maxSpeed, previousSpeed);
    }
    rec.SquaredTorqueTime = torque * torque * (motionTime / 1000.0f);
    return torque;
}

// While the axis moves, the torque the motor must deliver at its peak is the
// move torque at the peak acceleration: friction and gravity act by the
// direction of motion and the acceleration by whether the move speeds up or
// slows down. The plain sum F + A + L mixes those signs and hides a motor
// braking a lowered load. At rest the sum holds, as nothing accelerates.
void TotalAndMoveTorques(const CDriveRecords& r, bool moving)
{
    CCalculationParameter& c = r.Calculation;
    for (CCalculationParameter* rec : {&r.Calculation, &r.DirectDrive}) {
        const float peak =
            MoveTorque(*rec, c.MaxSpeed, c.PreviousSpeed, c.MotionTime, c.JerkPercent);
        rec->TotalTorque = moving ? peak : rec->FrictionTorque + rec->AccelTorque + rec->LiftTorque;
    }
}

// The rms torque of the move against the motor's max load torque. Without
// motion time the quotient is NaN and the move passes.
void MoveTorqueCheck(const CDriveRecords& r)
{
    const CCalculationParameter& c = r.Calculation;
    const float rms = static_cast<float>(std::sqrt(static_cast<double>(c.SquaredTorqueTime) /
                                                   static_cast<double>(c.MotionTime) * 1000.0));
    r.Errors.Remove(ERR_MOTOR_TORQUE);
    if (r.Motor.MaxLoadTorque < rms)
        r.Errors.Add(ERR_MOTOR_TORQUE, true, rms, r.Motor.MaxLoadTorque);
    else if (r.Errors.IsEmpty())
        r.Errors.Add(ERR_NONE);
}

// From the mean speed and effective torque of the last cycle.
void MechanicalPower(const CDriveRecords& r)
{
    for (CCalculationParameter* rec : {&r.Calculation, &r.DirectDrive})
        rec->MechanicalPower = rec->MeanMotorRevs * TWO_PI / 60.0f * rec->EffectiveTorque / 1000.0f;
}

void MotorChecks(const CDriveRecords& r)
{
    CCalculationParameter& c = r.Calculation;
    CErrorList& errors = r.Errors;
    if (r.Motor.RatedRevs < c.MotorRevs) {
        errors.Add(ERR_MOTOR_SPEED, true, r.Motor.RatedRevs, c.MotorRevs);
        errors.Remove(ERR_NONE);
    }
    // The peak torque keeps a 10 % margin; it is only reported while no
    // other problem leads the list. A braking motor is loaded as much as a
    // driving one, so the size counts.
    const float peak = std::fabs(c.TotalTorque);
    if (peak > r.Motor.MaxLoadTorque * 0.9f &&
        (errors.IsEmpty() || errors.FirstCode() == ERR_NONE)) {
        errors.Remove(ERR_MOTOR_TORQUE);
        errors.Remove(ERR_NONE);
        errors.Add(ERR_MOTOR_TORQUE, true, peak, r.Motor.MaxLoadTorque);
    }
    c.NotOptimal = c.InertiaRatio > INERTIA_RATIO_LIMIT;
}

// Mechanism load shaft -> pulley stage -> gearbox -> motor, for a move.
void ConvertMoving(const CDriveRecords& r, const LoadShaft& shaft, float deltaOmega)
{
    CCalculationParameter& c = r.Calculation;
    CCalculationParameter& d = r.DirectDrive;
    const float G = r.Gearbox.Ratio;
    const float etaG = r.Gearbox.Efficiency;
    const float JG = r.Gearbox.Inertia;
    const float P = r.Pulley.Ratio;
    const float etaP = r.Pulley.Efficiency;
    const float JP = r.Pulley.TotalInertia;
    // Speeds follow the switches; inertias and torques read the records
    // directly, which are neutral for a stage that is off.
    const float h = c.Gearbox == ESwitch::On ? G : 1.0f;
    const float l = c.Pulley == ESwitch::On ? P : 1.0f;
    const float u = h * l;
    const float JM = MotorInertia(r);

    for (CCalculationParameter* rec : {&c, &d})
        rec->GearRatioLimit = rec->LoadRevs > 0.0f ? r.Motor.RatedRevs / rec->LoadRevs : 0.0f;

    c.PulleyOutputRevs = c.LoadRevs;
    c.MotorRevs = c.LoadRevs * u;
    c.GearOutputRevs = c.MotorRevs / h;
    d.PulleyOutputRevs = d.LoadRevs;
    d.MotorRevs = d.LoadRevs * l;
    d.GearOutputRevs = d.MotorRevs;

    c.ReflectedInertia = c.LoadInertia / u / u + JG + JP / G / G;
    d.ReflectedInertia = d.LoadInertia / l / l + JP;
    InertiaRatios(r, JM);

    c.DeltaOmega = deltaOmega * u;
    d.DeltaOmega = deltaOmega * l;
    for (CCalculationParameter* rec : {&c, &d})
        rec->AngularAcceleration =
            rec->AccelTime > 0.0f ? rec->DeltaOmega / rec->AccelTime * 1000.0f : 0.0f;

    // kgcm2 -> kgm2 by the factor 10000.
    float loadInertia;
    float directLoadInertia;
    if (shaft.screw) {
        const float etaS = shaft.screwEfficiency;
        loadInertia = shaft.translatedInertia / P / P / G / G / etaG * 100.0f / etaP * 100.0f /
                          etaS * 100.0f +
                      shaft.rotatingInertia / P / P / G / G / etaG * 100.0f / etaP * 100.0f;
        directLoadInertia = shaft.translatedInertia / P / P / etaP * 100.0f / etaS * 100.0f +
                            shaft.rotatingInertia / P / P / etaP * 100.0f;
    } else {
        loadInertia = c.LoadInertia / P / P / G / G / etaG * 100.0f / etaP * 100.0f;
        directLoadInertia = d.LoadInertia / P / P / etaP * 100.0f;
    }
    c.AccelTorque =
        (loadInertia + JM + JG + JP / G / G / etaG * 100.0f) * c.AngularAcceleration / 10000.0f;
    d.AccelTorque = (directLoadInertia + JM + JP) * d.AngularAcceleration / 10000.0f;

    GravityTorques(r, shaft.gravityTorque);
    FrictionTorques(r);
    TotalAndMoveTorques(r, true);
    MoveTorqueCheck(r);
    MechanicalPower(r);
    MotorChecks(r);
}

// A move with no speed change worth computing: holding the load, or a move
// without motion time.
void CalculateStandstill(const CDriveRecords& r)
{
    CCalculationParameter& c = r.Calculation;
    CCalculationParameter& d = r.DirectDrive;
    if (c.MotionTime == 0.0f)
        r.Errors.Add(ERR_NO_MOTION_TIME);

    c.MotorRevs = 0.0f;
    c.GearOutputRevs = 0.0f;
    c.PulleyOutputRevs = 0.0f;
    c.MeanMotorRevs = 0.0f;
    d.MotorRevs = 0.0f;
    d.GearOutputRevs = 0.0f;
    d.PulleyOutputRevs = 0.0f;

    const float G = r.Gearbox.Ratio;
    const float P = r.Pulley.Ratio;
    const float JG = r.Gearbox.Inertia;
    const float JP = r.Pulley.TotalInertia;

    const std::optional<LoadShaft> shaft = SelectedShaft(r);
    if (shaft) {
        GravityTorques(r, shaft->gravityTorque);
        c.LoadInertia = shaft->loadInertia;
        d.LoadInertia = shaft->loadInertia;
    }
    c.ReflectedInertia = c.LoadInertia / (G * P) / (G * P) + JG + JP / G / G;
    d.ReflectedInertia = d.LoadInertia / P / P + JP;
    InertiaRatios(r, MotorInertia(r));

    for (CCalculationParameter* rec : {&c, &d}) {
        rec->AngularAcceleration = 0.0f;
        rec->AccelTorque = 0.0f;
    }
    if (shaft) {
        c.LoadFrictionTorque = shaft->frictionTorque;
        d.LoadFrictionTorque = shaft->frictionTorque;
    }
    // A horizontal mechanism at rest needs no torque at all; an unknown
    // mechanism is treated as horizontal.
    if (!shaft || shaft->angle == 0.0f) {
        for (CCalculationParameter* rec : {&c, &d}) {
            rec->FrictionTorque = 0.0f;
            rec->LiftTorque = 0.0f;
            rec->LowerTorque = 0.0f;
            rec->HoldingTorque = 0.0f;
        }
    } else {
        FrictionTorques(r);
    }

    TotalAndMoveTorques(r, false);
    MoveTorqueCheck(r);
    MechanicalPower(r);
    // With a gearbox the flag stays as the last move left it.
    if (c.Gearbox == ESwitch::Off && c.InertiaRatio > INERTIA_RATIO_LIMIT)
        c.NotOptimal = true;
}

// A stage that cannot be evaluated stops the move; results are cleared and
// the message replaces earlier ones of its kind.
void StopMove(const CDriveRecords& r, std::int32_t code)
{
    CDriveCalculator::ClearResults(r.Calculation, r.DirectDrive);
    r.Errors.Remove(code);
    r.Errors.Add(code);
}

bool PulleyUnusable(const CDriveRecords& r)
{
    const CPulleyParameter& p = r.Pulley;
    return r.Calculation.Pulley == ESwitch::On && p.Ratio <= 0.0f &&
           !(p.Stitch > 0.0f && p.Diameter1 == 1 && p.Diameter2 == 1) &&
           !(p.Wheel1Teeth > 0.0f && p.Wheel1Diameter > 0.0f);
}

void CalculateMoving(const CDriveRecords& r, float endSpeed, float startSpeed)
{
    const EMechanism machine = r.Calculation.Machine;
    if (machine != EMechanism::ConveyorBelt && machine != EMechanism::SteeringRack &&
        machine != EMechanism::BallScrew)
        return;
    if (PulleyUnusable(r)) {
        StopMove(r, ERR_PULLEY_INCOMPLETE);
        return;
    }
    const float length = machine == EMechanism::ConveyorBelt   ? r.Conveyor.WheelDiameter
                         : machine == EMechanism::SteeringRack ? r.SteeringRack.WheelDiameter
                                                               : r.BallScrew.Pitch;
    if (length <= 0.0f) {
        StopMove(r, ERR_MECHANISM_LENGTH);
        return;
    }

    float loadRevs;
    float loadRevsStart;
    float deltaOmega;
    LoadShaft shaft;
    if (machine == EMechanism::BallScrew) {
        const CBallScrewParameter& s = r.BallScrew;
        loadRevs = ScrewLoadRevs(s, endSpeed);
        loadRevsStart = ScrewLoadRevs(s, startSpeed);
        deltaOmega = (endSpeed - startSpeed) / s.Pitch * 1000.0f * 2.0f * PI;
        shaft = ScrewShaft(s);
    } else {
        const WheelDrive w = machine == EMechanism::ConveyorBelt ? FromConveyor(r.Conveyor)
                                                                 : FromRack(r.SteeringRack);
        loadRevs = WheelLoadRevs(w, endSpeed);
        loadRevsStart = WheelLoadRevs(w, startSpeed);
        deltaOmega = (endSpeed - startSpeed) / w.diameter * 2.0f * 1000.0f;
        shaft = WheelShaft(w);
    }
    for (CCalculationParameter* rec : {&r.Calculation, &r.DirectDrive}) {
        rec->LoadRevs = loadRevs;
        rec->LoadRevsStart = loadRevsStart;
        SetLoadShaft(*rec, shaft);
    }
    ConvertMoving(r, shaft, deltaOmega);
}

// The force the pulley belt carries and its lever to the large wheel.
bool BeltLoad(const CDriveRecords& r, float& force, float& lever)
{
    const float a = r.Calculation.Acceleration;
    switch (r.Calculation.Machine) {
    case EMechanism::ConveyorBelt:
    case EMechanism::SteeringRack: {
        const WheelDrive w = r.Calculation.Machine == EMechanism::ConveyorBelt
                                 ? FromConveyor(r.Conveyor)
                                 : FromRack(r.SteeringRack);
        const float m = w.mass;
        force = Sin(w.angle) * m * GRAVITY + (m * a + w.extraForce + m * w.friction * GRAVITY);
        lever = w.diameter;
        return true;
    }
    case EMechanism::BallScrew: {
        const CBallScrewParameter& s = r.BallScrew;
        const float m = s.LoadMass;
        force = Sin(s.Angle) * m * GRAVITY +
                (m * s.FrictionCoeff * GRAVITY + s.ExtraFrictionForce + m * a);
        lever = s.Pitch / PI;
        return true;
    }
    default:
        return false;
    }
}

float RootMeanSquare(float sum, float totalTime)
{
    if (totalTime == 0.0f)
        return 0.0f;
    return Sqrt(sum / totalTime * 1000.0f);
}

float TimeMean(float sum, float totalTime)
{
    return totalTime == 0.0f ? 0.0f : sum / totalTime * 1000.0f;
}

void TakeMax(float& max, float value)
{
    if (value > max)
        max = value;
}

void TakeMaxMagnitude(float& max, float value)
{
    if (std::fabs(value) > std::fabs(max))
        max = std::fabs(value);
}

void CycleMaxima(CCalculationParameter& rec)
{
    TakeMaxMagnitude(rec.MaxTotalTorque, rec.TotalTorque);
    if (std::fabs(rec.LiftTorque) > rec.MaxLiftTorque)
        rec.MaxLiftTorque = std::fabs(rec.LiftTorque);
    TakeMax(rec.MaxFrictionTorque, rec.FrictionTorque);
    TakeMaxMagnitude(rec.MaxAccelTorque, rec.AccelTorque);
    TakeMax(rec.MaxMotorRevs, rec.MotorRevs);
}

void OutputMaxima(CCalculationParameter& rec, const CDriveRecords& r)
{
    TakeMax(rec.MaxGearOutputRevs, rec.GearOutputRevs);
    TakeMax(rec.MaxPulleyOutputRevs, rec.PulleyOutputRevs);
    TakeMax(rec.MaxBeltSpeed, r.Pulley.BeltSpeed);
    TakeMax(rec.MaxBeltForce, r.Pulley.BeltForce);
    // The largest total reduction that keeps the motor within its rated revs
    // at the highest load-side speed.
    for (float revs : {rec.MaxPulleyOutputRevs, rec.MaxGearOutputRevs, rec.MaxMotorRevs}) {
        if (revs > 0.0f) {
            rec.MaxGearRatio = r.Motor.RatedRevs / revs;
            break;
        }
    }
}

// A check that passes withdraws its message; a list left empty reads "no
// problem".
void Passed(CErrorList& errors, std::int32_t code)
{
    errors.Remove(code);
    if (errors.IsEmpty())
        errors.Add(ERR_NONE);
}

void Failed(CErrorList& errors, std::int32_t code, float limit, float value)
{
    errors.Add(code, true, limit, value);
    errors.Remove(ERR_NONE);
}

// The gearbox output side is the drive without the gearbox stage; its input
// turns with the motor. The messages join those of the phase that carries the
// cycle's messages, where the report looks for them.
CGearboxLoads GearboxChecks(const CDriveRecords& r, std::size_t messagePhase)
{
    CCalculationParameter& d = r.DirectDrive;
    const CGearboxParameter& g = r.Gearbox;
    CErrorList& errors = r.Errors;
    const CGearboxLoads loads{d.MaxTotalTorque, r.Calculation.MaxMotorRevs, d.EffectiveTorque};
    // The list still holds the messages of the phase calculated last; they
    // are that phase's own and must not turn up on another.
    errors.Clear();

    if (d.MaxTotalTorque > g.MaxTorque) {
        errors.Remove(ERR_GEARBOX_TORQUE);
        Failed(errors, ERR_GEARBOX_TORQUE, g.MaxTorque, d.MaxTotalTorque);
    } else {
        Passed(errors, ERR_GEARBOX_TORQUE);
    }
    d.MaxTotalTorque = 0.0f;

    if (d.MaxMotorRevs > g.MaxInputRevs)
        Failed(errors, ERR_GEARBOX_SPEED, g.MaxInputRevs, d.MaxMotorRevs);
    else
        Passed(errors, ERR_GEARBOX_SPEED);

    if (d.EffectiveTorque > g.RatedLoadTorque)
        Failed(errors, ERR_GEARBOX_EFF_TORQUE, g.RatedLoadTorque, d.EffectiveTorque);
    else
        Passed(errors, ERR_GEARBOX_EFF_TORQUE);

    if (messagePhase >= r.Phases.size())
        return loads;
    std::vector<ErrorEntry>& carrier = r.Phases[messagePhase].Errors;
    for (const ErrorEntry& entry : carrier) {
        if (entry.code == ERR_NONE)
            continue;
        errors.Remove(ERR_NONE);
        errors.Remove(entry.code);
        errors.Add(entry);
    }
    if (errors.IsEmpty())
        errors.Add(ERR_NONE);
    carrier = errors.Entries();
    return loads;
}

bool CarriesParameterError(const CRouteParameter& phase)
{
    for (const ErrorEntry& e : phase.Errors)
        if (e.code == ERR_MECHANISM_LENGTH || e.code == ERR_PULLEY_INCOMPLETE)
            return true;
    return false;
}

} // namespace

CCyclePhases CCyclePhases::Of(const std::vector<CRouteParameter>& phases)
{
    CCyclePhases cycle;
    cycle.Roles.reserve(phases.size());
    float speed = 0.0f; // where the last phase that takes time ended
    bool messagePhaseFound = false;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const CRouteParameter& phase = phases[i];
        if (phase.MotionTime != 0.0f) {
            cycle.Roles.push_back(Timed);
            speed = phase.MaxSpeed;
            if (!messagePhaseFound) {
                cycle.MessagePhase = i;
                messagePhaseFound = true;
            }
        } else if (phase.Distance != 0.0f || phase.MaxSpeed != speed) {
            cycle.Roles.push_back(SpeedJump);
        } else {
            cycle.Roles.push_back(Empty);
        }
    }
    cycle.HasTime = messagePhaseFound;
    return cycle;
}

CDriveCalculator::CInertiaGearRatio
CDriveCalculator::GearRatioForInertiaLimit(const CDriveRecords& r)
{
    const CCalculationParameter& c = r.Calculation;
    const float pulley = c.Pulley == ESwitch::On ? r.Pulley.Ratio : 1.0f;
    CInertiaGearRatio result;
    if (!(c.MaxGearRatio > 0.0f) || !(pulley > 0.0f))
        return result;
    result.Largest = c.MaxGearRatio / pulley;
    // The inertia at the gearbox input is the gearbox's own plus what the
    // drive without the gearbox stage reflects, divided by the square of the
    // ratio.
    const float beyondGear = r.DirectDrive.ReflectedInertia;
    const float room = INERTIA_RATIO_LIMIT * MotorInertia(r) - r.Gearbox.Inertia;
    if (!(room > 0.0f) || !(beyondGear >= 0.0f))
        return result;
    const float needed = std::max(std::ceil(Sqrt(beyondGear / room) * 1000.0f) / 1000.0f, 0.001f);
    if (needed <= result.Largest)
        result.Needed = needed;
    return result;
}

void CDriveCalculator::ClearResults(CCalculationParameter& calculation,
                                    CCalculationParameter& directDrive)
{
    for (CCalculationParameter* rec : {&calculation, &directDrive}) {
        rec->GearRatioLimit = 0.0f;
        rec->FrictionTorque = 0.0f;
        rec->AccelTorque = 0.0f;
        rec->MaxLiftTorque = 0.0f;
        rec->SquaredTorqueTime = 0.0f;
        rec->MoveTorque = 0.0f;
        rec->TotalTorque = 0.0f;
        rec->MechanicalPower = 0.0f;
        rec->LoadFrictionTorque = 0.0f;
        rec->MaxMotorRevs = 0.0f;
        rec->MaxGearOutputRevs = 0.0f;
        rec->MaxPulleyOutputRevs = 0.0f;
        rec->MeanMotorRevsShown = 0.0f;
    }
}

void CDriveCalculator::CalculateMove(const CDriveRecords& r)
{
    CCalculationParameter& c = r.Calculation;
    const CPulleyParameter& p = r.Pulley;
    r.Errors.Clear();

    // Incomplete inputs are reported but the move is still computed, except
    // where a model cannot go on (inside CalculateMoving).
    if (c.Pulley == ESwitch::On &&
        (p.Ratio <= 0.0f || (p.Stitch <= 0.0f && p.Diameter1 != 1 && p.Diameter2 != 1) ||
         (p.Wheel1Teeth <= 0.0f && p.Wheel1Diameter <= 0.0f)))
        StopMove(r, ERR_PULLEY_INCOMPLETE);

    const bool lengthMissing =
        (c.Machine == EMechanism::ConveyorBelt && r.Conveyor.WheelDiameter == 0.0f) ||
        (c.Machine == EMechanism::SteeringRack && r.SteeringRack.WheelDiameter == 0.0f) ||
        (c.Machine == EMechanism::BallScrew && r.BallScrew.Pitch == 0.0f);
    if (lengthMissing) {
        r.Errors.Remove(ERR_MECHANISM_LENGTH);
        r.Errors.Add(ERR_MECHANISM_LENGTH);
    }

    const float vMax = c.MaxSpeed;
    const float vPrev = c.PreviousSpeed;
    const float change = std::fabs(vMax - vPrev);
    if (change > std::fabs(vMax) && change > std::fabs(vPrev))
        r.Errors.Add(ERR_SPEED_SIGN);

    if (IsStandstill(c)) {
        CalculateStandstill(r);
    } else if (vMax != 0.0f) {
        CalculateMoving(r, vMax, vPrev);
    } else {
        // Braking to rest: the shaft speeds are those of the previous speed.
        CalculateMoving(r, vPrev, vMax);
    }

    r.Motor.SelectionResult = r.Errors.StatusText();
}

bool CDriveCalculator::CalculatePulley(const CDriveRecords& r)
{
    CPulleyParameter& p = r.Pulley;
    CCalculationParameter& c = r.Calculation;
    p.ClearResults();

    const float P = p.Ratio;
    const float s = p.Stitch;
    if (P <= 0.0f || (s <= 0.0f && p.Diameter1 != 1 && p.Diameter2 != 1))
        return false;
    // The wheels and the centre distance derived here are inputs the project
    // file keeps; one beyond the float range (wheels of 1e38 teeth) is not
    // stored, as a file could not hold it, and the stage counts as incomplete.
    const float z1 = p.Wheel1Teeth;
    if (z1 > 0.0f) {
        const float z2 = z1 * P;
        if (!std::isfinite(z2))
            return false;
        p.Wheel2Teeth = z2;
    } else {
        if (p.Wheel1Diameter <= 0.0f)
            return false;
        if (p.Wheel2Diameter == 0.0f) {
            const float d2 = P * p.Wheel1Diameter;
            if (!std::isfinite(d2))
                return false;
            p.Wheel2Diameter = d2;
        }
    }
    const bool diametersDerived = p.Diameter1 == 0 && p.Diameter2 == 0;
    if (z1 > 0.0f && diametersDerived) {
        const float d1 = z1 * s / PI;
        const float d2 = s * p.Wheel2Teeth / PI;
        if (!std::isfinite(d1) || !std::isfinite(d2))
            return false;
        p.Wheel1Diameter = d1;
        p.Wheel2Diameter = d2;
    }
    const float D1 = p.Wheel1Diameter;
    const float D2 = p.Wheel2Diameter;

    const float meanDiameter = (D2 + D1) * 0.5f;
    if (p.Spacing < meanDiameter * kPulleySpacingRaisedBelow) {
        const float raised = meanDiameter * kPulleySpacingRaisedTo;
        if (!std::isfinite(raised))
            return false;
        p.Spacing = raised;
    }
    const float spacing = p.Spacing;

    // The share of wheel 1's circumference the belt wraps.
    const float x = (D2 - D1) / spacing * 0.5f;
    const float root = Sqrt(1.0f - Pow(x, 2.0));
    const float wrap =
        (static_cast<float>(std::atan(static_cast<double>(-x / root))) + 1.5708f) / PI;

    if (diametersDerived) {
        // Exactly half a tooth rounds down.
        const float q = z1 * wrap;
        const float lower = static_cast<float>(std::floor(static_cast<double>(q)));
        p.EffectiveTeeth =
            q > lower + 0.5f ? static_cast<float>(std::ceil(static_cast<double>(q))) : lower;
    }

    const float y = (D1 - D2) * 0.5f;
    p.BeltLength =
        D2 * PI * (1.0f - wrap) + D1 * PI * wrap + 2.0f * Sqrt(Pow(spacing, 2.0) - Pow(y, 2.0));

    // Solid discs of the belt's width: pi / 32 per unit width.
    const float w = p.Width * 0.098174766f;
    const float e11 = PowerOfTen(-11.0);
    p.Wheel1Inertia = Pow(D1, 4.0) * w * p.Wheel1Density * e11;
    p.Wheel2Inertia = Pow(D2, 4.0) * w * p.Wheel2Density * e11;
    // Wheel 2 reduced to the input, the belt as a mass on wheel 1's radius.
    p.TotalInertia = static_cast<float>(p.Wheel2Inertia / Pow(P, 2.0) +
                                        Pow(D1, 2.0) * (p.BeltLength / 1000.0f * p.MassProM) *
                                            0.25 * PowerOfTen(-2.0) +
                                        p.Wheel1Inertia);

    p.BeltSpeed = c.LoadRevs / 60.0f * D2 * PI / 1000.0f;
    TakeMax(c.MaxBeltSpeed, p.BeltSpeed);

    float force = 0.0f;
    float lever = 0.0f;
    if (BeltLoad(r, force, lever)) {
        // 50 % preload on top of the working force.
        p.BeltForce = std::fabs(force * 1.5f * lever / D2);
        TakeMax(c.MaxBeltForce, p.BeltForce);
    }
    return true;
}

float CDriveCalculator::PeakAcceleration(float acceleration, float jerkPercent)
{
    if (jerkPercent > 0.0f)
        return acceleration / (1.0f - jerkPercent / 200.0f);
    return acceleration;
}

float CDriveCalculator::MotorShaftRevs(const CDriveRecords& r, float loadRevs)
{
    const float motorGear = r.Calculation.Gearbox == ESwitch::On ? r.Gearbox.Ratio : 1.0f;
    const float motorPulley = r.Calculation.Pulley == ESwitch::On ? r.Pulley.Ratio : 1.0f;
    return loadRevs * motorGear * motorPulley;
}

bool CDriveCalculator::IsStandstill(const CCalculationParameter& c)
{
    return c.MotionTime == 0.0f || (c.MaxSpeed == 0.0f && c.PreviousSpeed == 0.0f) ||
           (c.AccelTime == 0.0f && c.MaxSpeed == 0.0f);
}

std::pair<float, float> CDriveCalculator::MoveMotorRevs(const CDriveRecords& r)
{
    const CCalculationParameter& c = r.Calculation;
    if (IsStandstill(c))
        return {0.0f, 0.0f};
    const float start = MotorShaftRevs(r, c.LoadRevsStart);
    // Braking to rest is calculated from rest up to the previous speed.
    if (c.MaxSpeed == 0.0f)
        return {c.MotorRevs, start};
    return {start, c.MotorRevs};
}

float CDriveCalculator::CalculateCycle(const CDriveRecords& r)
{
    CCalculationParameter& c = r.Calculation;
    CCalculationParameter& d = r.DirectDrive;
    for (CCalculationParameter* rec : {&c, &d}) {
        rec->MaxMotorRevs = 0.0f;
        rec->MaxGearOutputRevs = 0.0f;
        rec->MaxPulleyOutputRevs = 0.0f;
    }
    float totalTime = 0.0f;
    float directTotalTime = 0.0f;
    float squareSum = 0.0f;
    float directSquareSum = 0.0f;
    float revsSum = 0.0f;
    CCalculationParameter snapshot = c;
    // A cycle that stops early (a phase with a parameter error) has no loads;
    // those of the cycle before would belong to other inputs.
    m_gearboxLoads = CGearboxLoads();

    const CCyclePhases roles = CCyclePhases::Of(r.Phases);

    if (m_observer)
        m_observer->OnCycleStarted(r);
    for (std::size_t i = 0; i < r.Phases.size(); ++i) {
        const CRouteParameter& phase = r.Phases[i];
        // Not even calculated: at rest a move of no time still has the torque
        // that holds the load, which would count among the maxima.
        if (roles.LeftOut(i)) {
            if (m_observer)
                m_observer->OnPhaseLeftOut(phase);
            continue;
        }
        for (CCalculationParameter* rec : {&c, &d}) {
            rec->MotionTime = phase.MotionTime;
            rec->MaxSpeed = phase.MaxSpeed;
            rec->Distance = phase.Distance;
            rec->PreviousSpeed = phase.PreviousSpeed;
            rec->Acceleration = phase.Acceleration;
            rec->AccelTime = phase.AccelerationTime;
            rec->PhaseForce = phase.Force;
            rec->JerkPercent = phase.JerkPercent;
        }
        // Left with this phase's inputs, so the user sees where it failed.
        if (CarriesParameterError(phase)) {
            ClearResults(c, d);
            return 0.0f;
        }

        m_inCycle = true;
        CalculateMove(r);
        m_inCycle = false;
        if (m_observer)
            m_observer->OnPhaseCalculated(r, phase);

        squareSum += c.SquaredTorqueTime;
        directSquareSum += d.SquaredTorqueTime;
        CycleMaxima(c);
        CycleMaxima(d);

        // Speed over time of the phase as a straight line from start to end.
        const float endRevs = c.MotorRevs;
        const float startRevs = MotorShaftRevs(r, c.LoadRevsStart);
        const float seconds = c.MotionTime / 1000.0f;
        if (endRevs == startRevs)
            revsSum += seconds * endRevs;
        else
            revsSum += (startRevs + endRevs) * 0.5f * seconds;

        OutputMaxima(c, r);
        OutputMaxima(d, r);
        totalTime += c.MotionTime;
        directTotalTime += d.MotionTime;
    }

    c.MeanMotorRevs = TimeMean(revsSum, totalTime);
    d.MeanMotorRevs = TimeMean(revsSum, directTotalTime);
    c.MeanMotorRevsShown = c.MeanMotorRevs;
    d.MeanMotorRevsShown = d.MeanMotorRevs;
    snapshot.MeanMotorRevs = c.MeanMotorRevs;
    snapshot.MeanMotorRevsShown = c.MeanMotorRevsShown;
    d.EffectiveTorque = RootMeanSquare(directSquareSum, directTotalTime);

    if (c.Gearbox == ESwitch::On)
        m_gearboxLoads = GearboxChecks(r, roles.MessagePhase);

    const CCalculationParameter cycle = c;
    c = snapshot;
    c.MaxTotalTorque = cycle.MaxTotalTorque;
    c.MaxFrictionTorque = cycle.MaxFrictionTorque;
    c.MaxAccelTorque = cycle.MaxAccelTorque;
    c.MaxLiftTorque = cycle.MaxLiftTorque;
    c.MaxMotorRevs = cycle.MaxMotorRevs;
    c.MaxGearRatio = cycle.MaxGearRatio;
    c.MaxGearOutputRevs = cycle.MaxGearOutputRevs;
    c.MaxPulleyOutputRevs = cycle.MaxPulleyOutputRevs;
    c.MaxBeltSpeed = cycle.MaxBeltSpeed;
    c.MaxBeltForce = cycle.MaxBeltForce;
    d.MaxBeltForce = 0.0f;

    const float effectiveTorque = RootMeanSquare(squareSum, totalTime);
    if (m_observer)
        m_observer->OnCycleFinished(effectiveTorque, c);
    return effectiveTorque;
}

void CDriveCalculator::UpdateCycleStatus(const CDriveRecords& r)
{
    std::string status = r.Motor.SelectionResult;
    if (status == STATUS_OK) {
        // The last phase that carries a problem decides.
        for (const CRouteParameter& phase : r.Phases) {
            for (const ErrorEntry& entry : phase.Errors) {
                if (entry.code == ERR_NONE || entry.code == ERR_NO_MOTION_TIME)
                    continue;
                status = CErrorList::StatusOfCode(entry.code);
                break;
            }
        }
    }
    CCalculationParameter& c = r.Calculation;
    if (!m_inCycle)
        c.EffectiveTorque = CalculateCycle(r);
    // The thermal check keeps a 10 % margin to the rated load torque.
    if (static_cast<double>(c.EffectiveTorque) >
        static_cast<double>(r.Motor.RatedLoadTorque) * 0.9) {
        c.EffTorqueExceeded = true;
        status = STATUS_ERROR_EFF;
    } else {
        c.EffTorqueExceeded = false;
    }
    r.Motor.SelectionResult = status;
}

} // namespace Veltrano::Torvana
