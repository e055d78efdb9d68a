/*
 * Keeps the records, columns, sort state and selection of a document and tells observers about
 * changes. An edit typically opens a Step, gives the old values to the history returned by Rec(),
 * changes the data, calls Changed and then notifies. Bulk changes run in a reset, whose end
 * recounts the selection unless countsKnown_ says that it is already right. selectedCount_,
 * focused_ and mark_ cache flags stored in the records, so code that moves records must shift or
 * recount them. Records hidden by the filter sit in hidden_, and edits to the fields of a whole
 * column cover both lists.
 */
#include "engine/table/Table.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "engine/base/Parallel.h"
#include "engine/base/Strings.h"
#include "engine/table/ApplyOrder.h"
#include "engine/table/RemoveRecords.h"

namespace mirelo {

Table::Table() {
    exportColumnFlags_.fill(true);
    printColumnFlags_.fill(true);
}

Table::~Table() = default;

void Table::AddObserver(ITableObserver* o) {
    // A null or an already registered observer is ignored, so nobody is notified twice and one
    // RemoveObserver is enough.
    if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void Table::RemoveObserver(ITableObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void Table::SetModified(bool on) {
    // Observers hear of a change only, not of a repeated setting.
    if (modified_ == on) return;
    modified_ = on;
    Notify([on](ITableObserver& o) { o.ModifiedChanged(on); });
}

void Table::MarkSaved() {
    // The history notes its place as the saved one, since later steps, Undo and Redo derive the
    // modified state from AtSaved.
    if (history_) history_->MarkSaved();
    SetModified(false);
}

void Table::MarkModified() {
    // The saved point goes as well, because EndOuterStep and ApplyHistory set the modified state
    // from it and would otherwise override this one.
    if (history_) history_->ForgetSaved();
    SetModified(true);
}

void Table::EnableHistory(bool on) {
    if (on && !history_) history_ = std::make_unique<TableHistory>();
    if (!on) history_.reset();
    // A history that starts on an unmodified table starts at the saved state; on a modified table
    // no saved point is set.
    if (history_ && !modified_) history_->MarkSaved();
}

void Table::ClearHistory() {
    if (!history_) return;
    history_->Clear();
    // Clearing the steps does not save anything: a modified table must not find its emptied
    // history standing at a saved point.
    if (modified_) history_->ForgetSaved();
}

void Table::SetHistoryLimit(size_t bytes) {
    if (history_) history_->SetLimit(bytes);
}

void Table::SetHistoryTableBytes(size_t bytes) {
    if (history_) history_->SetTableBytes(bytes);
}

void Table::BeginOuterStep(std::string_view name) {
    if (Rec()) history_->BeginStep(name);
}

void Table::EndOuterStep() {
    // Nothing to close without a history, without an open step or while recording is off.
    if (!history_ || !history_->StepOpen() || !history_->Recording()) return;
    history_->EndStep(*this);
    // The modified state is where the history stands against the last save.
    if (!history_->StepOpen() && layoutDepth_ == 0) SetModified(!history_->AtSaved());
}

bool Table::Undo() { return ApplyHistory(true); }
bool Table::Redo() { return ApplyHistory(false); }

// The records of `touched` become the selection, the first of them focused;
// every other record loses its selection state.
void Table::SelectTouched(TouchedRecords& touched, uint32_t focusedId, int& first) {
    constexpr uint8_t kStates = Record::kSelected | Record::kFocused | Record::kMark;
    // One bit per id: the pass over the list reads it from the cache.
    std::vector<uint64_t> mark((size_t{nextId_} + 63) / 64, 0);
    // A step that names no records falls back to the one that had the focus; id 0 means that there
    // was none.
    if (touched.empty() && focusedId) touched.ids.push_back(focusedId);
    // The loose ids join the held ones as one more run, so a single loop marks them all.
    touched.held.emplace_back(touched.ids);
    for (std::span<const uint32_t> ids : touched.held)
        ParallelSlices(
            ids.size(), kRecordsPerThread,
            [&](size_t b, size_t e) {
                // Id 130 sets bit 2 of word 2 (130 >> 6 and 130 & 63). Two threads may hit the
                // same word, so the bit is set atomically; relaxed order is enough, as the bits
                // are read only after this pass.
                for (size_t i = b; i < e; ++i)
                    if (ids[i] < nextId_)
                        std::atomic_ref<uint64_t>(mark[ids[i] >> 6])
                            .fetch_or(uint64_t{1} << (ids[i] & 63), std::memory_order_relaxed);
            },
            kRemovalThreads);
    const size_t n = records_.size();
    const unsigned slices = ThreadsFor(n, kRecordsPerThread, kRemovalThreads);
    // The first hit of each slice; n stands for a slice without one.
    std::vector<size_t> firstIn(slices, n);
    std::vector<int> onIn(slices, 0);
    RunOnThreads(slices, [&](unsigned t) {
        // Counted in locals: the flag writes may alias anything, so shared
        // counters would go to memory (and to the neighbours' cache lines) per record.
        const uint64_t* marks = mark.data();
        const uint32_t limit = nextId_;
        size_t firstOn = n;
        int on = 0;
        // Neighbouring slices share their border value, so no record is skipped or taken twice: 10
        // records on 3 slices give 0..3, 3..6 and 6..10, each end excluded.
        for (size_t i = n * t / slices; i < n * (t + 1) / slices; ++i) {
            Record& r = records_[i];
            const uint32_t id = r.Id();
            const bool hit = id < limit && ((marks[id >> 6] >> (id & 63)) & 1) != 0;
            r.flags_ = static_cast<uint8_t>((r.flags_ & ~kStates) | (hit ? Record::kSelected : 0));
            if (!hit) continue;
            ++on;
            if (firstOn == n) firstOn = i;
        }
        // Each thread writes its own element once, and the results are joined after all have
        // finished.
        onIn[t] = on;
        firstIn[t] = firstOn;
    });
    // The slices are in list order, so the first one with a hit holds the topmost touched record.
    for (size_t f : firstIn)
        if (f < n) {
            first = static_cast<int>(f);
            records_[f].SetFlag(kStates, true);
            break;
        }
    // The counts are known now: the end of the reset need not count them again.
    selectedCount_ = 0;
    for (int c : onIn) selectedCount_ += c;
    // Without any hit `first` is still the caller's -1, which clears focus and mark.
    focused_ = mark_ = first;
    // Tells EndReset to skip Resync once.
    countsKnown_ = true;
}

// Runs one step back or forward and returns false when a step is still open or none is left in
// that direction. The step itself runs inside a reset, so observers are told about columns,
// sorting and selection only after the list is whole again.
bool Table::ApplyHistory(bool back) {
    if (!history_ || history_->StepOpen() || !(back ? history_->CanUndo() : history_->CanRedo()))
        return false;
    // Kept as an id, not an index, because the step may move, remove or bring back records.
    const uint32_t focusedId = focused_ >= 0 ? records_[static_cast<size_t>(focused_)].Id() : 0;
    int first = -1;
    {
        ResetScope reset(*this);
        TouchedRecords touched = back ? history_->Undo(*this) : history_->Redo(*this);
        // What the step changed is selected and shown; a reordering keeps the focus.
        constexpr uint8_t kStates = Record::kSelected | Record::kFocused | Record::kMark;
        if (touched.selected && touched.ids.empty() && touched.held.size() == 1 &&
            touched.firstSelected < records_.size()) {
            // The step left the selection so itself, as it put the records back.
            first = static_cast<int>(touched.firstSelected);
            records_[touched.firstSelected].SetFlag(kStates, true);
            // The single held run lists the selected records, so its size is the count and no pass
            // over the list is needed.
            selectedCount_ = static_cast<int>(touched.held.front().size());
            focused_ = mark_ = first;
            countsKnown_ = true;
        } else {
            SelectTouched(touched, focusedId, first);
        }
        // Records outside the list carry no selection states; the counts cover records_ only.
        for (Record& r : hidden_) r.SetFlag(kStates, false);
    }  // the counts, focus and mark follow the flags
    Notify([](ITableObserver& o) { o.ColumnsChanged(); });
    Notify([](ITableObserver& o) { o.SortStateChanged(); });
    // Only after the reset has ended, when row numbers are valid for the views again.
    if (first >= 0) ShowRow(first, 0);
    Notify([](ITableObserver& o) { o.SelectionChanged(); });
    // Undo can arrive at the saved state or leave it, so the flag may go either way.
    SetModified(!history_->AtSaved());
    return true;
}

void Table::BeginReset() {
    // Resets nest; observers hear only the outermost begin and end.
    if (resetDepth_++ == 0) Notify([](ITableObserver& o) { o.BeginReset(); });
}

void Table::EndReset() {
    // The caches are put right before observers hear of the end, since they may read the selection
    // at once. countsKnown_ serves one EndReset and is then dropped.
    if (countsKnown_)
        countsKnown_ = false;
    else
        Resync();
    if (--resetDepth_ == 0) Notify([](ITableObserver& o) { o.EndReset(); });
}

void Table::NotifyRowsChanged(int first, int last) {
    // While quietRows_ is above 0, row changes are not passed on.
    if (quietRows_ > 0) return;
    Notify([=](ITableObserver& o) { o.RowsChanged(first, last); });
}

void Table::ShowRow(int index, int scroll) {
    Notify([=](ITableObserver& o) { o.ShowRow(index, scroll); });
}

bool Table::SetField(int row, int column, std::string_view text) {
    // A bad row or column is refused before a step is opened, so the history sees nothing of it.
    if (row < 0 || row >= RecordCount() || column < 0 || column >= ColumnCount()) return false;
    Step step(*this);
    Record& r = records_[static_cast<size_t>(row)];
    // The history must get the old text before it is overwritten below.
    if (TableHistory* h = Rec()) h->FieldChanging(r.Id(), column, r.Field(static_cast<size_t>(column)));
    // Record::SetField copies before it frees, so `text` may point into this record.
    r.SetField(static_cast<size_t>(column), text);
    Changed();
    NotifyRowsChanged(row, row);
    return true;
}

bool Table::SetFields(int row, std::span<const std::string_view> fields) {
    if (row < 0 || row >= RecordCount()) return false;
    Step step(*this);
    Record& r = records_[static_cast<size_t>(row)];
    // Only fields that really differ are recorded. A column past the end of `fields` is compared
    // with an empty text: with one new field for three columns, the other two are recorded if they
    // held anything.
    if (TableHistory* h = Rec())
        for (size_t c = 0; c < r.size(); ++c) {
            const std::string_view next = c < fields.size() ? fields[c] : std::string_view();
            if (r.Field(c) != next) h->FieldChanging(r.Id(), static_cast<int>(c), r.Field(c));
        }
    r.Assign(fields);
    Changed();
    NotifyRowsChanged(row, row);
    return true;
}

void Table::ReserveRecords(size_t count) { records_.reserve(count); }

// Returns the index of the first removed record, or -1 when none was selected. That index can
// equal the new RecordCount: removing records 3 and 4 of five returns 3 with three left.
int Table::RemoveSelectedRecords() {
    if (selectedCount_ == 0) return -1;
    int first = -1;
    Step step(*this);
    {
        ResetScope reset(*this);
        for (size_t i = 0; i < records_.size(); ++i)
            if (records_[i].Selected()) {
                first = static_cast<int>(i);
                break;
            }
        // The removal knows its count before anything moves, so the history's storage can be
        // allocated in the exact size first.
        ListRemoval removal(records_, [](const Record& r) { return r.Selected(); });
        if (TableHistory* h = Rec()) {
            // The removed records move into the history with their places.
            RemovedRecords removed;
            removed.Allocate(removal.Count());
            removal.Run(records_, &removed, 0);
            h->RecordsRemoved(std::move(removed));
        } else {
            removal.Run(records_, nullptr, 0);
        }
        Changed();
    }
    return first;
}

bool Table::PermuteRecords(std::vector<uint32_t> order) {
    Step step(*this);
    // A large list keeps the window alive through the move and through the count
    // of its states at the end of the reset (a step that cannot stop).
    Progress progress(!CurrentProgress() && records_.size() >= kMoveShownFrom ? progressSink_ : nullptr);
    progress.Begin(0);
    progress.SetCancellable(false);
    // Declared after `progress` and therefore destroyed before it: the recount at the end of the
    // reset still runs with the progress open.
    ResetScope reset(*this);
    TableHistory* h = Rec();
    if (!h) {
        // An order that is not accepted ends here, before the history or the modified state is
        // touched.
        if (!ApplyOrder(records_, order)) return false;
    } else {
        // The order turns into the ids in their order before, which the step keeps.
        if (!ApplyOrderKeepingIds(records_, order)) return false;
        h->RecordsReordering(std::move(order));
    }
    Changed();
    return true;
}

// Indices out of range and a swap of a record with itself do nothing. The history gets the two ids
// in their order before the swap, the upper row first, whichever way round the arguments come: a
// swap of 7 and 2 passes the id at 2, then the id at 7.
void Table::SwapRecords(int a, int b) {
    if (a < 0 || b < 0 || a >= RecordCount() || b >= RecordCount() || a == b) return;
    Step step(*this);
    if (TableHistory* h = Rec())
        h->RecordsReordering({records_[static_cast<size_t>(std::min(a, b))].Id(),
                              records_[static_cast<size_t>(std::max(a, b))].Id()});
    std::swap(records_[static_cast<size_t>(a)], records_[static_cast<size_t>(b)]);
    // Focus and mark flags travel with the records, so the cached positions must be found again.
    Resync();
    Changed();
    NotifyRowsChanged(std::min(a, b), std::max(a, b));
}

namespace {
// A serial pass over a large list, run aside while a progress window is open so
// that it repaints: callers are in a reset, when the views read no record.
template <class F>
void AsideWhenShown(F&& f) {
    if (Progress* p = CurrentProgress())
        RunAside(*p, f);
    else
        f();
}
}  // namespace

// Moves the records whose byte in `keep` is 0 to the end of hidden_, with both groups keeping
// their order. Returns the number of records left in the list, or -1 with nothing moved when
// `keep` has the wrong length or memory runs out.
int Table::HideRecords(std::span<const uint8_t> keep) {
    if (keep.size() != records_.size()) return -1;
    // Slices of the list counted and moved each on its own thread: on tens of
    // millions of records one thread took a second, the window held still.
    const size_t n = records_.size();
    const unsigned slices = ThreadsFor(n, size_t{1} << 16);
    auto begin = [&](size_t s) { return n * s / slices; };
    std::vector<size_t> failing(slices + 1, 0);  // failing[s]: before slice s
    // Each thread writes only the element behind its own slice number, so no counter is shared.
    RunOnThreads(slices, [&](unsigned s) {
        size_t f = 0;
        for (size_t i = begin(s), e = begin(s + 1); i < e; ++i) f += keep[i] ? 0 : 1;
        failing[s + 1] = f;
    });
    // Counts become running sums: 2, 0 and 3 failing records in three slices give 0, 2, 2, 5. The
    // last element is the total.
    for (unsigned s = 0; s < slices; ++s) failing[s + 1] += failing[s];
    const size_t base = hidden_.size();
    // One group stays in the list's memory, the other moves to new memory: the
    // smaller one, when nothing was hidden before (a filter's pass), since one
    // thread must clear that memory first.
    const bool failingStay = base == 0 && failing[slices] > n - failing[slices];
    // Example with nothing hidden yet: if 7 of 10 records fail, they stay where they are and
    // `passing` takes 3; if 2 fail, hidden_ grows by 2 instead.
    std::vector<Record> passing;
    try {
        AsideWhenShown([&] {
            if (failingStay)
                passing.resize(n - failing[slices]);
            else
                hidden_.resize(base + failing[slices]);
        });
    } catch (const std::bad_alloc&) {
        return -1;  // nothing moved
    }
    ResetScope reset(*this);
    // How many records of slice s stay in the old memory, whichever group that is.
    auto stayIn = [&](unsigned s) {
        const size_t f = failing[s + 1] - failing[s];
        return failingStay ? f : begin(s + 1) - begin(s) - f;
    };
    // Each slice keeps its staying records at its front, in their order; the
    // others go to their place in the new memory.
    RunOnThreads(slices, [&](unsigned s) {
        // The start of this slice's part in the new memory. With 100 records before the slice, 30
        // of them failing, its passing records start at 70, or its failing ones at base + 30. The
        // parts do not overlap, so the threads need no lock.
        Record* out =
            failingStay ? passing.data() + begin(s) - failing[s] : hidden_.data() + base + failing[s];
        size_t stay = begin(s);
        for (size_t i = begin(s), e = begin(s + 1); i < e; ++i) {
            Record& r = records_[i];
            const bool passes = keep[i] != 0;
            // A hidden record loses its states here, so it comes back unselected when the filter
            // closes.
            if (!passes) r.SetFlag(Record::kSelected | Record::kFocused | Record::kMark, false);
            // Equal means that the record belongs to the moving group: a passing one while the
            // failing stay, or a failing one while the passing stay.
            if (passes == failingStay) {
                *out++ = std::move(r);
            } else {
                // The test avoids moving a record onto itself as long as none has left the slice.
                if (stay != i) records_[stay] = std::move(r);
                ++stay;
            }
        }
    });
    // Then the slices close up, front to back: each one's place ends before the
    // next one's records begin.
    size_t stayed = 0;
    AsideWhenShown([&] {
        for (unsigned s = 0; s < slices; ++s) {
            // With slices of 100 that keep 60 and 80 records, the second block moves from 100 down
            // to 60 and ends at 140.
            const size_t from = begin(s), count = stayIn(s);
            if (stayed != from)
                std::move(records_.begin() + from, records_.begin() + from + count,
                          records_.begin() + stayed);
            stayed += count;
        }
        // Cuts off the tail of moved-from records.
        records_.resize(stayed);
    });
    if (failingStay) {
        // The old block now holds the failing records and becomes hidden_; with its capacity for
        // the whole list, UnhideRecords can later join both groups in it.
        hidden_ = std::move(records_);
        records_ = std::move(passing);
    }
    return RecordCount();
}

// Puts the hidden records before or behind the list and returns 0, also when there are none.
// Returns -1 when memory for the joined list cannot be had; both lists are then unchanged.
int Table::UnhideRecords(bool toFront) {
    if (hidden_.empty()) return 0;
    const size_t n = records_.size() + hidden_.size();
    // The list comes together in whichever memory has room for all (a filter's
    // pass leaves one so), with the moves on every core: on tens of millions of
    // records a new block and one thread's moves held the window for a second.
    std::vector<Record>* into = records_.capacity() >= n  ? &records_
                                : hidden_.capacity() >= n ? &hidden_
                                                          : nullptr;
    if (into) {
        ResetScope reset(*this);
        std::vector<Record>& other = into == &records_ ? hidden_ : records_;
        // True when the records already in `into` come first in the joined list. Otherwise they
        // must first shift back to make room in front.
        const bool intoFirst = (into == &hidden_) == toFront;
        const size_t had = into->size();
        AsideWhenShown([&] {
            // Example: 5 records in `into` and 3 others to go in front. The 5 move to places 3..7,
            // last one first because the ranges overlap, and the 3 then fill places 0..2.
            into->resize(n);  // within its capacity: nothing to fail
            if (!intoFirst) std::move_backward(into->begin(), into->begin() + had, into->end());
        });
        Record* to = into->data() + (intoFirst ? had : 0);
        ParallelSlices(other.size(), size_t{1} << 16,
                       [&](size_t b, size_t e) { std::move(other.begin() + b, other.begin() + e, to + b); });
        // Joined in the hidden block, the list takes that block over.
        if (into == &hidden_) records_ = std::move(hidden_);
        hidden_.clear();
        hidden_.shrink_to_fit();
        return 0;
    }
    try {
        records_.reserve(records_.size() + hidden_.size());
    } catch (const std::bad_alloc&) {
        return -1;  // nothing moved
    }
    ResetScope reset(*this);
    // The room was reserved above, so the insert does not reallocate.
    records_.insert(toFront ? records_.begin() : records_.end(), std::make_move_iterator(hidden_.begin()),
                    std::make_move_iterator(hidden_.end()));
    hidden_.clear();
    hidden_.shrink_to_fit();
    return 0;
}

// Drops the hidden records as a step that Undo can take back; without a recording history they are
// gone at once.
void Table::DiscardHiddenRecords() {
    if (hidden_.empty()) return;
    Step step(*this, Str(S_STEP_DROP_FILTERED));
    if (TableHistory* h = Rec()) {
        // Undone, they come back behind the list, as they would when the filter closes.
        RemovedRecords dropped;
        dropped.Allocate(hidden_.size());
        const uint32_t last = records_.empty() ? 0u : records_.back().Id();
        // With 5 records in the list and 2 hidden, the positions are 5 and 6, and both anchors are
        // the id of the list's last record, or 0 if the list is empty. Each record is constructed
        // directly in its allocated place.
        for (size_t j = 0; j < hidden_.size(); ++j) {
            new (dropped.records.At(j)) Record(std::move(hidden_[j]));
            dropped.positions[j] = static_cast<uint32_t>(records_.size() + j);
            dropped.anchors[j] = last;
        }
        h->RecordsRemoved(std::move(dropped));
    }
    hidden_.clear();
    hidden_.shrink_to_fit();
    Changed();
}

// Overwrites the target column with the source column in every record, hidden ones included, so
// that they agree with the list when they return.
void Table::CopyColumnFields(int source, int target) {
    if (source < 0 || target < 0 || source >= ColumnCount() || target >= ColumnCount()) return;
    const size_t s = static_cast<size_t>(source);
    const size_t d = static_cast<size_t>(target);
    Step step(*this);
    ResetScope reset(*this);
    if (TableHistory* h = Rec()) {
        // All old texts of the target are handed over before the first is overwritten.
        for (const Record& r : records_) h->FieldChanging(r.Id(), target, r.Field(d));
        for (const Record& r : hidden_) h->FieldChanging(r.Id(), target, r.Field(d));
    }
    for (Record& r : records_) r.SetField(d, r.Field(s));
    for (Record& r : hidden_) r.SetField(d, r.Field(s));
    Changed();
}

// Puts "first second" into the first column and leaves the second as it is: "Ann" and "Lee" give
// "Ann Lee", two empty fields a single blank.
void Table::JoinColumnFields(int first, int second) {
    if (first < 0 || second < 0 || first >= ColumnCount() || second >= ColumnCount()) return;
    const size_t a = static_cast<size_t>(first);
    const size_t b = static_cast<size_t>(second);
    Step step(*this);
    ResetScope reset(*this);
    if (TableHistory* h = Rec()) {
        for (const Record& r : records_) h->FieldChanging(r.Id(), first, r.Field(a));
        for (const Record& r : hidden_) h->FieldChanging(r.Id(), first, r.Field(a));
    }
    // One string serves all records, so its memory is reused. It is complete before SetField
    // replaces the field it was partly built from.
    std::string joined;
    auto join = [&](Record& r) {
        joined.assign(r.Field(a));
        joined.push_back(' ');  // always, even around empty fields
        joined.append(r.Field(b));
        r.SetField(a, joined);
    };
    for (Record& r : records_) join(r);
    for (Record& r : hidden_) join(r);
    Changed();
}

void Table::SetSorting(const SortingState& keys) {
    Step step(*this);
    // Kept to see whether the checked keys differ from the former ones; equal keys add nothing to
    // the history, yet observers are notified.
    const SortingState old = sort_;
    for (size_t k = 0; k < 3; ++k) {
        int c = keys.columns[k];
        // With 3 columns a key of 3 or -5 is stored as -1, no key.
        sort_.columns[k] = (c < 0 || c >= ColumnCount()) ? -1 : c;
        int kind = keys.kinds[k];
        sort_.kinds[k] = (kind >= 1 && kind <= 9) ? kind : 1;
    }
    sort_.descending = keys.descending;
    if (TableHistory* h = Rec(); h && !(old == sort_)) h->SortingChanging(old);
    Changed();
    Notify([](ITableObserver& o) { o.SortStateChanged(); });
}

void Table::SetExportColumnFlag(int displayPosition, bool on) {
    // A position outside the array is ignored.
    if (displayPosition >= 0 && displayPosition < MAX_COLUMNS)
        exportColumnFlags_[static_cast<size_t>(displayPosition)] = on;
}

// Builds the record from its texts, then inserts it. Returns 0, -1 when memory ran out while
// building, or -2 when it ran out while inserting; the user is shown a message in both cases.
int Table::InsertRecord(int index, std::span<const std::string_view> fields) {
    Record record;
    try {
        record = Record(fields);
    } catch (const std::bad_alloc&) {
        ShowOk(Messages(),
               std::string(Str(S_MEMORY_ERROR)) + " " + StrFormat(Str(S_RECORD_D_NOT_ADDED), index));
        return -1;
    }
    return InsertRecord(index, std::move(record));
}

int Table::InsertRecord(int index, Record&& record) {
    try {
        // An index outside the list means the end.
        if (index < 0 || index > RecordCount()) index = RecordCount();
        // The record arrives without states, so the selection count stays right and only the
        // cached positions need a shift.
        record.SetFlag(Record::kSelected | Record::kFocused | Record::kMark, false);
        GiveId(record);
        // Read now, because the record is moved from before the history needs its id.
        const uint32_t id = record.Id();
        Step step(*this);
        Notify([&](ITableObserver& o) { o.BeginInsertRows(index, index); });
        records_.insert(records_.begin() + index, std::move(record));
        ShiftCachesForInsert(index);
        if (TableHistory* h = Rec()) h->RecordsInserted({id});
        Changed();
        Notify([&](ITableObserver& o) { o.EndInsertRows(); });
    } catch (const std::bad_alloc&) {
        ShowOk(Messages(),
               std::string(Str(S_INSERT_ERROR)) + " " + StrFormat(Str(S_RECORD_D_NOT_ADDED), index));
        return -2;
    }
    return 0;
}

// Adds the batch behind the list with new ids and leaves `batch` empty. Focus and mark keep their
// indices, as nothing is inserted before them.
void Table::AppendRecords(std::vector<Record>&& batch) {
    if (batch.empty()) return;
    int first = RecordCount();
    // Both ends count: 4 records added to 10 are announced as rows 10 to 13.
    int last = first + static_cast<int>(batch.size()) - 1;
    Step step(*this);
    TableHistory* h = Rec();
    std::vector<uint32_t> ids(h ? batch.size() : 0);
    // On threads: a load of 160M records took a second here (the view does not
    // read the batch, so the window may repaint meanwhile).
    const uint32_t base = nextId_;
    // Ids follow from the place in the batch, so the threads share no counter: from 41 on, three
    // records get 41, 42 and 43, and nextId_ becomes 44.
    ParallelSlices(batch.size(), kRecordsPerThread, [&](size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) {
            Record& r = batch[i];
            r.SetFlag(Record::kSelected | Record::kFocused | Record::kMark, false);
            r.id_ = base + static_cast<uint32_t>(i);
            if (h) ids[i] = r.Id();
        }
    });
    nextId_ = base + static_cast<uint32_t>(batch.size());
    Notify([&](ITableObserver& o) { o.BeginInsertRows(first, last); });
    // An empty list takes over the batch's memory instead of moving record by record.
    if (records_.empty()) {
        records_ = std::move(batch);
    } else {
        records_.reserve(records_.size() + batch.size());
        for (Record& r : batch) records_.push_back(std::move(r));
    }
    batch.clear();
    if (h) h->RecordsInserted(ids);
    Changed();
    Notify([&](ITableObserver& o) { o.EndInsertRows(); });
}

// Takes the record out of the list and hands it to the caller, without its selection states.
// `index` must be valid; it is not checked.
Record Table::TakeRecord(int index) {
    Step step(*this);
    if (TableHistory* h = Rec()) {
        // The caller keeps the record: the history keeps a copy.
        RemovedRecords copy;
        copy.Allocate(1);
        new (copy.records.At(0)) Record(records_[static_cast<size_t>(index)].Clone());
        // The id is set on the copy explicitly, so that the history knows it as the same record.
        copy.records[0].id_ = records_[static_cast<size_t>(index)].Id();
        copy.positions[0] = static_cast<uint32_t>(index);
        // The anchor is the id of the record before it, or 0 for the first row.
        copy.anchors[0] = index > 0 ? records_[static_cast<size_t>(index) - 1].Id() : 0u;
        h->RecordsRemoved(std::move(copy));
    }
    Notify([&](ITableObserver& o) { o.BeginRemoveRows(index, index); });
    Record r = std::move(records_[static_cast<size_t>(index)]);
    records_.erase(records_.begin() + index);
    // Must come before the flags are cleared below, or the count would keep a record that has
    // left.
    if (r.Selected()) --selectedCount_;
    ShiftCachesForRemove(index);
    r.SetFlag(Record::kSelected | Record::kFocused | Record::kMark, false);
    Changed();
    Notify([&](ITableObserver& o) { o.EndRemoveRows(); });
    return r;
}

// A record inserted at or above the focus pushes it down: focus 4 becomes 5 after an insert at 4.
// The value -1 stays, since `index` is not negative.
void Table::ShiftCachesForInsert(int index) {
    if (focused_ >= index) ++focused_;
    if (mark_ >= index) ++mark_;
}

// Focus 5 becomes 4 when row 2 goes, and -1 when row 5 itself goes; the mark follows the same
// rule.
void Table::ShiftCachesForRemove(int index) {
    if (focused_ == index)
        focused_ = -1;
    else if (focused_ > index)
        --focused_;
    if (mark_ == index)
        mark_ = -1;
    else if (mark_ > index)
        --mark_;
}

// Rebuilds selectedCount_, focused_ and mark_ from the flags in the records. If several records
// carry the focus or mark flag, the topmost wins, as each slice keeps its first and the slices are
// joined in list order.
void Table::Resync() {
    // Over slices of the list on threads of their own: bulk edits and their undo
    // end here with the whole list to count.
    const size_t n = records_.size();
    const unsigned slices = ThreadsFor(n, kRecordsPerThread, kRemovalThreads);
    struct Found {
        int selected = 0;
        int focused = -1;
        int mark = -1;
    };
    std::vector<Found> found(slices);
    RunOnThreads(slices, [&](unsigned t) {
        Found& f = found[t];
        for (size_t i = n * t / slices; i < n * (t + 1) / slices; ++i) {
            const Record& r = records_[i];
            if (r.Selected()) ++f.selected;
            if (r.Focused() && f.focused < 0) f.focused = static_cast<int>(i);
            if (r.Marked() && f.mark < 0) f.mark = static_cast<int>(i);
        }
    });
    selectedCount_ = 0;
    focused_ = -1;
    mark_ = -1;
    for (const Found& f : found) {
        selectedCount_ += f.selected;
        if (focused_ < 0) focused_ = f.focused;
        if (mark_ < 0) mark_ = f.mark;
    }
}

// Takes over the file format, the encoding origin and the column widths of another table.
void Table::TakeFileFormOf(const Table& source) {
    fileFormat = source.fileFormat;
    origin.encodingFromFile = source.origin.encodingFromFile;
    UnrecordedScope quiet(*this);  // how the table starts, no step
    const int columns = std::min(source.ColumnCount(), ColumnCount());
    // Widths are read in the source's display order but set by column index here: if the source
    // shows its columns as 2, 0, 1, column 0 gets the width of the source's column 2.
    for (int p = 0; p < columns; ++p)
        SetColumnWidth(p, source.ColumnAt(source.DisplayToColumnIndex(p)).width);
}

void Table::ClearTable() {
    // Old steps refer to records and columns that are about to go.
    if (history_) history_->Clear();
    BeginReset();
    records_.clear();
    records_.shrink_to_fit();
    hidden_.clear();
    hidden_.shrink_to_fit();
    // Released after the records, because unedited records borrow their bytes from this storage.
    storage_.clear();
    origin = Origin{};  // the bytes it pointed into are gone
    columns_.clear();
    order_.clear();
    selectedCount_ = 0;
    // Set by hand, as no record is left that could hold a flag.
    focused_ = -1;
    mark_ = -1;
    EndReset();
    Notify([&](ITableObserver& o) { o.ColumnsChanged(); });
}

// The name at a display position, cut to kMaxNameRead bytes; empty for a position that does not
// exist.
std::string Table::ColumnName(int displayPosition) const {
    int c = DisplayToColumnIndex(displayPosition);
    if (c < 0) return {};
    const std::string& n = columns_[static_cast<size_t>(c)].name;
    return n.size() > kMaxNameRead ? n.substr(0, kMaxNameRead) : n;
}

int Table::DisplayToColumnIndex(int displayPosition) const {
    if (displayPosition < 0 || displayPosition >= static_cast<int>(order_.size())) return -1;
    return order_[static_cast<size_t>(displayPosition)];
}

int Table::ColumnIndexToDisplayPosition(int columnIndex) const {
    for (size_t p = 0; p < order_.size(); ++p)
        if (order_[p] == columnIndex) return static_cast<int>(p);
    // An index found in no position gives 0, the same answer as for the column shown first.
    return 0;
}

// Accepts only a permutation of the columns. With the length right, no index out of range and none
// repeated, each column must occur once: for three columns {2,0,1} passes and {0,0,1} is refused.
bool Table::SetColumnOrder(const std::vector<int>& order) {
    if (order.size() != columns_.size()) return false;
    Step step(*this);
    std::vector<bool> seen(order.size(), false);
    for (int c : order) {
        if (c < 0 || c >= ColumnCount() || seen[static_cast<size_t>(c)]) return false;
        seen[static_cast<size_t>(c)] = true;
    }
    if (TableHistory* h = Rec(); h && order_ != order) h->ColumnOrderChanging(order_);
    order_ = order;
    Changed();
    Notify([&](ITableObserver& o) { o.ColumnsChanged(); });
    return true;
}

// `toPosition` is where the column stands afterwards, as it is counted after the removal: moving
// position 0 to 2 in {0,1,2,3} gives {1,2,0,3}.
void Table::MoveColumn(int fromPosition, int toPosition) {
    int n = ColumnCount();
    if (fromPosition < 0 || fromPosition >= n || toPosition < 0 || toPosition >= n ||
        fromPosition == toPosition)
        return;
    Step step(*this);
    if (TableHistory* h = Rec()) h->ColumnOrderChanging(order_);
    int c = order_[static_cast<size_t>(fromPosition)];
    order_.erase(order_.begin() + fromPosition);
    order_.insert(order_.begin() + toPosition, c);
    Changed();
    Notify([&](ITableObserver& o) { o.ColumnsChanged(); });
}

void Table::SetColumnName(int columnIndex, std::string_view name) {
    if (columnIndex < 0 || columnIndex >= ColumnCount()) return;
    Step step(*this);
    if (TableHistory* h = Rec())
        h->ColumnNameChanging(columnIndex, columns_[static_cast<size_t>(columnIndex)].name);
    // A column name is never stored empty here; one blank stands for it, as in CreateColumns and
    // InsertColumnAt.
    columns_[static_cast<size_t>(columnIndex)].name = name.empty() ? std::string(" ") : std::string(name);
    Changed();
    Notify([&](ITableObserver& o) { o.ColumnsChanged(); });
}

void Table::SetColumnWidth(int columnIndex, int width) {
    if (columnIndex < 0 || columnIndex >= ColumnCount()) return;
    Step step(*this);
    // An unchanged width adds nothing to the history.
    if (TableHistory* h = Rec(); h && columns_[static_cast<size_t>(columnIndex)].width != width)
        h->ColumnWidthChanging(columnIndex, columns_[static_cast<size_t>(columnIndex)].width);
    columns_[static_cast<size_t>(columnIndex)].width = width;
    Changed();
    Notify([&](ITableObserver& o) { o.ColumnsChanged(); });
}

bool Table::ReorderColumnsInView(const std::vector<int>& order) {
    // The outer step carries the name; the one SetColumnOrder opens is nested in it.
    Step step(*this, Str(S_STEP_MOVE_COLUMN));
    return SetColumnOrder(order);
}

void Table::ResizeColumnInView(int columnIndex, int width) {
    LayoutScope layout(*this);
    SetColumnWidth(columnIndex, width);
}

int Table::DefaultColumnWidth(std::string_view name) const {
    // Without a font (engine-only use) a fixed average glyph width stands in.
    int w = textWidth ? textWidth(name) : static_cast<int>(name.size()) * 7;
    // Without textWidth, a name of 4 bytes gets 4 * 7 + 20 = 48.
    return w + 20;
}

// Replaces all columns, shown in the order given. Returns true only when a new document came
// without names and got one placeholder column, whose name the caller should let the user edit.
// Records are not touched.
bool Table::CreateColumns(const std::vector<std::string>& names, bool newDocument) {
    bool openHeaderEditor = false;
    std::vector<std::string> use = names;
    if (use.empty() && newDocument) {
        use.emplace_back(Str(S_NEW));
        openHeaderEditor = true;
    }
    // Steps recorded for the former columns would not fit the new ones, and the new columns
    // themselves are no step.
    if (history_) history_->Clear();
    UnrecordedScope quiet(*this);
    columns_.clear();
    order_.clear();
    for (size_t i = 0; i < use.size(); ++i) {
        Column c;
        c.name = use[i].empty() ? std::string(" ") : use[i];
        c.width = DefaultColumnWidth(c.name);
        columns_.push_back(std::move(c));
        order_.push_back(static_cast<int>(i));
    }
    Changed();
    Notify([&](ITableObserver& o) { o.ColumnsChanged(); });
    return openHeaderEditor;
}

// Inserts a column at `columnIndex`, shown at `displayPosition`, with `fill` as its text in every
// record. A value out of range means the end.
void Table::InsertColumnAt(int columnIndex, Column column, int displayPosition, std::string_view fill) {
    int n = ColumnCount();
    if (columnIndex < 0 || columnIndex > n) columnIndex = n;
    if (displayPosition < 0 || displayPosition > n) displayPosition = n;
    Step step(*this);
    BeginReset();
    if (column.name.empty()) column.name.push_back(' ');  // an empty name is one blank
    columns_.insert(columns_.begin() + columnIndex, std::move(column));
    // Later columns move up by one before the new index goes in, or it would be counted up too:
    // {0,2,1} with a new column 1 shown first becomes {0,3,2}, then {1,0,3,2}.
    for (int& c : order_)
        if (c >= columnIndex) ++c;
    order_.insert(order_.begin() + displayPosition, columnIndex);
    for (Record& r : records_) r.InsertField(static_cast<size_t>(columnIndex), fill);
    // Hidden records get the field too, so that their fields still match the columns when they
    // return.
    for (Record& r : hidden_) r.InsertField(static_cast<size_t>(columnIndex), fill);
    if (TableHistory* h = Rec()) h->ColumnInserted(columnIndex, displayPosition);
    Changed();
    EndReset();
    Notify([&](ITableObserver& o) { o.ColumnInserted(columnIndex); });
    Notify([&](ITableObserver& o) { o.ColumnsChanged(); });
}

void Table::RemoveColumnAt(int columnIndex) {
    if (columnIndex < 0 || columnIndex >= ColumnCount()) return;
    Step step(*this);
    // Must run before anything is erased, while the column and its fields can still be read.
    if (TableHistory* h = Rec()) h->ColumnRemoving(*this, columnIndex);
    BeginReset();
    columns_.erase(columns_.begin() + columnIndex);
    order_.erase(std::find(order_.begin(), order_.end(), columnIndex));
    // Closes the gap in the numbering: {1,0,2} without column 0 is {1,2} and becomes {0,1}.
    for (int& c : order_)
        if (c > columnIndex) --c;
    for (Record& r : records_) r.EraseField(static_cast<size_t>(columnIndex));
    for (Record& r : hidden_) r.EraseField(static_cast<size_t>(columnIndex));
    Changed();
    EndReset();
    Notify([&](ITableObserver& o) { o.ColumnRemoved(columnIndex); });
    Notify([&](ITableObserver& o) { o.ColumnsChanged(); });
}

// `index` must be valid. An unchanged state returns early, which keeps selectedCount_ exact.
void Table::SetSelected(int index, bool on) {
    Record& r = records_[static_cast<size_t>(index)];
    if (r.Selected() == on) return;
    r.SetFlag(Record::kSelected, on);
    selectedCount_ += on ? 1 : -1;
    Notify([&](ITableObserver& o) { o.SelectionChanged(); });
}

std::vector<int> Table::SelectedIndices() const {
    std::vector<int> out;
    out.reserve(static_cast<size_t>(selectedCount_));
    // Stops as soon as selectedCount_ records are found, so the rest of a long list is not read.
    for (size_t i = 0; i < records_.size() && out.size() < static_cast<size_t>(selectedCount_); ++i)
        if (records_[i].Selected()) out.push_back(static_cast<int>(i));
    return out;
}

void Table::SelectAll() {
    ParallelSlices(records_.size(), size_t{1} << 18, [&](size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) records_[i].SetFlag(Record::kSelected, true);
    });
    // Known without counting, since each record was just selected.
    selectedCount_ = RecordCount();
    Notify([&](ITableObserver& o) { o.SelectionChanged(); });
}

void Table::DeselectAll() {
    // Saves the pass over the list, and the notification, when nothing is selected.
    if (selectedCount_ == 0) return;
    ParallelSlices(records_.size(), size_t{1} << 18, [&](size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) records_[i].SetFlag(Record::kSelected, false);
    });
    selectedCount_ = 0;
    Notify([&](ITableObserver& o) { o.SelectionChanged(); });
}

// Moves the focus flag so that the old record loses it before the new one gets it. An index
// outside the list leaves no focus.
void Table::SetFocus(int index) {
    if (focused_ >= 0 && focused_ < RecordCount())
        records_[static_cast<size_t>(focused_)].SetFlag(Record::kFocused, false);
    focused_ = (index >= 0 && index < RecordCount()) ? index : -1;
    if (focused_ >= 0) records_[static_cast<size_t>(focused_)].SetFlag(Record::kFocused, true);
    Notify([&](ITableObserver& o) { o.SelectionChanged(); });
}

// Works like SetFocus, but without a notification.
void Table::SetSelectionMark(int index) {
    if (mark_ >= 0 && mark_ < RecordCount())
        records_[static_cast<size_t>(mark_)].SetFlag(Record::kMark, false);
    mark_ = (index >= 0 && index < RecordCount()) ? index : -1;
    if (mark_ >= 0) records_[static_cast<size_t>(mark_)].SetFlag(Record::kMark, true);
}

// Adds the record to the selection without deselecting others, and makes it both focus and mark
// before the views scroll to it.
void Table::SelectAndShow(int index, int scroll) {
    if (index < 0 || index >= RecordCount()) return;
    SetSelected(index, true);
    SetFocus(index);
    SetSelectionMark(index);
    Notify([&](ITableObserver& o) { o.ShowRow(index, scroll); });
}

}  // namespace mirelo
