#pragma once
// What happens to a project between reading the file and showing results,
// without any window: the checks and repairs after loading, the pulley input
// method, the motor choice and the stepping through phases. The main window
// and the command-line tool run the same code here and differ only in how
// they show the outcome.

#include "catalogue/MotorList.h"
#include "catalogue/MotorManager.h"
#include "engine/DriveCalculator.h"
#include "engine/ErrorList.h"
#include "engine/MoveCompletion.h"
#include "project/ProjectFile.h"
#include "resource/ControlIds.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

class CReportBuilder;
class IResultSink;

// One value the opening of a project replaced, for the front end to tell the
// user: which element and attribute, what the file held and what is used.
struct CRepair
{
    std::string Element;   // "Calculation", "Route 3" (phases counted from 1) ...
    std::string Attribute; // the key in the file
    std::string ValueRead;
    std::string ValueUsed;
};
using CRepairList = std::vector<CRepair>;

// One line for a value the opening replaced, as every front end tells it:
// element, attribute, value read and value used (Latin-1, like the file).
std::string FormatRepair(const CRepair& repair);

// Every record of one open project, as the main window owns them. The neutral
// gearbox and pulley keep their defaults for the model's life and stand in for
// a stage that is switched off.
struct CProjectModel
{
    CCalculationParameter Calculation;
    CCalculationParameter DirectDrive;
    CGearboxParameter UserGearbox;
    CGearboxParameter NeutralGearbox;
    CPulleyParameter UserPulley;
    CPulleyParameter NeutralPulley;
    CConveyorParameter Conveyor;
    CSteeringRackParameter SteeringRack;
    CBallScrewParameter BallScrew;
    std::vector<CRouteParameter> Phases;
    MotorData Motor;
    CErrorList Errors;
    std::size_t PhaseIndex = 0;

    // The stage the engine computes with: the user's record while its switch
    // is on, else the neutral one. The engine reads ratio, efficiency and
    // inertia of whatever it is given, so handing it the user's record of a
    // switched-off stage would silently keep that stage in the drive train.
    CGearboxParameter& ActiveGearbox();
    CPulleyParameter& ActivePulley();

    // The records for an engine call, always with the active stages.
    CDriveRecords DriveRecords();
    // The records a project file holds, always with the user's stages.
    CProjectRecords FileRecords();
};

// A phase whose speed passes through zero (previous and maximum speed of
// opposite signs) becomes two phases meeting at standstill, time and distance
// shared in proportion to the two speeds. The engine treats a move as one
// constant acceleration between speeds of one sign and reports anything else
// as an error.
void SplitSignChanges(std::vector<CRouteParameter>& phases);

// A phase whose acceleration time is shorter than its motion time ramps
// between its two speeds and runs the rest of the time at one of them. The
// engine takes a phase as one constant acceleration over its whole motion
// time, and the completion would cut it down to the ramp: it becomes two
// phases, the ramp and the part at constant speed, with the phase's motion
// time, distance and both speeds. The distance tells whether the constant
// part runs at the end speed after the ramp or at the start speed before it.
// Where no order agrees with the acceleration time, the ramp time that keeps
// time, distance and speeds replaces it (which may be the whole time: then
// only the acceleration time and acceleration change). Where no ramp time
// does (the distance is beyond what the two speeds cover in the time), the
// phase keeps its ramp and runs on at the end speed, and its distance gives
// way. A phase that reverses is left to SplitSignChanges. Each split, and
// each value that gave way, is added to repairs, the phases counted from 1 as
// the list stood.
void SplitRampsWithConstantSpeed(std::vector<CRouteParameter>& phases,
                                 CRepairList* repairs = nullptr);

// Runs the move completion on every phase as if its motion time had just been
// entered, through the calculation record, until it changes nothing, and
// copies the completed motion back. Files of older versions may hold phases
// with quantities missing. A phase whose completion would hold a value that is
// not finite keeps its values.
void CompletePhases(std::vector<CRouteParameter>& phases, CCalculationParameter& calculation);

// Completes every phase once more from its values as a project file holds
// them (six significant digits), until completing what the file would hold
// gives that again: then saving an opened project and opening it again reads
// the same phases, and every later save writes the same bytes.
void CompletePhasesAsSaved(std::vector<CRouteParameter>& phases,
                           CCalculationParameter& calculation);

// Replaces values a file may hold but the calculation cannot use: an
// efficiency outside 0 < e <= 100 by DefaultEfficiency, a friction coefficient
// outside 0 ... 1 by DefaultFrictionCoeff, a motion angle outside 0 ... 2 pi
// by 0. Before these, every number of the calculation, gearbox, pulley and
// mechanism records that is not finite becomes 0. In every phase a speed,
// force, time, distance or acceleration that is not a finite number becomes 0,
// and a negative time, distance or acceleration its absolute value: the move
// completion would otherwise turn them into a motion time that is not a
// number, which no check catches. Each replacement is added to repairs.
void ClampInvalidInputs(CProjectModel& model, CRepairList* repairs = nullptr);

// Which pulley fields take input under the current input method (the others
// are derived and shown read-only).
struct CPulleyInputFields
{
    enum EMode
    {
        ModeNone,     // no input flag set: nothing was changed
        ModeTeeth,    // the belt pitch is required; the diameter boxes are off
        ModeDiameter, // the belt pitch is not needed; the teeth boxes are off
    };
    EMode Mode = ModeNone;
    bool Ratio = false;     // field 1110
    bool Teeth1 = false;    // field 1115
    bool Teeth2 = false;    // field 1116
    bool Diameter1 = false; // field 1122
    bool Diameter2 = false; // field 1123
};

// Derives the pulley quantity that is not entered from those that are: the
// ratio from two teeth counts or two diameters, or the second wheel from the
// first and the ratio (or the reverse). A ratio that would come out as not
// positive becomes 1. Diameter mode clears the effective teeth.
CPulleyInputFields ApplyPulleyInputMethod(CPulleyParameter& pulley);

// Fills the motor list from the catalogue by the voltage flags of the
// calculation record and selects MotorName, or the first entry when it is not
// listed; the selected motor becomes MotorName and its values MotorData. With
// an empty list there is no motor: MotorData is all 0 and MotorName is kept,
// so that saving the project does not lose the user's choice.
MotorListContent RefillMotorList(const IMotorManager& catalogue, CCalculationParameter& calculation,
                                 MotorData& motor);

// The motor motorName of the catalogue into the records, as picking it from
// the motor list does. An empty name is an empty list: no motor (its values
// all 0), the project's name kept for the next refill. A motor without the
// brake variant cannot have its brake counted. True when the motor has the
// brake variant.
bool SelectMotor(CProjectModel& model, const IMotorManager& catalogue,
                 const std::string& motorName);

// The brake counted or not; only a motor with the brake variant has one.
void SwitchBrake(CProjectModel& model, bool on);

// The belt drive switched on or off. Switched off, its results are cleared:
// its inputs stay for switching it on again.
void SwitchPulley(CProjectModel& model, bool on);

// The supply voltages whose motors the motor list offers.
enum class ESupplyVoltage
{
    Volt48,
    Volt230,
    Volt400,
};
ESwitch& SupplySwitch(CCalculationParameter& calculation, ESupplyVoltage voltage);

// Each supply voltage with its volts in the motor files and the window's box
// that checks it.
struct SSupplyVoltage
{
    ESupplyVoltage Voltage;
    int Volts;
    int BoxId;
};
inline constexpr SSupplyVoltage SupplyVoltages[] = {
    {ESupplyVoltage::Volt48, 48, IDC_MOTOR_48V},
    {ESupplyVoltage::Volt230, 230, IDC_MOTOR_230V},
    {ESupplyVoltage::Volt400, 400, IDC_MOTOR_400V},
};
// The entry whose member equals value; null for none.
template <class T> const SSupplyVoltage* FindSupplyVoltage(T SSupplyVoltage::*member, T value)
{
    for (const SSupplyVoltage& supply : SupplyVoltages)
        if (supply.*member == value)
            return &supply;
    return nullptr;
}

// A cycle always has a phase to show: an empty list becomes one empty phase,
// and the phase shown stays within the list.
void KeepPhaseShowable(CProjectModel& model);
// The cycle replaced by the phases an editor made (the trapezoid dialog, the
// cycle grid, a motion profile), taken as opened (TakePhasesAsOpened), shown
// from phaseIndex (the last phase for an index past the end).
void ReplaceCycle(CProjectModel& model, std::vector<CRouteParameter> phases,
                  std::size_t phaseIndex = 0);

// The motion of phase index into the calculation record. The previous speed
// is the end speed of the last earlier phase that takes time, as a dwell of
// zero length leaves the speed where it was.
void LoadPhase(const std::vector<CRouteParameter>& phases, std::size_t index,
               CCalculationParameter& calculation);

// The effective torque of the whole cycle into the calculation record, then
// the current phase back into it. Belt maxima are cleared first, as the cycle
// recomputes them. report, when given, shows the results.
void EvaluateCycle(CProjectModel& model, CDriveCalculator& calculator,
                   CReportBuilder* report = nullptr);

// Reads a project into the model as the Open command does: calculation record
// to its defaults, phase list emptied, then the file (a number beyond the
// range of a float becomes 0); then the invalid inputs clamped, ramps with a
// constant part and sign changes split, every phase completed and completed
// as saved. The other records
// keep what the file does not set. False when the file cannot be read or holds
// no phase; the model is then partly overwritten. repairs, when given,
// receives every attribute that did not read as a value and every clamp.
// versionChanged, when given, tells that the file had another version (the
// model then holds the current one).
bool ReadProject(const std::string& path, CProjectModel& model, CRepairList* repairs = nullptr,
                 bool* versionChanged = nullptr);

// What opening does to the records read: invalid inputs clamped, ramps with
// a constant part and sign changes split, every phase completed.
void RepairProject(CProjectModel& model, CRepairList* repairs = nullptr);

// The phases as opening a project file that holds them gives them back: each
// value as the file keeps it, then repaired and completed as opening does,
// then completed as saved. Opening does this to the phases it read; an editor
// that replaces the cycle does it to the phases it made, so that the project
// shows what opening it once saved shows, and what Save writes opens as
// written. Phases taken so already stay as they are. calculation is the
// completion's scratch space: its motion changes. repairs, when given,
// receives every value replaced.
void TakePhasesAsOpened(std::vector<CRouteParameter>& phases, CCalculationParameter& calculation,
                        CRepairList* repairs = nullptr);

// The motor of an opened project: with no motor named, all three voltages;
// the motor list refilled, the named motor selected (the first listed when it
// is not listed, a repair) and its data read; the Brake flag cleared when the
// motor has no brake variant (a repair when it was set). Returns the list as
// the window shows it.
MotorListContent SelectProjectMotor(CProjectModel& model, const IMotorManager& catalogue,
                                    CRepairList* repairs = nullptr);

// The results a project's records mean at one phase, as every front end shows
// them: the pulley stage and its input method, the current move, the status
// of the cycle, every result field and then the report, which decides the
// final status. A function of the records' inputs alone: what earlier
// evaluations left in the results and flags plays no part. The fields go to
// the report's sink. phaseIndex is clamped to the phase list.
void EvaluateProject(CProjectModel& model, CDriveCalculator& calculator, CReportBuilder& report,
                     std::size_t phaseIndex);

// Writes the results of the records that are not the report's own fields:
// gearbox output revs, pulley results, the motor's data and the status, as the
// main window shows them, with the decimal mark given.
void WriteRecordResults(const CProjectModel& model, IResultSink& sink, char decimalMark = '.');

// The whole opening of a project file, shared by every front end: read with
// repairs, motor selected, evaluated at phaseIndex. False when the file cannot
// be read or holds no phase.
bool OpenProject(const std::string& path, CProjectModel& model, CDriveCalculator& calculator,
                 CReportBuilder& report, const IMotorManager& catalogue, std::size_t phaseIndex,
                 CRepairList* repairs = nullptr, MotorListContent* motors = nullptr,
                 bool* versionChanged = nullptr);

} // namespace Veltrano::Torvana
