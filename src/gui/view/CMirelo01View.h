#pragma once
// The table view of one document: a QTableView over the engine table, with the
// keyboard, mouse, wheel and context-menu rules of the program. The table owns
// the selection, focus and mark; the view mirrors them both ways.
//
// A table too tall for Qt's int pixel positions is shown through the model's window
// of records (see TableModel). Qt's own vertical scroll bar then scrolls the rows of
// the window and lies under a record bar spanning all records; the view keeps the
// two in step and moves the window when the user scrolls near its ends or jumps
// (the bar's thumb, Ctrl+Home/End, a record brought into view by a command).
#include <QKeySequence>
#include <QSet>
#include <QTableView>
#include <functional>
#include <utility>
#include <vector>

#include "gui/view/TableModel.h"
#include "gui/view/ViewState.h"

class CommandTable;
class GuiContext;
class QMenu;
class QScrollBar;
class TableHeader;

class CMirelo01View : public QTableView {
    Q_OBJECT
public:
    CMirelo01View(GuiContext& context, mirelo::Table& table, QWidget* parent = nullptr);
    ~CMirelo01View() override;

    mirelo::Table& table() const { return table_; }
    TableModel* tableModel() const { return model_; }
    TableHeader* tableHeader() const { return header_; }
    GuiContext& context() const { return context_; }
    // What the features keep for this view (its print options, ...).
    ViewState& State() { return state_; }

    // Runs the view's entry of `id` in the program's command table; false when the
    // command is not the view's to carry out.
    bool HandleCommand(int id);
    bool Handles(int id) const;
    // Carries out `id` on the next turn of the event loop (here, or through the frame).
    void PostCommand(int id);
    // An in-place field editor is open on a cell.
    bool EditorOpen() const { return state() == QAbstractItemView::EditingState; }
    // Stores what the open on-site editor holds and closes it (nothing when none is open).
    void CommitEditor();
    // Commands that act on the open editor itself instead of on the records.
    static bool EditorOwnCommand(int id);
    // Opens the on-site editor on the current cell: with `typed` in place of the text
    // (`replace`), or with the text kept and the caret at its end. False when it did not open.
    bool EditCurrentCell(const QString& typed, bool replace);
    // Replaces what a header click does (the sort by that column).
    void SetHeaderClickHandler(std::function<void(int column)> handler) { headerClick_ = std::move(handler); }

    // Around a load: the model resets once at the end, then the view restores the
    // header layout and the selection from the table.
    void BeginBulk();
    void EndBulk();

    // Re-reads the table font and text encoding from the program and shows row 0
    // again (what the frame does for every table after a font or preferences change).
    void RefreshTable();
    // The codec the table's bytes are shown in (the program's text encoding, also when it
    // changed since the view last painted).
    TextCodec Codec() const;
    // The encoding the table's bytes are shown in: the document's, or the preference.
    QString DocumentEncoding() const;
    void ApplyFont();

    // Writes the table's selection and focus into the view now (normally deferred
    // to the next turn of the event loop, so bulk changes are mirrored once).
    void SyncSelectionFromEngine();

    // A sort step with the wait cursor; the header marks and the commands follow.
    void RunSort(const std::function<void()>& sort);

    // The record shown in a view row, and the first record in sight (-1 for none).
    int RecordAtRow(int row) const { return row < 0 ? -1 : model_->RecordOf(row); }
    int TopRecord() const { return RecordAtRow(rowAt(0)); }
    // Brings `record` into the model's window (moving the window when it is near or
    // beyond its ends) and returns its index; invalid for no such record.
    QModelIndex RecordIndex(int record, int column);
    // Scrolls so that `record` is the top row.
    void ScrollToTopRecord(int record);
    // The bar the user scrolls the records with: the record bar while the model shows a
    // window, Qt's own bar otherwise.
    QScrollBar* RecordScrollBar() const;

    // The context-menu step before the menu shows: finds the cell under the global
    // point, stores lastClickRow/lastClickColumn and sortMenuCtrl, and returns
    // true for the column menu, false for the cell menu.
    bool PrepareContextMenu(const QPoint& globalPos, bool keyboard, bool ctrl);

    bool sortMenuCtrl = false;
    // True while the table holds a selection too scattered for Qt's selection model.
    bool SelectionDetached() const { return detached_; }

    // Reserves a strip of `height` pixels under the column header for `row` (the
    // filter bar, a child of the view) and keeps it placed there; null removes it.
    void SetHeaderRow(QWidget* row, int height);

signals:
    // A command for the frame to route (edit dialogs, record commands, ...).
    void commandRequested(int id);
    void headerClicked(int column);
    // Just before a context menu shows (its entries already enabled by the rules).
    void contextMenuAboutToShow(QMenu* menu);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyboardSearch(const QString&) override {}
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void childEvent(QChildEvent* e) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void Request(int id);
    void ShowContextMenu(const QPoint& globalPos, bool keyboard, bool ctrl);
    void ShowFocusedCellMenu();
    void EnableMenu(QMenu* menu);
    void ApplyColumnsFromTable();
    void OnModelReset();
    void OnQtSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnQtCurrentChanged(const QModelIndex& current);
    void OnEngineSelectionChanged();
    void OnShowRow(int index, int scroll);
    void OnSectionMoved();
    void OnSectionResized(int logical, int newSize);
    void OnSectionClicked(int logical);
    void FitColumnFromHeader(int logical);
    QItemSelectionModel::SelectionFlags AdjustSelectionCommand(const QModelIndex& index, const QEvent* event,
                                                               QItemSelectionModel::SelectionFlags cmd);
    void WatchChild(QWidget* w);
    void CloseEditor();
    void OnFontChanged();
    int KeyCommand(const QKeyEvent* e) const;
    void NoteMark(Qt::KeyboardModifiers mods);
    int LeftColumn() const;
    // The window of records: keeping the record bar on Qt's, and moving the window.
    void PlaceRecordBar();
    void UpdateRecordBar();
    void OnRowBarMoved();
    void OnRecordBarMoved(int top);
    int WindowBaseFor(int first, int last) const;
    bool KeepInWindow(int first, int last);
    void AfterWindowMoved();
    void RecenterWindow();

    GuiContext& context_;
    mirelo::Table& table_;
    ViewState state_;
    TableModel* model_ = nullptr;
    TableHeader* header_ = nullptr;
    std::function<void(int)> headerClick_;
    QString encodingName_;
    // More runs of selected rows than this stay in the table only (see SyncSelectionFromEngine).
    static constexpr size_t kMaxMirroredRuns = 256;
    QSet<QWidget*> watched_;  // children whose unhandled keys reach the view
    bool keyFromChild_ = false;
    bool detached_ = false;  // the table's selection is not mirrored in Qt's
    bool syncing_ = false;   // writing the table's selection into Qt
    bool syncPending_ = false;
    bool headerSync_ = false;  // writing the table's column layout into the header
    QWidget* headerRow_ = nullptr;
    int headerRowHeight_ = 0;
    bool placingRow_ = false;
    QScrollBar* recordBar_ = nullptr;
    bool barSync_ = false;          // writing one bar from the other
    bool recenterPending_ = false;  // a look at the window's ends is queued
};

// The view's own entries in the program's command table (Select All).
void AddViewCommands(CommandTable& table);
