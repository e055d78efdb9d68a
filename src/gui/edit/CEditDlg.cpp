/*
 * Runs the modal dialog that edits one record field by field. The form keeps the values as bytes
 * and the line edits show them decoded. Apply, Next and Previous share one path: Collect copies
 * the edits into the form, the form acts, and ShowForm copies the result back. fields_[j] and
 * form_.values[j] belong to the same display position j, and this pairing must hold for both
 * copies. The dialog filters the key events of its line edits, so the paging and arrow keys work
 * while a field has the focus.
 */
#include "gui/edit/CEditDlg.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/edit/CEditDateTime.h"
#include "gui/edit/EditContext.h"
#include "gui/edit/EditTexts.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

CEditDlg::CEditDlg(CMirelo01View& view, int recordIndex, QWidget* parent)
    : QDialog(parent ? parent : &view), view_(view), form_(view.table(), recordIndex) {
    const TextCodec& codec = CodecOf(view);
    Table& table = view.table();
    // The rows scroll when there are more than the screen holds.
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(1, 1);
    // The field edits take the table's font face at the dialog's size.
    QFont fieldFont = view.font();
    fieldFont.setPointSizeF(font().pointSizeF());
    // Labels are as wide as the widest name plus 5 pixels, at most 110 dialog units
    // (a quarter of the average character width each); longer names are cut there.
    const QFontMetrics metrics(font());
    // Multiplying before dividing keeps the integer result close: an average width of 7 gives 770
    // / 4 = 192 pixels, where 7 / 4 first would leave only 110. Names are then elided at 187.
    const int labelLimit = 110 * metrics.averageCharWidth() / 4;
    std::vector<std::string> labels = form_.Labels();
    for (int j = 0; j < table.ColumnCount(); ++j) {
        const QString name = codec.Decode(labels[static_cast<size_t>(j)]);
        auto* label = new QLabel(metrics.elidedText(name, Qt::ElideRight, labelLimit - 5), rows);
        // Elided text differs from the name only when something was cut, so just those labels get
        // the full name as a tooltip.
        if (label->text() != name) label->setToolTip(name);
        label->setMaximumWidth(labelLimit);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new CEditDateTime(rows);
        edit->setFont(fieldFont);
        // j is a display position while the edit is bound to a column index of the table, so it
        // has to be converted; the two need not agree.
        edit->Setup(&view, form_.RecordIndex(), table.DisplayToColumnIndex(j), true);
        edit->installEventFilter(this);
        grid->addWidget(label, j, 0);
        grid->addWidget(edit, j, 1);
        labels_.push_back(label);
        fields_.push_back(edit);
    }

    ok_ = new QPushButton(QString::fromUtf8(edittexts::kOk), this);
    cancel_ = new QPushButton(QString::fromUtf8(edittexts::kCancel), this);
    apply_ = new QPushButton(QString::fromUtf8(edittexts::kApply), this);
    sorted_ = new QCheckBox(QString::fromUtf8(edittexts::kSorted), this);
    sorted_->setLayoutDirection(Qt::RightToLeft);
    previous_ = new QPushButton(QString::fromUtf8(edittexts::kPrevious), this);
    next_ = new QPushButton(QString::fromUtf8(edittexts::kNext), this);
    ok_->setDefault(true);
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would take
    // over Enter. Switching this off leaves Enter to OK.
    for (QPushButton* b : {cancel_, apply_, previous_, next_}) b->setAutoDefault(false);
    sorted_->setEnabled(form_.SortedEnabled());
    sorted_->setChecked(form_.sortedChecked);
    connect(ok_, &QPushButton::clicked, this, &CEditDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &CEditDlg::Apply);
    connect(previous_, &QPushButton::clicked, this, &CEditDlg::Previous);
    connect(next_, &QPushButton::clicked, this, &CEditDlg::Next);
    // The form reads its own flag and not the check box, so each toggle is copied over at once.
    // The initial state is set before this connection is made.
    connect(sorted_, &QCheckBox::toggled, this, [this](bool on) { form_.sortedChecked = on; });

    auto* buttons = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ok_, cancel_, apply_, sorted_, previous_, next_})
        buttons->addWidget(w);
    buttons->addStretch(1);
    // The row index is one past the last field. This empty row takes the spare height, so the
    // fields stay together at the top when the dialog is made taller.
    grid->setRowStretch(table.ColumnCount(), 1);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(rows);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(scroll_, 1);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);
    ShowForm();
    // As tall as the rows need, but not taller than the screen.
    const int rowsHeight = rows->sizeHint().height();
    const int buttonsHeight = buttons->sizeHint().height();
    const QMargins m = layout->contentsMargins();
    int height = std::max(rowsHeight, buttonsHeight) + m.top() + m.bottom();
    if (const QScreen* screen = view.screen())
        height = std::min(height, screen->availableGeometry().height() * 9 / 10);
    // Room for the vertical scroll bar is always counted in. The horizontal bar is switched off,
    // so without that room the right end of the edits could be cut once the vertical bar appears.
    const int width = rows->sizeHint().width() + scroll_->verticalScrollBar()->sizeHint().width() +
                      buttons->sizeHint().width() + layout->spacing() + m.left() + m.right();
    resize(std::max(520, width), height);
}

// Has to run before the form acts, since the form knows nothing of the typed text until then. The
// encoder also gets the field's old bytes, so form_.values must still hold what was displayed. The
// loop stops at the shorter of the two lists.
void CEditDlg::Collect() {
    const TextCodec& codec = CodecOf(view_);
    for (size_t j = 0; j < fields_.size() && j < form_.values.size(); ++j)
        form_.values[j] = codec.EncodeEdited(fields_[j]->text(), form_.values[j]);
}

// Overwrites all the edits, so typed text that was not collected first is lost. setText also
// clears each edit's undo history. The title is renewed as well, because the form may now stand on
// another record.
void CEditDlg::ShowForm() {
    const TextCodec& codec = CodecOf(view_);
    for (size_t j = 0; j < fields_.size() && j < form_.values.size(); ++j)
        fields_[j]->setText(codec.Decode(form_.values[j]));
    Refresh();
}

void CEditDlg::Refresh() { setWindowTitle(QString::fromUtf8(form_.Title())); }

// Cancel goes straight to QDialog::reject and skips Collect, so text typed since the last step is
// dropped. What Apply, Next or Previous already passed to the form is not taken back here.
void CEditDlg::accept() {
    Collect();
    form_.Ok();
    QDialog::accept();
}

void CEditDlg::Apply() {
    Collect();
    form_.Apply();
    ShowForm();
}

void CEditDlg::Next() {
    Collect();
    form_.Next();
    ShowForm();
}

void CEditDlg::Previous() {
    Collect();
    form_.Previous();
    ShowForm();
}

// Reached in two ways: from Qt for keys that the focused widget did not use, and directly from
// eventFilter for the paging keys pressed in a field.
void CEditDlg::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_PageDown) {
        Next();
        return;
    }
    if (e->key() == Qt::Key_PageUp) {
        Previous();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool CEditDlg::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_PageDown || ke->key() == Qt::Key_PageUp) {
            // Returning true after the step keeps the key from the line edit, so one press moves
            // by one record only.
            keyPressEvent(ke);
            return true;
        }
        if (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down) {
            for (size_t j = 0; j < fields_.size(); ++j) {
                if (fields_[j] != watched) continue;
                // The form picks the target field. Getting the same index back means there is
                // nowhere to go, and then focus and selection stay as they are.
                int to = form_.FieldAfterArrow(static_cast<int>(j), ke->key() == Qt::Key_Up);
                if (to != static_cast<int>(j)) {
                    fields_[static_cast<size_t>(to)]->setFocus(Qt::TabFocusReason);
                    fields_[static_cast<size_t>(to)]->selectAll();
                    scroll_->ensureWidgetVisible(fields_[static_cast<size_t>(to)]);
                }
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void CEditDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends a show event each time the dialog appears. The flag keeps a later one from raising
    // the minimum size to a size the user has chosen, or from moving the focus.
    if (shown_) return;
    shown_ = true;
    // It cannot be made smaller than it opened.
    setMinimumSize(size());
    if (!fields_.empty()) {
        fields_[0]->setFocus(Qt::OtherFocusReason);
        fields_[0]->selectAll();
    }
}

bool OpenEditRecordDialog(CMirelo01View& view, int recordIndex) {
    // On the heap: closing the document while the dialog runs deletes the view and
    // the dialog with it.
    QPointer<CMirelo01View> guard(&view);
    QPointer<CEditDlg> dlg = new CEditDlg(view, recordIndex);
    dlg->exec();
    // The view has to be tested first: if it is gone, so is the dialog, and the caller's reference
    // must not be used any more, which is what false tells it.
    if (!guard) return false;
    delete dlg.data();
    view.SyncSelectionFromEngine();
    return true;
}
