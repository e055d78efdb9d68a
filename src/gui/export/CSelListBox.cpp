/*
 * A list whose selection is the tick state: no separate flags are kept, so ticking, clearing and
 * reading all go through the selection model. TickDelegate only changes the drawing, turning the
 * selected state into a check box. The dialogs load their flags with SetColumns and take them back
 * with StoreTicks, item p matching flag p both ways.
 */
#include "gui/export/CSelListBox.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "gui/base/TextCodec.h"

namespace {

// Shows the selection as the item's check box and leaves out the highlight.
class TickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The selected state must be read before it is cleared below, or each box would be drawn
        // empty.
        const bool ticked = option->state & QStyle::State_Selected;
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = ticked ? Qt::Checked : Qt::Unchecked;
        option->state &= ~QStyle::State_Selected;
    }
};

}  // namespace

CSelListBox::CSelListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
    setUniformItemSizes(true);
    setItemDelegate(new TickDelegate(this));
}

// Names beyond the end of `ticked` start unticked. The selection is gathered first and applied in
// one step, replacing the old one.
void CSelListBox::SetItems(const QStringList& names, const std::vector<bool>& ticked) {
    clear();
    addItems(names);
    QItemSelection sel;
    for (int i = 0; i < count(); ++i)
        if (static_cast<size_t>(i) < ticked.size() && ticked[static_cast<size_t>(i)])
            sel.select(model()->index(i, 0), model()->index(i, 0));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the caret without touching the selection, so item 0 keeps the tick it was
    // given.
    if (count() > 0) selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

void CSelListBox::SetColumns(const mirelo::Table& table, const std::array<bool, mirelo::MAX_COLUMNS>& flags,
                             const TextCodec& codec) {
    // The flags array holds MAX_COLUMNS entries, so columns past that get no item.
    const int n = std::min(table.ColumnCount(), mirelo::MAX_COLUMNS);
    QStringList names;
    std::vector<bool> ticked(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
        names.push_back(codec.Decode(table.ColumnName(p)));
        ticked[static_cast<size_t>(p)] = flags[static_cast<size_t>(p)];
    }
    SetItems(names, ticked);
}

bool CSelListBox::IsTicked(int row) const {
    // A row outside the list has no item and counts as unticked.
    const QListWidgetItem* it = item(row);
    return it && it->isSelected();
}

std::vector<bool> CSelListBox::Ticked() const {
    std::vector<bool> out(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) out[static_cast<size_t>(i)] = IsTicked(i);
    return out;
}

void CSelListBox::StoreTicks(std::array<bool, mirelo::MAX_COLUMNS>& flags) const {
    // Flags past the last item keep their old values.
    for (int i = 0; i < count() && i < mirelo::MAX_COLUMNS; ++i) flags[static_cast<size_t>(i)] = IsTicked(i);
}

void CSelListBox::TickAll() {
    const int top = verticalScrollBar()->value();
    selectAll();
    verticalScrollBar()->setValue(top);
}

void CSelListBox::TickNone() {
    const int top = verticalScrollBar()->value();
    clearSelection();
    verticalScrollBar()->setValue(top);
}
