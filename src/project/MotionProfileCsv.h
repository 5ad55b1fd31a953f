#pragma once
// The cycle as a motion profile in a CSV file, written and read back.
//
// The exchange form is what other sizing tools read: a first line of
// "name [unit]" headers, ";" between cells, a decimal point whatever the
// locale, plain ASCII. Its first four columns are the profile's points, named
// as sizing tools name a linear motion's time series: time, position,
// velocity and the acceleration that led to the point, starting with the
// point at 0 ms; the phase table follows in the columns after them, and the
// results of the cycle calculation last. The phase table holds its values as
// the project file does, so that a cycle exported and imported again is the
// project's own, to the bit. The spreadsheet form holds the same cells with
// the headers in the language of the texts and the decimal mark of that
// language: with a decimal comma the cells are parted by ";", with a decimal
// point by ",".
//
// Reading takes both forms, the older comma-separated phase table and any
// file whose headers name a time and a linear speed column: each pair of
// consecutive points becomes a phase from the one speed to the other. Every
// value passes the cycle grid's own check, read with the file's decimal mark,
// and a line refused is named with its reason.

#include "engine/TorqueProfile.h"
#include "records/RouteParameter.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

// The columns, in order. The units are the same in every form; a file whose
// first columns carry them in this order is one of this program's.
struct SMotionProfileColumn
{
    const char* Name; // the exchange form's header, without the unit
    const char* Unit;
};
inline constexpr SMotionProfileColumn kMotionProfileColumns[] = {
    {"Time", "ms"},
    {"Position", "mm"},
    {"LinearVelocity", "m/s"},
    // Signed, of the phase that ends at the point; 0 at the start.
    {"LinearAcceleration", "m/s^2"},
    {"Phase", "-"},
    {"StartVelocity", "m/s"},
    {"MotionTime", "ms"},
    {"Distance", "mm"},
    // The phase's mean acceleration as the grid holds it, without sign.
    {"Acceleration", "m/s^2"},
    {"JerkShare", "%"},
    {"PeakAcceleration", "m/s^2"},
    {"LoadSideForce", "N"},
    {"MotorStartSpeed", "1/min"},
    {"MotorEndSpeed", "1/min"},
    {"MotorTorque", "Nm"},
    {"TotalTorque", "Nm"},
    {"Messages", "-"},
};

// The exchange form. A line per phase after the one of the start point. A
// point's time and position with three decimals, summed over the phases in
// double; its speed and acceleration and the phase table with the six
// significant digits of the project file, written out without an exponent;
// the peak acceleration and the results rounded as the cycle grid shows them
// (CycleCellText). The results come from profile, whose phases belong to
// phases one by one; a phase the cycle did not reach has empty result cells.
// Messages lists the codes of the phase's messages other than 0, parted by
// blanks. Lines end in "\n".
std::string MotionProfileCsv(const std::vector<CRouteParameter>& phases,
                             const STorqueProfile& profile);

// The spreadsheet form: the headers in the current language of the texts,
// decimalMark ',' or '.'. UTF-8 with a byte order mark, by which spreadsheet
// programs tell the encoding; lines end in "\r\n".
std::string MotionProfileSpreadsheetCsv(const std::vector<CRouteParameter>& phases,
                                        const STorqueProfile& profile, char decimalMark);

enum class EProfileRefusal
{
    NoColumns,     // the header names neither this program's columns nor time and speed
    TooFewCells,   // the line ends before a column read
    NotANumber,    // a cell that is not one number
    Negative,      // below 0 in a column without direction
    OutOfRange,    // a jerk share outside 0 ... 100 %
    TimeBackwards, // a point before the point above it
    SpeedJump,     // a change of speed without time
};

struct SProfileRefusal
{
    std::size_t Line = 0; // from 1, the header being line 1
    std::string Column;   // the header of the cell refused; empty for the whole line
    std::string Text;     // the cell's text
    EProfileRefusal Reason = EProfileRefusal::NotANumber;
};

struct SMotionProfileRead
{
    std::vector<CRouteParameter> Phases;
    std::vector<SProfileRefusal> Refused;
};

// The phases of a CSV file's text. A line of the phase table is taken as
// written; an empty cell is a value not given: a start speed not given is the
// end speed before, as in the grid, a jerk share or force 0, and a motion
// quantity is derived as the grid derives it after an entry (CompletePhase,
// from the motion time, else the distance, else the acceleration). Then the
// phases, from any form, go through the repairs of opening a project file
// (TakePhasesAsOpened): a phase reversing its direction is split at standstill and
// every phase completed, so that the phases are those that saving the project
// and opening it again gives. An empty file, or one with only a header, gives
// no phase and no refusal.
SMotionProfileRead ReadMotionProfileCsv(const std::string& text);

// A refusal as a line of a message, in the current language of the texts.
std::string DescribeProfileRefusal(const SProfileRefusal& refusal);

} // namespace Veltrano::Torvana
