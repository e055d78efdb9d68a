/*
 * Lays out a label, an edit box and two buttons, wires the buttons to accept and reject, and hands
 * back what was typed as plain text.
 */
#include "gui/edit/CNumberDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/edit/EditTexts.h"

CNumberDlg::CNumberDlg(const QString& caption, const QString& label, const QString& initialText,
                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    edit_ = new QLineEdit(initialText, this);
    // With the initial text selected, the first key typed replaces it.
    edit_->selectAll();
    row->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromUtf8(edittexts::kOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QString::fromUtf8(edittexts::kCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

// Returned unchecked, and also after a cancel, so the caller must look at the result of exec() and
// parse the text.
QString CNumberDlg::text() const { return edit_->text(); }
