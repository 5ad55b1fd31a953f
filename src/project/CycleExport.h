#pragma once
// The phase table of a project with what the cycle calculation found for each
// phase, as comma-separated values for a spreadsheet or a script: one header
// line, a decimal point whatever the locale, UTF-8 (the header is plain
// ASCII, the rest numbers).

#include "engine/TorqueProfile.h"
#include "records/RouteParameter.h"

#include <string>
#include <vector>

namespace Veltrano::Torvana {

// The columns, in order; the header line names them.
inline constexpr const char* kCycleCsvColumns[] = {
    "phase",         "start_speed_m_s",   "end_speed_m_s",   "motion_time_ms",
    "distance_mm",   "acceleration_m_s2", "jerk_percent",    "peak_acceleration_m_s2",
    "force_n",       "start_ms",          "end_ms",          "motor_start_rpm",
    "motor_end_rpm", "motor_torque_nm",   "total_torque_nm", "messages",
};

// One line per phase. The per-phase results come from profile, whose phases
// belong to phases one by one; a phase the cycle did not reach (a parameter
// error stopped it) has empty result cells. messages lists the codes of the
// phase's messages other than 0, separated by blanks. Numbers carry up to nine
// significant digits, so a float reads back as the same float. Lines end in
// "\n".
std::string CycleCsv(const std::vector<CRouteParameter>& phases, const STorqueProfile& profile);

} // namespace Veltrano::Torvana
