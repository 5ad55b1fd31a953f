#pragma once
// Ids of the menu commands. A command's id is also the text id of its menu
// text.

namespace Veltrano::Torvana {

// File menu.
inline constexpr int ID_FILE_SAVE = 32772;
inline constexpr int ID_FILE_EXIT = 32773;
inline constexpr int ID_FILE_NEW = 32775;
inline constexpr int ID_FILE_SAVE_AS = 32776;
inline constexpr int ID_FILE_COMMENT = 32786;
inline constexpr int ID_FILE_OPEN = 32787;
inline constexpr int ID_FILE_DEFAULT_VARIABLES = 32788;
inline constexpr int ID_FILE_RECENT_FILES = 32793; // the greyed heading
// Recent files: entry n (0-based) is ID_FILE_MRU_FIRST + n.
inline constexpr int ID_FILE_MRU_FIRST = 32794;
inline constexpr int ID_FILE_MRU_LAST = 32808;
inline constexpr int ID_FILE_MRU_SEPARATOR = 32809; // the separator before Exit

// Help menu.
inline constexpr int ID_HELP_ABOUT = 32774;
inline constexpr int ID_HELP_ENGLISH = 32789;
inline constexpr int ID_HELP_GERMAN = 32791;
inline constexpr int ID_HELP_CHANGES_ENGLISH = 32900;
inline constexpr int ID_HELP_CHANGES_GERMAN = 32901;

// Language menu: language n (0-based, in the order of the language list) is
// ID_LANGUAGE_FIRST + n. The first two carry the check mark of the current
// language (English, German as shipped).
inline constexpr int ID_LANGUAGE_FIRST = 4001;
inline constexpr int ID_LANGUAGE_SECOND = 4002;
inline constexpr int ID_LANGUAGE_LAST = 4099;

// Context menu of the cycle grid.
inline constexpr int ID_GRID_INSERT_ROW = 5000;
inline constexpr int ID_GRID_DELETE_ROW = 5001;

// Motor ranking, in the File menu.
inline constexpr int ID_SUGGEST_MOTOR = 32950;

// Handing the sizing on, in the File menu; their texts are IDS_MENU_EXPORT_REPORT,
// IDS_MENU_PRINT and IDS_MENU_EXPORT_CSV.
inline constexpr int ID_FILE_EXPORT_REPORT = 33000;
inline constexpr int ID_FILE_PRINT = 33001;
inline constexpr int ID_FILE_EXPORT_CSV = 33002;
// The File menu's import of a cycle; its text is IDS_MENU_IMPORT_CSV.
inline constexpr int ID_FILE_IMPORT_CSV = 33004;

// The Edit menu; Undo and Redo add the name of the edit to their text.
inline constexpr int ID_EDIT_UNDO = 33010;
inline constexpr int ID_EDIT_REDO = 33011;

} // namespace Veltrano::Torvana
