#pragma once
// The "Extended Sort" dialog: three keys, each a column (in display order; keys
// 2 and 3 also offer "- NONE -") with a comparison kind, and "Reverse" for the
// direction. "Sort" sorts the table by the choice; "Close" changes nothing.
#include <QDialog>
#include <array>

#include "engine/sort/SortCommands.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TextCodec;

class CExtSortDlg : public QDialog {
    Q_OBJECT
public:
    CExtSortDlg(mirelo::Table& table, const TextCodec& codec, QWidget* parent = nullptr);

    QComboBox* keyBox(int key) const { return keys_[static_cast<size_t>(key)]; }
    QComboBox* kindBox(int key) const { return kinds_[static_cast<size_t>(key)]; }
    QCheckBox* reverseBox() const { return reverse_; }
    QPushButton* sortButton() const { return sort_; }
    QPushButton* closeButton() const { return close_; }

    // What the controls show now, as the engine takes it.
    mirelo::ExtendedSortChoice Choice() const;

private:
    void OnSort();

    mirelo::Table& table_;
    std::array<QComboBox*, 3> keys_{};
    std::array<QComboBox*, 3> kinds_{};
    QCheckBox* reverse_;
    QPushButton* sort_;
    QPushButton* close_;
};
