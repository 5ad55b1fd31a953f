#include "project/ProjectOperations.h"

#include "engine/ReportBuilder.h"

#include <cmath>

namespace Veltrano::Torvana {

namespace {

// Angles are held in radians; the engine's 2 pi.
constexpr float kFullTurn = 6.283185f;

// Written as negated ranges so that a NaN read from a file is replaced too.
void ClampEfficiency(float& value, float fallback)
{
    if (!(value > 0.0f && value <= 100.0f))
        value = fallback;
}

void ClampFriction(float& value, float fallback)
{
    if (!(value >= 0.0f && value <= 1.0f))
        value = fallback;
}

void ClampAngle(float& value)
{
    if (!(value >= 0.0f && value <= kFullTurn))
        value = 0.0f;
}

// The quotient as a ratio, with 1 for a missing divisor or a result that is no
// usable ratio.
float RatioOf(float numerator, float denominator)
{
    if (!(denominator > 0.0f))
        return 1.0f;
    const float ratio = numerator / denominator;
    return ratio > 0.0f ? ratio : 1.0f;
}

} // namespace

CGearboxParameter& CProjectModel::ActiveGearbox()
{
    return Calculation.Gearbox == 1 ? UserGearbox : NeutralGearbox;
}

CPulleyParameter& CProjectModel::ActivePulley()
{
    return Calculation.Pulley == 1 ? UserPulley : NeutralPulley;
}

CDriveRecords CProjectModel::DriveRecords()
{
    return {BallScrew,       Calculation,    DirectDrive, Conveyor, Motor,
            ActiveGearbox(), ActivePulley(), Phases,      Errors,   SteeringRack};
}

CProjectRecords CProjectModel::FileRecords()
{
    return {UserGearbox, UserPulley, Calculation, Conveyor, BallScrew, SteeringRack, Phases};
}

void SplitSignChanges(std::vector<CRouteParameter>& phases)
{
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const CRouteParameter phase = phases[i];
        const float v = phase.MaxSpeed;
        const float p = phase.PreviousSpeed;
        if (v == 0.0f || p == 0.0f)
            continue;
        const float change = std::fabs(v - p);
        if (!(change > std::fabs(v) && change > std::fabs(p)))
            continue;

        const float share = std::fabs(p) / (std::fabs(p) + std::fabs(v));
        const float t1 = phase.MotionTime * share;
        const float s1 = phase.Distance * share;

        CRouteParameter toStandstill = phase;
        toStandstill.Distance = s1;
        toStandstill.MotionTime = t1;
        toStandstill.MaxSpeed = 0.0f;
        toStandstill.PreviousSpeed = p;
        toStandstill.AccelerationTime = t1;

        CRouteParameter fromStandstill = phase;
        fromStandstill.Distance = phase.Distance - s1;
        fromStandstill.MotionTime = phase.MotionTime - t1;
        fromStandstill.MaxSpeed = v;
        fromStandstill.PreviousSpeed = 0.0f;
        fromStandstill.AccelerationTime = phase.MotionTime - t1;

        phases[i] = toStandstill;
        phases.insert(phases.begin() + static_cast<std::ptrdiff_t>(i) + 1, fromStandstill);
        ++i;
        if (i + 1 < phases.size())
            phases[i + 1].PreviousSpeed = v;
    }
}

void CompletePhases(std::vector<CRouteParameter>& phases, CCalculationParameter& calculation)
{
    // The values come from the phases, not from fields of a window.
    CMoveCompletion completion;
    for (CRouteParameter& phase : phases) {
        calculation.MaxSpeed = phase.MaxSpeed;
        calculation.Distance = phase.Distance;
        calculation.MotionTime = phase.MotionTime;
        calculation.Acceleration = phase.Acceleration;
        calculation.AccelTime = phase.AccelerationTime;
        calculation.PreviousSpeed = phase.PreviousSpeed;
        calculation.PhaseForce = phase.Force;
        completion.CalledFromCycleGrid = true;
        completion.CompleteMove(calculation, MoveMaxSpeed, phase.MotionTime);
        completion.CalledFromCycleGrid = false;
        phase.MaxSpeed = calculation.MaxSpeed;
        phase.Distance = calculation.Distance;
        phase.MotionTime = calculation.MotionTime;
        phase.Acceleration = calculation.Acceleration;
        phase.AccelerationTime = calculation.AccelTime;
        phase.PreviousSpeed = calculation.PreviousSpeed;
        phase.Force = calculation.PhaseForce;
    }
}

void ClampInvalidInputs(CProjectModel& model)
{
    const float efficiency = model.Calculation.DefaultEfficiency;
    const float friction = model.Calculation.DefaultFrictionCoeff;
    ClampEfficiency(model.UserPulley.Efficiency, efficiency);
    ClampEfficiency(model.UserGearbox.Efficiency, efficiency);
    ClampEfficiency(model.BallScrew.Efficiency, efficiency);
    ClampFriction(model.BallScrew.FrictionCoeff, friction);
    ClampFriction(model.Conveyor.FrictionCoeff, friction);
    ClampFriction(model.SteeringRack.FrictionCoeff, friction);
    ClampAngle(model.SteeringRack.Angle);
    ClampAngle(model.Conveyor.Angle);
    ClampAngle(model.BallScrew.Angle);
}

CPulleyInputFields ApplyPulleyInputMethod(CPulleyParameter& pulley)
{
    CPulleyInputFields fields;
    float& T1 = pulley.Wheel1Teeth;
    float& T2 = pulley.Wheel2Teeth;
    float& D1 = pulley.Wheel1Diameter;
    float& D2 = pulley.Wheel2Diameter;
    float& R = pulley.Ratio;

    if (pulley.Teeth1 == 1) {
        fields.Mode = CPulleyInputFields::ModeTeeth;
        fields.Teeth1 = true;
        if (pulley.Teeth2 == 1) {
            R = RatioOf(T2, T1);
            fields.Teeth2 = true;
        } else {
            T2 = R * T1;
            fields.Ratio = true;
        }
    } else if (pulley.Teeth2 == 1) {
        fields.Mode = CPulleyInputFields::ModeTeeth;
        T1 = T2 / R;
        fields.Ratio = true;
        fields.Teeth2 = true;
    } else if (pulley.Diameter1 == 1) {
        fields.Mode = CPulleyInputFields::ModeDiameter;
        pulley.EffectiveTeeth = 0.0f;
        fields.Diameter1 = true;
        if (pulley.Diameter2 == 1) {
            R = RatioOf(D2, D1);
            fields.Diameter2 = true;
        } else {
            D2 = D1 * R;
            fields.Ratio = true;
        }
    } else if (pulley.Diameter2 == 1) {
        fields.Mode = CPulleyInputFields::ModeDiameter;
        pulley.EffectiveTeeth = 0.0f;
        D1 = D2 / R;
        fields.Ratio = true;
        fields.Diameter2 = true;
    }
    return fields;
}

MotorListContent RefillMotorList(const IMotorManager& catalogue, CCalculationParameter& calculation,
                                 MotorData& motor)
{
    MotorListContent list = FilterMotorList(
        catalogue, calculation.MotorCurrent48V == 1, calculation.MotorCurrent230V == 1,
        calculation.MotorCurrent400V == 1, calculation.MotorName);
    MotorParameterTable params;
    if (list.Selected >= 0) {
        calculation.MotorName = list.Names[static_cast<std::size_t>(list.Selected)];
        catalogue.GetMotor(calculation.MotorName, params);
    }
    ReadMotorData(params, motor);
    return list;
}

void LoadPhase(const std::vector<CRouteParameter>& phases, std::size_t index,
               CCalculationParameter& calculation)
{
    if (index >= phases.size())
        return;
    const CRouteParameter& phase = phases[index];
    calculation.MotionTime = phase.MotionTime;
    calculation.Distance = phase.Distance;
    calculation.MaxSpeed = phase.MaxSpeed;
    calculation.Acceleration = phase.Acceleration;
    calculation.AccelTime = phase.AccelerationTime;
    calculation.PhaseForce = phase.Force;
    if (phase.MotionTime == 0.0f && phase.Distance == 0.0f && phase.MaxSpeed == 0.0f) {
        calculation.Acceleration = 0.0f;
        calculation.AccelTime = 0.0f;
    }
    calculation.PreviousSpeed = 0.0f;
    for (std::size_t i = index; i > 0; --i) {
        if (phases[i - 1].MotionTime != 0.0f) {
            calculation.PreviousSpeed = phases[i - 1].MaxSpeed;
            break;
        }
    }
}

void EvaluateCycle(CProjectModel& model, CDriveCalculator& calculator, CReportBuilder* report)
{
    model.Calculation.MaxBeltSpeed = 0.0f;
    model.Calculation.MaxBeltForce = 0.0f;
    model.Calculation.EffectiveTorque = calculator.CalculateCycle(model.DriveRecords());
    if (report != nullptr)
        report->ShowResults(model.Calculation);
    LoadPhase(model.Phases, model.PhaseIndex, model.Calculation);
}

bool ReadProject(const std::string& path, CProjectModel& model)
{
    model.Calculation.SetDefaults();
    model.Phases.clear();
    model.PhaseIndex = 0;
    bool versionChanged = false;
    if (!LoadProject(path, model.FileRecords(), versionChanged))
        return false;
    ClampInvalidInputs(model);
    SplitSignChanges(model.Phases);
    CompletePhases(model.Phases, model.Calculation);
    return true;
}

MotorListContent PrepareEvaluation(CProjectModel& model, CDriveCalculator& calculator,
                                   const IMotorManager& catalogue)
{
    CCalculationParameter& calculation = model.Calculation;
    if (calculation.MotorName.empty()) {
        calculation.MotorCurrent48V = 1;
        calculation.MotorCurrent230V = 1;
        calculation.MotorCurrent400V = 1;
    }
    MotorListContent list = RefillMotorList(catalogue, calculation, model.Motor);

    if (calculation.Pulley != 1)
        model.UserPulley.ClearResults();
    model.PhaseIndex = 0;
    LoadPhase(model.Phases, model.PhaseIndex, calculation);

    if (calculation.Pulley == 1) {
        ApplyPulleyInputMethod(model.UserPulley);
        calculator.CalculatePulley(model.DriveRecords());
        calculator.CalculateMove(model.DriveRecords());
        calculator.CalculatePulley(model.DriveRecords());
    }
    return list;
}

} // namespace Veltrano::Torvana
