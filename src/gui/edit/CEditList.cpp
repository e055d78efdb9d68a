/*
 * Lets the user fill a table cell by picking a value from a list placed at that cell.
 * StartInListEditor checks the cell, selects its record, gathers the column's values, and builds
 * and places the list. From then on the list lives on its own as a child of the view's viewport.
 * Enter, Escape, a double click or loss of focus all end in Finish, which stores the value or not
 * and removes the list.
 */
#include "gui/edit/CEditList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include "engine/edit/ColumnValueList.h"
#include "engine/edit/ColumnWidths.h"
#include "gui/base/EscapeStop.h"
#include "gui/base/ValueListModel.h"
#include "gui/base/WaitCursor.h"
#include "gui/edit/EditContext.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

CEditList::CEditList(CMirelo01View& view, int row, int column, std::vector<std::string> values)
    : QListView(view.viewport()),
      view_(view),
      model_(new ValueListModel(CodecOf(view), this)),
      row_(row),
      column_(column) {
    setFont(view.font());
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::StyledPanel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // One size for every entry: the list lays out a million of them at once.
    setUniformItemSizes(true);
    {
        // These views point into the strings of values, so the widest text has to be measured
        // before the vector is moved into the model. The block ends their life in time.
        std::vector<std::string_view> texts(values.begin(), values.end());
        widest_ = WidestText(texts, FontWidthsOf(font(), CodecOf(view)));
    }
    model_->SetValues(std::move(values));
    setModel(model_);
    // Every entry as wide as the widest text and the border room, so the
    // horizontal scroll reaches the end of the widest one.
    const int height = count() > 0 ? qMax(1, sizeHintForRow(0)) : 1;
    model_->SetItemSize(QSize(widest_ + 3 * frameWidth(), height));
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { Finish(true); });
}

int CEditList::count() const { return model_->rowCount(); }

QString CEditList::text(int entry) const { return model_->index(entry, 0).data().toString(); }

int CEditList::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void CEditList::setCurrentRow(int entry) { setCurrentIndex(model_->index(entry, 0)); }

void CEditList::Finish(bool accept) {
    // Hiding the list takes its focus away, and focusOutEvent then calls Finish(false) while the
    // first call is still running. The flag makes that second call do nothing.
    if (finished_) return;
    finished_ = true;
    // The entry keeps the value's bytes: text the encoding cannot show comes back whole.
    if (accept && currentRow() >= 0)
        AcceptColumnValue(view_.table(), Cell{row_, column_}, model_->Bytes(currentRow()));
    hide();
    // Finish is called from the list's own event handlers, so the object must outlive the current
    // event; the event loop deletes it later.
    deleteLater();
    view_.setFocus(Qt::OtherFocusReason);
}

void CEditList::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Finish(true);
            return;
        case Qt::Key_Escape:
            Finish(false);
            return;
        default:
            QListView::keyPressEvent(e);
    }
}

void CEditList::focusOutEvent(QFocusEvent* e) {
    QListView::focusOutEvent(e);
    // A popup such as a context menu takes the focus only for a while, so it does not end the
    // editing. Other losses of focus discard the choice.
    if (e->reason() != Qt::PopupFocusReason) Finish(false);
}

void StartInListEditor(CMirelo01View& view, int row, int column) {
    Table& t = view.table();
    if (row < 0 || column < 0 || row >= t.RecordCount() || column >= t.ColumnCount()) return;
    // A finished list stays a child of the viewport until the event loop deletes it, so only a
    // visible one counts as open.
    for (CEditList* open : view.viewport()->findChildren<CEditList*>())
        if (open->isVisible()) return;
    std::vector<std::string> values;
    WaitCursor wait;
    t.DeselectAll();
    t.SelectAndShow(row, 0);  // also brings the record into the view's window of rows
    view.SyncSelectionFromEngine();
    const QModelIndex idx = view.tableModel()->IndexOf(row, column);
    view.scrollTo(idx);
    {
        EscapeStop esc;
        values = CollectColumnValues(t, column, esc.Question());
    }
    if (values.empty()) return;

    const std::string current(t.RecordAt(row).Field(static_cast<size_t>(column)));
    const int pre = ColumnValuePreselection(values, current);
    // Taken before the vector is moved into the list below, as the placement still needs the
    // number of entries.
    const int count = static_cast<int>(values.size());
    auto* list = new CEditList(view, row, column, std::move(values));
    list->setCurrentRow(pre);

    const QRect c = view.visualRect(idx);
    ValueListMetrics m;
    m.itemHeight = qMax(1, list->sizeHintForRow(0));
    m.horizontalScrollBarHeight = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m.verticalScrollBarWidth = m.horizontalScrollBarHeight;
    m.dialogFrameHeight = list->frameWidth();
    m.dialogFrameWidth = 2 * list->frameWidth();
    // QRect::right() and bottom() name the last pixel inside, while the edges passed here lie one
    // past it: a cell at left 10 with width 50 has right() 59 and is passed as 60.
    Rect placed = PlaceValueList(Rect{c.left(), c.top(), c.right() + 1, c.bottom() + 1},
                                 view.viewport()->height(), count, m);
    list->setGeometry(placed.left, placed.top, placed.width(), placed.height());
    list->show();
    // Scrolling follows setGeometry and show, because the position depends on the list's final
    // height.
    list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtTop);
    list->setFocus(Qt::OtherFocusReason);
}
