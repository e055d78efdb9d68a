#pragma once
// The records of one document in list order, its columns, and the per-table state
// that the other subsystems share (sort keys, filter state, export and print
// column choices, the last context-menu cell, save variant, modified flag).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Messages.h"
#include "engine/base/Progress.h"
#include "engine/table/FileFormat.h"
#include "engine/table/FileStamp.h"
#include "engine/table/Record.h"
#include "engine/table/TableHistory.h"
#include "engine/table/TableObserver.h"

namespace mirelo {

struct WrittenLines;
struct FileIdentity;

constexpr int MAX_COLUMNS = 250;
constexpr size_t kMaxNameRead = 254;    // a column name reads back through a 255-byte buffer
constexpr size_t kMaxHeaderName = 255;  // header names are cut to this when loaded

struct Column {
    std::string name;
    int width = 0;  // pixels
};

// Sort keys 1..3 (column indexes, -1 empty), their kinds and the direction.
struct SortingState {
    std::array<int, 3> columns{-1, -1, -1};
    std::array<int, 3> kinds{1, 1, 1};
    bool descending = false;
    bool operator==(const SortingState&) const = default;
};

using ColumnFlags = std::array<bool, MAX_COLUMNS>;  // by display position

// Every change to the records, the columns and the per-table state goes through
// the mutators below: each one marks the table modified (when the data changed)
// and tells the observers, so a view and a history can follow every change.
class Table {
public:
    Table();
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // ---- talking to the user and to the views ----
    void SetMessages(IMessages* m) { messages_ = m; }
    IMessages& Messages() const { return messages_ ? *messages_ : SilentMessages::Instance(); }
    void SetProgressSink(IProgressSink* p) { progressSink_ = p; }
    IProgressSink* ProgressSink() const { return progressSink_; }
    void AddObserver(ITableObserver* o);
    void RemoveObserver(ITableObserver* o);
    // Width of a text in the table font; the GUI sets its font metrics here.
    std::function<int(std::string_view)> textWidth;

    // ---- records ----
    int RecordCount() const { return static_cast<int>(records_.size()); }
    const Record& RecordAt(int index) const { return records_[static_cast<size_t>(index)]; }
    const std::vector<Record>& Records() const { return records_; }
    // Stores one field; false (nothing changed) when the cell does not exist.
    // `text` may point into the record itself.
    bool SetField(int row, int column, std::string_view text);
    // Replaces all fields of a record.
    bool SetFields(int row, std::span<const std::string_view> fields);
    // Inserts a record of `fields` at `index` (at or beyond the end appends).
    // 0, or -1 (memory) / -2 (insert refused) after showing the messages.
    int InsertRecord(int index, std::span<const std::string_view> fields);
    int InsertRecord(int index, Record&& record);
    // Bulk append for loading and import: no messages, one notification.
    void AppendRecords(std::vector<Record>&& batch);
    // Room for `count` records in all, so batches appended later do not regrow.
    void ReserveRecords(size_t count);
    // Removes one row and hands its record over (selection and focus follow).
    Record TakeRecord(int index);
    void EraseRecord(int index) { (void)TakeRecord(index); }
    // Removes every selected record in one pass; the list index of the first one
    // removed, or -1 when none was selected.
    int RemoveSelectedRecords();
    // Puts the records into `order` (new position i holds old record order[i]);
    // false when memory ran out, the records then stay as they were.
    bool PermuteRecords(std::vector<uint32_t> order);
    void SwapRecords(int a, int b);
    // Keeps bytes alive that borrowed records point into (file buffers, arenas).
    void KeepAlive(std::shared_ptr<const void> storage) { storage_.push_back(std::move(storage)); }
    const std::vector<std::shared_ptr<const void>>& Storage() const { return storage_; }
    // Frees every record, the hidden ones too, and deletes all columns.
    void ClearTable();

    // ---- records a filter took out of the list ----
    const std::vector<Record>& HiddenRecords() const { return hidden_; }
    int HiddenCount() const { return static_cast<int>(hidden_.size()); }
    // List records whose `keep` entry is 0 go, in list order, behind the hidden
    // ones. Returns how many stayed; -1 (nothing moved) when memory ran out.
    int HideRecords(std::span<const uint8_t> keep);
    // The hidden records come back in front of the list (`toFront`) or behind it.
    // -1 (nothing moved) when memory ran out.
    int UnhideRecords(bool toFront);
    // The hidden records are dropped (a filtered save wrote the list alone); one
    // step of the history, whose undo puts them back behind the list.
    void DiscardHiddenRecords();
    int FilterMode() const { return filterMode_; }  // 0 none, 1 header filter bar, 2 extended filter
    void SetFilterMode(int mode) { filterMode_ = mode; }

    // ---- columns ----
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    // Name at a display position, at most 254 characters.
    std::string ColumnName(int displayPosition) const;
    int DisplayToColumnIndex(int displayPosition) const;
    int ColumnIndexToDisplayPosition(int columnIndex) const;  // 0 when not found
    const Column& ColumnAt(int columnIndex) const { return columns_[static_cast<size_t>(columnIndex)]; }
    const std::vector<Column>& Columns() const { return columns_; }
    const std::vector<int>& ColumnOrder() const { return order_; }
    bool SetColumnOrder(const std::vector<int>& order);  // false unless a permutation
    void MoveColumn(int fromPosition, int toPosition);
    void SetColumnName(int columnIndex, std::string_view name);
    void SetColumnWidth(int columnIndex, int width);
    // The user dragged a column in the view's header: a change like any other (a
    // save writes the new order), one step of the history.
    bool ReorderColumnsInView(const std::vector<int>& order);
    // The user dragged a header divider: the layout follows, but the document does
    // not count as changed.
    void ResizeColumnInView(int columnIndex, int width);
    int DefaultColumnWidth(std::string_view name) const;  // name width + 20
    // Builds the columns of a fresh table. No names and `newDocument`: one column
    // "New"; returns true then, asking the caller to open the header editor.
    bool CreateColumns(const std::vector<std::string>& names, bool newDocument = false);
    // Column changes that keep every record (hidden ones too) at ColumnCount
    // fields; sort, filter and flag bookkeeping is the caller's.
    void InsertColumnAt(int columnIndex, Column column, int displayPosition, std::string_view fill = {});
    void RemoveColumnAt(int columnIndex);
    // Every record (hidden ones too) gets field `source` copied into `target`.
    void CopyColumnFields(int source, int target);
    // Field `first` of every record (hidden ones too) becomes first + " " + second.
    void JoinColumnFields(int first, int second);

    // ---- selection, focus, mark ----
    bool IsSelected(int index) const { return records_[static_cast<size_t>(index)].Selected(); }
    void SetSelected(int index, bool on);
    int SelectedCount() const { return selectedCount_; }
    std::vector<int> SelectedIndices() const;  // in list order
    void SelectAll();
    void DeselectAll();  // focus stays
    int FocusedIndex() const { return focused_; }
    void SetFocus(int index);  // -1: none
    int SelectionMark() const { return mark_; }
    void SetSelectionMark(int index);
    // Selects, focuses and marks the row, and asks the view to show it (scroll
    // non-zero: bring it to the top; bit 15 set: one row above it stays in view).
    void SelectAndShow(int index, int scroll);
    // Asks the views to bring a row into sight without changing the selection.
    void ShowRow(int index, int scroll);

    // ---- notifications for bulk changes ----
    // Many changes in a row reach the views as one reset.
    class ResetScope {
    public:
        explicit ResetScope(Table& t) : t_(t) { t_.BeginReset(); }
        ~ResetScope() { t_.EndReset(); }
        ResetScope(const ResetScope&) = delete;
        ResetScope& operator=(const ResetScope&) = delete;

    private:
        Table& t_;
    };
    // Changes inside only change how the table is shown (a re-sort after a filter,
    // a dragged header): the document keeps its modified state.
    class LayoutScope {
    public:
        explicit LayoutScope(Table& t) : t_(t), was_(t.modified_) { ++t_.layoutDepth_; }
        ~LayoutScope() {
            --t_.layoutDepth_;
            t_.SetModified(was_);
        }
        LayoutScope(const LayoutScope&) = delete;
        LayoutScope& operator=(const LayoutScope&) = delete;

    private:
        Table& t_;
        bool was_;
    };
    bool InLayoutChange() const { return layoutDepth_ > 0; }
    // ---- undo and redo ----
    // A table keeps no history until asked to (the command line needs none).
    void EnableHistory(bool on);
    bool HistoryEnabled() const { return history_ != nullptr; }
    const TableHistory* History() const { return history_.get(); }
    bool CanUndo() const { return history_ && history_->CanUndo(); }
    bool CanRedo() const { return history_ && history_->CanRedo(); }
    std::string UndoName() const { return history_ ? history_->UndoName() : std::string(); }
    std::string RedoName() const { return history_ ? history_->RedoName() : std::string(); }
    // Undo or redo one step: the records it touched end up selected, the first
    // focused and shown. False when there was nothing to do.
    bool Undo();
    bool Redo();
    void ClearHistory();
    // Bytes the history may hold (0: a quarter of the file or 256 MB, the larger).
    void SetHistoryLimit(size_t bytes);
    void SetHistoryTableBytes(size_t bytes);
    // Everything changed inside is one step of the history, named `name` (the
    // outermost name given wins; without one the step names itself by what it did).
    class Step {
    public:
        explicit Step(Table& t, std::string_view name = {}) : t_(t) { t_.BeginStep(name); }
        ~Step() { t_.EndStep(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Table& t_;
    };
    // Changes inside make no step (loading a file builds the table, not an edit).
    class UnrecordedScope {
    public:
        explicit UnrecordedScope(Table& t) : t_(t) { ++t_.unrecorded_; }
        ~UnrecordedScope() { --t_.unrecorded_; }
        UnrecordedScope(const UnrecordedScope&) = delete;
        UnrecordedScope& operator=(const UnrecordedScope&) = delete;

    private:
        Table& t_;
    };

    // Asks the views to draw rows again (nothing changed in the data).
    void NotifyRowsChanged(int first, int last);
    // Fields changed inside are not told to the views one by one: the caller tells
    // them of the whole range once it is done (a Replace All over a million fields).
    class QuietRowsScope {
    public:
        explicit QuietRowsScope(Table& t) : t_(t) { ++t_.quietRows_; }
        ~QuietRowsScope() { --t_.quietRows_; }
        QuietRowsScope(const QuietRowsScope&) = delete;
        QuietRowsScope& operator=(const QuietRowsScope&) = delete;

    private:
        Table& t_;
    };

    // ---- sort state ----
    const SortingState& Sorting() const { return sort_; }
    const std::array<int, 3>& SortColumns() const { return sort_.columns; }
    const std::array<int, 3>& SortKinds() const { return sort_.kinds; }
    bool SortDescending() const { return sort_.descending; }
    // Columns outside the table become -1, kinds outside 1..9 become 1.
    void SetSorting(const SortingState& keys);

    // ---- per-table choices and state ----
    bool TableReady() const { return tableReady_; }
    void SetTableReady(bool ready) { tableReady_ = ready; }
    const ColumnFlags& ExportColumnFlags() const { return exportColumnFlags_; }
    void SetExportColumnFlags(const ColumnFlags& flags) { exportColumnFlags_ = flags; }
    void SetExportColumnFlag(int displayPosition, bool on);
    const ColumnFlags& PrintColumnFlags() const { return printColumnFlags_; }
    void SetPrintColumnFlags(const ColumnFlags& flags) { printColumnFlags_ = flags; }
    // The cell of the last click or context menu (row -2: the header).
    int LastClickRow() const { return lastClickRow_; }
    int LastClickColumn() const { return lastClickColumn_; }
    void SetLastClick(int row, int column) {
        lastClickRow_ = row;
        lastClickColumn_ = column;
    }
    int SaveFormat() const { return saveFormat_; }  // 0 Standard, 1 Extra, 2 CSV + CSV1
    void SetSaveFormat(int format) { saveFormat_ = format; }
    bool Modified() const { return modified_; }
    // The table now matches its file (loaded or saved).
    void MarkSaved();
    // Counts as changed though no data changed (a new table, an edited filter text).
    void MarkModified();

    // The document's own file format, taken when it opens (defaults for a new table).
    FileFormat fileFormat;
    // For a table of records copied from `source`, its columns in the display order of
    // `source`: the file form of `source` (its records' bytes are in it, and a save
    // writes them as their file had them) and its column widths.
    void TakeFileFormOf(const Table& source);
    // The file as the table last read or saved it (unknown for a new table).
    FileStamp fileStamp;
    // What the file was when it was read, so that a save writes back unchanged
    // parts as they were: records that still have their original bytes, and the
    // header line while the header the rules would write is still the same.
    struct Origin {
        bool valid = false;
        FormatChars chars;  // the characters it was read with
        int columns = 0;
        std::string headerLine;         // as read, line end included
        std::string headerText;         // as the rules wrote it right after the load
        FormatChars configured;         // the characters asked for
        bool charsDetected = false;     // other characters read the file clearly better and were taken
        bool encodingFromFile = false;  // a byte order mark or the bytes chose the encoding, not the default
    };
    Origin origin;

private:
    friend class TableHistory;
    friend void AdoptSavedFile(Table& table, const std::string& path, const WrittenLines& lines,
                               uint64_t fileBytes, const FileIdentity& written, size_t copyAtMost);
    void BeginStep(std::string_view name) {
        if (TableHistory* h = Rec(); h && h->EnterNested(name)) return;
        BeginOuterStep(name);
    }
    void EndStep() {
        if (history_ && history_->Recording() && history_->LeaveNested()) return;
        EndOuterStep();
    }
    void BeginOuterStep(std::string_view name);
    void EndOuterStep();
    // The history when this change is to be recorded, else null.
    TableHistory* Rec() const {
        return history_ && unrecorded_ == 0 && layoutDepth_ == 0 && history_->Recording() ? history_.get()
                                                                                          : nullptr;
    }
    void GiveId(Record& r) { r.id_ = nextId_++; }
    bool ApplyHistory(bool back);
    void SelectTouched(TouchedRecords& touched, uint32_t focusedId, int& first);
    template <class F>
    void Notify(F&& f) {
        for (ITableObserver* o : observers_) f(*o);
    }
    // Resets nest: the views hear the outermost pair only.
    void BeginReset();
    void EndReset();
    void Resync();
    void SetModified(bool on);
    void Changed() {
        if (layoutDepth_ == 0) SetModified(true);
    }
    void ShiftCachesForInsert(int index);
    void ShiftCachesForRemove(int index);

    std::vector<Record> records_;
    std::vector<Record> hidden_;
    std::vector<Column> columns_;
    std::vector<int> order_;  // display position -> column index
    std::vector<std::shared_ptr<const void>> storage_;
    int selectedCount_ = 0;
    int focused_ = -1;
    int mark_ = -1;
    int resetDepth_ = 0;
    bool countsKnown_ = false;  // selection counts, focus and mark set by hand: the reset's end keeps them
    int layoutDepth_ = 0;
    int unrecorded_ = 0;
    int quietRows_ = 0;
    uint32_t nextId_ = 1;
    std::unique_ptr<TableHistory> history_;
    SortingState sort_;
    int filterMode_ = 0;
    bool tableReady_ = false;
    ColumnFlags exportColumnFlags_;
    ColumnFlags printColumnFlags_;
    int lastClickRow_ = -1;
    int lastClickColumn_ = -1;
    int saveFormat_ = 0;
    bool modified_ = false;
    IMessages* messages_ = nullptr;
    IProgressSink* progressSink_ = nullptr;
    std::vector<ITableObserver*> observers_;
};

}  // namespace mirelo
