#pragma once
// The program's version, one for the window and the command line, so that
// both name the same release.

#include <string>

namespace Veltrano::Common {

inline constexpr const char* kProgramVersion = "01.00.043";
inline constexpr const char* kProgramBuild = "344";

// "Version : 01.00.043 (Build: 344)", as the about box shows it.
inline std::string ProgramVersionLine()
{
    return std::string("Version : ") + kProgramVersion + " (Build: " + kProgramBuild + ")";
}

} // namespace Veltrano::Common
