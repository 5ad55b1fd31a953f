#pragma once
// The "sizingResult" member of torvana-cli's JSON: the outcome of the sizing
// in the terms a drive-train data exchange uses - the utilisation of each
// limit, the figures the motor must deliver, and the messages with how
// serious each is, in English and German whatever the language chosen.

#include "engine/DriveFigures.h"
#include "project/ProjectOperations.h"
#include "project/Utilisation.h"

#include <string>

namespace Veltrano::Torvana {

// Appends `  "sizingResult": {...}` (two spaces in, no separator after) of
// the evaluated model and its utilisation rows. With drive figures known the
// figures list the power the motor feeds back while braking (its peak, W)
// and, with a drive chosen, the mean power its braking resistor takes (W).
void AppendSizingResult(std::string& out, const CProjectModel& model, const CUtilisationTable& rows,
                        const SDriveFigures* drive = nullptr);

} // namespace Veltrano::Torvana
