#pragma once
// How close a sized drive comes to each of its limits: for every check the
// figure the cycle needs, the figure the motor or gearbox offers, and what is
// left of it. The report's table, the command line's JSON and the motor
// ranking all read these rows, so that a motor ranks by the figures the
// customer is shown.

#include "engine/DriveCalculator.h"
#include "engine/ReportBuilder.h"
#include "engine/TorqueProfile.h"
#include "project/ProjectOperations.h"

#include <array>
#include <cstdint>

namespace Veltrano::Torvana {

// The checks of a sized drive. The limits already carry the engine's
// margins: a figure beyond its limit is what makes the engine's status an
// error (or NOT OPTIMAL for the inertia ratio).
enum ERankLimit : int
{
    RankEffectiveTorque, // RMS torque of the cycle against 90 % of the rated load torque
    RankPeakTorque,      // largest motor torque against 90 % of the max load torque
    RankMotorSpeed,      // largest motor speed against the rated speed
    RankInertiaRatio,    // load against rotor inertia, against 5
    RankGearTorque,      // gearbox output torque against its max torque
    RankGearRatedTorque, // gearbox output RMS torque against its rated load torque
    RankGearInputRevs,   // gearbox input speed against its max input speed
    RankLimitCount
};

enum class EUtilisationStatus
{
    NotApplicable, // no gearbox, no figure, or no load against a limit of 0
    Ok,
    NearLimit, // within the last tenth before the limit, the limit itself included
    Exceeded,  // beyond the limit: the engine reports it
};

enum class EUtilisationUnit
{
    Torque, // Nm
    Speed,  // rpm
    Ratio,  // no unit
};

// From this share of its limit on a figure counts as near it.
inline constexpr double kNearLimitPercent = 90.0;

struct CUtilisationRow
{
    ERankLimit Limit = RankEffectiveTorque;
    EUtilisationUnit Unit = EUtilisationUnit::Ratio;
    double Required = 0.0;  // what the cycle needs; NaN when the check does not apply
    double Available = 0.0; // the limit; NaN when the check does not apply
    // Required of Available in %; NaN when the check does not apply or its
    // limit is 0 (a load above a limit of 0 is Exceeded all the same).
    double Percent = 0.0;
    EUtilisationStatus Status = EUtilisationStatus::NotApplicable;
    // The drive train has this check: false for the gearbox's without a
    // gearbox, which a table leaves out.
    bool Listed = true;

    bool Applies() const { return Status != EUtilisationStatus::NotApplicable; }
    // What is left before the limit; negative beyond it.
    double Reserve() const { return Available - Required; }
    double ReservePercent() const { return 100.0 - Percent; }
};

using CUtilisationTable = std::array<CUtilisationRow, RankLimitCount>;

// The rows of an evaluated project: model as the evaluation left it, fields
// the texts it wrote (the figures are read as shown, the way the user reads
// them and the report compares them), loads the calculator's gearbox loads of
// that evaluation. Indexed by ERankLimit.
CUtilisationTable Utilisation(const CProjectModel& model, const IResultSink& fields,
                              const CGearboxLoads& loads);

// Evaluates model (records as opened or as edited) in place at its first
// phase, as the ranking evaluates each motor, and gives its rows; profile,
// when given, records the torques of that evaluation.
CUtilisationTable EvaluateUtilisation(CProjectModel& model,
                                      CTorqueProfileRecorder* profile = nullptr);

// The language text of a row's caption and of a status word.
unsigned UtilisationCaptionId(ERankLimit limit);
unsigned UtilisationStatusId(EUtilisationStatus status);

enum class EMessageCriticality
{
    Info,
    Warning,
    Error,
};

// How serious a message code is: what the status makes of it, except that an
// input the program replaced or doubts is a warning - the figures are
// computed, but not from what the user entered or meant.
EMessageCriticality CriticalityOfCode(std::int32_t code);

} // namespace Veltrano::Torvana
