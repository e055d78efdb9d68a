/*
 * Serves a vector of byte strings to Qt's item views. Each change of the vector is bracketed by
 * the begin and end calls through which views learn of it.
 */
#include "gui/base/ValueListModel.h"

ValueListModel::ValueListModel(const TextCodec& codec, QObject* parent)
    : QAbstractListModel(parent), codec_(codec) {}

void ValueListModel::SetValues(std::vector<std::string> values) {
    beginResetModel();
    values_ = std::move(values);
    endResetModel();
}

int ValueListModel::rowCount(const QModelIndex& parent) const {
    // Entries have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(values_.size());
}

QVariant ValueListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return codec_.Decode(values_[static_cast<size_t>(index.row())]);
        case Qt::SizeHintRole:
            // An empty QVariant makes the view work out the size itself.
            return itemSize_.isValid() ? QVariant(itemSize_) : QVariant();
        default:
            return {};
    }
}

bool ValueListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
    // Qt expects the last row inclusive: row 2 and count 3 announce 2 to 4.
    beginRemoveRows(parent, row, row + count - 1);
    values_.erase(values_.begin() + row, values_.begin() + row + count);
    endRemoveRows();
    return true;
}
