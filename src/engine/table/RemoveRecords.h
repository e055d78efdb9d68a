#pragma once
// Taking many records out of a list at once, the others keeping their order, and
// what the undo history keeps of them: each removed record with its index in the
// list before the removal and the id of the record kept before it. One pass over
// the list, split over threads: each thread closes the gaps in its own slice and
// moves its removed records straight to their place, then the slices close up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/table/Record.h"

namespace mirelo {

// Records in one block that threads fill in place (a vector would clear it first).
class RecordBlock {
public:
    RecordBlock() = default;
    ~RecordBlock() { Clear(); }
    RecordBlock(RecordBlock&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)) {}
    RecordBlock& operator=(RecordBlock&& o) noexcept {
        if (this != &o) {
            Clear();
            data_ = std::exchange(o.data_, nullptr);
            size_ = std::exchange(o.size_, 0);
        }
        return *this;
    }
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;

    // Room for n records, which the caller constructs (with `new (At(i)) Record`).
    // The threads that fill it take its page faults, on huge pages when it is large.
    void Allocate(size_t n) {
        Clear();
        data_ = static_cast<Record*>(
            static_cast<void*>(UninitializedArray<std::byte>(n * sizeof(Record)).release()));
        size_ = n;
    }
    Record* At(size_t i) { return data_ + i; }
    Record& operator[](size_t i) { return data_[i]; }
    const Record& operator[](size_t i) const { return data_[i]; }
    size_t size() const { return size_; }
    // The records were moved out and destroyed by the caller: only the block goes.
    void ReleaseEmptied() {
        std::free(data_);
        data_ = nullptr;
        size_ = 0;
    }
    void Clear() {
        for (size_t i = 0; i < size_; ++i) data_[i].~Record();
        ReleaseEmptied();
    }

private:
    Record* data_ = nullptr;
    size_t size_ = 0;
};

// Removed records and where they were.
struct RemovedRecords {
    RecordBlock records;
    PlainArray<uint32_t> positions;  // index in its list before the removal
    PlainArray<uint32_t> anchors;    // id of the record kept before it there, 0: none
    std::vector<uint8_t> hidden;     // 1: taken from the hidden records (empty: none was)
    size_t size() const { return records.size(); }
    void Allocate(size_t n) {
        records.Allocate(n);
        positions = UninitializedArray<uint32_t>(n);
        anchors = UninitializedArray<uint32_t>(n);
        hidden.clear();
    }
    void Clear() {
        records.Clear();
        positions.reset();
        anchors.reset();
        hidden = {};
    }
    size_t Bytes() const { return size() * (sizeof(Record) + 8) + hidden.capacity(); }
};

// Records hold no pointer to themselves, so moving their bytes moves them: whole
// runs of a list move by one memmove. The slots moved from then hold second copies,
// which are cleared (an all-zero record is an empty one) so nothing is freed twice.
inline void RelocateRecords(Record* to, Record* from, size_t n) {
    std::memmove(static_cast<void*>(to), static_cast<const void*>(from), n * sizeof(Record));
}
inline void ClearRecordSlots(Record* at, size_t n) {
    std::memset(static_cast<void*>(at), 0, n * sizeof(Record));
}

// Slices of at least this many records go to a thread of their own.
inline constexpr size_t kRecordsPerThread = size_t{1} << 16;
inline constexpr unsigned kRemovalThreads = 8;

// Removes the records `pick` chooses from a list: constructed over the list it
// counts them, Run then takes them out.
template <class Pick>
class ListRemoval {
public:
    ListRemoval(const std::vector<Record>& list, Pick pick)
        : pick_(pick), n_(list.size()), slices_(ThreadsFor(n_, kRecordsPerThread, kRemovalThreads)) {
        before_.assign(slices_ + 1, 0);
        RunOnThreads(slices_, [&](unsigned t) {
            size_t c = 0;
            for (size_t i = Begin(t); i < Begin(t + 1); ++i) c += pick_(list[i]) ? 1 : 0;
            before_[t + 1] = c;
        });
        for (unsigned t = 0; t < slices_; ++t) before_[t + 1] += before_[t];
    }
    size_t Count() const { return before_.back(); }

    // With `out`, the removed records move to out[at, at + Count()) with their
    // positions and anchors; without, they are freed.
    void Run(std::vector<Record>& list, RemovedRecords* out, size_t at) {
        if (Count() == 0) return;
        constexpr uint32_t kUnknown = UINT32_MAX;
        std::vector<size_t> keptEnd(slices_);
        std::vector<uint32_t> lastKept(slices_, kUnknown);
        RunOnThreads(slices_, [&](unsigned t) {
            size_t keep = Begin(t);
            size_t j = at + before_[t];
            uint32_t anchor = kUnknown;  // the record before lies in an earlier slice
            for (size_t i = Begin(t); i < Begin(t + 1); ++i) {
                Record& r = list[i];
                if (pick_(r)) {
                    if (out) {
                        new (out->records.At(j)) Record(std::move(r));
                        out->positions[j] = static_cast<uint32_t>(i);
                        out->anchors[j] = anchor;
                        ++j;
                    } else {
                        r = Record();
                    }
                    continue;
                }
                anchor = r.Id();
                if (keep != i) list[keep] = std::move(r);
                ++keep;
            }
            keptEnd[t] = keep;
            lastKept[t] = anchor;
        });
        if (out) {
            uint32_t carry = 0;
            for (unsigned t = 0; t < slices_; ++t) {
                for (size_t j = at + before_[t]; j < at + before_[t + 1] && out->anchors[j] == kUnknown; ++j)
                    out->anchors[j] = carry;
                if (lastKept[t] != kUnknown) carry = lastKept[t];
            }
        }
        // The slices close up, each behind the one before; every slot behind the
        // last one is empty then.
        size_t to = keptEnd[0];
        for (unsigned t = 1; t < slices_; ++t) {
            const size_t from = Begin(t);
            const size_t count = keptEnd[t] - from;
            if (to != from && count > 0) {
                RelocateRecords(&list[to], &list[from], count);
                const size_t stale = std::max(from, to + count);
                ClearRecordSlots(&list[stale], from + count - stale);
            }
            to += count;
        }
        list.resize(to);
    }

private:
    size_t Begin(unsigned t) const { return n_ * t / slices_; }
    Pick pick_;
    size_t n_;
    unsigned slices_;
    std::vector<size_t> before_;  // removed records in the slices before slice t
};

// The selection states of records moved about in bulk.
struct RecordStates {
    static constexpr uint8_t kAll = Record::kSelected | Record::kFocused | Record::kMark;
    static void Select(Record& r) { r.flags_ = static_cast<uint8_t>((r.flags_ & ~kAll) | Record::kSelected); }
    static void Clear(Record& r) { r.flags_ = static_cast<uint8_t>(r.flags_ & ~kAll); }
};

// Puts removed records back at their positions, when the list is the one they were
// removed from; false, and nothing moved, when it is not. The positions then hold
// the ids of the records put back, in their order (the block is the caller's).
// With `select`, the records put back end up selected and every other one with
// no selection state, as they pass.
bool PutBackInPlace(std::vector<Record>& list, RemovedRecords& removed, bool select = false);

}  // namespace mirelo
