/*
 * Shows one set of filter options as four check boxes and hands back an edited copy. The
 * constructor fills the boxes and ties two of them to the expression box; options() reads them
 * when called, so the caller should ask only after OK, since Cancel undoes nothing in the boxes.
 */
#include "gui/search/CFilterOptionsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "engine/base/Strings.h"

using namespace mirelo;

CFilterOptionsDlg::CFilterOptionsDlg(const FilterOptions& options, QWidget* parent)
    : QDialog(parent), stored_(options) {
    setWindowTitle(QStringLiteral("Filter Options"));
    case_ = new QCheckBox(QStringLiteral("Case sensitive"), this);
    anyway_ = new QCheckBox(QStringLiteral("Anyway"), this);
    wholeWord_ = new QCheckBox(QStringLiteral("Whole word"), this);
    regex_ = new QCheckBox(QString::fromUtf8(Str(S_REGEX)), this);
    regex_->setChecked(options.regex);
    case_->setChecked(options.caseSensitive);
    anyway_->setChecked(options.anyway);
    wholeWord_->setChecked(options.wholeWord);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* top = new QVBoxLayout(this);
    for (QCheckBox* b : {case_, anyway_, wholeWord_, regex_}) top->addWidget(b);
    auto enable = [this](bool regex) {
        anyway_->setEnabled(!regex);
        wholeWord_->setEnabled(!regex);
    };
    // Called once by hand: the box was set before the connect below, so its toggled signal does
    // not report the opening state.
    enable(options.regex);
    connect(regex_, &QCheckBox::toggled, this, enable);
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

FilterOptions CFilterOptionsDlg::options() const {
    // Starts from the options passed in, so a member without a box here keeps its value.
    FilterOptions o = stored_;
    o.caseSensitive = case_->isChecked();
    o.anyway = anyway_->isChecked();
    o.wholeWord = wholeWord_->isChecked();
    o.regex = regex_->isChecked();
    return o;
}
