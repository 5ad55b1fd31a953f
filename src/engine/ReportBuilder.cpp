#include "engine/ReportBuilder.h"

#include "catalogue/MotorData.h"
#include "engine/ErrorList.h"
#include "engine/ResultFields.h"
#include "engine/SafeFormat.h"
#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Veltrano::Torvana {

namespace {

// The report's lines: the status text of a message code where one stands for
// the line.
enum ReportText : std::uint32_t
{
    TextEfficiencyInvalid = IDS_STATUS_FIRST + ERR_EFFICIENCY_REPLACED,
    TextFrictionInvalid = IDS_STATUS_FIRST + ERR_FRICTION_REPLACED,
    TextParameterError = IDS_STATUS_FIRST + ERR_MECHANISM_LENGTH,
    TextGearboxSpeed = IDS_STATUS_FIRST + ERR_GEARBOX_SPEED,
    TextGearboxMaxTorque = IDS_STATUS_FIRST + ERR_GEARBOX_TORQUE,
    TextGearboxRatedTorque = IDS_STATUS_FIRST + ERR_GEARBOX_EFF_TORQUE,
    TextPulleyIncomplete = IDS_STATUS_FIRST + ERR_PULLEY_INCOMPLETE,
    TextSpeedJump = IDS_STATUS_FIRST + ERR_SPEED_JUMP,
    TextInertiaRatio = IDS_INERTIA_RATIO_HIGH,
    TextInertiaGearRatio = IDS_INERTIA_GEAR_RATIO,
    TextFlangeTooLarge = IDS_MOTOR_FLANGE_TOO_LARGE,
    TextEffectiveTorque = IDS_EFFECTIVE_TORQUE_HIGH,
    TextOnlyDwellPhases = IDS_ONLY_DWELL_PHASES,
    TextAngleInvalid = IDS_STATUS_FIRST + ERR_ANGLE_REPLACED,
};

const char* const kWhiteSpace = " \t\r\n\v\f";

std::string Text(std::uint32_t id)
{
    IStringManager* strings = IStringManager::Instance();
    return strings->GetText(strings->CurrentLanguage(), id, false);
}

std::string Format(std::uint32_t id, std::initializer_list<double> args, char decimalMark)
{
    return SafeFormat(Text(id), args, decimalMark);
}

void Prepend(std::string& report, const std::string& line)
{
    report = line + "\r\n" + report;
}

void TrimRight(std::string& text)
{
    text.erase(text.find_last_not_of(kWhiteSpace) + 1);
}

void TrimLeft(std::string& text)
{
    text.erase(0, text.find_first_not_of(kWhiteSpace));
}

// "Phase n: " and, below 10, a tab that lines the messages up with those of
// the two-digit phases.
std::string PhaseHeader(std::size_t number)
{
    std::string header = "Phase " + std::to_string(number) + ": ";
    if (number < 10)
        header += "\t ";
    return header;
}

bool IsParameterCode(std::int32_t code)
{
    return code == ERR_MECHANISM_LENGTH || code == ERR_PULLEY_INCOMPLETE || code == ERR_SPEED_JUMP;
}

std::int32_t FirstCode(const CRouteParameter& phase)
{
    return phase.Errors.empty() ? ERR_LIST_EMPTY : phase.Errors.front().code;
}

const ErrorEntry* FindEntry(const CRouteParameter& phase, std::int32_t code)
{
    auto found = std::find_if(phase.Errors.begin(), phase.Errors.end(),
                              [code](const ErrorEntry& entry) { return entry.code == code; });
    return found == phase.Errors.end() ? nullptr : &*found;
}

bool IsGearboxCode(std::int32_t code)
{
    return code == ERR_GEARBOX_SPEED || code == ERR_GEARBOX_TORQUE ||
           code == ERR_GEARBOX_EFF_TORQUE;
}

void SetGearboxReportFlag(CCalculationParameter& calculation, std::int32_t code)
{
    if (code == ERR_GEARBOX_TORQUE)
        calculation.ReportGearMaxTorque = true;
    else if (code == ERR_GEARBOX_EFF_TORQUE)
        calculation.ReportGearRatedTorque = true;
    else if (code == ERR_GEARBOX_SPEED)
        calculation.ReportGearInputRevs = true;
}

float MechanismAngle(const CDriveRecords& records)
{
    switch (records.Calculation.Machine) {
    case EMechanism::ConveyorBelt:
        return records.Conveyor.Angle;
    case EMechanism::SteeringRack:
        return records.SteeringRack.Angle;
    case EMechanism::BallScrew:
        return records.BallScrew.Angle;
    default:
        return 0;
    }
}

// The number a field shows, read back the way the C library reads a number;
// a field of the window may show it with a decimal comma.
double ShownNumber(const IResultSink& sink, int controlId)
{
    std::string text = sink.GetFieldText(controlId);
    std::replace(text.begin(), text.end(), ',', '.');
    return MotorValue(text);
}

} // namespace

std::string FormatResult(float value, char decimalMark)
{
    // Through the formatter that keeps the decimal mark whatever the process
    // locale: the report reads the effective torque back from its field.
    return SafeFormat("%.3f", {static_cast<double>(value)}, decimalMark);
}

CReportBuilder::CReportBuilder(CDriveCalculator& calculator, IResultSink& sink)
    : m_calculator(calculator), m_sink(sink)
{}

void CReportBuilder::ApplyPhase(const CRouteParameter& phase, CCalculationParameter& calculation)
{
    calculation.Acceleration = phase.Acceleration;
    calculation.AccelTime = phase.AccelerationTime;
    calculation.Distance = phase.Distance;
    calculation.MotionTime = phase.MotionTime;
    calculation.MaxSpeed = phase.MaxSpeed;
    calculation.PreviousSpeed = phase.PreviousSpeed;
    calculation.JerkPercent = phase.JerkPercent;
}

void CReportBuilder::ClearCycleMaxima(CCalculationParameter& calculation)
{
    calculation.MaxMotorRevs = 0;
    calculation.MaxGearOutputRevs = 0;
    calculation.MaxPulleyOutputRevs = 0;
    calculation.MaxTotalTorque = 0;
    calculation.MaxAccelTorque = 0;
    calculation.MaxFrictionTorque = 0;
    calculation.MaxGearRatio = 0;
    calculation.InertiaRatio = 0;
    calculation.MaxLiftTorque = 0;
}

void CReportBuilder::ShowResults(const CCalculationParameter& calculation)
{
    for (const CResultBinding<CCalculationParameter>& result : CalculationResultBindings) {
        // Over the cycle the gear ratio is the largest the phases allow, not
        // the limit of the move shown.
        const float value = result.FieldId == FieldMaxGearRatio ? calculation.MaxGearRatio
                                                                : calculation.*result.Member;
        m_sink.SetFieldText(result.FieldId, FormatResult(value, m_decimalMark));
    }
}

void CResultCapture::SetFieldText(int controlId, const std::string& text)
{
    m_Fields[controlId] = text;
}

std::string CResultCapture::GetFieldText(int controlId) const
{
    auto it = m_Fields.find(controlId);
    return it == m_Fields.end() ? std::string() : it->second;
}

void CResultCapture::ShowSelectionResult(const std::string& text)
{
    m_Fields[FieldSelectionResult] = text;
}

void CReportBuilder::BuildReport(const CDriveRecords& records)
{
    CCalculationParameter& calc = records.Calculation;
    Run(records);
    calc.NotOptimal = false;
    calc.ParameterErrorFlag = false;
    NoTimePhaseSeen = false;
    PulleyErrorSeen = false;
}

void CReportBuilder::Run(const CDriveRecords& records)
{
    CCalculationParameter& calc = records.Calculation;
    MotorData& motor = records.Motor;
    std::vector<CRouteParameter>& phases = records.Phases;

    std::string report;
    const CCalculationParameter snapshot = calc;
    const CCyclePhases cycle = CCyclePhases::Of(phases);

    // Every phase as a single move; its messages stay with the phase.
    float totalTime = 0;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        CRouteParameter& phase = phases[i];
        if (cycle.LeftOut(i)) {
            // Calculated for its own messages only: what it leaves in the
            // records (the last move's status, the flags of its inertia
            // ratio) must not count for the cycle.
            const CCalculationParameter calculation = calc;
            const CCalculationParameter directDrive = records.DirectDrive;
            const std::string status = motor.SelectionResult;
            ApplyPhase(phase, calc);
            m_calculator.CalculateMove(records);
            phase.Errors = records.Errors.Entries();
            calc = calculation;
            records.DirectDrive = directDrive;
            motor.SelectionResult = status;
            continue;
        }
        ApplyPhase(phase, calc);
        m_calculator.CalculateMove(records);
        totalTime += calc.MotionTime;
        phase.Errors = records.Errors.Entries();
        // As a move of its own it only lacks time; in the cycle its speed
        // would have to jump.
        if (cycle.Jumps(i)) {
            for (ErrorEntry& entry : phase.Errors)
                if (entry.code == ERR_NO_MOTION_TIME)
                    entry = ErrorEntry{ERR_SPEED_JUMP, false, 0, 0};
        }
    }
    if (totalTime > 0) {
        // The inertia ratio does not depend on the motion, so the value the
        // phases have just computed is shown rather than the one from before
        // this run, which would lag one change of motor or mechanism behind.
        const float inertiaRatio = calc.InertiaRatio;
        ClearCycleMaxima(calc);
        calc.InertiaRatio = inertiaRatio;
        calc.EffectiveTorque = m_calculator.CalculateCycle(records);
        ShowResults(calc);
    } else if (totalTime <= 0) {
        // A total that is not a number (a phase time read as "nan") matches
        // neither rule and leaves the effective torque as it was.
        calc.EffectiveTorque = 0;
    }

    m_sink.SetFieldText(FieldEffectiveTorque, FormatResult(calc.EffectiveTorque, m_decimalMark));
    calc.MechanicalPower = calc.MeanMotorRevs * 6.283185f / 60.0f * calc.EffectiveTorque / 1000.0f;
    m_sink.SetFieldText(FieldMechanicalPower, FormatResult(calc.MechanicalPower, m_decimalMark));

    // Which kinds of trouble the phases carry.
    MovingPhaseSeen = false;
    calc.ReportGearMaxTorque = false;
    calc.ReportGearRatedTorque = false;
    calc.ReportGearInputRevs = false;
    float distance = 0;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        if (cycle.LeftOut(i))
            continue;
        const CRouteParameter& phase = phases[i];
        distance += phase.Distance;
        const bool otherTrouble =
            std::any_of(phase.Errors.begin(), phase.Errors.end(), [](const ErrorEntry& entry) {
                return entry.code != ERR_NONE && !IsGearboxCode(entry.code);
            });
        if (otherTrouble) {
            for (const ErrorEntry& entry : phase.Errors)
                SetGearboxReportFlag(calc, entry.code);
        }
        std::int32_t examined = FirstCode(phase);
        if (examined == ERR_MECHANISM_LENGTH) {
            calc.ParameterErrorFlag = true;
        } else if (examined == ERR_PULLEY_INCOMPLETE) {
            PulleyErrorSeen = true;
            if (FindEntry(phase, ERR_MECHANISM_LENGTH) != nullptr) {
                calc.ParameterErrorFlag = true;
                examined = ERR_MECHANISM_LENGTH;
            } else {
                examined = phase.Errors.back().code;
            }
        }
        if (distance > 0)
            MovingPhaseSeen = true;
        if (IsGearboxCode(examined))
            SetGearboxReportFlag(calc, examined);
    }

    if (calc.NotOptimal)
        motor.SelectionResult = STATUS_NOT_OPTIMAL;
    else if (calc.ParameterErrorFlag)
        motor.SelectionResult = STATUS_PARAMETER_ERROR;
    else if (calc.EffTorqueExceeded)
        motor.SelectionResult = STATUS_ERROR_EFF;

    bool errorPhaseSeen = false;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const std::int32_t code = FirstCode(phases[i]);
        if (!cycle.LeftOut(i) && code != ERR_NONE && !IsParameterCode(code) &&
            code != ERR_NO_MOTION_TIME)
            errorPhaseSeen = true;
    }
    // Compared as shown, the way the user reads it.
    const double shownEffectiveTorque = ShownNumber(m_sink, FieldEffectiveTorque);
    if (shownEffectiveTorque > static_cast<double>(motor.RatedLoadTorque * 0.9f)) {
        report = Format(TextEffectiveTorque, {shownEffectiveTorque, motor.RatedLoadTorque},
                        m_decimalMark);
        motor.SelectionResult = STATUS_ERROR_EFF;
    }

    if (errorPhaseSeen) {
        for (std::size_t i = 0; i < phases.size(); ++i) {
            const CRouteParameter& phase = phases[i];
            const std::int32_t first = FirstCode(phase);
            if (cycle.LeftOut(i) || first == ERR_NONE || IsParameterCode(first))
                continue;
            // The gearbox lines come from the notes below, so the phase that
            // carries them gets no block of its own when it has nothing else
            // to say.
            const bool onlyGearboxOrParameter =
                std::all_of(phase.Errors.begin(), phase.Errors.end(), [](const ErrorEntry& entry) {
                    return entry.code == ERR_NONE || IsParameterCode(entry.code) ||
                           IsGearboxCode(entry.code);
                });
            if (!(i == cycle.MessagePhase && onlyGearboxOrParameter)) {
                TrimRight(report);
                report += "\r\n" + PhaseHeader(i + 1);
            }
            for (const ErrorEntry& entry : phase.Errors) {
                if (entry.code == ERR_NONE)
                    continue;
                if (IsGearboxCode(entry.code)) {
                    SetGearboxReportFlag(calc, entry.code);
                    continue;
                }
                const std::string line = records.Errors.Message(entry.code) + "\r\n\t ";
                report += entry.hasValues
                              ? SafeFormat(line, {entry.value1, entry.value2}, m_decimalMark)
                              : line;
            }
        }
        TrimLeft(report);
        if (calc.NotOptimal)
            motor.SelectionResult = STATUS_NOT_OPTIMAL;
        else if (calc.ParameterErrorFlag || PulleyErrorSeen)
            motor.SelectionResult = STATUS_PARAMETER_ERROR;
        else if (calc.EffTorqueExceeded)
            motor.SelectionResult = STATUS_ERROR_EFF;
        else
            motor.SelectionResult = STATUS_OK;
    }

    // Notes above the phase blocks; each later one ends up on top.
    if (calc.FrictionInvalid)
        Prepend(report, Text(TextFrictionInvalid));
    if (calc.EfficiencyInvalid)
        Prepend(report, Text(TextEfficiencyInvalid));
    if (calc.AngleInvalid)
        Prepend(report, Text(TextAngleInvalid));
    if (calc.NotOptimal) {
        // With a gearbox, the ratio that would cure it, when the motor's
        // speed allows one.
        if (calc.Gearbox == ESwitch::On) {
            const CDriveCalculator::CInertiaGearRatio gear =
                CDriveCalculator::GearRatioForInertiaLimit(records);
            if (gear.Needed > 0.0f)
                Prepend(report,
                        Format(TextInertiaGearRatio, {gear.Needed, gear.Largest}, m_decimalMark));
        }
        Prepend(report, Format(TextInertiaRatio, {calc.InertiaRatio}, m_decimalMark));
        if (motor.SelectionResult != STATUS_ERROR_EFF)
            motor.SelectionResult = errorPhaseSeen ? STATUS_ERROR : STATUS_NOT_OPTIMAL;
    }
    if (!phases.empty()) {
        const CRouteParameter& first = phases[cycle.MessagePhase];
        if (const ErrorEntry* entry = FindEntry(first, ERR_GEARBOX_TORQUE);
            calc.ReportGearMaxTorque && entry != nullptr)
            Prepend(report,
                    Format(TextGearboxMaxTorque, {entry->value1, entry->value2}, m_decimalMark));
        if (const ErrorEntry* entry = FindEntry(first, ERR_GEARBOX_EFF_TORQUE);
            calc.ReportGearRatedTorque && entry != nullptr)
            Prepend(report,
                    Format(TextGearboxRatedTorque, {entry->value1, entry->value2}, m_decimalMark));
        // Unlike the entry's own values this line shows the motor speed.
        if (calc.ReportGearInputRevs && FindEntry(first, ERR_GEARBOX_SPEED) != nullptr)
            Prepend(report,
                    Format(TextGearboxSpeed, {records.Gearbox.MaxInputRevs, calc.MaxMotorRevs},
                           m_decimalMark));
    }
    // Only a gearbox taken from the catalogue has a flange known to be its
    // input flange; one entered by hand may give any flange there.
    if (calc.Gearbox == ESwitch::On && !records.Gearbox.CatalogueType.empty() &&
        records.Gearbox.Flange > 0.0f && motor.Flange > records.Gearbox.Flange)
        Prepend(report,
                Format(TextFlangeTooLarge, {motor.Flange, records.Gearbox.Flange}, m_decimalMark));

    for (std::size_t i = 0; i < phases.size(); ++i) {
        if (cycle.LeftOut(i))
            continue;
        const CRouteParameter& phase = phases[i];
        // A phase whose speed would jump carries ERR_SPEED_JUMP in place of
        // ERR_NO_MOTION_TIME, and so is a parameter error here.
        const bool noTimeCode = FirstCode(phase) == ERR_NO_MOTION_TIME;
        if (phase.MotionTime == 0) {
            if (noTimeCode)
                NoTimePhaseSeen = true;
            else
                calc.ParameterErrorFlag = true;
        } else if (noTimeCode) {
            NoTimePhaseSeen = true;
        }
    }
    // A cycle that never moves has nothing to judge; calling it OK would pass
    // any motor, however unfit.
    if (!phases.empty() && std::all_of(phases.begin(), phases.end(),
                                       [](const CRouteParameter& p) { return p.MotionTime == 0; }))
        calc.ParameterErrorFlag = true;

    if (!MovingPhaseSeen && !calc.ParameterErrorFlag && !NoTimePhaseSeen && !PulleyErrorSeen) {
        report = Format(TextOnlyDwellPhases, {}, m_decimalMark);
        const double shown = ShownNumber(m_sink, FieldEffectiveTorque);
        // Only an inclined mechanism has to hold a load while it dwells.
        if (shown > static_cast<double>(motor.RatedLoadTorque) && MechanismAngle(records) > 0) {
            report +=
                "\r\n" + Format(TextEffectiveTorque, {shown, motor.RatedLoadTorque}, m_decimalMark);
            motor.SelectionResult = STATUS_ERROR_EFF;
        } else {
            motor.SelectionResult = STATUS_ONLY_DWELL_PHASES;
        }
        CDriveCalculator::ClearResults(calc, records.DirectDrive);
        ShowResults(calc);
    }
    if (calc.ParameterErrorFlag) {
        report = Text(TextParameterError);
        for (std::size_t i = 0; i < phases.size(); ++i)
            if (FindEntry(phases[i], ERR_SPEED_JUMP) != nullptr)
                report += "\r\n" + PhaseHeader(i + 1) + Text(TextSpeedJump);
        motor.SelectionResult = STATUS_PARAMETER_ERROR;
        CDriveCalculator::ClearResults(calc, records.DirectDrive);
        ShowResults(calc);
    }
    if (PulleyErrorSeen) {
        report = Text(TextPulleyIncomplete);
        motor.SelectionResult = STATUS_PARAMETER_ERROR;
        CDriveCalculator::ClearResults(calc, records.DirectDrive);
        ShowResults(calc);
    } else if (MovingPhaseSeen && !calc.ParameterErrorFlag) {
        if (errorPhaseSeen)
            motor.SelectionResult = STATUS_ERROR;
    }

    // The last guard: a figure that is not a number passed every comparison
    // above (each is false for NaN), so "OK" would stand beside it.
    if (motor.SelectionResult == STATUS_OK) {
        for (const int field : {FieldEffectiveTorque, FieldMaxTorque, FieldLoadInertia}) {
            if (!std::isfinite(ShownNumber(m_sink, field))) {
                report = Text(TextParameterError);
                motor.SelectionResult = STATUS_PARAMETER_ERROR;
                break;
            }
        }
    }

    // The status field always shows the status this report ends with: one
    // left from an earlier calculation would contradict the report beside it.
    m_sink.ShowSelectionResult(motor.SelectionResult);
    m_sink.SetReportText(report);
    // The record returns to the current phase's inputs; what the fields show
    // stays as written above.
    calc = snapshot;
}

} // namespace Veltrano::Torvana
