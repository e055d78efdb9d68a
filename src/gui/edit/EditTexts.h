#pragma once
// The captions, labels and menu texts of the editing dialogs, as the program shows them.
namespace edittexts {

// Smart edit context menu
inline constexpr char kUndo[] = "&Undo";
inline constexpr char kCut[] = "Cu&t";
inline constexpr char kCopy[] = "&Copy";
inline constexpr char kPaste[] = "&Paste";
inline constexpr char kDelete[] = "&Delete";
inline constexpr char kSelectAll[] = "Select &All";
inline constexpr char kInsertDate[] = "&Insert Date";
inline constexpr char kInsertTime[] = "Insert Ti&me";
inline constexpr char kBrowse[] = "Browse...";
inline constexpr char kAutoCompletion[] = "Auto Completion";
inline constexpr char kAllFilesFilter[] = "All Files (*)";

// Buttons
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kApply[] = "Apply";
inline constexpr char kSorted[] = "Sorted";
inline constexpr char kPrevious[] = "Previous";
inline constexpr char kNext[] = "Next";

// Edit field (in window)
inline constexpr char kPrevField[] = "Prev. Field";
inline constexpr char kNextField[] = "Next Field";
inline constexpr char kPrevRecord[] = "Prev. Record";
inline constexpr char kNextRecord[] = "Next Record";

// Column name dialog and header dialog
inline constexpr char kColumnNameLabel[] = "Column Name:";
inline constexpr char kAdd[] = "Add";
inline constexpr char kRename[] = "Rename";
inline constexpr char kDuplicate[] = "Duplicate";
inline constexpr char kJoin[] = "Join";
inline constexpr char kRemove[] = "Remove";
inline constexpr char kMoveUp[] = "Move Up";
inline constexpr char kMoveDown[] = "Move Down";
inline constexpr char kClose[] = "Close";

// Helper list
inline constexpr char kHelperOk[] = "ok";
inline constexpr char kHelperCancel[] = "X";

}  // namespace edittexts
