/*
 * Edits up to three filter conditions joined by AND or OR, in one dialog that serves both the
 * extended filter and the report. The constructor loads the settings into the rows, and each
 * change of a control runs UpdateEnabling or CheckExpressions, which grey out rows that do not
 * apply and block OK while an expression is faulty. The value lists are gathered from the table
 * when a drop-down is first opened. The caller's settings are written in accept, so cancelling
 * leaves them as they were.
 */
#include "gui/search/CExtendedFilterDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/search/DistinctValues.h"
#include "engine/search/ExtendedFilterDialogRules.h"
#include "engine/search/MatcherChoice.h"
#include "engine/sort/SortKind.h"
#include "gui/base/EscapeStop.h"
#include "gui/base/ValueListModel.h"
#include "gui/base/WaitCursor.h"
#include "gui/search/SearchViewData.h"
#include "gui/view/CMirelo01View.h"
#include "gui/view/ViewDocument.h"

using namespace mirelo;

// The model is a child of the combo box and goes with it. Entries arrive through SetEntries, never
// by typing: NoInsert keeps Enter from adding the typed text to the list.
FilterValueCombo::FilterValueCombo(const TextCodec& codec, QWidget* parent)
    : QComboBox(parent), values_(new ValueListModel(codec, this)) {
    setModel(values_);
    // One size for every entry: the drop-down lays out a million of them at once.
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // A typed "B" must stay "B" ("Start with B"), not become the first value with B.
    setCompleter(nullptr);
}

// Replaces the list but keeps what the user typed. Index -1 detaches the box from any entry, which
// also empties the edit field, so the text is saved first and put back last.
void FilterValueCombo::SetEntries(std::vector<std::string> values) {
    const QString typed = currentText();
    values_->SetValues(std::move(values));
    setCurrentIndex(-1);
    setEditText(typed);
}

void FilterValueCombo::ClearEntries() { SetEntries({}); }

// The list is filled before the base class opens it, and only while it is empty. Once filled it is
// reused until ClearEntries, so a long table is not scanned at each opening.
void FilterValueCombo::showPopup() {
    if (count() == 0 && fill) fill(*this);
    QComboBox::showPopup();
}

// Holds a reference to the caller's settings, which must outlive the dialog. The signals of a row
// are connected after its starting values are set, so loading them triggers no checks; the call to
// UpdateEnabling at the end does the first one.
CExtendedFilterDlg::CExtendedFilterDlg(CMirelo01View& view, Kind kind, ExtendedFilterSettings& settings,
                                       QWidget* parent)
    : QDialog(parent ? parent : &view), view_(view), settings_(settings) {
    setWindowTitle(kind == Kind::Report ? QStringLiteral("Report") : QStringLiteral("Extended Filter"));
    const Table& t = view.table();
    const std::array<int, 3> positions = OpeningFieldPositions(t, settings);

    auto* grid = new QGridLayout;
    const char* headings[] = {"Field", "NOT", "Operator", "Text", "Comparison"};
    for (int i = 0; i < 5; ++i) grid->addWidget(new QLabel(QString::fromLatin1(headings[i]), this), 0, i);
    for (int r = 0; r < 3; ++r) {
        const FilterCondition& c = settings.conditions[static_cast<size_t>(r)];
        Row& row = rows_[static_cast<size_t>(r)];
        row.field = new QComboBox(this);
        // The flag is false for the first row and true for the other two, whose lists may
        // therefore differ from the first.
        for (const std::string& e : FieldListEntries(t, r > 0)) row.field->addItem(ToQt(view, e));
        row.field->setCurrentIndex(positions[static_cast<size_t>(r)]);
        row.negate = new QCheckBox(this);
        row.negate->setChecked(c.negate);
        row.op = new QComboBox(this);
        for (int o = 0; o < kFilterOperatorCount; ++o)
            row.op->addItem(QString::fromLatin1(FilterOperatorText(static_cast<FilterOperator>(o))));
        row.op->setCurrentIndex(static_cast<int>(c.op));
        row.text = new FilterValueCombo(CodecOf(view), this);
        row.text->setEditText(ToQt(view, c.text));
        row.text->fill = [this, r](FilterValueCombo& combo) { FillValues(r, combo); };
        row.comparison = new QComboBox(this);
        for (int k = kSortGeneric; k <= kSortAuto; ++k)
            row.comparison->addItem(QString::fromLatin1(SortKindName(k)));
        // Sort kinds count from 1 and combo entries from 0: kind 3 shows entry 2, and accept turns
        // 2 back into 3. A stored kind outside the range shows the first entry.
        row.comparison->setCurrentIndex(c.kind >= kSortGeneric && c.kind <= kSortAuto ? c.kind - 1 : 0);
        // Conditions take grid rows 1, 3 and 5; the AND/OR pairs go into rows 2 and 4 between
        // them.
        const int gridRow = 1 + 2 * r;
        grid->addWidget(row.field, gridRow, 0);
        grid->addWidget(row.negate, gridRow, 1);
        grid->addWidget(row.op, gridRow, 2);
        grid->addWidget(row.text, gridRow, 3);
        grid->addWidget(row.comparison, gridRow, 4);
        FilterValueCombo* text = row.text;
        // The values listed belong to the old column, so they are dropped and gathered afresh at
        // the next opening. The typed text stays.
        connect(row.field, &QComboBox::currentIndexChanged, this, [this, text] {
            text->ClearEntries();
            UpdateEnabling();
        });
        connect(row.op, &QComboBox::currentIndexChanged, this, &CExtendedFilterDlg::CheckExpressions);
        connect(row.comparison, &QComboBox::currentIndexChanged, this, &CExtendedFilterDlg::CheckExpressions);
        connect(row.text, &QComboBox::editTextChanged, this, &CExtendedFilterDlg::CheckExpressions);
        if (r < 2) {
            // The four radio buttons share one parent and would exclude each other; a group per
            // pair lets the two joins be chosen independently.
            auto* group = new QButtonGroup(this);
            and_[static_cast<size_t>(r)] = new QRadioButton(QStringLiteral("AND"), this);
            or_[static_cast<size_t>(r)] = new QRadioButton(QStringLiteral("OR"), this);
            group->addButton(and_[static_cast<size_t>(r)]);
            group->addButton(or_[static_cast<size_t>(r)]);
            (settings.joinAnd[static_cast<size_t>(r)] ? and_ : or_)[static_cast<size_t>(r)]->setChecked(true);
            auto* joins = new QHBoxLayout;
            joins->addWidget(and_[static_cast<size_t>(r)]);
            joins->addWidget(or_[static_cast<size_t>(r)]);
            joins->addStretch();
            grid->addLayout(joins, gridRow + 1, 0, 1, 5);
        }
    }
    newDocument_ = new QCheckBox(QStringLiteral("New Document"), this);
    newDocument_->setChecked(settings.newDocument);
    refine_ = new QCheckBox(QStringLiteral("Refine"), this);
    refine_->setChecked(settings.refine);
    // Both boxes exist for either kind, since accept reads both. The hidden one still holds its
    // loaded value, so that setting passes through unchanged.
    newDocument_->setVisible(kind == Kind::Report);
    refine_->setVisible(kind == Kind::ExtendedFilter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    problem_ = NewProblemLabel(this);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(problem_);
    top->addWidget(kind == Kind::Report ? newDocument_ : refine_);
    top->addStretch();  // room the problem line left behind goes below the controls
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CExtendedFilterDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    UpdateEnabling();
}

// Works down the rows: the second row's field decides whether the rest of that row and the third
// row's field are usable, and both fields together decide the rest of the third row. The first row
// always stays enabled. It ends in CheckExpressions, because enabling a row can bring its
// expression back into play.
void CExtendedFilterDlg::UpdateEnabling() {
    const int n = view_.table().ColumnCount();
    const int f2 = rows_[1].field->currentIndex();
    const int f3 = rows_[2].field->currentIndex();
    const bool row2 = Row2Enabled(f2, n);
    const bool row3 = Row3Enabled(f2, f3, n);
    auto enableRow = [](const Row& r, bool on) {
        for (QWidget* w : {static_cast<QWidget*>(r.negate), static_cast<QWidget*>(r.op),
                           static_cast<QWidget*>(r.text), static_cast<QWidget*>(r.comparison)})
            w->setEnabled(on);
    };
    enableRow(rows_[1], row2);
    and_[0]->setEnabled(row2);
    or_[0]->setEnabled(row2);
    rows_[2].field->setEnabled(row2);
    enableRow(rows_[2], row3);
    and_[1]->setEnabled(row3);
    or_[1]->setEnabled(row3);
    CheckExpressions();
}

// Shows the first problem found, prefixed with its row number, such as "2: " and the message, and
// allows OK only when there is none. The loop stops as soon as there is a text.
void CExtendedFilterDlg::CheckExpressions() {
    if (!problem_) return;  // still being built
    QString text;
    for (int r = 0; r < 3 && text.isEmpty(); ++r) {
        const Row& row = rows_[static_cast<size_t>(r)];
        // A disabled row is skipped, so a faulty expression left in it does not block OK.
        if (!row.op->isEnabled()) continue;
        FilterCondition c;
        c.op = static_cast<FilterOperator>(qMax(0, row.op->currentIndex()));
        c.text = ToBytes(view_, row.text->currentText());
        // With nothing selected the index is -1; qMax lifts it to 0, which gives kind 1.
        c.kind = qMax(0, row.comparison->currentIndex()) + 1;
        const RegexProblem p = ConditionProblem(c, TableIsUtf8(view_));
        // The number is put in first and the message last, so a percent sign in the message is not
        // taken for a placeholder.
        if (!p.message.empty()) text = QStringLiteral("%1: %2").arg(r + 1).arg(QString::fromUtf8(p.Text()));
    }
    ShowProblemText(problem_, text);
    ok_->setEnabled(text.isEmpty());
}

// Called by the row's combo box as it opens. The field list may hold entries that are not columns;
// for a position outside the columns the list stays empty.
void CExtendedFilterDlg::FillValues(int row, FilterValueCombo& combo) {
    const Table& t = view_.table();
    const int position = rows_[static_cast<size_t>(row)].field->currentIndex();
    if (position < 0 || position >= t.ColumnCount()) return;
    std::vector<std::string> values;
    {
        // The inner block ends the wait cursor and the Escape watch before the combo box is
        // refilled.
        WaitCursor wait;
        EscapeStop esc;
        // The field list is in display order, so the position is translated to the table's own
        // column index first.
        CollectDistinctValues(t, t.DisplayToColumnIndex(position), values, esc.Question());
    }
    combo.SetEntries(std::move(values));
}

// Builds the new settings in a copy and assigns it in one step at the end. Nothing is checked
// here: CheckExpressions has already disabled OK for a faulty expression. Disabled rows are stored
// too, so their contents are there when the dialog is next opened with the same settings.
void CExtendedFilterDlg::accept() {
    const Table& t = view_.table();
    ExtendedFilterSettings s = settings_;
    std::array<int, 3> positions{};
    for (int r = 0; r < 3; ++r) {
        const Row& row = rows_[static_cast<size_t>(r)];
        FilterCondition& c = s.conditions[static_cast<size_t>(r)];
        positions[static_cast<size_t>(r)] = row.field->currentIndex();
        c.negate = row.negate->isChecked();
        c.op = static_cast<FilterOperator>(qMax(0, row.op->currentIndex()));
        c.text = ToBytes(view_, row.text->currentText());
        c.kind = qMax(0, row.comparison->currentIndex()) + 1;
    }
    // The conditions do not take the combo positions directly; this call turns them into what the
    // settings keep, using the table they refer to.
    StoreFieldPositions(t, s, positions);
    s.joinAnd = {and_[0]->isChecked(), and_[1]->isChecked()};
    s.newDocument = newDocument_->isChecked();
    s.refine = refine_->isChecked();
    // Records the encoding in which the condition texts were just converted to bytes, so the two
    // stay together.
    s.utf8 = TableIsUtf8(view_);
    settings_ = s;
    QDialog::accept();
}
