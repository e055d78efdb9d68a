/*
 * Asks for one line of text and offers it as typed or parsed as a record number.
 */
#include "gui/search/CGotoDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "engine/search/SelectionTools.h"

CGotoDlg::CGotoDlg(QWidget* parent, const QString& caption, const QString& label, const QString& initial)
    : QDialog(parent) {
    setWindowTitle(caption);
    edit_ = new QLineEdit(initial, this);
    auto* form = new QFormLayout;
    form->addRow(label, edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString CGotoDlg::text() const { return edit_->text(); }

// Parsed afresh on each call. OK accepts whatever was typed, so 0 stands for a typed 0 as well as
// for text that is no number.
int CGotoDlg::value() const { return mirelo::ParseRecordNumber(edit_->text().toStdString()); }
