/*
 * Turns a cycle's torque profile, the motor data and an optional drive into electrical figures and
 * check results, then into report lines and table rows. ComputeDriveFigures does all the
 * calculating: first the curve checks, then the currents and regenerated energy once the torque
 * constant is known, then the bus, braking resistor and current checks when a drive is given. The
 * line and row functions only read the SDriveFigures it returns, taking their texts from the
 * string manager's current language. Shown, Known and HasDrive decide what each of them puts out.
 */
#include "engine/DriveFigures.h"

#include "engine/SafeFormat.h"
#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veltrano::Torvana {

namespace {

constexpr float kRadPerSecondPerRpm = 0.10471976f; // 2 pi / 60

// A three-phase winding carries the phase current through half the
// resistance measured between two terminals, in each of its three phases.
constexpr float kCopperLossFactor = 1.5f;

// The text of id in the current language of the string manager instance.
std::string Text(std::uint32_t id)
{
    IStringManager* strings = IStringManager::Instance();
    return strings->GetText(strings->CurrentLanguage(), id, false);
}

// Fills args into the text of id through SafeFormat, writing numbers with decimalMark.
std::string Format(std::uint32_t id, std::initializer_list<double> args, char decimalMark)
{
    return SafeFormat(Text(id), args, decimalMark);
}

// The mechanical energy a phase returns (J), its mean torque over a speed
// that changes linearly: the torque counts in the direction of motion, so a
// negative torque brakes. A ramp with jerk gives the same: the acceleration
// torque integrated against the speed depends on the two end speeds alone,
// and the symmetric ramp covers the distance of the linear one.
float ReturnedEnergy(const STorquePhase& phase)
{
    // Only a braking phase returns energy; the negated comparison also gives 0 for a NaN torque.
    // Example: -2 Nm from 3000 to 0 rpm over 0.2 s gives a mean of 1500 rpm, or 157.08 rad/s, so 2
    // * 157.08 * 0.2 = 62.8 J.
    if (!(phase.MoveTorque < 0.0f))
        return 0.0f;
    const float seconds = static_cast<float>((phase.EndMs - phase.StartMs) / 1000.0);
    // Speeds count by magnitude, so a move in either direction returns the same energy.
    const float meanOmega =
        (std::fabs(phase.StartRevs) + std::fabs(phase.EndRevs)) * 0.5f * kRadPerSecondPerRpm;
    return -phase.MoveTorque * meanOmega * seconds;
}

// load of limit in %, above 100 exactly where load > limit fails a check;
// limit as CurveTorque gives it, below 0 beyond the curve's last speed.
float PercentOf(float load, float limit)
{
    // Example: a load of 3 against a limit of 4 gives 75 %.
    if (limit > 0.0f)
        return load / limit * 100.0f;
    // Beyond the curve every load fails, at a limit of 0 any load at all.
    return limit < 0.0f || load > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
}

// Sets each phase's absolute total torque against the peak curve at its start and end speed.
// PeakCurvePercent becomes the worst ratio found, and a phase's excess is recorded at the first of
// its two speeds that fails, with phases numbered from 1. The caller passes only a non-empty
// curve, so back() is valid.
void CheckPeakCurve(const STorqueProfile& profile, const SpeedTorqueCurve& curve,
                    SDriveFigures& figures)
{
    float largest = 0.0f;
    for (std::size_t i = 0; i < profile.Phases.size(); ++i) {
        const STorquePhase& phase = profile.Phases[i];
        const float torque = std::fabs(phase.TotalTorque);
        bool reported = false; // one message per phase
        for (const float revs : {phase.StartRevs, phase.EndRevs}) {
            const float limit = CurveTorque(curve, revs);
            largest = std::max(largest, PercentOf(torque, limit));
            // A negative limit beyond the curve fails every torque here, because the torque is a
            // magnitude.
            if (torque > limit && !reported) {
                figures.CurveExcesses.push_back(
                    {false, i + 1, std::fabs(revs), torque, limit, curve.back().first});
                reported = true;
            }
        }
    }
    figures.PeakCurvePercent = largest;
}

} // namespace

// True when any extended field is set; zeros and empty curves all count as absent.
bool HasExtendedMotorData(const MotorData& m)
{
    return m.WindingResistance != 0.0f || m.WindingInductance != 0.0f ||
           m.VoltageConstant != 0.0f || m.PeakCurrent != 0.0f || m.MaxRevs != 0.0f ||
           m.ThermalTime != 0.0f || !m.ContinuousCurve.empty() || !m.PeakCurve.empty();
}

SDriveFigures ComputeDriveFigures(const STorqueProfile& profile, const MotorData& motor,
                                  const DriveData* drive)
{
    SDriveFigures figures;
    // Set before the Complete check, so an incomplete profile yields figures that are shown but
    // otherwise uncalculated.
    figures.Shown = drive != nullptr || HasExtendedMotorData(motor);
    if (!profile.Complete)
        return figures;

    // Curves are checked against the torques alone, currents or not.
    if (!motor.PeakCurve.empty())
        CheckPeakCurve(profile, motor.PeakCurve, figures);
    if (!motor.ContinuousCurve.empty()) {
        // The continuous curve is judged once for the whole cycle, with the effective torque at
        // the mean speed. Its excess has phase 0.
        const float limit = CurveTorque(motor.ContinuousCurve, profile.MeanRevs);
        figures.ContinuousCurvePercent = PercentOf(profile.EffectiveTorque, limit);
        if (profile.EffectiveTorque > limit)
            figures.CurveExcesses.push_back({true, 0, std::fabs(profile.MeanRevs),
                                             profile.EffectiveTorque, limit,
                                             motor.ContinuousCurve.back().first});
    }

    const float kt = motor.TorqueConstant;
    // Without a positive torque constant, NaN included, no current can be derived and Known stays
    // false.
    if (!(kt > 0.0f))
        return figures;
    figures.Known = true;
    // A negative resistance counts as 0, so copper losses never add energy.
    const float resistance = std::max(motor.WindingResistance, 0.0f);

    figures.Phases.reserve(profile.Phases.size());
    for (const STorquePhase& phase : profile.Phases) {
        SPhaseDriveFigures out;
        // Example: 1 Nm RMS at kt 0.5 Nm/A gives 2 A.
        out.MotorCurrent = phase.RmsTorque / kt;
        out.PeakCurrent = std::fabs(phase.TotalTorque) / kt;
        const float returned = ReturnedEnergy(phase);
        if (returned > 0.0f) {
            const float seconds = static_cast<float>((phase.EndMs - phase.StartMs) / 1000.0);
            // The squared current over the phase, jerk included.
            const float copper =
                kCopperLossFactor * resistance * out.MotorCurrent * out.MotorCurrent * seconds;
            out.RegenEnergy = std::max(0.0f, returned - copper);

            // The braking power at the phase's higher end speed and its peak current. The figure
            // keeps the largest over all braking phases.
            const float peakOmega = std::max(std::fabs(phase.StartRevs), std::fabs(phase.EndRevs)) *
                                    kRadPerSecondPerRpm;
            const float power = std::fabs(phase.TotalTorque) * peakOmega -
                                kCopperLossFactor * resistance * out.PeakCurrent * out.PeakCurrent;
            figures.PeakBrakingPower = std::max(figures.PeakBrakingPower, power);
        }
        figures.RegenEnergy += out.RegenEnergy;
        figures.Phases.push_back(out);
    }
    figures.RmsCurrent = profile.EffectiveTorque / kt;
    figures.PeakCurrent = profile.MaxTotalTorque / kt;

    if (drive == nullptr)
        return figures;
    figures.HasDrive = true;
    figures.Drive = *drive;
    const float microfarad = 1.0e-6f;
    // The energy the DC bus capacitors take up between working and maximum voltage, with
    // capacitance in µF. Example: 1000 µF from 325 to 400 V gives 0.5 * 0.001 * 54375 = 27.2 J.
    figures.BusEnergy =
        0.5f * drive->BusCapacitance * microfarad *
        (drive->MaxBusVoltage * drive->MaxBusVoltage - drive->BusVoltage * drive->BusVoltage);
    // The bus capacity is set against each braking phase on its own, and whatever exceeds it goes
    // to the resistor. Example: 60.4 - 27.2 = 33.2 J.
    for (const SPhaseDriveFigures& phase : figures.Phases)
        figures.ResistorEnergy += std::max(0.0f, phase.RegenEnergy - figures.BusEnergy);
    // For a cycle without time, ResistorPower is left as it was.
    const float cycleSeconds = static_cast<float>(profile.CycleMs() / 1000.0);
    if (cycleSeconds > 0.0f)
        figures.ResistorPower = figures.ResistorEnergy / cycleSeconds;
    if (figures.PeakBrakingPower > 0.0f)
        figures.MaxResistance =
            drive->MaxBusVoltage * drive->MaxBusVoltage / figures.PeakBrakingPower;
    figures.RmsCurrentExceeded = figures.RmsCurrent > drive->RatedCurrent;
    figures.PeakCurrentExceeded = figures.PeakCurrent > drive->PeakCurrent;
    figures.RmsCurrentPercent = PercentOf(figures.RmsCurrent, drive->RatedCurrent);
    figures.PeakCurrentPercent = PercentOf(figures.PeakCurrent, drive->PeakCurrent);
    // The resistor power averaged over the cycle, set against the drive's own braking capacity.
    figures.ExternalResistorNeeded = figures.ResistorPower > drive->BrakePower;
    return figures;
}

std::vector<std::string> DriveCheckLines(const SDriveFigures& f, char decimalMark)
{
    // Shadows the file's Format, so the calls below need not repeat decimalMark.
    const auto Format = [decimalMark](std::uint32_t id, std::initializer_list<double> args) {
        return Torvana::Format(id, args, decimalMark);
    };
    std::vector<std::string> lines;
    if (!f.Shown)
        return lines;
    // A drive named but not found is reported even though HasDrive is false.
    if (!f.MissingDrive.empty())
        lines.push_back(Text(IDS_DRIVE_NOT_IN_CATALOGUE) + " " + f.MissingDrive);
    if (f.HasDrive) {
        if (f.RmsCurrentExceeded)
            lines.push_back(
                Format(IDS_DRIVE_RMS_CURRENT_HIGH, {f.RmsCurrent, f.Drive.RatedCurrent}));
        if (f.PeakCurrentExceeded)
            lines.push_back(
                Format(IDS_DRIVE_PEAK_CURRENT_HIGH, {f.PeakCurrent, f.Drive.PeakCurrent}));
        if (f.ExternalResistorNeeded)
            lines.push_back(
                Format(IDS_DRIVE_EXTERNAL_RESISTOR,
                       {f.ResistorPower, f.PeakBrakingPower, f.MaxResistance, f.Drive.BrakePower}));
    }
    for (const SCurveExcess& e : f.CurveExcesses) {
        // A negative limit marks a speed beyond the curve's last point. That message then gives
        // the curve's end speed instead of a limit.
        const bool beyond = e.Limit < 0.0f;
        if (e.Continuous)
            lines.push_back(beyond ? Format(IDS_S1_CURVE_BEYOND, {e.Torque, e.Revs, e.CurveEndRevs})
                                   : Format(IDS_S1_CURVE_EXCEEDED, {e.Torque, e.Revs, e.Limit}));
        else
            lines.push_back(
                beyond ? Format(IDS_PEAK_CURVE_BEYOND,
                                {static_cast<double>(e.Phase), e.Torque, e.Revs, e.CurveEndRevs})
                       : Format(IDS_PEAK_CURVE_EXCEEDED,
                                {static_cast<double>(e.Phase), e.Torque, e.Revs, e.Limit}));
    }
    return lines;
}

std::vector<std::string> DriveFigureLines(const SDriveFigures& f, char decimalMark)
{
    const auto Format = [decimalMark](std::uint32_t id, std::initializer_list<double> args) {
        return Torvana::Format(id, args, decimalMark);
    };
    // Check messages come first, then the figures.
    std::vector<std::string> lines = DriveCheckLines(f, decimalMark);
    // The figures themselves only for a project that chose a drive: the
    // report of every other project reads as before unless a curve is
    // exceeded.
    if (f.HasDrive && f.Known) {
        lines.push_back(Format(IDS_REPORT_MOTOR_CURRENT, {f.RmsCurrent, f.PeakCurrent}));
        lines.push_back(Format(IDS_REPORT_REGEN_ENERGY, {f.RegenEnergy, f.PeakBrakingPower}));
    }
    if (f.HasDrive) {
        lines.push_back(Text(IDS_REPORT_DRIVE) + " " + f.Drive.Name);
        if (f.Known)
            lines.push_back(
                Format(IDS_REPORT_BRAKING_RESISTOR,
                       {f.BusEnergy, f.ResistorEnergy, f.ResistorPower, f.MaxResistance}));
    }
    return lines;
}

std::vector<SDriveFigureRow> DriveFigureRows(const SDriveFigures& f, char decimalMark)
{
    std::vector<SDriveFigureRow> rows;
    // No rows without currents, even when a drive is chosen.
    if (!f.Shown || !f.Known)
        return rows;
    const auto number = [decimalMark](double value, const char* form) {
        return SafeFormat(form, {value}, decimalMark);
    };
    // Shows the drive's name, else the name that was not found, else the no-drive caption.
    rows.push_back({IDS_CAPTION_DRIVE,
                    f.HasDrive
                        ? f.Drive.Name
                        : (f.MissingDrive.empty() ? Text(IDS_CAPTION_NO_DRIVE) : f.MissingDrive)});
    rows.push_back({IDS_CAPTION_RMS_CURRENT, number(f.RmsCurrent, "%.3f")});
    rows.push_back({IDS_CAPTION_PEAK_CURRENT, number(f.PeakCurrent, "%.3f")});
    rows.push_back({IDS_CAPTION_REGEN_ENERGY, number(f.RegenEnergy, "%.3f")});
    rows.push_back({IDS_CAPTION_PEAK_BRAKING_POWER, number(f.PeakBrakingPower, "%.1f")});
    if (f.HasDrive) {
        rows.push_back({IDS_CAPTION_BUS_ENERGY, number(f.BusEnergy, "%.3f")});
        rows.push_back({IDS_CAPTION_RESISTOR_ENERGY, number(f.ResistorEnergy, "%.3f")});
        rows.push_back({IDS_CAPTION_RESISTOR_POWER, number(f.ResistorPower, "%.1f")});
        rows.push_back({IDS_CAPTION_MAX_RESISTANCE, number(f.MaxResistance, "%.1f")});
    }
    return rows;
}

std::string WithDriveFigureLines(const std::string& report, const SDriveFigures& figures,
                                 char decimalMark)
{
    std::string text = report;
    // With an empty or terminated report, each line is appended followed by CRLF. Otherwise each
    // line is preceded by CRLF, so the result again ends without a line break. Example: "A" with
    // lines L1 and L2 gives "A\r\nL1\r\nL2".
    const bool closed = text.empty() || text.back() == '\n';
    for (const std::string& line : DriveFigureLines(figures, decimalMark)) {
        if (!closed)
            text += "\r\n";
        text += line;
        if (closed)
            text += "\r\n";
    }
    return text;
}

} // namespace Veltrano::Torvana
