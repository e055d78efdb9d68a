#pragma once
// The list of column names with a check box before each: multiple selection in
// which a click toggles an item, a selected item drawn as a ticked box without
// highlight. Items stand for display positions, so the export, print and
// duplicate dialogs can read and store their per-position flags through it.
#include <QListWidget>
#include <QStringList>
#include <array>
#include <vector>

#include "engine/table/Table.h"

class TextCodec;

class CSelListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CSelListBox(QWidget* parent = nullptr);

    // One item per name, ticked where `ticked` says; the caret on item 0.
    void SetItems(const QStringList& names, const std::vector<bool>& ticked);
    // The table's column names in display order, item p ticked when flag p is set.
    void SetColumns(const mirelo::Table& table, const std::array<bool, mirelo::MAX_COLUMNS>& flags,
                    const TextCodec& codec);

    bool IsTicked(int item) const;
    std::vector<bool> Ticked() const;
    // Writes the ticks back: flag p = item p ticked, for every item.
    void StoreTicks(std::array<bool, mirelo::MAX_COLUMNS>& flags) const;

    // "All" and "None": every item at once, without scrolling the list.
    void TickAll();
    void TickNone();
};
