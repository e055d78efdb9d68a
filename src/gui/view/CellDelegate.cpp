/*
 * Draws one table cell in layers: selection background, then the text cut to fit, then a dotted
 * focus frame. The index is turned into a record first, because selection and text are looked up
 * by record, not by view row.
 */
#include "gui/view/CellDelegate.h"

#include <QPainter>

#include "gui/view/TableModel.h"

namespace {
constexpr int kTextMargin = 4;
}

CellDelegate::CellDelegate(TableModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

void CellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The table owns the selection; Qt's selection model may hold only part of it.
    const mirelo::Table& t = model_.table();
    const int record = model_.RecordOf(index);
    // The range test must come before IsSelected, so an index with no record behind it paints as
    // unselected.
    const bool selected = record >= 0 && record < t.RecordCount() && t.IsSelected(record);
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    if (selected) p->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    QString text = model_.CellText(record, index.column());
    if (!text.isEmpty()) {
        QRect r = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
        // The first test is a cheap guess that spares measuring very long texts: 100 characters
        // averaging 6 pixels give 300, so a 200-pixel cell goes straight to eliding.
        const QFontMetrics& fm = option.fontMetrics;
        // Only a text that does not fit pays for the ellipsis.
        if (text.size() * fm.averageCharWidth() / 2 > r.width() || fm.horizontalAdvance(text) > r.width())
            text = fm.elidedText(text, Qt::ElideRight, r.width());
        p->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    if (option.state & QStyle::State_HasFocus) {
        QPen pen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text), 1,
                 Qt::DotLine);
        p->save();
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence the
        // -1.
        p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        p->restore();
    }
}
