/*
 * Edits a single field in a dialog with a multi-line box and lets the user step to neighbouring
 * fields and records without closing it. The field window object holds the position and the
 * field's bytes, and the box shows them decoded. Step and accept encode the box into window_.text
 * before the field window acts; Load goes the other way after a step. FieldTextEdit adds the smart
 * menu and completion to the plain box. The constructor creates edit_ as that type, which the
 * static casts rely on.
 */
#include "gui/edit/CEditText.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "engine/edit/DateTimeText.h"
#include "gui/edit/CEditDateTime.h"
#include "gui/edit/EditContext.h"
#include "gui/edit/EditTexts.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

namespace {

// The multi-line box is a smart box too: the same menu (without the helper list) and
// completion from the records above; Tab moves on to the buttons.
class FieldTextEdit : public QPlainTextEdit {
public:
    FieldTextEdit(CMirelo01View& view, int recordIndex, QWidget* parent)
        : QPlainTextEdit(parent), view_(&view), recordIndex_(recordIndex) {
        setTabChangesFocus(true);
        // The completion settings are copied once, when the box is made, so changes made elsewhere
        // while it is open do not reach it.
        const Settings& s = EditSettings(&view);
        autoCompletion_ = s.autoCompletion;
        autoCompletionCS_ = s.autoCompletionCS;
    }
    // The column of the field shown (the box follows Prev. and Next Field).
    void SetColumn(int column) { column_ = column; }
    bool autoCompletion() const { return autoCompletion_; }

    // The entries are enabled for the state at the time of the call, so a fresh menu is built for
    // each use. The slots capture this; the menu is a child of the box and goes with it at the
    // latest.
    QMenu* BuildContextMenu() {
        auto* menu = new QMenu(this);
        const bool ro = isReadOnly();
        const bool sel = textCursor().hasSelection();
        auto add = [menu](const char* text, bool enabled, auto slot) {
            QAction* a = menu->addAction(QString::fromUtf8(text));
            a->setEnabled(enabled);
            QObject::connect(a, &QAction::triggered, slot);
            return a;
        };
        add(edittexts::kUndo, document()->isUndoAvailable() && !ro, [this] { undo(); });
        menu->addSeparator();
        add(edittexts::kCut, sel && !ro, [this] { cut(); });
        add(edittexts::kCopy, sel, [this] { copy(); });
        const QClipboard* cb = QGuiApplication::clipboard();
        add(edittexts::kPaste, cb && !cb->text().isEmpty() && !ro, [this] { paste(); });
        add(edittexts::kDelete, sel && !ro, [this] { textCursor().removeSelectedText(); });
        menu->addSeparator();
        const QString all = toPlainText();
        // Only the lengths are compared. selectedText() has U+2029 where toPlainText() has a line
        // feed, so with several lines the strings would differ even when everything is selected,
        // while the lengths agree.
        add(edittexts::kSelectAll, !all.isEmpty() && textCursor().selectedText().size() != all.size(),
            [this] { selectAll(); });
        menu->addSeparator();
        add(edittexts::kInsertDate, true, [this] {
            insertPlainText(QString::fromStdString(InsertDateNow(EditSettings(view_).europeDate != 0)));
        });
        add(edittexts::kInsertTime, true, [this] {
            insertPlainText(QString::fromStdString(InsertTimeNow(EditSettings(view_).europeTime != 0)));
        });
        add(edittexts::kBrowse, true, [this] {
            QString path = QFileDialog::getOpenFileName(window(), QString(), QString(),
                                                        QString::fromUtf8(edittexts::kAllFilesFilter));
            // The file dialog returns an empty path when it is cancelled, and the text then stays
            // as it was. Otherwise the path replaces the selection or goes in at the cursor.
            if (!path.isEmpty()) insertPlainText(QFileInfo(path).absoluteFilePath());
        });
        menu->addSeparator();
        QAction* ac = add(edittexts::kAutoCompletion, true, [this] {
            autoCompletion_ = !autoCompletion_;
            // The choice is written to the view's settings as well as to this box, so that it
            // outlasts the dialog. The settings can be null, and then only the box changes.
            if (Settings* s = EditSettingsOf(view_)) s->autoCompletion = autoCompletion_;
        });
        ac->setCheckable(true);
        // Setting the mark does not run the slot above, as that is connected to triggered, which
        // setChecked does not emit.
        ac->setChecked(autoCompletion_);
        return menu;
    }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override {
        setFocus(Qt::PopupFocusReason);
        // exec() returns only after the menu has closed, so the menu can be freed at the end of
        // this scope.
        std::unique_ptr<QMenu> menu(BuildContextMenu());
        menu->exec(e->globalPos());
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // The base class goes first so that the typed character is already in the text when
        // Complete reads it. Backspace and keys without a printable character, such as Return, do
        // not complete; otherwise deleted text could come straight back.
        QPlainTextEdit::keyPressEvent(e);
        const QString typed = e->text();
        if (e->key() != Qt::Key_Backspace && !typed.isEmpty() && typed.at(0).isPrint()) Complete();
    }

private:
    void Complete() {
        // Completion draws on the records above, and record 0 has none.
        if (!autoCompletion_ || !view_ || recordIndex_ == 0) return;
        QTextCursor cur = textCursor();
        std::optional<TypedCompletion> c =
            CompleteTyped(*view_, recordIndex_, column_, autoCompletionCS_, toPlainText(),
                          cur.selectionStart(), cur.selectionEnd());
        if (!c) return;
        // A result can also change just the selection. setPlainText resets the undo history and
        // the cursor, so it is called only when there is new text, and the cursor is fetched again
        // afterwards.
        if (c->completed) setPlainText(c->text);
        cur = textCursor();
        cur.setPosition(c->selectionStart);
        // The anchor stays at the start and the cursor goes to the end. If the result is "Berlin"
        // with the selection from 3 to 6, "lin" is selected and the next typed character replaces
        // it.
        cur.setPosition(c->selectionEnd, QTextCursor::KeepAnchor);
        setTextCursor(cur);
        ensureCursorVisible();
    }

    QPointer<CMirelo01View> view_;
    int recordIndex_;
    int column_ = -1;
    bool autoCompletion_ = false;
    bool autoCompletionCS_ = false;
};

}  // namespace

CEditText::CEditText(CMirelo01View& view, int row, int column, QWidget* parent)
    : QDialog(parent ? parent : &view), view_(view), window_(view.table(), row, column) {
    edit_ = new FieldTextEdit(view, row, this);
    QFont f = view.font();
    // The box shows the view's font face, but at the size of the dialog's own font.
    f.setPointSizeF(font().pointSizeF());
    edit_->setFont(f);
    edit_->installEventFilter(this);
    auto* buttons = new QVBoxLayout;
    auto make = [this, buttons](const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(text));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* ok = make(edittexts::kOk);
    QPushButton* cancel = make(edittexts::kCancel);
    buttons->addSpacing(8);
    QPushButton* prevField = make(edittexts::kPrevField);
    QPushButton* nextField = make(edittexts::kNextField);
    buttons->addSpacing(8);
    QPushButton* prevRecord = make(edittexts::kPrevRecord);
    QPushButton* nextRecord = make(edittexts::kNextRecord);
    buttons->addStretch(1);
    connect(ok, &QPushButton::clicked, this, &CEditText::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(prevField, &QPushButton::clicked, this, [this] { Step(&FieldWindow::PreviousField); });
    connect(nextField, &QPushButton::clicked, this, [this] { Step(&FieldWindow::NextField); });
    connect(prevRecord, &QPushButton::clicked, this, [this] { Step(&FieldWindow::PreviousRecord); });
    connect(nextRecord, &QPushButton::clicked, this, [this] { Step(&FieldWindow::NextRecord); });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(edit_, 1);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);
    resize(480, 260);
    Load();
}

// Finds a button by the text it was made with, which make also set as its object name; null if
// there is none.
QPushButton* CEditText::button(const char* text) const {
    return findChild<QPushButton*>(QString::fromUtf8(text));
}

QMenu* CEditText::BuildEditMenu() const { return static_cast<FieldTextEdit*>(edit_)->BuildContextMenu(); }

void CEditText::Load() {
    // A step may have changed the column. Without this the box would go on completing from the
    // values of the previous one.
    static_cast<FieldTextEdit*>(edit_)->SetColumn(window_.Column());
    setWindowTitle(CodecOf(view_).Decode(window_.Title()));
    edit_->setPlainText(CodecOf(view_).Decode(window_.text));
}

void CEditText::Step(void (FieldWindow::*step)()) {
    // Must come before the step: afterwards window_ may stand on another field, and Load
    // overwrites the box. The old bytes go to the encoder together with the edited text.
    window_.text = CodecOf(view_).EncodeEdited(edit_->toPlainText(), window_.text);
    const int row = window_.Row();
    (window_.*step)();
    // The row is compared instead of looking at which step was asked for. Going from row 4 to 5
    // moves the table's selection along; a step that stays in the record leaves the selection
    // alone.
    if (window_.Row() != row) {
        view_.table().DeselectAll();
        view_.table().SelectAndShow(window_.Row(), 0);
        view_.SyncSelectionFromEngine();
    }
    Load();
}

// Unlike Cancel, which closes without reading the box, this takes the text over, lets the field
// window finish, and only then closes.
void CEditText::accept() {
    window_.text = CodecOf(view_).EncodeEdited(edit_->toPlainText(), window_.text);
    window_.Ok();
    QDialog::accept();
}

void CEditText::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_PageUp) return Step(&FieldWindow::PreviousRecord);
    if (e->key() == Qt::Key_PageDown) return Step(&FieldWindow::NextRecord);
    QDialog::keyPressEvent(e);
}

// Page Up and Page Down step through the records even from inside the box.
bool CEditText::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit_ && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // The box itself would use these two keys to scroll its text, so they are handled by the
        // dialog and not passed on.
        if (ke->key() == Qt::Key_PageUp || ke->key() == Qt::Key_PageDown) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void CEditText::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        // Done on the first show only, so the opening size becomes the smallest one and later
        // growth by the user does not raise that limit.
        setMinimumSize(size());
        edit_->setFocus();
    }
}

bool OpenFieldWindow(CMirelo01View& view, int row, int column) {
    Table& t = view.table();
    // A cell outside the table opens nothing but still returns true, because false is kept for a
    // view that no longer exists.
    if (row < 0 || column < 0 || row >= t.RecordCount() || column >= t.ColumnCount()) return true;
    QPointer<CMirelo01View> guard(&view);
    QPointer<CEditText> dlg = new CEditText(view, row, column);
    dlg->exec();
    // Once the view is gone, its child dialog is gone as well, and neither may be touched.
    if (!guard) return false;
    delete dlg.data();
    return true;
}
