/*
 * Builds the utilisation table of a sized drive: each row sets what the cycle needs against what
 * the motor or gearbox allows and rates the share. Motor figures are read back from the field
 * texts an evaluation wrote, and gearbox figures from the calculator's gearbox loads of that same
 * evaluation. For that reason EvaluateUtilisation runs EvaluateProject first and only then
 * Utilisation. Row turns each pair into a percentage and a status, and the remaining functions map
 * limits, statuses and message codes to text ids and criticality.
 */
#include "project/Utilisation.h"

#include "engine/ErrorList.h"
#include "resource/TextIds.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Veltrano::Torvana {

namespace {

// NaN marks a figure or share that does not apply; every comparison with it is false.
constexpr double kNotApplicable = std::numeric_limits<double>::quiet_NaN();

// The figure a field shows, as the user reads it.
double Shown(const IResultSink& fields, int id)
{
    const std::string text = fields.GetFieldText(id);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text with no leading number, such as an empty field, gives NaN rather than 0, so the row
    // counts as not applicable instead of as no load.
    return end == text.c_str() ? kNotApplicable : value;
}

CUtilisationRow Row(ERankLimit limit, EUtilisationUnit unit, double required, double available)
{
    CUtilisationRow row;
    row.Limit = limit;
    row.Unit = unit;
    row.Required = required;
    row.Available = available;
    // This branch also takes a NaN or negative limit. The status then rests on required >
    // available alone: 0.2 against 0 is Exceeded, while 0 against 0, or any NaN, is NotApplicable.
    if (!(available > 0.0) || std::isnan(required)) {
        // No share of a limit of 0, but the engine's checks fail any load
        // above it all the same.
        row.Percent = kNotApplicable;
        row.Status =
            required > available ? EUtilisationStatus::Exceeded : EUtilisationStatus::NotApplicable;
        return row;
    }
    // E.g. 4.5 of 5 gives 90 %, NearLimit; exactly 100 % is still NearLimit; 5.1 of 5 gives 102 %,
    // Exceeded.
    row.Percent = required / available * 100.0;
    // Beyond the limit, not at it: the engine's checks compare with ">".
    if (row.Percent > 100.0)
        row.Status = EUtilisationStatus::Exceeded;
    else if (row.Percent >= kNearLimitPercent)
        row.Status = EUtilisationStatus::NearLimit;
    else
        row.Status = EUtilisationStatus::Ok;
    return row;
}

} // namespace

CUtilisationTable Utilisation(const CProjectModel& model, const IResultSink& fields,
                              const CGearboxLoads& loads)
{
    const MotorData& m = model.Motor;
    CUtilisationTable rows;
    // The 90 % margin is taken in float before widening, e.g. a rated load torque of 2.0 gives a
    // limit of 1.8.
    rows[RankEffectiveTorque] =
        Row(RankEffectiveTorque, EUtilisationUnit::Torque, Shown(fields, FieldEffectiveTorque),
            double(m.RatedLoadTorque * 0.9f));
    rows[RankPeakTorque] = Row(RankPeakTorque, EUtilisationUnit::Torque,
                               Shown(fields, FieldMaxTorque), double(m.MaxLoadTorque * 0.9f));
    rows[RankMotorSpeed] = Row(RankMotorSpeed, EUtilisationUnit::Speed,
                               Shown(fields, FieldMotorRevs), double(m.RatedRevs));
    rows[RankInertiaRatio] =
        Row(RankInertiaRatio, EUtilisationUnit::Ratio, Shown(fields, FieldInertiaRatio), 5.0);
    const bool gearbox = model.Calculation.Gearbox == ESwitch::On;
    const CGearboxParameter& g = model.UserGearbox;
    const auto gear = [&](ERankLimit limit, EUtilisationUnit unit, float required,
                          float available) {
        // Without the gearbox switched on, these rows get NaN figures and so are NotApplicable,
        // and Listed false keeps them out of tables.
        if (gearbox)
            return Row(limit, unit, required, available);
        CUtilisationRow row = Row(limit, unit, kNotApplicable, kNotApplicable);
        row.Listed = false;
        return row;
    };
    // Gearbox figures come from the calculator's float loads, not from field texts, and are set
    // against the user's gearbox record, not the active one.
    rows[RankGearTorque] =
        gear(RankGearTorque, EUtilisationUnit::Torque, loads.MaxTorque, g.MaxTorque);
    rows[RankGearRatedTorque] = gear(RankGearRatedTorque, EUtilisationUnit::Torque,
                                     loads.EffectiveTorque, g.RatedLoadTorque);
    rows[RankGearInputRevs] =
        gear(RankGearInputRevs, EUtilisationUnit::Speed, loads.InputRevs, g.MaxInputRevs);
    return rows;
}

CUtilisationTable EvaluateUtilisation(CProjectModel& model, CTorqueProfileRecorder* profile)
{
    // A new calculator for each call, so nothing from another evaluation carries over; profile,
    // possibly null, becomes its cycle observer before the run.
    CDriveCalculator calculator;
    calculator.SetCycleObserver(profile);
    CResultCapture fields;
    CReportBuilder report(calculator, fields);
    EvaluateProject(model, calculator, report, 0);
    // This call must follow EvaluateProject, because the captured fields and the calculator's
    // gearbox loads both belong to that run.
    return Utilisation(model, fields, calculator.GearboxLoads());
}

unsigned UtilisationCaptionId(ERankLimit limit)
{
    // Caption texts follow one another in ERankLimit order, e.g. RankMotorSpeed (2) gives
    // IDS_UTILISATION_LIMIT_FIRST + 2.
    return IDS_UTILISATION_LIMIT_FIRST + unsigned(limit);
}

unsigned UtilisationStatusId(EUtilisationStatus status)
{
    switch (status) {
    case EUtilisationStatus::Ok:
        return IDS_UTILISATION_OK;
    case EUtilisationStatus::NearLimit:
        return IDS_UTILISATION_NEAR_LIMIT;
    case EUtilisationStatus::Exceeded:
        return IDS_UTILISATION_EXCEEDED;
    case EUtilisationStatus::NotApplicable:
        break;
    }
    // NotApplicable has no status word, and 0 stands for no text.
    return 0;
}

EMessageCriticality CriticalityOfCode(std::int32_t code)
{
    switch (code) {
    case ERR_EFFICIENCY_REPLACED:
    case ERR_FRICTION_REPLACED:
    case ERR_ANGLE_REPLACED:
    case ERR_PULLEY_SPACING:
        return EMessageCriticality::Warning;
    // A cancelled file dialog says nothing about the drive.
    case ERR_FILE_DIALOG_CANCELLED:
        return EMessageCriticality::Info;
    default:
        break;
    }
    // Every other code is Info when its status text equals STATUS_OK by content, and Error
    // otherwise.
    return std::strcmp(CErrorList::StatusOfCode(code), STATUS_OK) == 0 ? EMessageCriticality::Info
                                                                       : EMessageCriticality::Error;
}

} // namespace Veltrano::Torvana
