/*
 * Runs the dialog that adds, renames, duplicates, joins, removes and moves columns. The editor
 * object holds the items, the selected position and which buttons may be used; the list widget
 * only mirrors them. Each action goes to the editor first and ends in Refresh, which copies the
 * editor's state back into the widgets. refreshing_ separates row changes made by Refresh from
 * those made by the user.
 */
#include "gui/edit/CEditHeader.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/base/Strings.h"
#include "gui/edit/CColumnNameDlg.h"
#include "gui/edit/EditContext.h"
#include "gui/edit/EditTexts.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

CEditHeader::CEditHeader(CMirelo01View& view, QWidget* parent)
    : QDialog(parent ? parent : &view), view_(view), editor_(view.table()) {
    setWindowTitle(QString::fromUtf8(HeaderDialogTitle(DocumentTitle(view).toStdString())));
    list_ = new QListWidget(this);
    auto* buttons = new QVBoxLayout;
    auto make = [this, buttons](const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // The button's text is also its object name, by which button() finds it. The texts must
        // therefore differ from each other within this dialog.
        b->setObjectName(QString::fromUtf8(text));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* add = make(edittexts::kAdd);
    QPushButton* rename = make(edittexts::kRename);
    QPushButton* duplicate = make(edittexts::kDuplicate);
    QPushButton* join = make(edittexts::kJoin);
    QPushButton* remove = make(edittexts::kRemove);
    QPushButton* up = make(edittexts::kMoveUp);
    QPushButton* down = make(edittexts::kMoveDown);
    buttons->addStretch(1);
    QPushButton* close = make(edittexts::kClose);
    rename->setDefault(true);
    connect(add, &QPushButton::clicked, this, [this] { Run(ColumnOp::Add); });
    connect(rename, &QPushButton::clicked, this, [this] { Run(ColumnOp::Rename); });
    connect(duplicate, &QPushButton::clicked, this, [this] { Run(ColumnOp::Duplicate); });
    connect(join, &QPushButton::clicked, this, [this] { Run(ColumnOp::Join); });
    // Shift is read at the moment of the click, since the clicked signal does not carry the
    // keyboard state.
    connect(remove, &QPushButton::clicked, this,
            [this] { Remove(QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(up, &QPushButton::clicked, this, &CEditHeader::MoveUp);
    connect(down, &QPushButton::clicked, this, &CEditHeader::MoveDown);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Run(ColumnOp::Rename); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 is reported when the list has no current entry, for instance while it is being
        // cleared, and must not reach the editor as a selection.
        if (refreshing_ || row < 0) return;
        editor_.Select(row);
        Refresh();
    });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(420, 320);
    Refresh();
}

// Gives null for a text that no button was made with. Refresh uses the result unchecked, so each
// constant it names needs its make call in the constructor.
QPushButton* CEditHeader::button(const char* text) const {
    return findChild<QPushButton*>(QString::fromUtf8(text));
}

void CEditHeader::Refresh() {
    // Clearing, filling and setCurrentRow all can emit currentRowChanged. Without the flag the
    // handler would select a passing row in the editor and call Refresh again from within itself.
    refreshing_ = true;
    const TextCodec& codec = CodecOf(view_);
    const auto& items = editor_.Items();
    // With an equal count only the texts are rewritten, so the entries and the scroll position
    // stay. Moving one of 5 columns takes this way; adding a sixth makes 5 differ from 6 and the
    // list is built anew.
    if (list_->count() != static_cast<int>(items.size())) {
        list_->clear();
        for (const std::string& n : items) list_->addItem(codec.Decode(n));
    } else {
        for (size_t i = 0; i < items.size(); ++i)
            list_->item(static_cast<int>(i))->setText(codec.Decode(items[i]));
    }
    list_->setCurrentRow(editor_.Selected());
    const HeaderButtons b = editor_.Buttons();
    button(edittexts::kAdd)->setEnabled(b.add);
    button(edittexts::kRename)->setEnabled(b.rename);
    button(edittexts::kDuplicate)->setEnabled(b.duplicate);
    button(edittexts::kJoin)->setEnabled(b.join);
    button(edittexts::kRemove)->setEnabled(b.remove);
    button(edittexts::kMoveUp)->setEnabled(b.moveUp);
    button(edittexts::kMoveDown)->setEnabled(b.moveDown);
    button(edittexts::kClose)->setEnabled(b.close);
    refreshing_ = false;
}

// Can be entered without its button, as a double click does for Rename, so the conditions are
// tested here again. Add works without a selected column and passes -1; the other operations need
// one.
void CEditHeader::Run(ColumnOp op) {
    if (op == ColumnOp::Join && !editor_.Buttons().join) return;
    const int column = op == ColumnOp::Add ? -1 : editor_.SelectedColumn();
    if (op != ColumnOp::Add && column < 0) return;
    QPointer<CEditHeader> self(this);
    bool done = RunColumnNameDialog(this, view_.table(), op, column, CodecOf(view_));
    if (!self) return;  // the document was closed under the dialogs
    // The editor is told of a cancelled dialog too, with done false.
    editor_.AfterColumnDialog(op, done);
    Refresh();
}

// The test up front covers both ways: removal at once with Shift held, and the one through the
// column dialog in Run.
void CEditHeader::Remove(bool shiftHeld) {
    if (!editor_.Buttons().remove) return;
    if (shiftHeld) {
        editor_.RemoveAtOnce();
        Refresh();
        return;
    }
    Run(ColumnOp::Remove);
}

void CEditHeader::MoveUp() {
    editor_.MoveUp();
    Refresh();
}

void CEditHeader::MoveDown() {
    editor_.MoveDown();
    Refresh();
}

bool OpenHeaderEditor(CMirelo01View& view) {
    QPointer<CMirelo01View> guard(&view);
    QPointer<CEditHeader> dlg = new CEditHeader(view);
    dlg->exec();
    if (!guard) return false;
    delete dlg.data();
    // The header editor works on the table directly, so the view is repainted after closing,
    // whether or not a column was changed.
    view.viewport()->update();
    return true;
}
