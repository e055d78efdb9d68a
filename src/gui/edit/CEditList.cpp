#include "gui/edit/CEditList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include "engine/edit/ColumnValueList.h"
#include "gui/base/WaitCursor.h"
#include "gui/edit/EditContext.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

CEditList::CEditList(CMirelo01View& view, int row, int column)
    : QListWidget(view.viewport()), view_(view), row_(row), column_(column) {
    setFont(view.font());
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::StyledPanel);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { Finish(true); });
}

std::string CEditList::ItemBytes(const QListWidgetItem& item) const {
    const QVariant bytes = item.data(Qt::UserRole);
    if (!bytes.isValid()) return CodecOf(view_).Encode(item.text());
    const QByteArray b = bytes.toByteArray();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

void CEditList::Finish(bool accept) {
    if (finished_) return;
    finished_ = true;
    if (accept && currentItem())
        AcceptColumnValue(view_.table(), Cell{row_, column_}, ItemBytes(*currentItem()));
    hide();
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
            QListWidget::keyPressEvent(e);
    }
}

void CEditList::focusOutEvent(QFocusEvent* e) {
    QListWidget::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason) Finish(false);
}

void StartInListEditor(CMirelo01View& view, int row, int column) {
    Table& t = view.table();
    if (row < 0 || column < 0 || row >= t.RecordCount() || column >= t.ColumnCount()) return;
    for (CEditList* open : view.viewport()->findChildren<CEditList*>())
        if (open->isVisible()) return;
    std::vector<std::string> values;
    const QModelIndex idx = view.model()->index(row, column);
    {
        WaitCursor wait;
        t.DeselectAll();
        t.SelectAndShow(row, 0);
        view.SyncSelectionFromEngine();
        view.scrollTo(idx);
        values = CollectColumnValues(t, column);
    }
    if (values.empty()) return;

    auto* list = new CEditList(view, row, column);
    const TextCodec& codec = CodecOf(view);
    QFontMetrics fm(list->font());
    int widest = 0;
    for (const std::string& v : values) {
        QString text = codec.Decode(v);
        widest = qMax(widest, fm.horizontalAdvance(text));
        // The entry keeps the value's bytes: text the encoding cannot show comes back whole.
        auto* item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, QByteArray(v.data(), static_cast<qsizetype>(v.size())));
    }
    const std::string current(t.RecordAt(row).Field(static_cast<size_t>(column)));
    const int pre = ColumnValuePreselection(values, current);
    list->setCurrentRow(pre);
    list->scrollToItem(list->item(pre), QAbstractItemView::PositionAtTop);

    const QRect c = view.visualRect(idx);
    ValueListMetrics m;
    m.itemHeight = qMax(1, list->sizeHintForRow(0));
    m.horizontalScrollBarHeight = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m.verticalScrollBarWidth = m.horizontalScrollBarHeight;
    m.dialogFrameHeight = list->frameWidth();
    m.dialogFrameWidth = 2 * list->frameWidth();
    Rect placed = PlaceValueList(Rect{c.left(), c.top(), c.right() + 1, c.bottom() + 1},
                                 view.viewport()->height(), static_cast<int>(values.size()), m);
    list->setGeometry(placed.left, placed.top, placed.width(), placed.height());
    list->horizontalScrollBar()->setRange(
        0, qMax(0, widest + 3 * list->frameWidth() - list->viewport()->width()));
    list->show();
    list->setFocus(Qt::OtherFocusReason);
}
