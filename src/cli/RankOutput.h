#pragma once
// What `torvana-cli rank` prints: the motors of the catalogue for a project,
// best first, as a table for a person or as JSON for a script.

#include "project/MotorRanking.h"

#include <string>

namespace Veltrano::Torvana {

// A table (Latin-1): motor, status, the utilisations in percent, rated power
// and inertia ratio, and after a ratio search the gearbox ratio and the
// inertia-matching one; a check that does not apply shows "-". The project's
// name is left to the caller, as it is bytes, not Latin-1.
std::string FormatRankTable(const CRankResult& ranking);

// One JSON document (UTF-8); a check that does not apply is null. The
// drive's checks, in % like the utilisations, follow in "driveChecks"; a
// curve's share is "beyond" where the cycle runs faster than the curve goes.
std::string FormatRankJson(const CRankResult& ranking);

} // namespace Veltrano::Torvana
