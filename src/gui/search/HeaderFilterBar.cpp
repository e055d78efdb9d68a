/*
 * Each column has a cell made of a box, an arrow button and a one-shot timer, and the cells'
 * geometry is copied from the header's sections. Typed text goes into the shared state at once,
 * while the notice to filter waits for the timer or for the end of the edit. Table observer calls
 * shift the stored texts when columns come and go, and Rebuild then brings the boxes in line with
 * that state. Whoever listens to the signals does the filtering.
 */
#include "gui/search/HeaderFilterBar.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "engine/search/text/Regex.h"
#include "engine/table/Table.h"
#include "gui/search/SearchViewData.h"
#include "gui/view/CMirelo01View.h"
#include "gui/view/TableModel.h"

using namespace mirelo;

HeaderFilterBar::HeaderFilterBar(CMirelo01View& view, HeaderFilterState& state)
    : QWidget(&view), view_(view), state_(state) {
    setObjectName(QStringLiteral("headerFilterBar"));
    setAutoFillBackground(true);
    QHeaderView* h = view.horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, &HeaderFilterBar::Reposition);
    connect(h, &QHeaderView::sectionMoved, this, [this] {
        Reposition();
        UpdateTabOrder();
    });
    connect(h, &QHeaderView::sectionCountChanged, this, &HeaderFilterBar::Rebuild);
    connect(h, &QHeaderView::geometriesChanged, this, &HeaderFilterBar::Reposition);
    // The header takes its new offset in the same turn; place the boxes after it.
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, &HeaderFilterBar::Reposition,
            Qt::QueuedConnection);
    connect(view.tableModel(), &TableModel::columnsChanged, this, &HeaderFilterBar::Rebuild);
    // Paired with RemoveObserver in the destructor, so that the table holds no pointer to a bar
    // that is gone.
    view.table().AddObserver(this);
    hide();
    Rebuild();
}

HeaderFilterBar::~HeaderFilterBar() { view_.table().RemoveObserver(this); }

void HeaderFilterBar::ColumnInserted(int columnIndex) { state_.InsertColumn(columnIndex); }

void HeaderFilterBar::ColumnRemoved(int columnIndex) {
    // The text has to be looked at before the removal; afterwards the same index means the next
    // column.
    if (!state_.Text(columnIndex).empty()) lostText_ = true;
    state_.RemoveColumn(columnIndex);
}

void HeaderFilterBar::ShowBar(bool on) {
    if (on) {
        // The boxes may have fallen behind the state, so they are refilled first; RowHeight also
        // measures the first box.
        Rebuild();
        view_.SetHeaderRow(this, RowHeight());
        show();
        Reposition();
    } else {
        hide();
        view_.SetHeaderRow(nullptr, 0);
    }
}

int HeaderFilterBar::RowHeight() const {
    return cells_.empty() ? fontMetrics().height() + 8 : cells_[0].edit->sizeHint().height();
}

void HeaderFilterBar::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The boxes take the table font from the view: the strip follows their height.
    if (e->type() == QEvent::FontChange && isVisible()) view_.SetHeaderRow(this, RowHeight());
}

// Walks the header's visual positions from the focused box, skipping hidden sections and sections
// without a box. With the columns shown in the order 2, 0, 1 and column 0 hidden, Tab in box 2
// goes to box 1. Returning true tells Qt that the focus has been dealt with.
bool HeaderFilterBar::focusNextPrevChild(bool next) {
    const QHeaderView* h = view_.horizontalHeader();
    int visual = -1;
    for (int c = 0; c < static_cast<int>(cells_.size()); ++c)
        if (cells_[static_cast<size_t>(c)].edit->hasFocus()) visual = h->visualIndex(c);
    if (visual < 0) return QWidget::focusNextPrevChild(next);
    for (int v = visual + (next ? 1 : -1); v >= 0 && v < h->count(); v += next ? 1 : -1) {
        const int c = h->logicalIndex(v);
        if (c < 0 || c >= static_cast<int>(cells_.size()) || h->isSectionHidden(c)) continue;
        cells_[static_cast<size_t>(c)].edit->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    view_.setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void HeaderFilterBar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // A key press the box leaves unaccepted passes to its parent, this bar; accepting it here
        // ends its way up to the view.
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// With an unchanged column count the boxes stay and only differing texts are written, which keeps
// the cursor and focus of the others. With another count all cells are made anew, because their
// connections hold the column index.
void HeaderFilterBar::Rebuild() {
    const int n = view_.table().ColumnCount();
    if (static_cast<int>(cells_.size()) == n) {
        // Same columns, maybe other texts (a column was inserted or removed).
        for (int c = 0; c < n; ++c) {
            const QString text = ToQt(view_, state_.Text(c));
            // setText does not emit textEdited, so this starts no timer and no filter run.
            if (cells_[static_cast<size_t>(c)].edit->text() != text)
                cells_[static_cast<size_t>(c)].edit->setText(text);
        }
        Reposition();
        return;
    }
    // The first filling of an empty bar is not reported as a change of the column count.
    const bool hadCells = !cells_.empty();
    for (Cell& cell : cells_) {
        // A box that goes while it has the focus must not report its edit as ended.
        cell.edit->disconnect(this);
        delete cell.edit;
        delete cell.button;
        delete cell.timer;
    }
    cells_.clear();
    for (int c = 0; c < n; ++c) {
        Cell cell;
        cell.edit = new QLineEdit(ToQt(view_, state_.Text(c)), this);
        cell.edit->setMaxLength(static_cast<int>(kMaxFilterText));
        cell.edit->setObjectName(QStringLiteral("filterEdit%1").arg(c));
        cell.button = new QToolButton(this);
        cell.button->setArrowType(Qt::DownArrow);
        cell.button->setAutoRaise(true);
        // A click on the button leaves the focus in the box, so it does not end an edit there.
        cell.button->setFocusPolicy(Qt::NoFocus);
        cell.button->setToolTip(QStringLiteral("Filter Options"));
        cell.timer = new QTimer(this);
        cell.timer->setSingleShot(true);
        connect(cell.edit, &QLineEdit::textEdited, this, [this, c](const QString& t) { OnEdited(c, t); });
        connect(cell.edit, &QLineEdit::editingFinished, this, [this, c] { OnEditingFinished(c); });
        connect(cell.button, &QToolButton::clicked, this, [this, c] { emit filterButtonClicked(c); });
        connect(cell.timer, &QTimer::timeout, this, [this, c] {
            // The flag is up only while the signal is being delivered, so a directly connected
            // slot sees Typing() as true here and as false when the notice comes from
            // OnEditingFinished.
            typing_ = true;
            emit filterChanged(c);
            typing_ = false;
        });
        cell.edit->show();
        cell.button->show();
        cells_.push_back(cell);
    }
    Reposition();
    UpdateTabOrder();
    MarkProblems();
    if (hadCells) emit columnCountChanged();
}

void HeaderFilterBar::Reposition() {
    const QHeaderView* h = view_.horizontalHeader();
    const int height = this->height();
    const int buttonWidth = qMin(height, 18);
    for (int c = 0; c < static_cast<int>(cells_.size()); ++c) {
        const Cell& cell = cells_[static_cast<size_t>(c)];
        // The header and the cells can differ in count for a moment during a column change, so the
        // index is checked before the header is asked about it.
        const bool shown = c < h->count() && !h->isSectionHidden(c) && h->sectionSize(c) > 0;
        cell.edit->setVisible(shown);
        cell.button->setVisible(shown);
        if (!shown) continue;
        const int x = h->sectionViewportPosition(c);
        const int w = h->sectionSize(c);
        // The button gets at most half the section. In a bar 22 high, a section 100 wide gives box
        // 82 and button 18; a section 10 wide gives 5 and 5.
        const int bw = qMin(buttonWidth, w / 2);
        cell.edit->setGeometry(x, 0, w - bw, height);
        cell.button->setGeometry(x + w - bw, 0, bw, height);
    }
}

// Chains the boxes in visual order, so it has to run again after a section move and after new
// boxes are made.
void HeaderFilterBar::UpdateTabOrder() {
    const QHeaderView* h = view_.horizontalHeader();
    QWidget* previous = nullptr;
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (c < 0 || c >= static_cast<int>(cells_.size())) continue;
        QWidget* w = cells_[static_cast<size_t>(c)].edit;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

void HeaderFilterBar::MarkProblems() {
    const bool utf8 = TableIsUtf8(view_);
    for (int c = 0; c < static_cast<int>(cells_.size()); ++c) {
        QLineEdit* edit = cells_[static_cast<size_t>(c)].edit;
        std::string problem;
        // Without the regex option, or with an empty text, the problem stays empty, and the lines
        // below then take away an earlier mark.
        if (state_.options.regex && !state_.Text(c).empty())
            problem = CheckRegex(state_.Text(c), state_.options.caseSensitive, utf8).Text();
        edit->setStyleSheet(problem.empty() ? QString() : QStringLiteral("QLineEdit { color: #b00000; }"));
        edit->setToolTip(QString::fromUtf8(problem));
    }
}

void HeaderFilterBar::OnEdited(int column, const QString& text) {
    state_.SetText(column, ToBytes(view_, text));
    MarkProblems();
    QTimer* timer = cells_[static_cast<size_t>(column)].timer;
    // Starting a running timer begins its time again, so a run of quick keystrokes gives one
    // notice, delayMs_ after the last.
    timer->start(delayMs_);
}

void HeaderFilterBar::OnEditingFinished(int column) {
    QTimer* timer = cells_[static_cast<size_t>(column)].timer;
    // Ending the edit reports a change that is still waiting at once.
    if (timer->isActive()) {
        // Stopped before the signal: a listener may move the focus, which can end the edit a
        // second time, and the change must not be reported twice.
        timer->stop();
        emit filterChanged(column);
    }
    emit filterEditEnded(column);
}

void HeaderFilterBar::ClearTextsQuietly() {
    for (Cell& cell : cells_) {
        // A notice still waiting would otherwise filter after the boxes were emptied. clear()
        // itself does not emit textEdited, and the stored texts are left alone.
        cell.timer->stop();
        cell.edit->clear();
    }
}

QLineEdit* HeaderFilterBar::editor(int column) const {
    return column >= 0 && column < static_cast<int>(cells_.size()) ? cells_[static_cast<size_t>(column)].edit
                                                                   : nullptr;
}

QToolButton* HeaderFilterBar::button(int column) const {
    return column >= 0 && column < static_cast<int>(cells_.size())
               ? cells_[static_cast<size_t>(column)].button
               : nullptr;
}
