/*
 * Shows a frameless pop-up with a combo box and two buttons, and opens the combo's list once the
 * dialog is on screen. Picking an entry or the first button accepts, the second rejects; the
 * caller then reads chosen().
 */
#include "gui/edit/CHelperDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include "gui/edit/EditTexts.h"

CHelperDlg::CHelperDlg(const QStringList& values, int preselection, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
    combo_ = new QComboBox(this);
    combo_->addItems(values);
    combo_->setCurrentIndex(preselection);
    combo_->setMinimumWidth(260);
    auto* ok = new QPushButton(QString::fromUtf8(edittexts::kHelperOk), this);
    auto* cancel = new QPushButton(QString::fromUtf8(edittexts::kHelperCancel), this);
    ok->setDefault(true);
    // The text's own width plus 16 pixels: a 20 pixel text gives a 36 pixel button.
    for (QPushButton* b : {ok, cancel}) b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->addWidget(combo_);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing an entry in the open list ends the choice at once.
    connect(combo_, &QComboBox::activated, this, &QDialog::accept);
}

QString CHelperDlg::chosen() const { return combo_->currentText(); }

void CHelperDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Deferred to the event loop so the dialog is shown first; with combo_ as context, the call
    // lapses if the combo is destroyed.
    QTimer::singleShot(0, combo_, [c = combo_] { c->showPopup(); });
}
