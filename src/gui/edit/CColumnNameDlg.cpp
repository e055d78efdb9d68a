/*
 * Asks for a column name and applies one column operation to the table. The constructor fills the
 * box from SetupColumnNameDialog, and accept() checks the name and carries out the operation
 * before the dialog closes. RunColumnNameDialog then hands back the outcome.
 */
#include "gui/edit/CColumnNameDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/edit/EditContext.h"
#include "gui/edit/EditTexts.h"

using namespace mirelo;

// The table is held by reference and must outlive the dialog; the codec is kept as a copy.
CColumnNameDlg::CColumnNameDlg(Table& table, ColumnOp op, int column, const TextCodec& codec, QWidget* parent)
    : QDialog(parent), table_(table), op_(op), column_(column), codec_(codec) {
    ColumnNameDialogSetup setup = SetupColumnNameDialog(table, op, column);
    setWindowTitle(QString::fromUtf8(setup.title));
    edit_ = new QLineEdit(codec_.Decode(setup.text), this);
    edit_->setReadOnly(setup.readOnly);
    edit_->selectAll();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8(edittexts::kOk), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(QString::fromUtf8(edittexts::kCancel), QDialogButtonBox::RejectRole);
    // Remove: Enter must not remove the column.
    (setup.cancelIsDefault ? cancel : ok)->setDefault(true);
    (setup.cancelIsDefault ? ok : cancel)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CColumnNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(edittexts::kColumnNameLabel), this));
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    resize(320, sizeHint().height());
}

void CColumnNameDlg::accept() {
    // Cut here so that the name never ends inside a character.
    const std::string typed = codec_.Encode(edit_->text());
    // A read-only name skips the check, since the user could not mend it after a refusal.
    if (!edit_->isReadOnly() &&
        RefuseColumnName(typed, EditSettings(this).chars.headerDelimiter, table_.Messages())) {
        edit_->setFocus();
        return;  // stays open to mend the name
    }
    // The dialog closes even when this yields false, so callers must go by done(), not by the
    // result of exec().
    done_ = AcceptColumnNameDialog(table_, op_, column_, codec_.Cut(typed, kMaxColumnNameTyped));
    QDialog::accept();
}

bool RunColumnNameDialog(QWidget* parent, Table& table, ColumnOp op, int column, const TextCodec& codec) {
    // The parent may be destroyed while exec() runs its event loop, deleting the dialog too; the
    // guarded pointer then turns null, which prevents a second delete.
    QPointer<CColumnNameDlg> dlg = new CColumnNameDlg(table, op, column, codec, parent);
    dlg->exec();
    if (!dlg) return false;  // gone with its parent
    const bool done = dlg->done();
    delete dlg.data();
    return done;
}
