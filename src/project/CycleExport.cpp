/*
 * Builds the cycle CSV text. The header comes from kCycleCsvColumns, then each phase gets a line
 * with its number and eight input values, one of them the peak acceleration derived through
 * CDriveCalculator. Six results follow, taken from the profile phase with the same index, and then
 * the nonzero message codes. Number and Codes format the single cells.
 */
#include "project/CycleExport.h"

#include "engine/DriveCalculator.h"
#include "engine/SafeFormat.h"

#include <string>

namespace Veltrano::Torvana {

namespace {

std::string Number(double value)
{
    return SafeFormat("%.9g", {value});
}

std::string Codes(const CRouteParameter& phase)
{
    std::string codes;
    for (const ErrorEntry& entry : phase.Errors) {
        // Code 0 is skipped, so a phase with only code-0 entries gets an empty messages cell.
        if (entry.code == 0)
            continue;
        if (!codes.empty())
            codes += ' ';
        codes += std::to_string(entry.code);
    }
    return codes;
}

} // namespace

std::string CycleCsv(const std::vector<CRouteParameter>& phases, const STorqueProfile& profile)
{
    std::string csv;
    for (const char* column : kCycleCsvColumns) {
        if (!csv.empty())
            csv += ',';
        csv += column;
    }
    csv += '\n';
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const CRouteParameter& phase = phases[i];
        csv += std::to_string(i + 1);
        for (float input :
             {phase.PreviousSpeed, phase.MaxSpeed, phase.MotionTime, phase.Distance,
              phase.Acceleration, phase.JerkPercent,
              CDriveCalculator::PeakAcceleration(phase.Acceleration, phase.JerkPercent),
              phase.Force})
            csv += ',' + Number(input);
        if (i < profile.Phases.size()) {
            const STorquePhase& step = profile.Phases[i];
            for (double result :
                 {step.StartMs, step.EndMs, double(step.StartRevs), double(step.EndRevs),
                  double(step.MoveTorque), double(step.TotalTorque)})
                csv += ',' + Number(result);
        } else {
            // Six empty cells keep the messages column in place for a phase the profile has no
            // entry for.
            csv += ",,,,,,";
        }
        csv += ',' + Codes(phase) + '\n';
    }
    return csv;
}

} // namespace Veltrano::Torvana
