/*
 * Gathers the drive names offered for the supply voltages switched on in the calculation. It also
 * evaluates the figures of the drive the project names, keeping a name the catalogue lacks.
 */
#include "project/DriveChoice.h"

namespace Veltrano::Torvana {

std::vector<std::string> ListDrives(const CDriveCatalogue& drives, const CCalculationParameter& c)
{
    std::vector<std::string> names;
    // The order 48, 230, 400 V sets the order of the returned names; a class switched off adds
    // nothing.
    const std::pair<int, bool> classes[] = {{48, c.MotorCurrent48V == ESwitch::On},
                                            {230, c.MotorCurrent230V == ESwitch::On},
                                            {400, c.MotorCurrent400V == ESwitch::On}};
    for (const auto& [volts, checked] : classes) {
        if (!checked)
            continue;
        const std::vector<std::string> listed = drives.DriveNames(volts);
        names.insert(names.end(), listed.begin(), listed.end());
    }
    return names;
}

SDriveFigures EvaluateDriveFigures(const CProjectModel& model, const STorqueProfile& profile,
                                   const CDriveCatalogue& drives)
{
    const std::string& name = model.Calculation.DriveName;
    DriveData drive;
    // An empty name skips the lookup, so the figures are computed with no drive and nothing is
    // marked missing.
    const bool found = !name.empty() && drives.GetDrive(name, drive);
    SDriveFigures figures = ComputeDriveFigures(profile, model.Motor, found ? &drive : nullptr);
    if (!name.empty() && !found) {
        figures.Shown = true;
        figures.MissingDrive = name;
    }
    return figures;
}

} // namespace Veltrano::Torvana
