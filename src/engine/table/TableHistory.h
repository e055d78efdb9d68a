#pragma once
// The undo history of one table. Every change made through Table's mutators is
// recorded as a change of a step; a step is one user action (a Delete, a Replace
// All, a sort) that undoes and redoes as a whole.
//
// A step keeps only what it needs to go back: the old texts of the fields it
// changed, the records it removed (moved, not copied), the record numbers of a
// reordering, the old value of a name, width, order or sort state. Records are
// found again by their Id, so a step undone after a filter moved records around
// still reaches them, shown or hidden.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

class Table;
class Record;
struct RemovedRecords;
struct Column;
struct SortingState;

// The records a step touched, by id: some gathered while it applied, the rest
// lists the step holds anyway (read before the history changes again).
struct TouchedRecords {
    std::vector<uint32_t> ids;
    std::vector<std::span<const uint32_t>> held;
    // Set when the records of `held` (its only list) were left selected, and no
    // other record with a selection state, as the step put them back in one pass:
    // the first of them in the list, and how many.
    bool selected = false;
    size_t firstSelected = 0;
    bool empty() const {
        if (!ids.empty()) return false;
        for (auto h : held)
            if (!h.empty()) return false;
        return true;
    }
};

class TableHistory {
public:
    // What a change remembers; each kind can toggle the table between its state
    // before and after the change.
    class Change {
    public:
        virtual ~Change() = default;
        // Undo (`back`) or redo the change. Record ids touched go to `touched`.
        virtual void Apply(Table& t, bool back, TouchedRecords& touched) = 0;
        virtual size_t Bytes() const = 0;
        virtual std::string Name() const = 0;
        // The step is complete: what was reserved for more is given back.
        virtual void Done() {}
        // The records the change holds while they are out of the table.
        virtual void ForEachRecord(const std::function<void(Record&)>& /*f*/) {}
    };

    TableHistory();
    ~TableHistory();
    TableHistory(const TableHistory&) = delete;
    TableHistory& operator=(const TableHistory&) = delete;

    // ---- recording (called by Table) ----
    bool Recording() const { return applying_ == 0; }
    void BeginStep(std::string_view name);
    void EndStep(Table& t);
    bool StepOpen() const { return depth_ > 0; }
    // A step inside an open one only counts its depth, here in the header: a bulk
    // edit opens one for every field it changes. False when the step is the outer one.
    bool EnterNested(std::string_view name) {
        if (depth_ == 0 || (!name.empty() && open_->name.empty())) return false;
        ++depth_;
        return true;
    }
    bool LeaveNested() {
        if (depth_ < 2) return false;
        --depth_;
        return true;
    }
    void FieldChanging(uint32_t id, int column, std::string_view oldText);
    void RecordsInserted(const std::vector<uint32_t>& ids);
    // Records taken out of the table, with their places (they move into the step).
    void RecordsRemoved(RemovedRecords&& removed);
    // The ids of the records about to be reordered, in their order before.
    void RecordsReordering(std::vector<uint32_t>&& idsBefore);
    void ColumnInserted(int columnIndex, int displayPosition);
    void ColumnRemoving(const Table& t, int columnIndex);
    void ColumnNameChanging(int columnIndex, std::string_view oldName);
    void ColumnWidthChanging(int columnIndex, int oldWidth);
    void ColumnOrderChanging(const std::vector<int>& oldOrder);
    void SortingChanging(const SortingState& old);

    // ---- using it ----
    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ < steps_.size(); }
    std::string UndoName() const;  // the step's name, "" when none
    std::string RedoName() const;
    // Undo or redo one step; the ids of the records it touched come back.
    TouchedRecords Undo(Table& t);
    TouchedRecords Redo(Table& t);
    void Clear();
    size_t StepCount() const { return steps_.size(); }
    // Every record the history holds out of the table (removed ones, kept for undo
    // or redo), for a pass that moves their bytes.
    void ForEachRecord(const std::function<void(Record&)>& f);

    // ---- the modified state and memory ----
    void MarkSaved() { savedIndex_ = static_cast<long>(index_); }
    void ForgetSaved() { savedIndex_ = -1; }
    bool AtSaved() const { return savedIndex_ == static_cast<long>(index_); }
    // 0: the default, a quarter of `tableBytes` or 256 MB, whichever is larger.
    // A lower limit lets the oldest steps go at once.
    void SetLimit(size_t bytes) {
        limit_ = bytes;
        Trim();
    }
    void SetTableBytes(size_t bytes) {
        tableBytes_ = bytes;
        Trim();
    }
    size_t Limit() const;
    size_t Bytes() const { return bytes_; }

private:
    class FieldsChange;
    class RecordsChange;
    class ReorderChange;
    class ColumnChange;
    class ValueChange;
    // The table's own storage, for the changes that move records about.
    // Sort keys as a step found them, unchecked: undo puts back the column a key names
    // only after the key (a step's changes are undone last first).
    static void RestoreSorting(Table& t, const SortingState& keys);
    static std::vector<Record>& ListOf(Table& t);
    static std::vector<Record>& HiddenOf(Table& t);
    static uint32_t IdLimit(const Table& t);  // every id is below it

    struct Step {
        std::string name;
        std::vector<std::unique_ptr<Change>> changes;
        size_t bytes = 0;
    };
    Change* Last() const;
    void Add(std::unique_ptr<Change> c);
    void Trim();
    TouchedRecords Apply(Table& t, Step& s, bool back);

    std::deque<Step> steps_;
    size_t index_ = 0;     // steps_[0, index_) are done
    long savedIndex_ = 0;  // index_ of the state saved last, -1: none reachable
    std::unique_ptr<Step> open_;
    FieldsChange* openFields_ = nullptr;  // the open step's field change, while it is the last one
    int depth_ = 0;
    int applying_ = 0;
    size_t bytes_ = 0;
    size_t limit_ = 0;
    size_t tableBytes_ = 0;
};

}  // namespace mirelo
