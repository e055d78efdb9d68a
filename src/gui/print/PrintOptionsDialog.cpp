/*
 * Shows a PrintOptionsForm in controls and reads it back. The constructor builds the controls,
 * fills them from form_ and connects them; after that the controls hold the user's changes, and
 * form_ stays as it was given. Form() lays the control values over a copy of form_, so it can be
 * called at any time. ApplyEnabling runs after the filling and after each click that affects which
 * options apply.
 */
#include "gui/print/PrintOptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/print/PrintFieldList.h"
#include "gui/print/PrintTexts.h"

using namespace mirelo;
namespace T = printtexts;

namespace {
QString Q(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// The codec is needed only here, to decode the column names, and is not kept.
PrintOptionsDialog::PrintOptionsDialog(const PrintOptionsForm& form, const TextCodec& codec, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(Q(T::kPrintOptions));

    // Controls are created in the dialog's tab order: the list, the field
    // buttons, the options, the outline, the margins, then the buttons.
    list_ = new PrintFieldList(this);
    list_->setMinimumSize(280, 380);

    auto* fields = new QGroupBox(Q(T::kFields), this);
    all_ = new QPushButton(Q(T::kAll), fields);
    none_ = new QPushButton(Q(T::kNone), fields);
    auto* fieldsRow = new QHBoxLayout(fields);
    fieldsRow->addWidget(all_);
    fieldsRow->addWidget(none_);

    auto* options = new QGroupBox(Q(T::kOptions), this);
    singleRecord_ = new QCheckBox(Q(T::kSingleRecord), options);
    lineNumbers_ = new QCheckBox(Q(T::kLineNumbers), options);
    date_ = new QCheckBox(Q(T::kDate), options);
    vertSeparators_ = new QCheckBox(Q(T::kVertSeparators), options);
    auto* optionsCol = new QVBoxLayout(options);
    for (QCheckBox* b : {singleRecord_, lineNumbers_, date_, vertSeparators_}) optionsCol->addWidget(b);

    auto* outline = new QGroupBox(Q(T::kOutline), this);
    outline_ = new QButtonGroup(this);
    auto* outlineCol = new QVBoxLayout(outline);
    // Indexed by the outline constants, so the texts must stand in the order of their values,
    // beginning with 0.
    const char* outlineTexts[] = {T::kOutlineNone, T::kOutlineLines, T::kOutlineFilled};
    for (int i = kOutlineNone; i <= kOutlineFilled; ++i) {
        auto* r = new QRadioButton(Q(outlineTexts[i]), outline);
        // The outline value serves as the button's id, so checkedId() gives the value for the form
        // without a translation.
        outline_->addButton(r, i);
        outlineCol->addWidget(r);
    }

    auto* marginsBox = new QGroupBox(Q(T::kMargins), this);
    auto* grid = new QGridLayout(marginsBox);
    const char* marginTexts[] = {T::kTopLines, T::kLeftChars, T::kBottomLines, T::kRightChars};
    // The margin constant is at once the index of the label text, the grid row and the index into
    // margins_. The order top, left, bottom, right therefore has to match in all of them, and the
    // values must stay within the four entries of margins_.
    for (int m = kMarginTop; m <= kMarginRight; ++m) {
        auto* edit = new QLineEdit(marginsBox);
        edit->setMaximumWidth(48);
        auto* label = new QLabel(Q(marginTexts[m]), marginsBox);
        // As the label's buddy, the edit field gets the focus when a mnemonic in the label text is
        // pressed.
        label->setBuddy(edit);
        grid->addWidget(label, m, 0);
        grid->addWidget(edit, m, 1);
        margins_[static_cast<size_t>(m)] = edit;
    }

    setup_ = new QPushButton(Q(T::kPrinterSetup), this);
    setup_->setAutoDefault(false);
    auto* ok = new QPushButton(Q(T::kOk), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(Q(T::kCancel), this);
    cancel->setAutoDefault(false);
    // With auto-default off, Enter on one of these buttons goes to OK, the dialog's default
    // button, instead of changing the field selection.
    for (QPushButton* b : {all_, none_}) b->setAutoDefault(false);
    auto* okRow = new QHBoxLayout;
    okRow->addWidget(ok);
    okRow->addWidget(cancel);

    auto* right = new QVBoxLayout;
    right->addWidget(fields);
    right->addWidget(options);
    right->addWidget(outline);
    right->addWidget(marginsBox);
    right->addStretch(1);
    right->addWidget(setup_);
    right->addLayout(okRow);
    auto* top = new QHBoxLayout(this);
    // The stretch factor gives extra width to the list, so long column names gain from a wider
    // dialog.
    top->addWidget(list_, 1);
    top->addLayout(right);

    // The initial state from the form.
    QStringList names;
    for (const std::string& n : form_.names) names << codec.Decode(n);
    list_->SetItems(names, form_.checked);
    // button() returns null for an id that no radio button has. An unknown outline value then
    // leaves all of them unchecked, a case Form() handles.
    if (QAbstractButton* b = outline_->button(form_.outline)) b->setChecked(true);
    singleRecord_->setChecked(form_.singleRecord);
    lineNumbers_->setChecked(form_.lineNumbers);
    date_->setChecked(form_.date);
    vertSeparators_->setChecked(form_.vertSeparators);
    for (size_t m = 0; m < margins_.size(); ++m)
        margins_[m]->setText(QString::fromStdString(form_.margins[m]));
    // Called by hand because setChecked does not emit clicked, the signal that the connections
    // below rely on.
    ApplyEnabling();

    connect(all_, &QPushButton::clicked, list_, &PrintFieldList::SelectAllItems);
    connect(none_, &QPushButton::clicked, list_, &PrintFieldList::ClearAllItems);
    connect(singleRecord_, &QCheckBox::clicked, this, &PrintOptionsDialog::ApplyEnabling);
    connect(outline_, &QButtonGroup::idClicked, this, &PrintOptionsDialog::ApplyEnabling);
    // The handler is looked up at the click, not here, so SetPrinterSetup can be called after
    // construction. Without a handler the button does nothing.
    connect(setup_, &QPushButton::clicked, this, [this] {
        if (printerSetup_) printerSetup_();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    list_->setFocus();
}

// Gives null for an outline value that has no button.
QRadioButton* PrintOptionsDialog::outlineButton(int outline) const {
    return qobject_cast<QRadioButton*>(outline_->button(outline));
}

// Passes the current single-record and outline choices to the engine's rule and applies its answer
// to two check boxes. checkedId() is -1 while no outline is checked, so the rule can be asked with
// that value too.
void PrintOptionsDialog::ApplyEnabling() {
    const PrintOptionsEnabling e =
        PrintOptionsEnablingRule(singleRecord_->isChecked(), outline_->checkedId());
    // Disabling leaves the check marks as they are.
    lineNumbers_->setEnabled(e.lineNumbers);
    vertSeparators_->setEnabled(e.vertSeparators);
}

PrintOptionsForm PrintOptionsDialog::Form() const {
    // Starting from the given form carries over what has no control to change it, such as the
    // column names. The flags from the list are in the order of those names.
    PrintOptionsForm f = form_;
    f.checked = list_->Selection();
    f.singleRecord = singleRecord_->isChecked();
    f.lineNumbers = lineNumbers_->isChecked();
    f.date = date_->isChecked();
    f.vertSeparators = vertSeparators_->isChecked();
    // With no radio checked (an outline value the dialog does not know) the
    // form keeps the value it came with.
    if (outline_->checkedId() >= 0) f.outline = outline_->checkedId();
    // The margins go back as the text typed, without conversion to numbers here.
    for (size_t m = 0; m < margins_.size(); ++m) f.margins[m] = margins_[m]->text().toStdString();
    return f;
}
