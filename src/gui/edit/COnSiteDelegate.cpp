/*
 * Runs an edit box inside one cell and moves it from cell to cell by keys. StartOnSiteEditor
 * installs the delegate if needed and asks the view to edit; createEditor then records the cell
 * and its old bytes, which setEditorData shows and setModelData hands back with the new text. A
 * closing key goes through eventFilter, which commits, closes and then starts the next cell from
 * the event loop. The cell, old bytes and save flag are shared by these steps, so they describe a
 * single open editor.
 */
#include "gui/edit/COnSiteDelegate.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "gui/edit/CEditDateTime.h"
#include "gui/edit/EditContext.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

namespace {

EditorKeyPress PressOf(const QKeyEvent* e) {
    EditorKeyPress p;
    p.shift = e->modifiers() & Qt::ShiftModifier;
    p.ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
        case Qt::Key_Tab:
            p.key = EditorKey::Tab;
            break;
        case Qt::Key_Backtab:
            // Qt reports Shift+Tab as a key of its own; it is turned back into Tab with shift set,
            // so the engine has one case to handle.
            p.key = EditorKey::Tab;
            p.shift = true;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            p.key = EditorKey::Enter;
            break;
        case Qt::Key_Escape:
            p.key = EditorKey::Escape;
            break;
        case Qt::Key_PageUp:
            p.key = EditorKey::PageUp;
            break;
        case Qt::Key_PageDown:
            p.key = EditorKey::PageDown;
            break;
        case Qt::Key_Up:
            p.key = EditorKey::Up;
            break;
        case Qt::Key_Down:
            p.key = EditorKey::Down;
            break;
        case Qt::Key_Home:
            p.key = EditorKey::Home;
            break;
        case Qt::Key_End:
            p.key = EditorKey::End;
            break;
        default:
            p.key = EditorKey::Other;
            break;
    }
    return p;
}

}  // namespace

COnSiteDelegate::COnSiteDelegate(CMirelo01View& view)
    : CellDelegate(*view.tableModel(), &view), view_(view) {}

QWidget* COnSiteDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    auto* edit = new CEditDateTime(parent);
    edit->setFont(view_.font());
    const int record = view_.tableModel()->RecordOf(index);
    edit->Setup(&view_, record, index.column(), true);
    edit->ReadCompletionSettings();
    at_ = Cell{record, index.column()};
    const Table& t = view_.table();
    // A copy of the stored bytes, not a view into the record: the table may change while the
    // editor is open.
    old_ = std::string(t.RecordAt(record).Field(static_cast<size_t>(index.column())));
    saveOnClose_ = true;
    return edit;
}

void COnSiteDelegate::setEditorData(QWidget* editor, const QModelIndex&) const {
    // Only once: a redraw of the row must not undo what is being typed.
    if (editor->property("loaded").toBool()) return;
    editor->setProperty("loaded", true);
    auto* edit = static_cast<CEditDateTime*>(editor);
    edit->setText(CodecOf(view_).Decode(old_));
    edit->selectAll();
}

void COnSiteDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
    auto* edit = static_cast<CEditDateTime*>(editor);
    CloseOnSiteEditor(view_.table(), at_, old_, CodecOf(view_).EncodeEdited(edit->text(), old_),
                      saveOnClose_);
    // Once stored, a later focus change must not store it again.
    saveOnClose_ = false;
}

void COnSiteDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

int COnSiteDelegate::RowsPerPage() const {
    // A 600 pixel viewport with 20 pixel rows gives 30. Without a first row the height is 0, and
    // the result 1 avoids the division.
    const int h = view_.rowHeight(0);
    return h > 0 ? qMax(1, view_.viewport()->height() / h) : 1;
}

bool COnSiteDelegate::eventFilter(QObject* watched, QEvent* e) {
    auto* editor = qobject_cast<CEditDateTime*>(watched);
    if (editor && e->type() == QEvent::KeyPress) {
        const EditorKeyPress press = PressOf(static_cast<QKeyEvent*>(e));
        if (!KeyClosesOnSiteEditor(press)) return false;
        // The commit below still runs after Escape; this flag tells CloseOnSiteEditor not to save.
        if (press.key == EditorKey::Escape) saveOnClose_ = false;
        const Cell at = at_;
        emit commitData(editor);
        // NoHint keeps Qt from opening a neighbouring editor itself; the next cell is chosen
        // below.
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (std::optional<Cell> next = OnSiteNextCell(view_.table(), at, press, RowsPerPage())) {
            QPointer<CMirelo01View> view(&view_);
            const Cell to = *next;
            // StartOnSiteEditor gives up while an editor is open, so the next one waits until this
            // key event is finished.
            QTimer::singleShot(0, &view_, [view, to] {
                if (view) StartOnSiteEditor(*view, to.row, to.column);
            });
        }
        return true;
    }
    return CellDelegate::eventFilter(watched, e);
}

void StartOnSiteEditor(CMirelo01View& view, int row, int column) {
    if (view.EditorOpen()) return;
    Table& t = view.table();
    // Rejects cells outside the table, such as row -1 or, with 5 records, row 5.
    if (row < 0 || column < 0 || row >= t.RecordCount() || column >= t.ColumnCount()) return;
    if (!qobject_cast<COnSiteDelegate*>(view.itemDelegate())) {
        QAbstractItemDelegate* old = view.itemDelegate();
        view.setItemDelegate(new COnSiteDelegate(view));
        // setItemDelegate does not delete the delegate it replaces, and that one may still be in
        // use further up the call stack.
        if (old) old->deleteLater();
    }
    t.DeselectAll();
    t.SelectAndShow(row, 0);
    view.SyncSelectionFromEngine();
    const QModelIndex idx = view.tableModel()->IndexOf(row, column);
    view.scrollTo(idx);
    view.edit(idx);
}
