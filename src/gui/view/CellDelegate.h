#pragma once
// Paints table cells straight from the model's text: one look-up and one text
// draw per cell, instead of the stock delegate's style layout per cell.
#include <QStyledItemDelegate>

class TableModel;

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CellDelegate(TableModel& model, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    TableModel& model_;
};
