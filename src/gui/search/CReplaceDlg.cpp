/*
 * Edits the settings of a replace run and starts it only if they are accepted. The constructor
 * copies the settings into the controls, and Check runs after edits that bear on an expression, to
 * show its error and lock the button. OnSearch gathers the controls into a new settings value,
 * stores it and closes the dialog if the run may start. Texts are converted between the table's
 * bytes and Qt strings on the way in and out.
 */
#include "gui/search/CReplaceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/base/Strings.h"
#include "engine/search/ExtendedFilterDialogRules.h"
#include "engine/search/text/Regex.h"
#include "engine/search/text/SearchPatterns.h"
#include "engine/table/Table.h"
#include "gui/base/GuiContext.h"
#include "gui/search/SearchViewData.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

CReplaceDlg::CReplaceDlg(CMirelo01View& view, ReplaceSettings& settings, QWidget* parent)
    : QDialog(parent ? parent : &view), view_(view), settings_(settings) {
    setWindowTitle(QStringLiteral("Replace"));
    const Table& t = view.table();
    search_ = new QLineEdit(ToQt(view, settings.search), this);
    replace_ = new QLineEdit(ToQt(view, settings.replacement), this);
    field_ = new QComboBox(this);
    for (const std::string& e : FieldListEntriesWithAllFields(t)) field_->addItem(ToQt(view, e));
    // With 4 columns, positions 0 to 3 select that column; -1, 4 or 9 all give index 4, the entry
    // behind the columns.
    field_->setCurrentIndex(settings.fieldPosition >= 0 && settings.fieldPosition < t.ColumnCount()
                                ? settings.fieldPosition
                                : t.ColumnCount());
    case_ = new QCheckBox(QStringLiteral("Case sensitive"), this);
    case_->setChecked(settings.caseSensitive);
    wholeWord_ = new QCheckBox(QStringLiteral("Whole word"), this);
    wholeWord_->setChecked(settings.wholeWord);
    pattern_ = new QCheckBox(QStringLiteral("Use search pattern"), this);
    pattern_->setChecked(settings.usePattern);
    marked_ = new QCheckBox(QStringLiteral("Marked block only"), this);
    // Not taken from the settings: the table decides this default anew at each opening.
    marked_->setChecked(MarkedBlockDefault(t));
    regex_ = new QCheckBox(QString::fromUtf8(Str(S_REGEX)), this);
    // If both are stored, the search pattern wins. The handlers that keep the two boxes apart are
    // not connected yet, so it is settled here.
    regex_->setChecked(settings.regex && !settings.usePattern);
    problem_ = NewProblemLabel(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Search:"), search_);
    form->addRow(QStringLiteral("Replace:"), replace_);
    form->addRow(QString(), problem_);
    form->addRow(QStringLiteral("Field:"), field_);
    auto* buttons = new QDialogButtonBox(this);
    searchButton_ = buttons->addButton(QStringLiteral("Search"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    searchButton_->setDefault(true);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    for (QCheckBox* b : {case_, wholeWord_, pattern_, regex_, marked_}) top->addWidget(b);
    top->addStretch();  // room the problem line left behind goes below the controls
    top->addWidget(buttons);
    connect(searchButton_, &QPushButton::clicked, this, &CReplaceDlg::OnSearch);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(regex_, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the other box fires its own handler with false, which only runs Check, so the
        // two handlers cannot chase each other.
        if (on) pattern_->setChecked(false);
        Check();
    });
    connect(pattern_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) regex_->setChecked(false);
        Check();
    });
    for (QLineEdit* e : {search_, replace_}) connect(e, &QLineEdit::textChanged, this, &CReplaceDlg::Check);
    connect(case_, &QCheckBox::toggled, this, &CReplaceDlg::Check);
    // The values were set before the connects, so the opening state needs its own check.
    Check();
    // The dialog opens on the last search text, selected: typing starts a new one.
    search_->selectAll();
}

void CReplaceDlg::Check() {
    const bool regex = regex_->isChecked();
    // Disabling leaves the tick in place; it is there again when the expression box is cleared.
    wholeWord_->setEnabled(!regex);
    std::string problem;
    // Without an expression the problem stays empty, which hides any earlier message and enables
    // the button.
    if (regex) {
        const std::string replacement = ToBytes(view_, replace_->text());
        problem =
            CheckRegex(ToBytes(view_, search_->text()), case_->isChecked(), TableIsUtf8(view_), &replacement)
                .Text();
    }
    ShowProblemText(problem_, QString::fromUtf8(problem));
    searchButton_->setEnabled(problem.empty());
}

void CReplaceDlg::OnSearch() {
    ReplaceSettings s;
    s.search = ToBytes(view_, search_->text());
    s.replacement = ToBytes(view_, replace_->text());
    // A list without a selection reports -1, which becomes position 0.
    s.fieldPosition = qMax(0, field_->currentIndex());
    s.caseSensitive = case_->isChecked();
    s.wholeWord = wholeWord_->isChecked();
    s.usePattern = pattern_->isChecked();
    s.markedBlockOnly = marked_->isChecked();
    s.regex = regex_->isChecked();
    s.utf8 = TableIsUtf8(view_);
    // Stored before the engine is asked, so the entries are kept even when the run is refused and
    // the dialog stays open.
    settings_ = s;
    if (AcceptReplaceDialog(s, view_.context().Messages())) accept();
}

void CReplaceDlg::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        ShowPatternHelp(view_.context().Messages());
        return;
    }
    QDialog::keyPressEvent(e);
}
