/*
 * Lets the user set up a search while a rules object decides which options go together. An event
 * first pushes the free controls (text, case, mode) into rules_, then reports the change, then
 * Mirror copies the resulting state back to the controls. The whole-words tick is the exception:
 * it lives in its box, and wholeWordsRead_ keeps its value as of the last such event. After the
 * dialog has ended, Result() builds the settings to keep, for Search and Close alike.
 */
#include "gui/search/CSearchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "engine/base/Strings.h"
#include "engine/search/ExtendedFilterDialogRules.h"
#include "gui/search/SearchViewData.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

CSearchDlg::CSearchDlg(CMirelo01View& view, const SearchSettings& stored, int presetFieldPosition,
                       QWidget* parent)
    : QDialog(parent ? parent : &view),
      view_(view),
      stored_(stored),
      rules_(view.table(), stored, presetFieldPosition) {
    setWindowTitle(QStringLiteral("Search"));
    text_ = new QLineEdit(this);
    field_ = new QComboBox(this);
    for (const std::string& e : FieldListEntriesWithAllFields(view.table())) field_->addItem(ToQt(view, e));
    mode_ = new QComboBox(this);
    // The order of the entries must match MatchMode, because the index is cast to it and back.
    mode_->addItems({QStringLiteral("whole phrase"), QStringLiteral("all the words"),
                     QStringLiteral("one of the words"), QStringLiteral("none of the words")});
    case_ = new QCheckBox(QStringLiteral("Case sensitive"), this);
    anyway_ = new QCheckBox(QStringLiteral("Anyway"), this);
    wholeWords_ = new QCheckBox(QStringLiteral("Whole words"), this);
    sorted_ = new QCheckBox(QStringLiteral("Sorted Search"), this);
    regex_ = new QCheckBox(QString::fromUtf8(Str(S_REGEX)), this);
    problem_ = NewProblemLabel(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Search:"), text_);
    form->addRow(QString(), problem_);
    form->addRow(QStringLiteral("Field:"), field_);
    form->addRow(QString(), mode_);
    auto* buttons = new QDialogButtonBox(this);
    search_ = buttons->addButton(QStringLiteral("Search"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    search_->setDefault(true);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    for (QCheckBox* b : {case_, anyway_, wholeWords_, sorted_, regex_}) top->addWidget(b);
    top->addStretch();  // room the problem line left behind goes below the controls
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const SearchDialogState& s = rules_.state();
    text_->setMaxLength(static_cast<int>(s.maxTextLength));
    text_->setText(ToQt(view, s.text));
    regex_->setChecked(s.regex);
    case_->setChecked(s.caseSensitive);
    mode_->setCurrentIndex(static_cast<int>(s.mode));
    wholeWords_->setChecked(s.wholeWords);
    // Mirror alone, not AfterEvent: wholeWordsRead_ must stay unset until the user's first event,
    // or Close would always override the whole-words value.
    Mirror(false);
    // The dialog opens on the last search text, selected: typing starts a new one.
    text_->selectAll();

    connect(field_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        ReadFreeControls();
        rules_.FieldChanged(i);
        AfterEvent(rules_.state().sortedSearch);
    });
    // Uses clicked, not toggled: clicked comes only from the user, so the setChecked calls in
    // Mirror do not run the rules again.
    connect(sorted_, &QCheckBox::clicked, this, [this](bool on) {
        ReadFreeControls();
        rules_.SortedClicked(on);
        AfterEvent(rules_.state().sortedSearch);
    });
    connect(regex_, &QCheckBox::clicked, this, [this](bool on) {
        ReadFreeControls();
        rules_.RegexClicked(on);
        AfterEvent(false);
    });
    // An expression is checked as it is typed: "Search" waits until it is valid.
    connect(text_, &QLineEdit::textChanged, this, [this] {
        rules_.SetText(ToBytes(view_, text_->text()));
        ShowProblem();
    });
    connect(case_, &QCheckBox::toggled, this, [this](bool on) {
        rules_.SetCaseSensitive(on);
        ShowProblem();
    });
    connect(anyway_, &QCheckBox::clicked, this, [this](bool on) {
        ReadFreeControls();
        rules_.AnywayClicked(on);
        // Whole words loses its tick when Anyway is off after the click.
        AfterEvent(!rules_.state().anyway);
    });
}

void CSearchDlg::ReadFreeControls() {
    rules_.SetText(ToBytes(view_, text_->text()));
    rules_.SetCaseSensitive(case_->isChecked());
    // The mode box has no handler of its own, so its choice reaches the rules only here. No
    // selection (-1) counts as the first mode.
    rules_.SetMode(static_cast<MatchMode>(qMax(0, mode_->currentIndex())));
}

void CSearchDlg::AfterEvent(bool clearWholeWords) {
    Mirror(clearWholeWords);
    // Read after Mirror, so a tick that was just cleared is remembered as cleared.
    wholeWordsRead_ = wholeWords_->isChecked();
}

void CSearchDlg::Mirror(bool clearWholeWords) {
    const SearchDialogState& s = rules_.state();
    // Without the blocker, setting the index would fire currentIndexChanged and enter the rules a
    // second time in the middle of the update.
    const QSignalBlocker quiet(field_);
    field_->setCurrentIndex(s.fieldPosition);
    sorted_->setChecked(s.sortedSearch);
    sorted_->setEnabled(s.sortedEnabled);
    anyway_->setChecked(s.anyway);
    anyway_->setEnabled(s.anywayEnabled);
    wholeWords_->setEnabled(s.wholeWordsEnabled);
    // The tick is only ever cleared here, never set from the state.
    if (clearWholeWords) wholeWords_->setChecked(false);
    mode_->setEnabled(s.modeEnabled);
    regex_->setChecked(s.regex);
    // Shortening the limit cuts the text, which is read again through textChanged.
    text_->setMaxLength(static_cast<int>(s.maxTextLength));
    ShowProblem();
}

void CSearchDlg::ShowProblem() {
    const SearchDialogState& s = rules_.state();
    ShowProblemText(problem_, QString::fromUtf8(s.problem));
    search_->setEnabled(s.searchEnabled);
}

// Call it after the dialog has ended, since result() picks the branch.
SearchSettings CSearchDlg::Result() {
    if (result() == QDialog::Accepted) {
        ReadFreeControls();
        SearchSettings out = rules_.Accept(view_.table());
        out.wholeWords = wholeWords_->isChecked();
        return out;
    }
    SearchSettings out = rules_.Close(stored_);
    // Close takes the tick as of the last event, not as it stands. Tick Whole words and press
    // Close at once: the tick is not read. Tick it, choose another field while Sorted Search stays
    // off, then Close: true is kept.
    if (wholeWordsRead_) out.wholeWords = *wholeWordsRead_;
    return out;
}
