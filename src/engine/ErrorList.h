#pragma once
// The ordered list of calculation messages of one move, shared by the engine,
// the main window and the dialogs, and the status texts derived from it.

#include "records/ErrorEntry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

// Message codes; code n is shown with language text IDS_STATUS_FIRST + n
// (resource/TextIds.h). Entries with values put the limit first, except
// MotorTorque (actual value, then limit).
enum ErrorCode : std::int32_t
{
    ERR_NONE = 0,                  // no problem
    ERR_EFFICIENCY_REPLACED = 4,   // efficiency outside 0 < eta <= 100 was replaced
    ERR_FRICTION_REPLACED = 5,     // friction coefficient outside 0 ... 1 was replaced
    ERR_MOTOR_SPEED = 6,           // RatedRevs, MotorRevs
    ERR_PULLEY_SPACING = 8,        // pulley spacing below 1.19 mean wheel diameter
    ERR_FILE_DIALOG_CANCELLED = 9, // Open or Save As was cancelled
    ERR_MECHANISM_LENGTH = 10,     // mechanism diameter or pitch missing
    ERR_GEARBOX_SPEED = 11,        // MaxInputRevs, gearbox speed
    ERR_GEARBOX_TORQUE = 12,       // MaxTorque, largest gearbox output torque
    ERR_GEARBOX_EFF_TORQUE = 13,   // RatedLoadTorque, effective gearbox output torque
    ERR_PULLEY_INCOMPLETE = 14,    // pulley stage inputs incomplete
    ERR_MOTOR_TORQUE = 16,         // motor torque, MaxLoadTorque
    ERR_SPEED_SIGN = 19,           // start and end speed of a move have opposite signs
    ERR_NO_MOTION_TIME = 37,       // move without motion time
    ERR_SPEED_JUMP = 38,           // a phase without time changes the speed or covers a distance
    ERR_ANGLE_REPLACED = 39,       // motion angle outside 0 ... 2 pi was replaced by 0
};

// FirstCode of an empty list.
inline constexpr std::int32_t ERR_LIST_EMPTY = 10000;

// Status texts of the motor group ("Selection result").
inline constexpr const char* STATUS_OK = "OK";
inline constexpr const char* STATUS_NOT_OPTIMAL = "NOT OPTIMAL";
inline constexpr const char* STATUS_PARAMETER_ERROR = "PARAMETER ERROR";
inline constexpr const char* STATUS_ERROR = "ERROR";
inline constexpr const char* STATUS_ERROR_EFF = "ERROR_EFF";
inline constexpr const char* STATUS_ONLY_DWELL_PHASES = "ONLY_DWELL_PHASES";

class CErrorList
{
public:
    // Loads the message texts of the current language.
    CErrorList();

    // Appends; the same code may occur more than once.
    void Add(std::int32_t code, bool hasValues = false, float value1 = 0.0f, float value2 = 0.0f);
    void Add(const ErrorEntry& entry);
    // Erases every entry with that code; the rest keep their order.
    void Remove(std::int32_t code);
    void Clear();
    bool Contains(std::int32_t code) const;

    std::vector<ErrorEntry> Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }
    // ERR_LIST_EMPTY when there is no entry.
    std::int32_t FirstCode() const;

    // The raw language text of a code (empty when it has none). Texts that
    // take values are filled in by the report with a safe formatter.
    std::string Message(std::int32_t code) const;
    // Maps codes 0 to 21, 37 and 38 to the texts IDS_STATUS_FIRST + code of
    // the current language; called again after a language switch.
    void LoadTexts();

    // Ends a move: an empty list gets ERR_NONE, a list led by another code
    // loses its ERR_NONE entries; then STATUS_PARAMETER_ERROR, STATUS_OK or
    // STATUS_ERROR by the first code.
    std::string StatusText();
    // The status a list led by code stands for.
    static const char* StatusOfCode(std::int32_t code);

private:
    std::vector<ErrorEntry> m_entries;
    std::map<std::int32_t, std::string> m_texts;
};

} // namespace Veltrano::Torvana
