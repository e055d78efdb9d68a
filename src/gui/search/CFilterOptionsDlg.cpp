#include "search/CFilterOptionsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

using namespace mirelo;

CFilterOptionsDlg::CFilterOptionsDlg(const FilterOptions& options, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Filter Options"));
    case_ = new QCheckBox(QStringLiteral("Case sensitive"), this);
    anyway_ = new QCheckBox(QStringLiteral("Anyway"), this);
    wholeWord_ = new QCheckBox(QStringLiteral("Whole word"), this);
    case_->setChecked(options.caseSensitive);
    anyway_->setChecked(options.anyway);
    wholeWord_->setChecked(options.wholeWord);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* top = new QVBoxLayout(this);
    for (QCheckBox* b : {case_, anyway_, wholeWord_}) top->addWidget(b);
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

FilterOptions CFilterOptionsDlg::options() const {
    FilterOptions o;
    o.caseSensitive = case_->isChecked();
    o.anyway = anyway_->isChecked();
    o.wholeWord = wholeWord_->isChecked();
    return o;
}
