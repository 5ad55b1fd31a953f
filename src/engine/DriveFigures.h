#pragma once
// What the cycle asks of the amplifier and where the braking energy goes:
// motor currents, the energy the motor returns while it brakes, what the DC
// bus takes of it and what is left for a braking resistor, and whether the
// operating points lie under the motor's speed-torque curves. Computed from
// the torque profile the evaluation recorded, after it: nothing here changes
// a figure or the status of the evaluation itself.

#include "catalogue/DriveCatalogue.h"
#include "catalogue/MotorData.h"
#include "engine/TorqueProfile.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

struct SPhaseDriveFigures
{
    float MotorCurrent = 0.0f; // A rms over the phase
    float PeakCurrent = 0.0f;  // A at the phase's peak torque
    float RegenEnergy = 0.0f;  // J the motor returns to the drive, not below 0
};

// One operating point above a speed-torque curve.
struct SCurveExcess
{
    bool Continuous = false; // the S1 curve with the cycle's mean speed and RMS torque
    std::size_t Phase = 0;   // counted from 1; 0 for the cycle
    float Revs = 0.0f;       // rpm
    float Torque = 0.0f;     // Nm
    // Nm the curve allows at Revs; below 0 when Revs lies beyond the curve.
    float Limit = 0.0f;
    float CurveEndRevs = 0.0f; // rpm of the curve's last point
};

struct SDriveFigures
{
    // False when the motor has no torque constant or the cycle stopped at a
    // phase with a parameter error: no current and no energy is known then.
    bool Known = false;
    // The motor or the project carries data beyond the rated values (Ids 12
    // to 19, a drive): front ends show the figures only then, so that
    // projects and catalogues without such data look exactly as before.
    bool Shown = false;
    std::vector<SPhaseDriveFigures> Phases; // one per profile phase
    float RmsCurrent = 0.0f;                // A, of the cycle's RMS torque
    float PeakCurrent = 0.0f;               // A, of the cycle's largest torque
    float RegenEnergy = 0.0f;               // J per cycle, every braking phase
    // The largest power the motor returns, at the fastest point of the
    // braking phase where that is largest, copper loss taken off (W).
    float PeakBrakingPower = 0.0f;

    // The name of a drive the project chose that the catalogue does not hold.
    std::string MissingDrive;

    // With a drive chosen and found in the catalogue.
    bool HasDrive = false;
    DriveData Drive;
    float BusEnergy = 0.0f;      // J the bus capacitor takes per braking phase
    float ResistorEnergy = 0.0f; // J per cycle left for the braking resistor
    float ResistorPower = 0.0f;  // W, its mean over the cycle
    float MaxResistance = 0.0f;  // Ohm, largest resistor that takes the peak; 0: no braking
    bool RmsCurrentExceeded = false;
    bool PeakCurrentExceeded = false;
    bool ExternalResistorNeeded = false;

    std::vector<SCurveExcess> CurveExcesses; // peak curve points first, in phase order

    // How much of what the drive and the curves allow the cycle takes, in %:
    // above 100 exactly where the check above fails. NaN where the check does
    // not apply: the currents without a drive or a torque constant, a curve
    // the motor does not give. A point beyond a curve's last speed, where the
    // curve allows no torque at all, is infinitely far above it.
    float RmsCurrentPercent = std::numeric_limits<float>::quiet_NaN();
    float PeakCurrentPercent = std::numeric_limits<float>::quiet_NaN();
    // The operating point of any phase that comes nearest the peak curve.
    float PeakCurvePercent = std::numeric_limits<float>::quiet_NaN();
    // The cycle's RMS torque at its mean speed against the S1 curve.
    float ContinuousCurvePercent = std::numeric_limits<float>::quiet_NaN();

    // No check above failed.
    bool Passed() const
    {
        return !RmsCurrentExceeded && !PeakCurrentExceeded && !ExternalResistorNeeded &&
               CurveExcesses.empty();
    }
};

// True when motor has any of the optional data (Ids 12 to 19).
bool HasExtendedMotorData(const MotorData& motor);

// The figures of a recorded cycle. drive may be nullptr (none chosen or not
// in the catalogue). Currents need the torque constant, copper losses the
// winding resistance (none charged without it); curve checks run only for
// curves the motor gives.
SDriveFigures ComputeDriveFigures(const STorqueProfile& profile, const MotorData& motor,
                                  const DriveData* drive);

// One figure as a front end lists it: its caption (a text id) and its value
// as text, "%.3f" (powers and resistances "%.1f") with the reader's decimal
// mark, the drive by its name.
struct SDriveFigureRow
{
    unsigned CaptionId = 0;
    std::string Value; // Latin-1
};

// The cycle's figures in the order a front end lists them: the drive (or
// "no drive"), currents, braking energy and power, and with a drive what
// bus and resistor take; none when the figures are not shown or not known.
std::vector<SDriveFigureRow> DriveFigureRows(const SDriveFigures& figures, char decimalMark = '.');

// report with the figures' lines after it, each ended as the report's own
// lines end; report itself when there are none.
std::string WithDriveFigureLines(const std::string& report, const SDriveFigures& figures,
                                 char decimalMark = '.');

// The report's lines for the figures in the current language (Latin-1): the
// failed checks, then, with a drive chosen, the currents, the braking energy
// and the resistor figures; none when the figures are not shown.
std::vector<std::string> DriveFigureLines(const SDriveFigures& figures, char decimalMark = '.');

// The first of those lines: the drive missing from the catalogue and the
// checks that failed, none when all passed.
std::vector<std::string> DriveCheckLines(const SDriveFigures& figures, char decimalMark = '.');

} // namespace Veltrano::Torvana
