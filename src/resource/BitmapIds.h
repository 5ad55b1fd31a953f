#pragma once
// Ids of the pictures: the group pictures of the main window, the mechanism
// pictures of the pages and the arrows of the phase buttons. A picture is
// found by its id (see BitmapResourcePath).

namespace Veltrano::Torvana {

inline constexpr int IDB_CONVEYOR = 163;
inline constexpr int IDB_GEARBOX = 164;
inline constexpr int IDB_MOTOR = 165;
inline constexpr int IDB_BALL_SCREW = 166;
inline constexpr int IDB_PULLEY = 167;
inline constexpr int IDB_STEERING_RACK = 169;
inline constexpr int IDB_ARROW_LEFT = 170;  // previous phase
inline constexpr int IDB_ARROW_RIGHT = 171; // next phase

} // namespace Veltrano::Torvana
