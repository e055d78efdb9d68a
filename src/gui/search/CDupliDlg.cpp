/*
 * Lets the user tick the columns that decide whether two records count as duplicates. The list is
 * filled from the table in display order, and the row number is the only link between a check mark
 * and its column, so rows must not be sorted, added or removed. Pressing Select turns the check
 * marks into a vector of flags and lets the engine's answer close the dialog or keep it open.
 */
#include "gui/search/CDupliDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/search/SelectDuplicates.h"
#include "engine/table/Table.h"
#include "gui/search/SearchViewData.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

// Keeps a reference to the caller's case flag, so that variable must outlive the dialog.
CDupliDlg::CDupliDlg(CMirelo01View& view, bool& duplicateCaseSensitive, QWidget* parent)
    : QDialog(parent ? parent : &view), view_(view), caseSensitive_(duplicateCaseSensitive) {
    setWindowTitle(QStringLiteral("Select duplicated records"));
    const Table& t = view.table();
    list_ = new QListWidget(this);
    for (int p = 0; p < t.ColumnCount(); ++p) {
        auto* item = new QListWidgetItem(ToQt(view, t.ColumnName(p)), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The opening check marks come from the table's export flags, read at the same display
        // position as the name.
        item->setCheckState(t.ExportColumnFlags()[static_cast<size_t>(p)] ? Qt::Checked : Qt::Unchecked);
    }
    // NoUpdate makes the first row current for the keyboard without selecting it.
    if (list_->count() > 0) list_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    case_ = new QCheckBox(QStringLiteral("Case Sensitive"), this);
    case_->setChecked(duplicateCaseSensitive);

    auto* group = new QGroupBox(QStringLiteral("Fields"), this);
    auto* groupLayout = new QHBoxLayout(group);
    auto* all = new QPushButton(QStringLiteral("All"), group);
    auto* none = new QPushButton(QStringLiteral("None"), group);
    groupLayout->addWidget(all);
    groupLayout->addWidget(none);
    auto* buttons = new QDialogButtonBox(this);
    // ActionRole keeps the button box from emitting accepted, so a click goes through OnSelect
    // alone and the dialog can stay open.
    QPushButton* select = buttons->addButton(QStringLiteral("Select"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    select->setDefault(true);
    auto* top = new QVBoxLayout(this);
    top->addWidget(list_);
    top->addWidget(case_);
    top->addWidget(group);
    top->addWidget(buttons);
    connect(all, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { SetAll(false); });
    connect(select, &QPushButton::clicked, this, &CDupliDlg::OnSelect);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDupliDlg::SetAll(bool on) {
    for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Entry i of the vector is the column at display position i. The caller's case flag is passed next
// to the box's state; this method does not write it itself.
void CDupliDlg::OnSelect() {
    std::vector<bool> chosen;
    for (int i = 0; i < list_->count(); ++i) chosen.push_back(list_->item(i)->checkState() == Qt::Checked);
    switch (AcceptDuplicatesDialog(view_.table(), chosen, case_->isChecked(), caseSensitive_)) {
        case DuplicatesDialogResult::Ok:
            accept();
            break;
        case DuplicatesDialogResult::Cancel:
            reject();
            break;
        case DuplicatesDialogResult::StayOpen:
            break;
    }
}
