#pragma once
// Which motor of the catalogue fits a project: the project's whole cycle
// evaluated once per motor, exactly as the window would with that motor
// selected, and the motors ordered so that the first is the one to pick.

#include "catalogue/DriveCatalogue.h"
#include "catalogue/GearboxCatalogue.h"
#include "catalogue/MotorManager.h"
#include "project/ProjectOperations.h"
#include "project/Utilisation.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

struct CMotorRank
{
    std::string Name;
    std::string Status;              // as the window shows it
    std::vector<std::int32_t> Codes; // message codes of the phases, first seen first, no 0
    // Percent of each check (ERankLimit), NaN where it does not apply.
    double Utilisation[RankLimitCount]{};
    float RatedPower = 0.0f;   // kW: rated load torque at rated speed
    float RotorInertia = 0.0f; // kgcm2, of the brake variant when the brake counts
    float InertiaRatio = 0.0f;
    // The gearbox ratio the search chose for this motor; 0 without a search.
    float GearRatio = 0.0f;
    // The catalogue gearbox the search chose; empty when the project's own
    // gearbox was searched, or no catalogue gearbox takes the motor's flange.
    std::string GearboxType;
    // The gearbox ratio at which the load's inertia, seen through the
    // project's gearbox efficiency, matches the rotor's: the ratio that needs
    // the least torque to accelerate a load that is all inertia. A hint to
    // compare the chosen ratio with; NaN when the rotor has no inertia.
    float InertiaMatchRatio = 0.0f;
    std::size_t CatalogueIndex = 0; // position among the motors ranked, catalogue order

    // The drive's checks in % with the drive the project names, as the drive
    // figures have them (NaN where a check does not apply, infinite beyond a
    // curve's last speed). Shown beside the utilisations, never ranked by:
    // they leave the motor's status as it is.
    float RmsCurrentPercent = std::numeric_limits<float>::quiet_NaN();
    float PeakCurrentPercent = std::numeric_limits<float>::quiet_NaN();
    float PeakCurvePercent = std::numeric_limits<float>::quiet_NaN();
    float ContinuousCurvePercent = std::numeric_limits<float>::quiet_NaN();

    // The curve the cycle comes nearer, or goes further beyond; NaN when the
    // motor gives neither.
    float CurvePercent() const;
};

// The gearbox ratios searched when none are named: the common steps of
// planetary gearboxes.
const std::vector<float>& DefaultGearRatios();

struct CRankOptions
{
    // The supply voltages whose motors are ranked; by default the project's.
    bool UseProjectVoltages = true;
    bool Volt48 = false;
    bool Volt230 = false;
    bool Volt400 = false;
    // Gearbox ratios to try with the project's gearbox switched on (its own
    // limits, efficiency and inertia kept); each motor is ranked with the one
    // that suits it best. Empty: the project ranked as it is.
    std::vector<float> GearRatios;
    // Catalogue gearboxes to try in place of the project's gearbox, each with
    // each of its own ratios (GearRatios then play no part). A gearbox whose
    // input flange is smaller than the motor's flange is not tried with it;
    // a motor that fits none is ranked with the project as it is.
    std::vector<CCatalogueGearbox> Gearboxes;
    // Worker threads; 0 for one per core.
    unsigned Threads = 0;
    // Told after each motor, from the worker threads: motors done, motors in all.
    std::function<void(std::size_t, std::size_t)> Progress;
    // Set from outside to stop early; motors not evaluated are left out.
    const std::atomic<bool>* Cancel = nullptr;
    // Where the drive the project names is looked up; nullptr for the
    // process-wide catalogue.
    const CDriveCatalogue* Drives = nullptr;
};

struct CRankResult
{
    std::vector<CMotorRank> Motors; // best first
    bool Cancelled = false;
    // Each motor was ranked with the gearbox ratio a search chose for it.
    bool RatiosSearched = false;
    // The search went over catalogue gearboxes.
    bool GearboxesSearched = false;
};

// Status order of the ranking: OK first, then NOT OPTIMAL, ERROR_EFF, ERROR,
// PARAMETER ERROR, anything else last.
int StatusRank(const std::string& status);

// Ranks the catalogue's motors of the chosen voltages for project, which is
// left untouched. project holds the records as opened (see OpenProject).
// Within a status the smallest sufficient motor comes first: rated power,
// then rotor inertia, then name ascending. The result does not depend on the
// number of threads.
//
// With gear ratios to search, each motor is evaluated with each ratio that
// keeps it within its rated speed (all of them when no speed limit could be
// worked out; the smallest when none does) and keeps the one with the best
// status, then the smallest largest utilisation, then the smaller ratio.
// Catalogue gearboxes are searched the same way, gearbox by gearbox in the
// order given; on a tie the one met first stays.
CRankResult RankMotors(const CProjectModel& project, const IMotorManager& catalogue,
                       const CRankOptions& options = {});

// One motor as RankMotors evaluates it: the project with that motor selected
// (the Brake flag kept for a motor with a brake variant, cleared otherwise).
// The drive's checks take the drive the project names from drives.
CMotorRank EvaluateMotor(const CProjectModel& project, const IMotorManager& catalogue,
                         const std::string& motorName,
                         const CDriveCatalogue& drives = *CDriveCatalogue::Instance());

} // namespace Veltrano::Torvana
