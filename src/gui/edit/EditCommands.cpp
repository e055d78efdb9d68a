/*
 * Registers the editing commands and holds the small functions that carry them out. A handler
 * receives the view, tests whether the command applies, and calls an engine operation on the
 * view's table or opens a dialog. Handlers that change records, columns or the selection then call
 * Done, which brings the view and the enabled commands up to date. Copy and paste first look for a
 * focused on-site editor and serve its text box instead of the table. Dialogs run their own event
 * loop, in which the view can be closed, so a handler must know that the view still exists before
 * it touches it again.
 */
#include "gui/edit/EditCommands.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <utility>
#include <vector>

#include "engine/app/CommandIds.h"
#include "engine/base/Strings.h"
#include "engine/edit/ClipboardCopy.h"
#include "engine/edit/ClipboardPaste.h"
#include "engine/edit/ColumnOperations.h"
#include "engine/edit/ColumnWidths.h"
#include "engine/edit/PosixProcessRunner.h"
#include "engine/edit/RecordOperations.h"
#include "engine/edit/TableScript.h"
#include "gui/base/CommandTable.h"
#include "gui/base/GuiContext.h"
#include "gui/base/ProgramState.h"
#include "gui/base/WaitCursor.h"
#include "gui/edit/CColumnNameDlg.h"
#include "gui/edit/CEditDlg.h"
#include "gui/edit/CEditHeader.h"
#include "gui/edit/CEditList.h"
#include "gui/edit/CEditText.h"
#include "gui/edit/CNumberDlg.h"
#include "gui/edit/COnSiteDelegate.h"
#include "gui/edit/EditContext.h"
#include "gui/edit/QtClipboard.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

namespace {

// A runner set in the program state wins; with none set, the shared POSIX runner is used. The
// result is a reference in both cases, so callers need no null test.
IProcessRunner& ScriptRunner(CMirelo01View& view) {
    static PosixProcessRunner posix;  // keeps nothing between runs
    IProcessRunner* chosen = view.context().Program().scriptRunner;
    return chosen ? *chosen : posix;
}

// After a command: the view takes the table's selection now, the frame re-enables.
void Done(CMirelo01View& view) {
    view.SyncSelectionFromEngine();
    view.context().UpdateCommands();
}

// The on-site editor's own text box, when it is open and has the focus.
QLineEdit* OpenOnSiteEdit(CMirelo01View& view) {
    if (!view.EditorOpen()) return nullptr;
    // Null as well when the focus is on something other than a line edit; Copy and Paste then work
    // on the table although an editor is open.
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// Both values are handed on unchecked: RunScript tests the row and the width commands test the
// column before use.
int CurrentRow(const CMirelo01View& view) { return view.table().LastClickRow(); }
int CurrentColumn(const CMirelo01View& view) { return view.table().LastClickColumn(); }

void Copy(CMirelo01View& view, CopyKind kind) {
    if (QLineEdit* edit = OpenOnSiteEdit(view)) {
        // Inside the editor, copying records means copying its selected text. The text and column
        // kinds do nothing there, rather than copying from the table behind the box.
        if (kind == CopyKind::Records) edit->copy();
        return;
    }
    QtClipboard clipboard(CodecOf(view));
    WaitCursor wait;
    CopySelection(view.table(), kind, view.table().fileFormat.chars, clipboard);
}

void Paste(CMirelo01View& view, PasteKind kind) {
    if (QLineEdit* edit = OpenOnSiteEdit(view)) {
        // Both record kinds paste into the box as ordinary text; a column paste is dropped, since
        // it has no meaning for a single field.
        if (kind != PasteKind::Column) edit->paste();
        return;
    }
    QtClipboard clipboard(CodecOf(view));
    {
        // This block ends the model reset and the wait cursor before Done runs, so the selection
        // is taken over into a model that is complete again.
        WaitCursor wait;
        if (kind == PasteKind::Column) {
            PasteFromClipboard(view.table(), kind, view.table().fileFormat.chars, clipboard);
        } else {
            // Many pasted lines: one reset of the model instead of one per record.
            Table::ResetScope reset(view.table());
            PasteFromClipboard(view.table(), kind, view.table().fileFormat.chars, clipboard);
        }
    }
    Done(view);
}

void ColumnDialog(CMirelo01View& view, ColumnOp op) {
    Table& t = view.table();
    const int column = CurrentColumn(view);
    // Stays false unless the case for the operation grants it. Add does not depend on the current
    // column, while Rename needs an existing one: with 5 columns, 0 to 4 pass and -1 is refused.
    bool allowed = false;
    switch (op) {
        case ColumnOp::Add:
            allowed = CanAddColumn(t);
            break;
        case ColumnOp::Rename:
            allowed = column >= 0 && column < t.ColumnCount();
            break;
        case ColumnOp::Duplicate:
            allowed = CanDuplicateColumn(t, column);
            break;
        case ColumnOp::Join:
            allowed = CanJoinColumns(t, column);
            break;
        case ColumnOp::Remove:
            allowed = CanRemoveColumn(t, column);
            break;
    }
    // Tested before the dialog opens, so an operation that cannot be done ends without asking for
    // a name.
    if (!allowed) return;
    // The dialog's event loop may close the document and destroy the view; the guard is then null
    // and Done is skipped.
    QPointer<CMirelo01View> guard(&view);
    RunColumnNameDialog(&view, t, op, column, CodecOf(view));
    if (guard) Done(view);
}

// Takes the table as const and therefore has no Done after it. A column of -1 runs the script for
// the record instead of one field.
void RunScript(CMirelo01View& view, int row, int column) {
    const Table& t = view.table();
    if (row < 0 || row >= t.RecordCount()) return;
    RunTableScript(t, DocumentPathOrTitle(view), row, column, ScriptRunner(view),
                   EditSettings(&view).scriptHost);
}

// For the operations that need only a plain text measure. Those that take FontWidths,
// FitColumnToData and ExactSize, are called directly by their handlers.
void WidthCommand(CMirelo01View& view, const std::function<void(Table&, const TextMeasure&)>& command) {
    WaitCursor wait;
    command(view.table(), MeasureOf(view));
}

// "&Undo Delete 3 Records\tCtrl+Z": the step the command would undo or redo.
std::string UndoLabel(const Table* t) {
    // No table and no step to undo both give an empty name and so the plain label. The part after
    // the tab is what a Qt menu shows as the shortcut.
    const std::string name = t ? t->UndoName() : std::string();
    return (name.empty() ? std::string(Str(S_UNDO)) : StrFormat(Str(S_UNDO_NAMED), name.c_str())) +
           "\tCtrl+Z";
}

std::string RedoLabel(const Table* t) {
    // Works as UndoLabel does: with no table or nothing to redo, the name is empty and the plain
    // label is used.
    const std::string name = t ? t->RedoName() : std::string();
    return (name.empty() ? std::string(Str(S_REDO)) : StrFormat(Str(S_REDO_NAMED), name.c_str())) +
           "\tCtrl+Y";
}

void UndoOrRedo(CMirelo01View& v, bool undo) {
    if (v.EditorOpen()) return;  // the open editor's box undoes its own text
    WaitCursor wait;
    // When there was no step to take, the result is false and the view is left alone.
    if (undo ? v.table().Undo() : v.table().Redo()) Done(v);
}

}  // namespace

// The unnamed values in the entries below follow the order of the two named ones: id, text, keys,
// icon, prompt. A key after the tab in the text is only shown, and the keys value is what binds
// it: "Alt+A" appears in both, while Enter, Ins and Del stand in the text with null keys, so this
// table does not bind them.
void AddEditCommands(CommandTable& t) {
    // History. In a text box Ctrl+Z and Ctrl+Y stay the box's own: a focused
    // text box takes those keys before the frame's actions see them.
    t.Add({.id = ID_EDIT_UNDO,
           .text = "&Undo\tCtrl+Z",
           .keys = "Ctrl+Z; Alt+Backspace",
           .icon = "undo",
           .prompt = "Undo the last change",
           .label = &UndoLabel,
           .onView = [](CMirelo01View& v) { UndoOrRedo(v, true); }});
    t.Add({.id = ID_EDIT_REDO,
           .text = "&Redo\tCtrl+Y",
           .keys = "Ctrl+Y; Ctrl+Shift+Z",
           .icon = "redo",
           .prompt = "Redo the change undone last",
           .label = &RedoLabel,
           .onView = [](CMirelo01View& v) { UndoOrRedo(v, false); }});

    // Record dialog
    t.AddView({ID_EDIT_RECORD, "Edit Record\tEnter", nullptr, "editrecord", "Edit the focused record"},
              [](CMirelo01View& v) {
                  // An empty table has no focused record to open.
                  if (v.table().RecordCount() == 0) return;
                  // The view is refreshed only when the dialog reports true; on false the handler
                  // leaves the view untouched.
                  if (OpenEditRecordDialog(v, v.table().FocusedIndex())) Done(v);
              });
    t.AddView({ID_NEW_RECORD, "New Record\tIns", nullptr, "newrecord", "Insert a new record"},
              [](CMirelo01View& v) {
                  if (!v.table().TableReady()) return;
                  // The index -1 stands for no existing record and makes the dialog start a new
                  // one.
                  if (OpenEditRecordDialog(v, -1)) Done(v);
              });

    // Field editors on the current cell
    t.AddView({ID_EDIT_FIELD_ON_SITE, "Edit Field - on site", nullptr, nullptr, "Edit the field in place"},
              [](CMirelo01View& v) { StartOnSiteEditor(v, CurrentRow(v), CurrentColumn(v)); });
    t.AddView({ID_EDIT_FIELD_IN_LIST, "Edit Field - in list", nullptr, nullptr, "Pick the field from a list"},
              [](CMirelo01View& v) { StartInListEditor(v, CurrentRow(v), CurrentColumn(v)); });
    t.AddView(
        {ID_EDIT_FIELD_IN_WINDOW, "Edit Field - in window", nullptr, nullptr, "Edit the field in a window"},
        [](CMirelo01View& v) {
            // False can mean that the view is gone, so Done must not be called then.
            if (OpenFieldWindow(v, CurrentRow(v), CurrentColumn(v))) Done(v);
        });

    // Records
    t.AddView({ID_ADD_RECORD, "Add Record\tAlt+A", "Alt+A", "addrecord", "Add an empty record at the end"},
              [](CMirelo01View& v) {
                  // Alt+A also does nothing while an on-site editor is open, so no record is added
                  // underneath it.
                  if (!v.table().TableReady() || v.EditorOpen()) return;
                  AddEmptyRecords(v.table(), 1);
                  Done(v);
              });
    t.AddView({ID_APPEND_RECORDS, "Append Records", nullptr, nullptr, "Add empty records at the end"},
              [](CMirelo01View& v) {
                  NumberPrompt p = AppendRecordsPrompt();
                  QPointer<CMirelo01View> guard(&v);
                  // The dialog is a child of the view, so closing the document during exec()
                  // deletes both. That is why it lives on the heap behind a QPointer, not on the
                  // stack, where the parent would delete it wrongly.
                  QPointer<CNumberDlg> dlg =
                      new CNumberDlg(QString::fromUtf8(p.caption), QString::fromUtf8(p.label),
                                     QString::fromUtf8(p.initialText), &v);
                  const bool ok = dlg->exec() == QDialog::Accepted;
                  // Must come before the text is read: with the view gone, the dialog is gone too.
                  if (!guard) return;
                  // Copied out before the dialog is deleted, as the engine call comes after that.
                  const std::string typed = dlg->text().toStdString();
                  delete dlg.data();
                  WaitCursor wait;
                  // Called after a cancel too; the flag tells the engine how the dialog ended.
                  AppendRecordsFromPrompt(v.table(), ok, typed);
                  Done(v);
              });
    t.AddView({ID_DUPLICATE_RECORD, "Duplicate Record\tAlt+D", "Alt+D", "duplicaterecord",
               "Duplicate the focused record"},
              [](CMirelo01View& v) {
                  DuplicateRecord(v.table());
                  Done(v);
              });
    t.AddView(
        {ID_DELETE_RECORD, "Delete Record(s)\tDel", nullptr, "deleterecord", "Delete the selected records"},
        [](CMirelo01View& v) {
            if (v.table().RecordCount() == 0) return;
            DeleteRecords(v.table());
            Done(v);
        });
    t.AddView({ID_CLEAR_RECORD, "Clear Record(s)", nullptr, nullptr, "Empty the selected records"},
              [](CMirelo01View& v) {
                  ClearRecords(v.table());
                  Done(v);
              });
    t.AddView({ID_MOVE_RECORD_UP, "Move Record Up\tAlt+Up", "Alt+Up", nullptr, "Move the focused record up"},
              [](CMirelo01View& v) {
                  MoveRecordUp(v.table());
                  Done(v);
              });
    t.AddView({ID_MOVE_RECORD_DOWN, "Move Record Down\tAlt+Down", "Alt+Down", nullptr,
               "Move the focused record down"},
              [](CMirelo01View& v) {
                  MoveRecordDown(v.table());
                  Done(v);
              });
    t.AddView(
        {ID_UNIFORM_FIELDS, "Uniform Fields", nullptr, nullptr, "Copy the field into every selected record"},
        [](CMirelo01View& v) {
            // With fewer than two records selected there is no other record to copy the field
            // into.
            if (v.table().SelectedCount() < 2) return;
            UniformFields(v.table());
            Done(v);
        });

    // Columns
    t.AddView({ID_ADD_COLUMN, "Add Column", nullptr, nullptr, "Add a column"},
              [](CMirelo01View& v) { ColumnDialog(v, ColumnOp::Add); });
    t.AddView({ID_RENAME_COLUMN, "Rename Column", nullptr, nullptr, "Rename the column"},
              [](CMirelo01View& v) { ColumnDialog(v, ColumnOp::Rename); });
    t.AddView({ID_DUPLICATE_COLUMN, "Duplicate Column", nullptr, nullptr, "Duplicate the column"},
              [](CMirelo01View& v) { ColumnDialog(v, ColumnOp::Duplicate); });
    t.AddView({ID_JOIN_COLUMNS, "Join Columns", nullptr, nullptr, "Join the column with the next one"},
              [](CMirelo01View& v) { ColumnDialog(v, ColumnOp::Join); });
    t.AddView({ID_REMOVE_COLUMN, "Remove Column", nullptr, nullptr, "Remove the column"},
              [](CMirelo01View& v) { ColumnDialog(v, ColumnOp::Remove); });
    t.AddView({ID_EDIT_HEADER, "Edit Header...", nullptr, nullptr, "Edit the column names"},
              [](CMirelo01View& v) {
                  if (!v.table().TableReady()) return;
                  if (OpenHeaderEditor(v)) Done(v);
              });

    // Widths
    t.AddView({ID_COLUMN_WIDTH_DATA, "Column width: Data", nullptr, nullptr, "Fit the column to its data"},
              [](CMirelo01View& v) {
                  const int c = CurrentColumn(v);
                  // The last clicked column can be -1 or beyond the end: with 4 columns, only 0 to
                  // 3 go on.
                  if (c < 0 || c >= v.table().ColumnCount()) return;
                  WaitCursor wait;
                  FitColumnToData(v.table(), c, FontWidthsOf(v));
              });
    t.AddView({ID_COLUMN_WIDTH_NAME, "Column width: Name", nullptr, nullptr, "Fit the column to its name"},
              [](CMirelo01View& v) {
                  const int c = CurrentColumn(v);
                  if (c < 0 || c >= v.table().ColumnCount()) return;
                  WidthCommand(v, [c](Table& t, const TextMeasure& m) { FitColumnToName(t, c, m); });
              });
    t.AddView({ID_EXACT_SIZE, "Exact Size", nullptr, "exactsize", "Fit every column to data and name"},
              [](CMirelo01View& v) {
                  if (!v.table().TableReady()) return;
                  WaitCursor wait;
                  // Takes FontWidths because it measures data as well as names: they carry
                  // per-character widths and a way to measure on other threads, which a
                  // TextMeasure does not.
                  ExactSize(v.table(), FontWidthsOf(v));
              });
    t.AddView({ID_LEFT_ALIGN, "Left Align", nullptr, "leftalign", "Fit every column to its name"},
              [](CMirelo01View& v) {
                  if (v.table().TableReady())
                      WidthCommand(v, [](Table& t, const TextMeasure& m) { LeftAlign(t, m); });
              });
    t.AddView({ID_JUSTIFY, "Justify", nullptr, "justify", "Share the window width equally"},
              [](CMirelo01View& v) {
                  // Needs no font, only the room to share out. The viewport's width is used
                  // because it leaves out a visible vertical scroll bar.
                  if (v.table().TableReady()) Justify(v.table(), v.viewport()->width());
              });

    // Clipboard
    t.AddView({ID_EDIT_COPY, "Copy Record(s)\tCtrl+C", "Ctrl+C", "copy", "Copy the selected records"},
              [](CMirelo01View& v) { Copy(v, CopyKind::Records); });
    t.AddView({ID_COPY_AS_TEXT, "Copy as Text\tAlt+C", "Alt+C", nullptr, "Copy the selected records as text"},
              [](CMirelo01View& v) { Copy(v, CopyKind::Text); });
    t.AddView({ID_COPY_COLUMN, "Copy Column", nullptr, nullptr, "Copy the column"},
              [](CMirelo01View& v) { Copy(v, CopyKind::Column); });
    t.AddView({ID_EDIT_PASTE, "Paste Record(s)\tCtrl+V", "Ctrl+V", "paste", "Paste records"},
              [](CMirelo01View& v) { Paste(v, PasteKind::Records); });
    t.AddView({ID_PASTE_FROM_TEXT, "Paste from Text\tAlt+V", "Alt+V", nullptr, "Paste records from text"},
              [](CMirelo01View& v) { Paste(v, PasteKind::Text); });
    t.AddView({ID_PASTE_COLUMN, "Paste Column", nullptr, nullptr, "Paste into the column"},
              [](CMirelo01View& v) { Paste(v, PasteKind::Column); });

    // Scripts
    t.AddView(
        {ID_EXECUTE_SCRIPT, "Execute VBScript", nullptr, nullptr, "Run the table's script on the field"},
        [](CMirelo01View& v) {
            // The column is tested here because RunScript accepts -1: without the test, a view
            // with no current column would run the script for the record instead of a field.
            if (CurrentColumn(v) >= 0) RunScript(v, CurrentRow(v), CurrentColumn(v));
        });
    t.AddView({ID_RUN_SCRIPT_FOCUSED, "Execute VBScript\tF11", "F11", nullptr,
               "Run the table's script on the record"},
              [](CMirelo01View& v) { RunScript(v, v.table().FocusedIndex(), -1); });
    // Offered by the field editors' own menus; the table carries out none of it.
    t.AddView({ID_BROWSE, "Browse", nullptr, nullptr, "Choose a file and insert its path"}, {});
}
