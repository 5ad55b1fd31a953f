#pragma once
// The drive (amplifier) of a project: the drives it may choose from and the
// figures of the one it names, for every front end alike.

#include "catalogue/DriveCatalogue.h"
#include "engine/DriveFigures.h"
#include "engine/TorqueProfile.h"
#include "project/ProjectOperations.h"

#include <string>
#include <vector>

namespace Veltrano::Torvana {

// The drives of drives for the supply voltages checked in calculation, from
// the lowest class up, each in natural name order.
std::vector<std::string> ListDrives(const CDriveCatalogue& drives,
                                    const CCalculationParameter& calculation);

// The figures of model after its evaluation, from the profile that evaluation
// recorded: with the drive the project names when drives holds it; a name it
// does not hold is kept in MissingDrive (and the figures are shown).
SDriveFigures EvaluateDriveFigures(const CProjectModel& model, const STorqueProfile& profile,
                                   const CDriveCatalogue& drives);

} // namespace Veltrano::Torvana
