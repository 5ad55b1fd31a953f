#pragma once
// Ids of the language texts that are not the caption of a control, a dialog
// or a menu command (those take the id of what they caption). The core names
// the texts of its messages with these constants too; neither side spells
// their numbers.

namespace Veltrano::Torvana {

// The status text of message code n (engine/ErrorList.h) is
// IDS_STATUS_FIRST + n.
inline constexpr unsigned IDS_STATUS_FIRST = 5000;

// Report lines that no message code stands for.
inline constexpr unsigned IDS_INERTIA_RATIO_HIGH = 5017; // printf: the ratio
// printf: the gear ratio that brings the inertia ratio to 5, the largest
// the motor's speed allows.
inline constexpr unsigned IDS_INERTIA_GEAR_RATIO = 28100;
// printf: the motor's flange, the input flange of the catalogue gearbox.
inline constexpr unsigned IDS_MOTOR_FLANGE_TOO_LARGE = 28101;
// The catalogue menu of the gearbox group without a gearbox file to offer.
inline constexpr unsigned IDS_GEARBOX_CATALOGUE_EMPTY = 28102;
inline constexpr unsigned IDS_EFFECTIVE_TORQUE_HIGH = 5020; // printf: effective, rated torque
inline constexpr unsigned IDS_ONLY_DWELL_PHASES = 5031;

// Reading a project file.
inline constexpr unsigned IDS_PROJECT_UNREADABLE = 5023;  // not a project, or unreadable
inline constexpr unsigned IDS_PROJECT_OLD_VERSION = 5024; // loaded a file of another version

// The trapezoid solver's errors.
inline constexpr unsigned IDS_TRAPEZ_ACCEL_TIME_TOO_LONG = 5033; // above half the motion time
inline constexpr unsigned IDS_TRAPEZ_ACCEL_TIME_INVALID = 5034;  // the same, move not completed
inline constexpr unsigned IDS_TRAPEZ_NEGATIVE_VALUE = 5035;

// Captions of the mechanism tabs.
inline constexpr unsigned IDS_TAB_CONVEYOR = 1520;
inline constexpr unsigned IDS_TAB_STEERING_RACK = 1521;
inline constexpr unsigned IDS_TAB_BALL_SCREW = 1522;

// Second word of the pulley speed caption, without and with a gearbox.
inline constexpr unsigned IDS_PULLEY_SPEED_WITHOUT_GEAR = 1562;
inline constexpr unsigned IDS_PULLEY_SPEED_WITH_GEAR = 1563;

// Material names of the density dialog. Steel is the default material, which
// the text store knows as DefaultMaterialTextId.
inline constexpr unsigned IDS_STEEL = 1565;
inline constexpr unsigned IDS_ALUMINIUM = 1568;

// The caption of the comment dialog's Save button.
inline constexpr unsigned IDS_SAVE = 1569;
// The caption of every dialog's Cancel button.
inline constexpr unsigned IDS_CANCEL = 1570;

// Menu captions.
inline constexpr unsigned IDS_LANGUAGE_MENU = 4000;
inline constexpr unsigned IDS_FILE_MENU = 4100;
inline constexpr unsigned IDS_HELP_MENU = 4200;
inline constexpr unsigned IDS_EDIT_MENU = 4300;

// Messages of the file commands; those about reading a project are above.
inline constexpr unsigned IDS_SAVE_CHANGES = 5022; // question: save the changes?
// A save that failed: start + path + end + the reason (IDS_SAVE_REASON_...).
inline constexpr unsigned IDS_SAVE_FAILED = 5050;
inline constexpr unsigned IDS_SAVE_FAILED_END = 5051;
// Save as to a name the program completed with ".xml" that exists already:
// start + path + end, a question.
inline constexpr unsigned IDS_REPLACE_FILE = 5052;
inline constexpr unsigned IDS_REPLACE_FILE_END = 5053;
// The values a project file held that opening replaced: this line, then one
// line for each value.
inline constexpr unsigned IDS_PROJECT_REPAIRED = 5054;
// A recent file that is gone: start + path + end, a question whether to take
// it off the list.
inline constexpr unsigned IDS_RECENT_FILE_MISSING = 5055;
inline constexpr unsigned IDS_RECENT_FILE_MISSING_END = 5056;
// The reason after IDS_SAVE_FAILED_END, by the cause of the failure.
inline constexpr unsigned IDS_SAVE_REASON_NO_FOLDER = 27511;
inline constexpr unsigned IDS_SAVE_REASON_ACCESS_DENIED = 27512;
inline constexpr unsigned IDS_SAVE_REASON_READ_ONLY = 27513;
inline constexpr unsigned IDS_SAVE_REASON_DISK_FULL = 27514;
inline constexpr unsigned IDS_SAVE_REASON_IS_FOLDER = 27515;
inline constexpr unsigned IDS_SAVE_REASON_NAME_TOO_LONG = 27516;
inline constexpr unsigned IDS_SAVE_REASON_OTHER = 27517;

// Phase stepping beyond either end of the cycle.
inline constexpr unsigned IDS_FIRST_PHASE_REACHED = 5027;
inline constexpr unsigned IDS_LAST_PHASE_REACHED = 5028;

// Start-up failures.
inline constexpr unsigned IDS_MOTOR_DIRECTORY_MISSING = 5029;
inline constexpr unsigned IDS_LANGUAGE_DIRECTORY_MISSING = 5030;
// Start-up notices, the window opens all the same: the motor directory (on
// the next line) lists no motor; the data files left out (one line each
// below).
inline constexpr unsigned IDS_NO_USABLE_MOTOR = 27520;
inline constexpr unsigned IDS_DATA_FILES_SKIPPED = 27521;

// Question before the trapezoid dialog replaces a cycle of several phases.
inline constexpr unsigned IDS_REPLACE_CYCLE = 5036;

// Pieces of the message about a change-history file that does not open:
// start + path + end, by the reason the system gives.
inline constexpr unsigned IDS_HISTORY_NOT_FOUND = 5040;
inline constexpr unsigned IDS_HISTORY_NOT_FOUND_END = 5041;
inline constexpr unsigned IDS_HISTORY_PATH_NOT_FOUND = 5042;
inline constexpr unsigned IDS_HISTORY_BAD_FORMAT = 5043;
inline constexpr unsigned IDS_HISTORY_ACCESS_DENIED = 5044;
inline constexpr unsigned IDS_HISTORY_ACCESS_DENIED_END = 5045;
inline constexpr unsigned IDS_HISTORY_NO_ASSOCIATION = 5046;
inline constexpr unsigned IDS_HISTORY_OUT_OF_MEMORY = 5047;
inline constexpr unsigned IDS_HISTORY_OTHER_ERROR = 5048;
inline constexpr unsigned IDS_HISTORY_OTHER_ERROR_END = 5049;

// Question of the cycle dialog when a phase would reverse the motion.
inline constexpr unsigned IDS_SPLIT_AT_STANDSTILL = 10100;

// Axis titles of the speed charts.
inline constexpr unsigned IDS_CHART_SPEED_AXIS = 25000;
inline constexpr unsigned IDS_CHART_TIME_AXIS = 25001;

// Column headers of the cycle grid: column n has IDS_CYCLE_COLUMN_FIRST + n.
inline constexpr unsigned IDS_CYCLE_COLUMN_FIRST = 25010;
inline constexpr unsigned IDS_CYCLE_COLUMN_PHASE = 25010;
inline constexpr unsigned IDS_CYCLE_COLUMN_PREVIOUS_SPEED = 25011;
inline constexpr unsigned IDS_CYCLE_COLUMN_MAX_SPEED = 25012;
inline constexpr unsigned IDS_CYCLE_COLUMN_MOTION_TIME = 25013;
inline constexpr unsigned IDS_CYCLE_COLUMN_DISTANCE = 25014;
inline constexpr unsigned IDS_CYCLE_COLUMN_ACCELERATION = 25015;
inline constexpr unsigned IDS_CYCLE_COLUMN_POSITION = 25016;
inline constexpr unsigned IDS_CYCLE_COLUMN_FORCE = 25017; // hidden column
inline constexpr unsigned IDS_CYCLE_COLUMN_JERK = 25018;

// Motor ranking: column n has IDS_RANKING_COLUMN_FIRST + n; the status words
// follow the order of the ranking's statuses.
inline constexpr unsigned IDS_RANKING_COLUMN_FIRST = 26020;
inline constexpr unsigned IDS_RANKING_STATUS_FIRST = 26040;
inline constexpr unsigned IDS_RANKING_PROGRESS = 26050; // Qt's %v and %m: done, all
// The drive's columns, after the utilisations; a share of a curve where the
// cycle runs faster than the curve goes.
inline constexpr unsigned IDS_RANKING_COLUMN_CURRENT = 27900;
inline constexpr unsigned IDS_RANKING_COLUMN_CURVES = 27901;
inline constexpr unsigned IDS_RANKING_BEYOND_CURVE = 27902;

// The torque diagrams: the tabs over the charts, axis titles and legend.
inline constexpr unsigned IDS_TAB_SPEED = 27000;
inline constexpr unsigned IDS_TAB_TORQUE = 27001;
inline constexpr unsigned IDS_TAB_TORQUE_SPEED = 27002;
inline constexpr unsigned IDS_CHART_TORQUE_AXIS = 27003;
inline constexpr unsigned IDS_CHART_MOTOR_SPEED_AXIS = 27004;
inline constexpr unsigned IDS_CHART_MOTOR_TORQUE = 27005;
inline constexpr unsigned IDS_CHART_EFF_TORQUE = 27006;
inline constexpr unsigned IDS_CHART_RATED_TORQUE = 27007;
inline constexpr unsigned IDS_CHART_MAX_TORQUE = 27008;
inline constexpr unsigned IDS_CHART_PHASE_PEAKS = 27009;
inline constexpr unsigned IDS_CHART_EFF_POINT = 27010;
// The level a ramp with jerk reaches at its peak.
inline constexpr unsigned IDS_CHART_JERK_PEAK = 27011;

// The sizing report (PDF and print) and its commands.
inline constexpr unsigned IDS_REPORT_TITLE = 27020;
inline constexpr unsigned IDS_REPORT_PROJECT = 27021;
inline constexpr unsigned IDS_REPORT_DATE = 27022;
inline constexpr unsigned IDS_REPORT_COMMENT = 27023;
inline constexpr unsigned IDS_REPORT_UNTITLED = 27024;
inline constexpr unsigned IDS_REPORT_PHASES = 27025;
inline constexpr unsigned IDS_REPORT_MOTOR_TORQUE = 27026;
inline constexpr unsigned IDS_REPORT_TOTAL_TORQUE = 27027;
inline constexpr unsigned IDS_REPORT_MOTOR_SPEED = 27028;
inline constexpr unsigned IDS_REPORT_MESSAGES = 27029;
inline constexpr unsigned IDS_REPORT_RESULTS = 27030;
inline constexpr unsigned IDS_REPORT_STATUS = 27031;
inline constexpr unsigned IDS_REPORT_TEXT = 27032;
inline constexpr unsigned IDS_REPORT_DIAGRAMS = 27033;
// The phase table's column of the peak acceleration of a ramp with jerk.
inline constexpr unsigned IDS_REPORT_PEAK_ACCELERATION = 27035;
// The footer of every page of the report: %1 the page, %2 the pages in all (Qt's arg).
inline constexpr unsigned IDS_REPORT_PAGE_OF = 27036;
// The title block's row naming the program and its version.
inline constexpr unsigned IDS_REPORT_PROGRAM = 27037;
inline constexpr unsigned IDS_REPORT_PAGE = 27034; // printf: page number
inline constexpr unsigned IDS_MENU_EXPORT_REPORT = 27040;
inline constexpr unsigned IDS_MENU_PRINT = 27041;
inline constexpr unsigned IDS_MENU_EXPORT_CSV = 27042;
inline constexpr unsigned IDS_EXPORT_FAILED = 27043; // the path follows on its own line
inline constexpr unsigned IDS_PDF_FILES = 27044;     // file dialog filter
inline constexpr unsigned IDS_CSV_FILES = 27045;     // file dialog filter
// The report's table of utilisations: its heading, the column headings, the
// status words (OK, near limit, exceeded), the captions of the checks
// (IDS_UTILISATION_LIMIT_FIRST + ERankLimit, project/Utilisation.h) and the
// units of torque and speed.
inline constexpr unsigned IDS_UTILISATION_TITLE = 27700;
inline constexpr unsigned IDS_UTILISATION_COLUMN_LIMIT = 27701;
inline constexpr unsigned IDS_UTILISATION_COLUMN_REQUIRED = 27702;
inline constexpr unsigned IDS_UTILISATION_COLUMN_AVAILABLE = 27703;
inline constexpr unsigned IDS_UTILISATION_COLUMN_PERCENT = 27704;
inline constexpr unsigned IDS_UTILISATION_COLUMN_RESERVE = 27705;
inline constexpr unsigned IDS_UTILISATION_COLUMN_STATUS = 27706;
inline constexpr unsigned IDS_UTILISATION_OK = 27707;
inline constexpr unsigned IDS_UTILISATION_NEAR_LIMIT = 27708;
inline constexpr unsigned IDS_UTILISATION_EXCEEDED = 27709;
inline constexpr unsigned IDS_UTILISATION_LIMIT_FIRST = 27710;
inline constexpr unsigned IDS_UTILISATION_UNIT_TORQUE = 27720;
inline constexpr unsigned IDS_UTILISATION_UNIT_SPEED = 27721;
// The cycle as a motion profile: the File menu's import, the file dialog
// filters of the two forms, and what a file refused.
inline constexpr unsigned IDS_MENU_IMPORT_CSV = 27050;
inline constexpr unsigned IDS_PROFILE_EXCHANGE_FILES = 27051;
inline constexpr unsigned IDS_PROFILE_SPREADSHEET_FILES = 27052;
inline constexpr unsigned IDS_PROFILE_REFUSED = 27053;    // heading of the refused lines
inline constexpr unsigned IDS_PROFILE_CELL = 27054;       // %1 line, %2 column, %3 text, %4 why
inline constexpr unsigned IDS_PROFILE_LINE = 27055;       // %1 line, %2 text, %3 why
inline constexpr unsigned IDS_PROFILE_NO_PHASE = 27056;   // nothing read; the cycle stays
inline constexpr unsigned IDS_PROFILE_UNREADABLE = 27057; // the path follows on its own line
inline constexpr unsigned IDS_PROFILE_MORE = 27058;       // %1 refused lines not listed
// Why a line was refused.
inline constexpr unsigned IDS_PROFILE_NO_COLUMNS = 27060;
inline constexpr unsigned IDS_PROFILE_TOO_FEW_CELLS = 27061;
inline constexpr unsigned IDS_PROFILE_NOT_A_NUMBER = 27062;
inline constexpr unsigned IDS_PROFILE_NEGATIVE = 27063;
inline constexpr unsigned IDS_PROFILE_OUT_OF_RANGE = 27064;
inline constexpr unsigned IDS_PROFILE_TIME_BACKWARDS = 27065;
inline constexpr unsigned IDS_PROFILE_SPEED_JUMP = 27066;
// The spreadsheet form's headers without their units: column n of
// kMotionProfileColumns has IDS_PROFILE_COLUMN_FIRST + n.
inline constexpr unsigned IDS_PROFILE_COLUMN_FIRST = 27070;
// The Help menu's submenu of change histories.
inline constexpr unsigned IDS_RECENT_CHANGES_MENU = 27500;
// The gearbox record's default type, shown in the language of the window.
inline constexpr unsigned IDS_DEFAULT_GEARBOX_TYPE = 27501;
// The status words of the motor check as the window shows them, in the order
// OK, NOT OPTIMAL, PARAMETER ERROR, ERROR, ERROR_EFF, ONLY_DWELL_PHASES; the
// records, files and the report keep the words themselves.
inline constexpr unsigned IDS_STATUS_WORD_FIRST = 27503;
// No program showed a help page: the page's path follows on a line of its own.
inline constexpr unsigned IDS_HELP_NO_VIEWER = 27510;
// The filters of the project file dialogs.
inline constexpr unsigned IDS_XML_FILES = 27518;
inline constexpr unsigned IDS_ALL_FILES = 27519;

// Data entry: what a number field takes (the tooltip of a field that refused
// a text), the values a paste into the cycle grid left out, characters a
// project file cannot hold.
inline constexpr unsigned IDS_NUMBER_FORM_SIGNED = 27602;
inline constexpr unsigned IDS_NUMBER_FORM_NOT_NEGATIVE = 27603;
// A share in %, 0 to 100.
inline constexpr unsigned IDS_NUMBER_FORM_PERCENT = 27609;
// A text that may group thousands ("1.200" in German): %1 the text, %2 read
// as a whole number, %3 read with the decimal mark.
inline constexpr unsigned IDS_NUMBER_THOUSANDS_GROUP = 27613;
inline constexpr unsigned IDS_PASTE_REFUSED = 27604;   // heading of the list below
inline constexpr unsigned IDS_PASTE_CELL = 27605;      // %1 phase, %2 column, %3 text, %4 why
inline constexpr unsigned IDS_PASTE_READ_ONLY = 27606; // why: a calculated column
inline constexpr unsigned IDS_PASTE_NO_CELL = 27607;   // why: beyond the grid's columns or rows
inline constexpr unsigned IDS_TEXT_NOT_LATIN1 = 27608; // %1 the refused characters
// Pasted values that the completion of their phase replaced: heading, then a
// line each (%1 phase, %2 column, %3 pasted, %4 derived, %5 from which
// columns), the words for "from" when no later pasted column was the cause.
inline constexpr unsigned IDS_PASTE_DERIVED = 27616;
inline constexpr unsigned IDS_PASTE_DERIVED_CELL = 27617;
inline constexpr unsigned IDS_PASTE_DERIVED_OTHERS = 27618;
// A deletion made the next phase reverse within itself: %1 the phase split.
inline constexpr unsigned IDS_DELETE_SPLIT = 27619;
// The decimal mark the window, its report and its exports write numbers with
// in the language: "." or ",". Files and the command line always use ".".
inline constexpr unsigned IDS_DECIMAL_MARK = 27650;

// Commands of the cycle grid's context menu (their command ids are
// ID_GRID_INSERT_ROW and ID_GRID_DELETE_ROW).
inline constexpr unsigned IDS_GRID_INSERT_ROW = 32796;
inline constexpr unsigned IDS_GRID_DELETE_ROW = 32797;

} // namespace Veltrano::Torvana

// The amplifier, braking energy and speed-torque curve checks: messages
// (printf-style numbers) and captions of their figures.
inline constexpr unsigned IDS_DRIVE_RMS_CURRENT_HIGH = 27800;  // RMS current, rated current
inline constexpr unsigned IDS_DRIVE_PEAK_CURRENT_HIGH = 27801; // peak current, drive's peak
// Mean W, peak W, largest Ohm, internal resistor's W.
inline constexpr unsigned IDS_DRIVE_EXTERNAL_RESISTOR = 27802;
inline constexpr unsigned IDS_PEAK_CURVE_EXCEEDED = 27803;    // phase, Nm, rpm, Nm allowed
inline constexpr unsigned IDS_PEAK_CURVE_BEYOND = 27804;      // phase, Nm, rpm, curve's last rpm
inline constexpr unsigned IDS_S1_CURVE_EXCEEDED = 27805;      // Nm, rpm, Nm allowed
inline constexpr unsigned IDS_S1_CURVE_BEYOND = 27806;        // Nm, rpm, curve's last rpm
inline constexpr unsigned IDS_DRIVE_NOT_IN_CATALOGUE = 27807; // the name follows
inline constexpr unsigned IDS_REPORT_MOTOR_CURRENT = 27810;   // RMS A, peak A
inline constexpr unsigned IDS_REPORT_REGEN_ENERGY = 27811;    // J per cycle, peak W
inline constexpr unsigned IDS_REPORT_DRIVE = 27812;           // the name follows
// Bus J per braking, resistor J per cycle, mean W, largest Ohm.
inline constexpr unsigned IDS_REPORT_BRAKING_RESISTOR = 27813;
inline constexpr unsigned IDS_CAPTION_RMS_CURRENT = 27820;
inline constexpr unsigned IDS_CAPTION_PEAK_CURRENT = 27821;
inline constexpr unsigned IDS_CAPTION_REGEN_ENERGY = 27822;
inline constexpr unsigned IDS_CAPTION_RESISTOR_POWER = 27823;
inline constexpr unsigned IDS_CAPTION_PEAK_BRAKING_POWER = 27824;
inline constexpr unsigned IDS_CAPTION_MAX_RESISTANCE = 27825;
inline constexpr unsigned IDS_CAPTION_DRIVE = 27826;
inline constexpr unsigned IDS_CAPTION_NO_DRIVE = 27827;
inline constexpr unsigned IDS_CAPTION_S1_CURVE = 27828;
inline constexpr unsigned IDS_CAPTION_PEAK_CURVE = 27829;
inline constexpr unsigned IDS_CAPTION_BUS_ENERGY = 27830;
inline constexpr unsigned IDS_CAPTION_RESISTOR_ENERGY = 27831;
// Whether the chosen drive's own braking resistor takes the cycle's energy.
inline constexpr unsigned IDS_INTERNAL_RESISTOR_SUFFICES = 27832;
inline constexpr unsigned IDS_EXTERNAL_RESISTOR_NEEDED = 27833;
inline constexpr unsigned IDS_NO_BRAKING_ENERGY = 27834;
// Where the cycle gives no currents (no torque constant, a parameter error).
inline constexpr unsigned IDS_DRIVE_FIGURES_UNKNOWN = 27835;
inline constexpr unsigned IDS_REPORT_DRIVE_FIGURES = 27836; // the printed report's heading
