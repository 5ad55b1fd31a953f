#pragma once
// Ids of the windows themselves: dialogs, the menu, the accelerator table, the
// icon and the text resources. A dialog's id is also the text id of its
// caption.

namespace Veltrano::Torvana {

// Windows.
inline constexpr int IDD_TORVANA_DIALOG = 102; // the main window
inline constexpr int IDD_CONVEYOR_PAGE = 129;
inline constexpr int IDD_BALL_SCREW_PAGE = 130;
inline constexpr int IDD_DENSITY = 161;
inline constexpr int IDD_STEERING_RACK_PAGE = 168;
inline constexpr int IDD_CYCLE = 172; // Multi move cycle
inline constexpr int IDD_COMMENT = 174;
inline constexpr int IDD_DEFAULT_VARIABLES = 175;
inline constexpr int IDD_TRAPEZ = 176;

// Menu, accelerators, icon and text resources of the main window.
inline constexpr int IDR_MAINFRAME_MENU = 128;
inline constexpr int IDR_HISTORY_TEXT = 142; // the about box's history, not shipped
inline constexpr int IDR_ACCELERATORS = 173;
inline constexpr int IDI_TORVANA = 177;

// The buttons every dialog shares.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Which motor fits: the ranking of the catalogue for the project.
inline constexpr int IDD_MOTOR_RANKING = 26000;

} // namespace Veltrano::Torvana
