#pragma once
// A read-only list over a column's values kept as bytes: each text is decoded only
// when the list shows it, so a list of a million values costs no more than its
// vector. Every entry has the same size.
#include <QAbstractListModel>
#include <QSize>
#include <string>
#include <vector>

#include "gui/base/TextCodec.h"

class ValueListModel : public QAbstractListModel {
    Q_OBJECT
public:
    ValueListModel(const TextCodec& codec, QObject* parent);

    void SetValues(std::vector<std::string> values);
    const std::vector<std::string>& Values() const { return values_; }
    const std::string& Bytes(int row) const { return values_[static_cast<size_t>(row)]; }
    // The size of every entry; none (the default) leaves it to the view.
    void SetItemSize(QSize size) { itemSize_ = size; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Lets a combo box empty its list.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    TextCodec codec_;
    std::vector<std::string> values_;
    QSize itemSize_;
};
