/*
 * Shows the settings in a form and hands back an edited copy. The constructor copies the settings
 * it is given into base_ and fills the widgets from them, replacing values the form cannot show.
 * Result() starts from base_ again and overwrites the fields that have a widget, so all other
 * settings pass through unchanged. Nothing is stored or applied here: OK and Cancel merely end the
 * dialog, and the caller decides whether to use Result(). Most combo boxes save their list index
 * as the setting, so the order of their entries is part of the stored format.
 */
#include "gui/app/CPreferDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/base/Strings.h"
#include "engine/edit/DoubleClickAction.h"

using namespace mirelo;

namespace {

// The parent owns the new box. The object name gives it a fixed handle for findChild, independent
// of the visible text.
QCheckBox* Check(QWidget* parent, const char* name, const char* text, bool on) {
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
}

// The list index doubles as the stored action code, so the order of CellActionTexts() must match
// the codes.
QComboBox* ActionCombo(QWidget* parent, const char* name, int value) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const std::string& text : CellActionTexts()) c->addItem(QString::fromStdString(text));
    // Code 5 (nothing) has no entry; it shows as no choice and is kept as it is.
    c->setCurrentIndex(DoubleClickAction(0, 0, false, value, value) == CellAction::None ? -1 : value);
    return c;
}

}  // namespace

// The copy in base_ keeps Result() independent of the caller's object while the dialog is open.
CPreferDlg::CPreferDlg(const Settings& s, QWidget* parent) : QDialog(parent), base_(s) {
    setWindowTitle(QStringLiteral("Preferences"));
    auto* group = new QGroupBox(QStringLiteral("Application"), this);
    savePos_ = Check(group, "check1052", "Save/Restore window size and position", s.savePos);
    docBar_ = Check(group, "check1055", "Documents Button Bar", s.docButBar);
    singleton_ = Check(group, "check1056", "Single Instance", s.singleton);
    autoCompletion_ = Check(group, "check1057", "Auto Completion", s.autoCompletion);
    autoCompletionCS_ = Check(group, "check1058", "Case Sensitive", s.autoCompletionCS);
    maxMRU_ = new QComboBox(group);
    maxMRU_->setObjectName(QStringLiteral("combo1102"));
    // Entries run from 0 to the limit, so index and number agree: index 4 reads "4" and is stored
    // as 4.
    for (int i = 0; i <= kMaxMRULimit; ++i) maxMRU_->addItem(QString::number(i));
    // A stored number outside the list shows the default, and OK then saves that default.
    maxMRU_->setCurrentIndex(s.maxMRU >= 0 && s.maxMRU <= kMaxMRULimit ? s.maxMRU : kDefaultMaxMRU);
    subEdit_ = ActionCombo(group, "combo1099", s.subEdit);
    subEdit2_ = ActionCombo(group, "combo1103", s.subEdit2);
    date_ = new QComboBox(group);
    date_->setObjectName(QStringLiteral("combo1100"));
    date_->addItems({QStringLiteral("MM-DD-YYYY"), QStringLiteral("DD-MM-YYYY")});
    // Any value but 1 selects the first entry: a stored 7 shows MM-DD-YYYY and comes back from
    // Result() as 0. The time format below works the same way.
    date_->setCurrentIndex(s.europeDate == 1 ? 1 : 0);
    time_ = new QComboBox(group);
    time_->setObjectName(QStringLiteral("combo1101"));
    time_->addItems({QStringLiteral("12h"), QStringLiteral("24h")});
    time_->setCurrentIndex(s.europeTime == 1 ? 1 : 0);
    encoding_ = new QComboBox(group);
    encoding_->setObjectName(QStringLiteral("comboEncoding"));
    encoding_->addItems({QString::fromLatin1(kEncodingUtf8), QString::fromLatin1(kEncodingWindows1252)});
    // An encoding other than Windows-1252 shows as the UTF-8 entry.
    encoding_->setCurrentIndex(s.encoding == kEncodingWindows1252 ? 1 : 0);
    scriptHost_ = new QLineEdit(QString::fromStdString(s.scriptHost), group);
    scriptHost_->setObjectName(QStringLiteral("editScriptHost"));
    undoMemory_ = new QSpinBox(group);
    undoMemory_->setObjectName(QStringLiteral("spinUndoMemory"));
    // The range has to come before setValue(): a new spin box ends at 99 and would cut a larger
    // stored amount.
    undoMemory_->setRange(0, kMaxUndoMemoryMB);
    undoMemory_->setSuffix(QStringLiteral(" MB"));
    // Qt shows this text in place of the minimum, so 0 reads "Automatic" without a suffix.
    undoMemory_->setSpecialValueText(QStringLiteral("Automatic"));
    undoMemory_->setToolTip(
        QStringLiteral("Memory for undo per table; Automatic: a quarter of the file or 256 MB, "
                       "whichever is larger. Past it the oldest steps go."));
    // A negative amount becomes 0 and thus Automatic; one above the limit becomes the limit.
    undoMemory_->setValue(std::clamp(s.undoMemoryMB, 0, kMaxUndoMemoryMB));

    auto* form = new QFormLayout(group);
    form->addRow(savePos_);
    form->addRow(docBar_);
    form->addRow(singleton_);
    form->addRow(autoCompletion_);
    // The spacing sets the case option in under the check box it depends on.
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(autoCompletionCS_);
    form->addRow(indented);
    form->addRow(QStringLiteral("Recently used files (next instance):"), maxMRU_);
    form->addRow(QStringLiteral("Double click"), subEdit_);
    form->addRow(QStringLiteral("Alt + Double click"), subEdit2_);
    form->addRow(QStringLiteral("Insert date"), date_);
    form->addRow(QStringLiteral("Insert time"), time_);
    form->addRow(QStringLiteral("Text encoding"), encoding_);
    form->addRow(QStringLiteral("Script host"), scriptHost_);
    form->addRow(QStringLiteral("Undo memory"), undoMemory_);
    // toggled fires only on a later change, so the first state is set by hand. A disabled box
    // keeps its tick, and Result() still reads it.
    autoCompletionCS_->setEnabled(s.autoCompletion);
    connect(autoCompletion_, &QCheckBox::toggled, autoCompletionCS_, &QWidget::setEnabled);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

// Reads the widgets at the time of the call; base_ itself is never changed, so repeated calls are
// fine.
Settings CPreferDlg::Result() const {
    Settings s = base_;
    s.savePos = savePos_->isChecked();
    s.docButBar = docBar_->isChecked();
    s.singleton = singleton_->isChecked();
    s.autoCompletion = autoCompletion_->isChecked();
    s.autoCompletionCS = autoCompletionCS_->isChecked();
    s.maxMRU = maxMRU_->currentIndex();
    // Index -1 means no choice was shown or made, so the action code from base_ stays instead of
    // being overwritten with -1.
    if (subEdit_->currentIndex() >= 0) s.subEdit = subEdit_->currentIndex();
    if (subEdit2_->currentIndex() >= 0) s.subEdit2 = subEdit2_->currentIndex();
    s.europeDate = date_->currentIndex();
    s.europeTime = time_->currentIndex();
    // Unlike the other combo boxes, this one is saved by its text, not its index.
    s.encoding = NormalizeEncoding(encoding_->currentText().toStdString());
    // A field left empty or holding only spaces goes back to the default host.
    QString host = scriptHost_->text().trimmed();
    s.scriptHost = host.isEmpty() ? std::string(kDefaultScriptHost) : host.toStdString();
    s.undoMemoryMB = undoMemory_->value();
    return s;
}
