#pragma once
// Ids of the language texts of messages that the core raises and both front
// ends show. The texts of the trapezoid solver and of the report are named
// beside their code (TrapezSolver.h, ReportBuilder.cpp).

#include <cstdint>

namespace Veltrano::Torvana {

// The status text of code n (ErrorList.h) is IDS_STATUS_FIRST + n.
inline constexpr std::uint32_t IDS_STATUS_FIRST = 5000;

// Reading a project file.
inline constexpr std::uint32_t IDS_PROJECT_UNREADABLE = 5023;  // not a project, or unreadable
inline constexpr std::uint32_t IDS_PROJECT_OLD_VERSION = 5024; // loaded a file of another version

} // namespace Veltrano::Torvana
