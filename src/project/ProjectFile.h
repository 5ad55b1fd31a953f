#pragma once
// Saving and loading a whole project, shared by the main window and the
// command-line tool. Neither shows anything; the caller decides what to tell
// the user.

#include "records/CalculationParameter.h"
#include "records/GearboxParameter.h"
#include "records/MechanismParameters.h"
#include "records/PulleyParameter.h"
#include "records/RouteParameter.h"

#include <string>
#include <vector>

namespace Veltrano::Torvana {

// The project file version this program writes.
inline constexpr int kProjectVersion = 15;

// The records of one project, by reference; they must outlive the call.
struct CProjectRecords
{
    CGearboxParameter& Gearbox;
    CPulleyParameter& Pulley;
    CCalculationParameter& Calculation;
    CConveyorParameter& Conveyor;
    CBallScrewParameter& BallScrew;
    CSteeringRackParameter& SteeringRack;
    std::vector<CRouteParameter>& Phases;
};

// Copies the first phase's motion into the calculation record (the file keeps
// it there for older readers), stamps the current version and writes the file.
// An unchanged file is not touched. False when the file cannot be written.
bool SaveProject(const std::string& path, const CProjectRecords& records);

// The text SaveProject writes for the records, with "\n" line ends (the file
// gets CR LF), built the same way but in memory: the records are not stamped.
std::string ProjectFileText(const CProjectRecords& records);

// True when a file of these bytes already holds what SaveProject would write
// for the records, so that saving would leave it as it is. This is what makes
// a project unchanged: any other test would let the window and the file drift
// apart in one direction or the other.
bool ProjectFileHolds(const std::string& fileBytes, const CProjectRecords& records);

// Empties the phase list and reads the file into the records. Attributes the
// file lacks leave the records as they were, so the caller first puts them
// into the state it wants for those (defaults, or the current values).
// True when the file parsed and held at least one phase; on false the records
// may be partly overwritten and the caller restores its own saved state.
// versionChanged tells that the file had another version; Version is then
// set to the current one. On false the reader's diagnostic
// (Persistence::LastParseDiagnostic, LastParseReason) says why, also for a
// file that parsed but holds no project.
bool LoadProject(const std::string& path, const CProjectRecords& records, bool& versionChanged);

} // namespace Veltrano::Torvana
