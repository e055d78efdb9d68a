#include "edit/EditCommands.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <utility>
#include <vector>

#include "app/CommandIds.h"
#include "app/GuiContext.h"
#include "app/Strings.h"
#include "app/ViewCommands.h"
#include "edit/CColumnNameDlg.h"
#include "edit/CEditDlg.h"
#include "edit/CEditHeader.h"
#include "edit/CEditList.h"
#include "edit/CEditText.h"
#include "edit/CNumberDlg.h"
#include "edit/COnSiteDelegate.h"
#include "edit/ClipboardCopy.h"
#include "edit/ClipboardPaste.h"
#include "edit/ColumnOperations.h"
#include "edit/ColumnWidths.h"
#include "edit/EditContext.h"
#include "edit/PosixProcessRunner.h"
#include "edit/QtClipboard.h"
#include "edit/RecordOperations.h"
#include "edit/TableScript.h"
#include "view/CMirelo01View.h"

using namespace mirelo;

namespace {

IProcessRunner* g_runner = nullptr;

IProcessRunner& ScriptRunner() {
    static PosixProcessRunner posix;
    return g_runner ? *g_runner : posix;
}

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// After a command: the view takes the table's selection now, the frame re-enables.
void Done(CMirelo01View& view) {
    view.SyncSelectionFromEngine();
    view.context().UpdateCommands();
}

// The on-site editor's own text box, when it is open and has the focus.
QLineEdit* OpenOnSiteEdit(CMirelo01View& view) {
    if (!view.EditorOpen()) return nullptr;
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

int CurrentRow(const CMirelo01View& view) { return view.table().LastClickRow(); }
int CurrentColumn(const CMirelo01View& view) { return view.table().LastClickColumn(); }

void Copy(CMirelo01View& view, CopyKind kind) {
    if (QLineEdit* edit = OpenOnSiteEdit(view)) {
        if (kind == CopyKind::Records) edit->copy();
        return;
    }
    QtClipboard clipboard(CodecOf(view));
    WaitCursor wait;
    CopySelection(view.table(), kind, view.context().Chars(), clipboard);
}

void Paste(CMirelo01View& view, PasteKind kind) {
    if (QLineEdit* edit = OpenOnSiteEdit(view)) {
        if (kind != PasteKind::Column) edit->paste();
        return;
    }
    QtClipboard clipboard(CodecOf(view));
    {
        WaitCursor wait;
        if (kind == PasteKind::Column) {
            PasteFromClipboard(view.table(), kind, view.context().Chars(), clipboard);
        } else {
            // Many pasted lines: one reset of the model instead of one per record.
            Table::ResetScope reset(view.table());
            PasteFromClipboard(view.table(), kind, view.context().Chars(), clipboard);
        }
    }
    Done(view);
}

void ColumnDialog(CMirelo01View& view, ColumnOp op) {
    Table& t = view.table();
    const int column = CurrentColumn(view);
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
    if (!allowed) return;
    QPointer<CMirelo01View> guard(&view);
    RunColumnNameDialog(&view, t, op, column, CodecOf(view));
    if (guard) Done(view);
}

void RunScript(CMirelo01View& view, int row, int column) {
    const Table& t = view.table();
    if (row < 0 || row >= t.RecordCount()) return;
    RunTableScript(t, DocumentPathOrTitle(view), row, column, ScriptRunner(), EditSettings(&view).scriptHost);
}

void WidthCommand(CMirelo01View& view, const std::function<void(Table&, const TextMeasure&)>& command) {
    WaitCursor wait;
    command(view.table(), MeasureOf(view));
}

}  // namespace

void SetScriptRunner(IProcessRunner* runner) { g_runner = runner; }

namespace {

std::vector<std::pair<int, ViewCommandHandler>> BuildHandlers() {
    std::vector<std::pair<int, ViewCommandHandler>> handlers;
    auto add = [&handlers](int id, ViewCommandHandler h) { handlers.emplace_back(id, std::move(h)); };

    // Record dialog
    add(ID_EDIT_RECORD, [](CMirelo01View& v) {
        if (v.table().RecordCount() == 0) return;
        if (OpenEditRecordDialog(v, v.table().FocusedIndex())) Done(v);
    });
    add(ID_NEW_RECORD, [](CMirelo01View& v) {
        if (!v.table().TableReady()) return;
        if (OpenEditRecordDialog(v, -1)) Done(v);
    });

    // Field editors on the current cell
    add(ID_EDIT_FIELD_ON_SITE,
        [](CMirelo01View& v) { StartOnSiteEditor(v, CurrentRow(v), CurrentColumn(v)); });
    add(ID_EDIT_FIELD_IN_LIST,
        [](CMirelo01View& v) { StartInListEditor(v, CurrentRow(v), CurrentColumn(v)); });
    add(ID_EDIT_FIELD_IN_WINDOW, [](CMirelo01View& v) {
        if (OpenFieldWindow(v, CurrentRow(v), CurrentColumn(v))) Done(v);
    });

    // Records
    add(ID_ADD_RECORD, [](CMirelo01View& v) {
        if (!v.table().TableReady() || v.EditorOpen()) return;
        AddEmptyRecords(v.table(), 1);
        Done(v);
    });
    add(ID_APPEND_RECORDS, [](CMirelo01View& v) {
        NumberPrompt p = AppendRecordsPrompt();
        QPointer<CMirelo01View> guard(&v);
        QPointer<CNumberDlg> dlg = new CNumberDlg(QString::fromUtf8(p.caption), QString::fromUtf8(p.label),
                                                  QString::fromUtf8(p.initialText), &v);
        const bool ok = dlg->exec() == QDialog::Accepted;
        if (!guard) return;
        const std::string typed = dlg->text().toStdString();
        delete dlg.data();
        WaitCursor wait;
        AppendRecordsFromPrompt(v.table(), ok, typed);
        Done(v);
    });
    add(ID_DUPLICATE_RECORD, [](CMirelo01View& v) {
        DuplicateRecord(v.table());
        Done(v);
    });
    add(ID_DELETE_RECORD, [](CMirelo01View& v) {
        if (v.table().RecordCount() == 0) return;
        DeleteRecords(v.table());
        Done(v);
    });
    add(ID_CLEAR_RECORD, [](CMirelo01View& v) {
        ClearRecords(v.table());
        Done(v);
    });
    add(ID_MOVE_RECORD_UP, [](CMirelo01View& v) {
        MoveRecordUp(v.table());
        Done(v);
    });
    add(ID_MOVE_RECORD_DOWN, [](CMirelo01View& v) {
        MoveRecordDown(v.table());
        Done(v);
    });
    add(ID_UNIFORM_FIELDS, [](CMirelo01View& v) {
        if (v.table().SelectedCount() < 2) return;
        UniformFields(v.table());
        Done(v);
    });

    // Columns
    add(ID_ADD_COLUMN, [](CMirelo01View& v) { ColumnDialog(v, ColumnOp::Add); });
    add(ID_RENAME_COLUMN, [](CMirelo01View& v) { ColumnDialog(v, ColumnOp::Rename); });
    add(ID_DUPLICATE_COLUMN, [](CMirelo01View& v) { ColumnDialog(v, ColumnOp::Duplicate); });
    add(ID_JOIN_COLUMNS, [](CMirelo01View& v) { ColumnDialog(v, ColumnOp::Join); });
    add(ID_REMOVE_COLUMN, [](CMirelo01View& v) { ColumnDialog(v, ColumnOp::Remove); });
    add(ID_EDIT_HEADER, [](CMirelo01View& v) {
        if (!v.table().TableReady()) return;
        if (OpenHeaderEditor(v)) Done(v);
    });

    // Widths
    add(ID_COLUMN_WIDTH_DATA, [](CMirelo01View& v) {
        const int c = CurrentColumn(v);
        if (c < 0 || c >= v.table().ColumnCount()) return;
        WidthCommand(v, [c](Table& t, const TextMeasure& m) { FitColumnToData(t, c, m); });
    });
    add(ID_COLUMN_WIDTH_NAME, [](CMirelo01View& v) {
        const int c = CurrentColumn(v);
        if (c < 0 || c >= v.table().ColumnCount()) return;
        WidthCommand(v, [c](Table& t, const TextMeasure& m) { FitColumnToName(t, c, m); });
    });
    add(ID_EXACT_SIZE, [](CMirelo01View& v) {
        if (v.table().TableReady()) WidthCommand(v, [](Table& t, const TextMeasure& m) { ExactSize(t, m); });
    });
    add(ID_LEFT_ALIGN, [](CMirelo01View& v) {
        if (v.table().TableReady()) WidthCommand(v, [](Table& t, const TextMeasure& m) { LeftAlign(t, m); });
    });
    add(ID_JUSTIFY, [](CMirelo01View& v) {
        if (v.table().TableReady()) Justify(v.table(), v.viewport()->width());
    });

    // Clipboard
    add(ID_EDIT_COPY, [](CMirelo01View& v) { Copy(v, CopyKind::Records); });
    add(ID_COPY_AS_TEXT, [](CMirelo01View& v) { Copy(v, CopyKind::Text); });
    add(ID_COPY_COLUMN, [](CMirelo01View& v) { Copy(v, CopyKind::Column); });
    add(ID_EDIT_PASTE, [](CMirelo01View& v) { Paste(v, PasteKind::Records); });
    add(ID_PASTE_FROM_TEXT, [](CMirelo01View& v) { Paste(v, PasteKind::Text); });
    add(ID_PASTE_COLUMN, [](CMirelo01View& v) { Paste(v, PasteKind::Column); });

    // Scripts
    add(ID_EXECUTE_SCRIPT, [](CMirelo01View& v) {
        if (CurrentColumn(v) >= 0) RunScript(v, CurrentRow(v), CurrentColumn(v));
    });
    add(ID_RUN_SCRIPT_FOCUSED, [](CMirelo01View& v) { RunScript(v, v.table().FocusedIndex(), -1); });
    return handlers;
}

const std::vector<std::pair<int, ViewCommandHandler>>& Handlers() {
    static const std::vector<std::pair<int, ViewCommandHandler>> handlers = BuildHandlers();
    return handlers;
}

}  // namespace

void RegisterEditCommands() {
    for (const auto& [id, handler] : Handlers()) RegisterViewCommand(id, handler);
}

bool RunEditCommand(int id, CMirelo01View& view) {
    for (const auto& [known, handler] : Handlers()) {
        if (known != id) continue;
        handler(view);
        return true;
    }
    return false;
}
