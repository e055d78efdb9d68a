/*
 * A list whose selection is its data: SetItems turns flags into selected items, and Selection
 * reads them back in the same order. The delegate changes only how a selected item is painted, not
 * the selection itself.
 */
#include "gui/print/PrintFieldList.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Draws the selection as the check state of the item.
class CheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Read before the flag is cleared below; in the other order each box would be drawn
        // unticked. Clearing it is what removes the highlight.
        const bool selected = option->state & QStyle::State_Selected;
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = selected ? Qt::Checked : Qt::Unchecked;
        option->state &= ~QStyle::State_Selected;
    }
};

}  // namespace

PrintFieldList::PrintFieldList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
    setUniformItemSizes(true);
    setItemDelegate(new CheckDelegate(this));
}

void PrintFieldList::SetItems(const QStringList& names, const std::vector<bool>& selected) {
    clear();
    addItems(names);
    // A flag list shorter than the names leaves the remaining items unselected: three names with
    // the flags true, false select only the first.
    for (int i = 0; i < count(); ++i)
        item(i)->setSelected(static_cast<size_t>(i) < selected.size() && selected[static_cast<size_t>(i)]);
    // Gives the keyboard a starting item. NoUpdate keeps this from changing the selection just
    // set.
    if (count() > 0) selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

// Gives one flag for each item, also when SetItems received fewer flags than names.
std::vector<bool> PrintFieldList::Selection() const {
    std::vector<bool> out(static_cast<size_t>(count()), false);
    for (int i = 0; i < count(); ++i) out[static_cast<size_t>(i)] = item(i)->isSelected();
    return out;
}

void PrintFieldList::SelectAllItems() {
    const int v = verticalScrollBar()->value();
    selectAll();
    verticalScrollBar()->setValue(v);
}

void PrintFieldList::ClearAllItems() {
    const int v = verticalScrollBar()->value();
    clearSelection();
    verticalScrollBar()->setValue(v);
}
