#pragma once
// The header filter bar: one text box with a filter button per column, in a strip
// under the column header, each kept under its section through moves, resizes and
// horizontal scrolling. It keeps the texts in the view's HeaderFilterState and sends
// the three notices with the column index; the engine decides what they do.
#include <QWidget>
#include <utility>
#include <vector>

#include "engine/search/HeaderFilterState.h"
#include "engine/table/TableObserver.h"

class CMirelo01View;
class QLineEdit;
class QTimer;
class QToolButton;

class HeaderFilterBar : public QWidget, private mirelo::ITableObserver {
    Q_OBJECT
public:
    HeaderFilterBar(CMirelo01View& view, mirelo::HeaderFilterState& state);
    ~HeaderFilterBar() override;
    // True once after a column operation took away a column that had a filter text:
    // the remaining texts then hide fewer records.
    bool TakeLostFilterText() { return std::exchange(lostText_, false); }
    // While a change notice comes from a pause in typing (the user types on).
    bool Typing() const { return typing_; }

    // Shows the bar under the header (reserving its strip) or hides it.
    void ShowBar(bool on);
    // Empties every box without any notice (the texts are cleared by the engine).
    void ClearTextsQuietly();
    // The time from typing in a box to its change notice.
    void SetChangeDelay(int ms) { delayMs_ = ms; }

    QLineEdit* editor(int column) const;
    QToolButton* button(int column) const;
    // With regular expressions on, a box whose expression is in error turns red and
    // tells what is wrong in its tooltip (its text then filters nothing).
    void MarkProblems();

signals:
    void filterChanged(int column);
    void filterEditEnded(int column);
    void filterButtonClicked(int column);
    // The table's column count changed under the bar.
    void columnCountChanged();

protected:
    void changeEvent(QEvent* e) override;
    // Tab goes from box to box in the header's visual order (the view would take it
    // to move its current cell); past the last box the list gets the focus.
    bool focusNextPrevChild(bool next) override;
    // Enter ends a box's edit and nothing more: the view would edit the record.
    void keyPressEvent(QKeyEvent* e) override;

private:
    int RowHeight() const;
    struct Cell {
        QLineEdit* edit = nullptr;
        QToolButton* button = nullptr;
        QTimer* timer = nullptr;
    };
    void Rebuild();
    void Reposition();
    void UpdateTabOrder();
    void OnEdited(int column, const QString& text);
    void OnEditingFinished(int column);
    // The texts stay with their columns through column operations.
    void ColumnInserted(int columnIndex) override;
    void ColumnRemoved(int columnIndex) override;

    CMirelo01View& view_;
    mirelo::HeaderFilterState& state_;
    std::vector<Cell> cells_;  // by column index (the header's logical index)
    int delayMs_ = mirelo::kFilterChangeDelayMs;
    bool lostText_ = false;
    bool typing_ = false;
};
