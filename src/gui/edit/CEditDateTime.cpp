#include "gui/edit/CEditDateTime.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <limits>

#include "engine/base/Strings.h"
#include "engine/edit/AutoComplete.h"
#include "engine/edit/DateTimeText.h"
#include "engine/edit/HelperList.h"
#include "gui/edit/CHelperDlg.h"
#include "gui/edit/EditContext.h"
#include "gui/edit/EditTexts.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

namespace {

// Positions in the control count characters, the engine counts bytes.
int BytesBefore(const TextCodec& codec, const QString& text, int chars) {
    return static_cast<int>(codec.Encode(text.left(chars)).size());
}
int CharsBefore(const TextCodec& codec, const std::string& bytes, int count) {
    return static_cast<int>(
        codec.Decode(std::string_view(bytes).substr(0, static_cast<size_t>(count))).size());
}

}  // namespace

CEditDateTime::CEditDateTime(QWidget* parent) : QLineEdit(parent) {
    // A field has no length limit: the control's own would cut long fields unseen.
    setMaxLength(std::numeric_limits<int>::max());
    ReadSettings(this);
}

void CEditDateTime::ReadSettings(const QWidget* from) {
    const Settings& s = EditSettings(from);
    europeDate_ = s.europeDate;
    europeTime_ = s.europeTime;
    autoCompletion_ = s.autoCompletion;
    autoCompletionCS_ = s.autoCompletionCS;
}

void CEditDateTime::Setup(CMirelo01View* view, int recordIndex, int column, bool insideRecordDialog) {
    view_ = view;
    recordIndex_ = recordIndex;
    column_ = column;
    insideRecordDialog_ = insideRecordDialog;
    // The program's settings as the view knows them (the box may have no parent yet).
    if (view_) ReadSettings(view_);
}

void CEditDateTime::ReadCompletionSettings() {
    const Settings& s = EditSettings(view_ ? static_cast<QWidget*>(view_) : this);
    autoCompletion_ = s.autoCompletion;
    autoCompletionCS_ = s.autoCompletionCS;
}

void CEditDateTime::InsertDate() {
    europeDate_ = EditSettings(view_ ? static_cast<QWidget*>(view_) : this).europeDate;
    insert(QString::fromStdString(InsertDateNow(europeDate_ != 0)));
}

void CEditDateTime::InsertTime() {
    europeTime_ = EditSettings(view_ ? static_cast<QWidget*>(view_) : this).europeTime;
    insert(QString::fromStdString(InsertTimeNow(europeTime_ != 0)));
}

void CEditDateTime::ToggleAutoCompletion() {
    autoCompletion_ = !autoCompletion_;
    if (Settings* s = EditSettingsOf(view_ ? static_cast<QWidget*>(view_) : this))
        s->autoCompletion = autoCompletion_;
}

void CEditDateTime::Browse() {
    QPointer<CEditDateTime> self(this);
    QPointer<CMirelo01View> view = view_;
    const int row = recordIndex_, column = column_;
    QString path = QFileDialog::getOpenFileName(window(), QString(), QString(),
                                                QString::fromUtf8(edittexts::kAllFilesFilter));
    if (path.isEmpty()) return;
    path = QFileInfo(path).absoluteFilePath();
    if (self) {
        self->insert(path);
    } else if (view && row >= 0 && column >= 0) {
        // The on-site editor closed when the file dialog took the focus.
        view->table().SetField(row, column, CodecOf(*view).Encode(path));
    }
}

void CEditDateTime::OpenHelper() {
    if (!insideRecordDialog_ || !view_ || column_ < 0) return;
    Table* helper = HelperTableOf(*view_);
    if (!helper) return;
    const TextCodec& codec = CodecOf(*view_);
    std::vector<std::string> values = HelperValues(*helper, column_);
    if (values.empty()) return;
    QStringList items;
    for (const std::string& v : values) items << codec.Decode(v);
    int pre = HelperPreselection(values, codec.Encode(text()));

    QPointer<CEditDateTime> self(this);
    QPointer<CMirelo01View> view = view_;
    const int row = recordIndex_, column = column_;
    CHelperDlg dlg(items, pre, window());
    dlg.move(mapToGlobal(QPoint(0, 0)));
    if (dlg.exec() != QDialog::Accepted) return;
    // An on-site editor that lost the focus to the list has closed with its own text
    // (it is hidden now and deleted soon): the choice goes to the table itself.
    if (self && self->isVisible()) {
        self->setText(dlg.chosen());
    } else if (view && row >= 0 && column >= 0) {
        view->table().SetField(row, column, codec.Encode(dlg.chosen()));
    }
}

QMenu* CEditDateTime::BuildContextMenu() {
    auto* menu = new QMenu(this);
    const bool ro = isReadOnly();
    const bool sel = hasSelectedText();
    auto add = [menu](const char* text, bool enabled, auto slot) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setEnabled(enabled);
        QObject::connect(a, &QAction::triggered, slot);
        return a;
    };
    add(edittexts::kUndo, isUndoAvailable() && !ro, [this] { undo(); });
    menu->addSeparator();
    add(edittexts::kCut, sel && !ro, [this] { cut(); });
    add(edittexts::kCopy, sel, [this] { copy(); });
    const QClipboard* cb = QGuiApplication::clipboard();
    add(edittexts::kPaste, cb && !cb->text().isEmpty() && !ro, [this] { paste(); });
    add(edittexts::kDelete, sel && !ro, [this] { del(); });
    menu->addSeparator();
    add(edittexts::kSelectAll, !text().isEmpty() && selectedText() != text(), [this] { selectAll(); });
    menu->addSeparator();
    add(edittexts::kInsertDate, true, [this] { InsertDate(); });
    add(edittexts::kInsertTime, true, [this] { InsertTime(); });
    // Both open a window that may close the on-site editor: run them after the menu.
    add(edittexts::kBrowse, true, [this] { QTimer::singleShot(0, this, &CEditDateTime::Browse); });
    // Looked up at every opening, so opening or closing the helper shows at once.
    if (insideRecordDialog_ && view_ && HelperTableOf(*view_))
        add(Str(S_HELPER), true, [this] { QTimer::singleShot(0, this, &CEditDateTime::OpenHelper); });
    menu->addSeparator();
    QAction* ac = add(edittexts::kAutoCompletion, true, [this] { ToggleAutoCompletion(); });
    ac->setCheckable(true);
    ac->setChecked(autoCompletion_);
    return menu;
}

void CEditDateTime::contextMenuEvent(QContextMenuEvent* e) {
    setFocus(Qt::PopupFocusReason);
    QPointer<QMenu> menu = BuildContextMenu();
    menu->exec(e->globalPos());
    delete menu;
    e->accept();
}

void CEditDateTime::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F8) {
        // Later, from the event loop: the on-site editor may close (and be deleted)
        // while the list is open, which must not happen under its own key handler.
        QTimer::singleShot(0, this, &CEditDateTime::OpenHelper);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        // Insert is the table's New Record: inside a field it does nothing.
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
    const QString typed = e->text();
    if (e->key() != Qt::Key_Backspace && !typed.isEmpty() && typed.at(0).isPrint()) RunAutoComplete();
}

std::optional<TypedCompletion> CompleteTyped(CMirelo01View& view, int recordIndex, int column,
                                             bool caseSensitive, const QString& text, int selectionStart,
                                             int selectionEnd) {
    const TextCodec& codec = CodecOf(view);
    const std::string bytes = codec.Encode(text);
    CompletionInput in;
    in.text = bytes;
    in.selectionStart = BytesBefore(codec, text, selectionStart);
    in.selectionEnd = BytesBefore(codec, text, selectionEnd);
    in.recordIndex = recordIndex;
    in.column = column;
    in.caseSensitive = caseSensitive;
    std::optional<Completion> c = AutoComplete(view.table(), in);
    if (!c) return std::nullopt;
    TypedCompletion out;
    out.completed = c->completed;
    out.text = c->completed ? codec.Decode(c->text) : text;
    out.selectionStart = CharsBefore(codec, c->text, c->selectionStart);
    out.selectionEnd = CharsBefore(codec, c->text, c->selectionEnd);
    return out;
}

void CEditDateTime::RunAutoComplete() {
    if (!autoCompletion_ || !view_ || recordIndex_ == 0) return;
    int s = cursorPosition(), en = cursorPosition();
    if (hasSelectedText()) {
        s = selectionStart();
        en = s + static_cast<int>(selectedText().size());
    }
    std::optional<TypedCompletion> c =
        CompleteTyped(*view_, recordIndex_, column_, autoCompletionCS_, text(), s, en);
    if (!c) return;
    if (c->completed) setText(c->text);
    // The caret goes to the end of the selection, as a typed selection leaves it.
    setSelection(c->selectionStart, c->selectionEnd - c->selectionStart);
    if (c->selectionEnd == c->selectionStart) setCursorPosition(c->selectionEnd);
}
