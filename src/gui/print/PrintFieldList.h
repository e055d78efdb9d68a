#pragma once
// The list of column names in the Print Options dialog: multiple selection where
// a click toggles an item, each selected item drawn as a ticked box without
// highlight, so the selection reads as a list of check boxes.
#include <QListWidget>
#include <QStringList>
#include <vector>

class PrintFieldList : public QListWidget {
    Q_OBJECT
public:
    explicit PrintFieldList(QWidget* parent = nullptr);

    void SetItems(const QStringList& names, const std::vector<bool>& selected);
    std::vector<bool> Selection() const;
    // "All" and "None": every item at once, the scroll position kept.
    void SelectAllItems();
    void ClearAllItems();
};
