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

#include "app/Messages.h"
#include "table/FileFormat.h"
#include "table/Progress.h"
#include "table/Record.h"
#include "table/TableObserver.h"

namespace mirelo {

constexpr int MAX_COLUMNS = 250;
constexpr size_t kMaxNameRead = 254;   // a column name reads back through a 255-byte buffer
constexpr size_t kMaxHeaderName = 255; // header names are cut to this when loaded

struct Column {
    std::string name;
    int width = 0;  // pixels
};

class Table {
public:
    Table();
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // ---- talking to the user and to the view ----
    void SetMessages(IMessages* m) { messages_ = m; }
    IMessages& Messages() const { return messages_ ? *messages_ : SilentMessages::Instance(); }
    void SetProgressSink(IProgressSink* p) { progressSink_ = p; }
    IProgressSink* ProgressSink() const { return progressSink_; }
    void SetObserver(ITableObserver* o) { observer_ = o; }
    ITableObserver& Observer() const { return observer_ ? *observer_ : nullObserver_; }
    // Width of a text in the table font; the GUI sets its font metrics here.
    std::function<int(std::string_view)> textWidth;

    // ---- records ----
    int RecordCount() const { return static_cast<int>(records_.size()); }
    Record& RecordAt(int index) { return records_[static_cast<size_t>(index)]; }
    const Record& RecordAt(int index) const { return records_[static_cast<size_t>(index)]; }
    // Inserts a record of `fields` at `index` (at or beyond the end appends).
    // 0, or -1 (memory) / -2 (insert refused) after showing the messages.
    int InsertRecord(int index, std::span<const std::string_view> fields);
    int InsertRecord(int index, Record&& record);
    // Bulk append for loading and import: no messages, one notification.
    void AppendRecords(std::vector<Record>&& batch);
    // Removes one row and hands its record over (selection and focus follow).
    Record TakeRecord(int index);
    void EraseRecord(int index) { (void)TakeRecord(index); }
    // Direct access for algorithms that reorder or filter in bulk. They must call
    // Resync() afterwards, which recounts the selection and finds focus and mark.
    std::vector<Record>& Records() { return records_; }
    const std::vector<Record>& Records() const { return records_; }
    void Resync();
    // Keeps bytes alive that borrowed records point into (file buffers, arenas).
    void KeepAlive(std::shared_ptr<const void> storage) { storage_.push_back(std::move(storage)); }
    const std::vector<std::shared_ptr<const void>>& Storage() const { return storage_; }
    // Frees every record, the hidden ones too, and deletes all columns.
    void ClearTable();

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
    int DefaultColumnWidth(std::string_view name) const;  // name width + 20
    // Builds the columns of a fresh table. No names and `newDocument`: one column
    // "New"; returns true then, asking the caller to open the header editor.
    bool CreateColumns(const std::vector<std::string>& names, bool newDocument = false);
    // Low-level column changes that keep every record (hidden ones too) at
    // ColumnCount fields; sort, filter and flag bookkeeping is the caller's.
    void InsertColumnAt(int columnIndex, Column column, int displayPosition,
                        std::string_view fill = {});
    void RemoveColumnAt(int columnIndex);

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

    // ---- notifications for bulk changes ----
    class ResetScope {
    public:
        explicit ResetScope(Table& t) : t_(t) { t_.Observer().BeginReset(); }
        ~ResetScope() {
            t_.Resync();
            t_.Observer().EndReset();
        }
        ResetScope(const ResetScope&) = delete;
        ResetScope& operator=(const ResetScope&) = delete;
    private:
        Table& t_;
    };
    void NotifyRowsChanged(int first, int last) { Observer().RowsChanged(first, last); }

    // ---- shared per-table state ----
    bool tableReady = false;
    std::vector<Record> hiddenRecords;  // taken out of the list by the header filter
    int filterMode = 0;                 // 0 none, 1 header filter bar, 2 extended filter
    std::array<int, 3> sortColumns{-1, -1, -1};  // column indexes of keys 1..3
    std::array<int, 3> sortKinds{1, 1, 1};
    bool sortDescending = false;
    std::array<bool, MAX_COLUMNS> exportColumnFlags;  // by display position
    std::array<bool, MAX_COLUMNS> printColumnFlags;   // by display position
    int lastClickRow = -1;  // -2: the header
    int lastClickColumn = -1;
    // Per document.
    int saveFormat = 0;  // 0 Standard, 1 Extra, 2 CSV + CSV1
    bool modified = false;
    // The document's own file format, taken when it opens (defaults for a new table).
    FileFormat fileFormat;
    // What the file was when it was read, so that a save writes back unchanged
    // parts as they were: records that still have their original bytes, and the
    // header line while the header the rules would write is still the same.
    struct Origin {
        bool valid = false;
        FormatChars chars;       // the characters it was read with
        int columns = 0;
        std::string headerLine;  // as read, line end included
        std::string headerText;  // as the rules wrote it right after the load
        FormatChars configured;  // the characters asked for
        bool charsDetected = false;  // other characters read the file clearly better and were taken
    };
    Origin origin;

private:
    void ShiftCachesForInsert(int index);
    void ShiftCachesForRemove(int index);

    std::vector<Record> records_;
    std::vector<Column> columns_;
    std::vector<int> order_;  // display position -> column index
    std::vector<std::shared_ptr<const void>> storage_;
    int selectedCount_ = 0;
    int focused_ = -1;
    int mark_ = -1;
    IMessages* messages_ = nullptr;
    IProgressSink* progressSink_ = nullptr;
    ITableObserver* observer_ = nullptr;
    static inline ITableObserver nullObserver_{};
};

}  // namespace mirelo
