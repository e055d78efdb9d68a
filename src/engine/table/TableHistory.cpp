#include "engine/table/TableHistory.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/base/Parallel.h"
#include "engine/base/Strings.h"
#include "engine/table/ApplyOrder.h"
#include "engine/table/RemoveRecords.h"
#include "engine/table/Table.h"

namespace mirelo {

namespace {

constexpr uint32_t kNone = UINT32_MAX;
constexpr size_t kDefaultLimit = size_t{256} << 20;

std::string Counted(const char* one, const char* many, size_t n) {
    return n == 1 ? std::string(one) : StrFormat(many, static_cast<int>(n));
}

// A growing array of plain items. A large one lives in pages of its own that
// grow and shrink by remapping, never by copying (the C allocator would copy a
// block from its heap), and it gives back its slack when the step ends.
template <class T>
class PodBuffer {
public:
    PodBuffer() = default;
    PodBuffer(PodBuffer&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)),
          size_(std::exchange(o.size_, 0)),
          capacity_(std::exchange(o.capacity_, 0)),
          mapped_(std::exchange(o.mapped_, false)) {}
    PodBuffer& operator=(PodBuffer&& o) noexcept {
        if (this != &o) {
            Release();
            data_ = std::exchange(o.data_, nullptr);
            size_ = std::exchange(o.size_, 0);
            capacity_ = std::exchange(o.capacity_, 0);
            mapped_ = std::exchange(o.mapped_, false);
        }
        return *this;
    }
    ~PodBuffer() { Release(); }
    void push_back(T v) {
        if (size_ == capacity_) Grow(size_ + 1);
        data_[size_++] = v;
    }
    void append(const T* p, size_t n) {
        if (size_ + n > capacity_) Grow(size_ + n);
        T* to = data_ + size_;
        // Most field texts are short: no call for them.
        if (n <= 16)
            for (size_t k = 0; k < n; ++k) to[k] = p[k];
        else
            std::memcpy(to, p, n * sizeof(T));
        size_ += n;
    }
    // n items, those past the old size left unset.
    void ResizeUnset(size_t n) {
        if (n > capacity_) Reallocate(n);
        size_ = n;
    }
    void ShrinkToFit() {
        if (capacity_ > size_) Reallocate(size_);
    }
    // Takes over a block of n items from the C allocator.
    void Adopt(T* block, size_t n) {
        Release();
        data_ = block;
        size_ = capacity_ = n;
    }
    void Clear() { *this = PodBuffer(); }
    bool empty() const { return size_ == 0; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    size_t size() const { return size_; }
    size_t Bytes() const { return capacity_ * sizeof(T); }

private:
    static constexpr size_t kPage = 4096;
    static constexpr size_t kMapFrom = size_t{4} << 20;
    static size_t Pages(size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }
    void Grow(size_t need) { Reallocate(std::max(need, capacity_ + capacity_ / 2 + 64)); }
    void Release() {
        if (mapped_)
            ::munmap(data_, Pages(capacity_ * sizeof(T)));
        else
            std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
        mapped_ = false;
    }
    void Reallocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (n == 0) {
            Release();
            return;
        }
        void* more;
        if (mapped_) {
            more = ::mremap(data_, Pages(capacity_ * sizeof(T)), Pages(bytes), MREMAP_MAYMOVE);
            if (more == MAP_FAILED) throw std::bad_alloc();
        } else if (bytes >= kMapFrom) {
            more = ::mmap(nullptr, Pages(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (more == MAP_FAILED) throw std::bad_alloc();
            if (size_) std::memcpy(more, data_, size_ * sizeof(T));
            std::free(data_);
            mapped_ = true;
        } else {
            more = std::realloc(data_, bytes);
            if (!more) throw std::bad_alloc();
        }
        data_ = static_cast<T*>(more);
        capacity_ = mapped_ ? Pages(bytes) / sizeof(T) : n;
    }
    static_assert(std::is_trivially_copyable_v<T>);
    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    bool mapped_ = false;
};

// Field texts kept by record id, in one block of bytes, each with its length in
// a byte (a long one's in `longs`): a bulk edit keeps some 5 bytes per field
// besides the texts.
struct Texts {
    static constexpr uint8_t kLong = 255;
    PodBuffer<uint32_t> ids;
    PodBuffer<uint8_t> lengths;
    PodBuffer<uint32_t> longs;  // the lengths of kLong, in order
    PodBuffer<char> bytes;
    size_t size() const { return ids.size(); }
    void Add(uint32_t id, std::string_view text) {
        ids.push_back(id);
        AddLength(text.size());
        bytes.append(text.data(), text.size());
    }
    void AddLength(size_t n) {
        if (n < kLong) {
            lengths.push_back(static_cast<uint8_t>(n));
        } else {
            lengths.push_back(kLong);
            longs.push_back(static_cast<uint32_t>(n));
        }
    }
    size_t Bytes() const { return ids.Bytes() + lengths.Bytes() + longs.Bytes() + bytes.Bytes(); }
    void ShrinkToFit() {
        ids.ShrinkToFit();
        lengths.ShrinkToFit();
        longs.ShrinkToFit();
        bytes.ShrinkToFit();
    }
    void Clear() { *this = Texts(); }
};

// The texts of a Texts one after another, from the first or from the last back;
// Next must be called for every entry in that order.
class TextReader {
public:
    TextReader(const Texts& t, bool back)
        : t_(t), back_(back), at_(back ? t.bytes.size() : 0), long_(back ? t.longs.size() : 0) {}
    std::string_view Next(size_t i) {
        size_t n = t_.lengths[i];
        if (n == Texts::kLong) n = back_ ? t_.longs[--long_] : t_.longs[long_++];
        if (back_) at_ -= n;
        const std::string_view text(t_.bytes.data() + at_, n);
        if (!back_) at_ += n;
        return text;
    }

private:
    const Texts& t_;
    bool back_;
    size_t at_;
    size_t long_;
};

// Where each record id is: i + 1 in the list, -(i + 1) among the hidden, 0 nowhere.
struct Places {
    PlainArray<int32_t> at;
    size_t size = 0;
};

Record* Find(std::vector<Record>& list, std::vector<Record>& hidden, const Places& where, uint32_t id) {
    if (id >= where.size || where.at[id] == 0) return nullptr;
    const int32_t w = where.at[id];
    return w > 0 ? &list[static_cast<size_t>(w - 1)] : &hidden[static_cast<size_t>(-w - 1)];
}

}  // namespace

// ---- access to the table ----

std::vector<Record>& TableHistory::ListOf(Table& t) { return t.records_; }
std::vector<Record>& TableHistory::HiddenOf(Table& t) { return t.hidden_; }
uint32_t TableHistory::IdLimit(const Table& t) { return t.nextId_; }

namespace {

// Cleared and filled over threads: the undo of a bulk edit starts here.
Places Locate(const std::vector<Record>& list, const std::vector<Record>& hidden, uint32_t limit) {
    // Small pages: a huge one may first have the kernel compact memory for it.
    Places where{PlainArray<int32_t>(static_cast<int32_t*>(std::malloc(std::max<size_t>(limit, 1) * 4))),
                 limit};
    if (!where.at) throw std::bad_alloc();
    int32_t* at = where.at.get();
    ParallelSlices(
        limit, kRecordsPerThread * 4,
        [&](size_t b, size_t e) { std::memset(at + b, 0, (e - b) * sizeof(int32_t)); }, kRemovalThreads);
    ParallelSlices(
        list.size(), kRecordsPerThread,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i)
                if (list[i].Id() < limit) at[list[i].Id()] = static_cast<int32_t>(i + 1);
        },
        kRemovalThreads);
    for (size_t i = 0; i < hidden.size(); ++i)
        if (hidden[i].Id() < limit) at[hidden[i].Id()] = -static_cast<int32_t>(i + 1);
    return where;
}

// Which thread edits a record's fields: runs of ids stay on one thread, so
// neighbouring records are seldom written by two.
unsigned OwnerOf(uint32_t id, unsigned threads) { return (id >> 6) % threads; }

constexpr size_t kFieldsPerThread = 4096;

}  // namespace

// ---- the kinds of change ----

// Heap blocks handed over in batches by the threads that let go of them, freed
// by one thread as they come.
class BlockFreer {
public:
    static constexpr size_t kBatch = 512;
    void Expect(unsigned producers) { producers_ = producers; }
    // Takes the batch (left empty); a producer's last call may be short, and ends it.
    void Hand(std::vector<void*>& batch) {
        const bool last = batch.size() < kBatch;
        std::lock_guard<std::mutex> lock(m_);
        if (!batch.empty()) ready_.push_back(std::move(batch));
        batch.clear();
        batch.reserve(kBatch);
        if (last) ++finished_;
        cv_.notify_one();
    }
    // Frees every block until all producers have finished.
    void FreeAll() {
        for (;;) {
            std::vector<void*> batch;
            {
                std::unique_lock<std::mutex> lock(m_);
                cv_.wait(lock, [&] { return !ready_.empty() || finished_ >= producers_; });
                if (ready_.empty()) return;
                batch = std::move(ready_.back());
                ready_.pop_back();
            }
            // Each block was last touched on another core: its header is fetched ahead.
            constexpr size_t kAhead = 8;
            for (size_t i = 0; i < batch.size(); ++i) {
                if (i + kAhead < batch.size())
                    __builtin_prefetch(static_cast<char*>(batch[i + kAhead]) - 16, 1);
                std::free(batch[i]);
            }
        }
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::vector<void*>> ready_;
    unsigned producers_ = 1;
    unsigned finished_ = 0;
};

// Field texts before the change; applying swaps them with the texts now.
class TableHistory::FieldsChange : public Change {
public:
    void Add(uint32_t id, int column, std::string_view old) {
        texts_.Add(id, old);
        columns_.push_back(static_cast<uint16_t>(column));
    }
    void Apply(Table& t, bool back, TouchedRecords& touched) override {
        std::vector<Record>& list = ListOf(t);
        std::vector<Record>& hidden = HiddenOf(t);
        const Places where = Locate(list, hidden, IdLimit(t));
        const size_t n = texts_.size();
        // The texts now, gathered by each thread in its own block; a record's
        // edits all fall to one thread, in their order, so they apply in turn.
        const unsigned threads = ThreadsFor(n, kFieldsPerThread, kRemovalThreads);
        std::vector<PodBuffer<char>> nowBytes(threads);
        PodBuffer<uint32_t> nowAt, nowLength;
        nowAt.ResizeUnset(n);
        nowLength.ResizeUnset(n);
        BlockFreer freer;
        auto work = [&](unsigned th) {
            PodBuffer<char>& mine = nowBytes[th];
            TextReader old(texts_, back);
            std::vector<void*> batch;
            auto one = [&](size_t i) {
                const std::string_view before = old.Next(i);
                const uint32_t id = texts_.ids[i];
                if (OwnerOf(id, threads) != th) return;
                const size_t column = columns_[i];
                Record* rec = Find(list, hidden, where, id);
                const std::string_view f = rec ? rec->Field(column) : std::string_view();
                nowAt[i] = static_cast<uint32_t>(mine.size());
                nowLength[i] = static_cast<uint32_t>(f.size());
                mine.append(f.data(), f.size());
                if (!rec) return;
                void* block = nullptr;
                rec->SetField(column, before, block);
                if (!block) return;
                batch.push_back(block);
                if (batch.size() == BlockFreer::kBatch) freer.Hand(batch);
            };
            if (back)
                for (size_t i = n; i-- > 0;) one(i);
            else
                for (size_t i = 0; i < n; ++i) one(i);
            freer.Hand(batch);
        };
        if (threads == 1) {
            work(0);
            freer.FreeAll();
        } else {
            // The blocks the records let go of were mostly made on this thread: one
            // thread frees them all, as they come, instead of every thread taking
            // turns at that allocator's lock.
            freer.Expect(threads);
            RunOnThreads(threads + 1, [&](unsigned th) {
                if (th == threads)
                    freer.FreeAll();
                else
                    work(th);
            });
        }
        Texts next;
        size_t total = 0;
        for (size_t i = 0; i < n; ++i) {
            next.AddLength(nowLength[i]);
            total += nowLength[i];
        }
        next.bytes.ResizeUnset(total);
        // Where each text goes, then the copies over threads.
        PodBuffer<size_t> to;
        to.ResizeUnset(n);
        for (size_t i = 0, at = 0; i < n; at += nowLength[i++]) to[i] = at;
        ParallelSlices(
            n, kFieldsPerThread * 4,
            [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i)
                    if (nowLength[i])
                        std::memcpy(next.bytes.data() + to[i],
                                    nowBytes[OwnerOf(texts_.ids[i], threads)].data() + nowAt[i],
                                    nowLength[i]);
            },
            kRemovalThreads);
        next.ids = std::move(texts_.ids);
        next.ShrinkToFit();
        texts_ = std::move(next);
        touched.held.emplace_back(texts_.ids.data(), n);
    }
    void Done() override {
        texts_.ShrinkToFit();
        columns_.ShrinkToFit();
    }
    size_t Bytes() const override { return texts_.Bytes() + columns_.Bytes(); }
    std::string Name() const override {
        return Counted(Str(S_STEP_EDIT_FIELD), Str(S_STEP_EDIT_FIELDS), texts_.size());
    }

private:
    Texts texts_;
    PodBuffer<uint16_t> columns_;  // of each entry
};

// Records added or removed. While they are out of the table they wait here,
// each with its place and the record it followed.
class TableHistory::RecordsChange : public Change {
public:
    explicit RecordsChange(const std::vector<uint32_t>& ids) : added_(true) { Append(ids); }
    explicit RecordsChange(RemovedRecords&& removed) : added_(false), out_(std::move(removed)) {}
    void Append(const std::vector<uint32_t>& ids) { ids_.append(ids.data(), ids.size()); }
    bool added() const { return added_; }
    bool inTable() const { return out_.size() == 0 && !ids_.empty(); }
    void Apply(Table& t, bool /*back*/, TouchedRecords& touched) override {
        if (!ids_.empty())
            Park(t, touched);
        else
            Restore(t, touched);
    }
    size_t Bytes() const override { return ids_.Bytes() + out_.Bytes(); }
    void ForEachRecord(const std::function<void(Record&)>& f) override {
        for (size_t i = 0; i < out_.size(); ++i) f(out_.records[i]);
    }
    std::string Name() const override {
        const size_t n = ids_.size() + out_.size();
        return added_ ? Counted(Str(S_STEP_ADD_RECORD), Str(S_STEP_ADD_RECORDS), n)
                      : Counted(Str(S_STEP_DELETE_RECORD), Str(S_STEP_DELETE_RECORDS), n);
    }

private:
    // Takes the records of ids_ out of the table, shown or hidden, remembering their places.
    void Park(Table& t, TouchedRecords& touched) {
        std::vector<uint8_t> mark(IdLimit(t), 0);
        for (uint32_t id : ids_)
            if (id < mark.size()) mark[id] = 1;
        auto pick = [&mark](const Record& r) { return r.Id() < mark.size() && mark[r.Id()] != 0; };
        ListRemoval fromList(ListOf(t), pick);
        ListRemoval fromHidden(HiddenOf(t), pick);
        const size_t shown = fromList.Count();
        out_.Allocate(shown + fromHidden.Count());
        fromList.Run(ListOf(t), &out_, 0);
        fromHidden.Run(HiddenOf(t), &out_, shown);
        if (fromHidden.Count() > 0) {
            out_.hidden.assign(out_.size(), 0);
            std::fill(out_.hidden.begin() + static_cast<std::ptrdiff_t>(shown), out_.hidden.end(),
                      uint8_t{1});
        }
        // What stays in view is the record the first removed one followed.
        for (size_t j = 0; j < shown; ++j)
            if (out_.anchors[j]) {
                touched.ids.push_back(out_.anchors[j]);
                break;
            }
        ids_.Clear();
    }
    // Puts the records back where they were: in one merge when the list is still
    // the one they left, else each behind the record it followed, wherever that is
    // now (a record whose neighbour is gone goes to the end).
    void Restore(Table& t, TouchedRecords& touched) {
        const size_t m = out_.size();
        const size_t first = m ? out_.positions[0] : 0;
        if (PutBackInPlace(ListOf(t), out_, true)) {
            ids_.Adopt(out_.positions.release(), m);
            touched.selected = touched.ids.empty() && touched.held.empty();
            touched.firstSelected = first;
        } else {
            RestoreAnywhere(t);
        }
        touched.held.emplace_back(ids_.data(), ids_.size());
        out_.Clear();
    }
    bool HiddenAt(size_t j) const { return !out_.hidden.empty() && out_.hidden[j]; }
    void RestoreAnywhere(Table& t) {
        std::vector<uint32_t> ids;
        const uint32_t limit = IdLimit(t);
        const size_t m = out_.size();
        const uint32_t* anchors = out_.anchors.get();
        std::vector<uint32_t> startOf(limit, kNone);
        for (size_t i = m; i-- > 0;)
            if (anchors[i] && anchors[i] < limit) startOf[anchors[i]] = static_cast<uint32_t>(i);
        std::vector<uint8_t> placed(m, 0);
        auto group = [&](std::vector<Record>& to, uint32_t anchor, uint8_t hiddenFlag, size_t from) {
            for (size_t j = from; j < m && anchors[j] == anchor; ++j) {
                if (placed[j] || (anchor == 0 && HiddenAt(j) != (hiddenFlag != 0))) continue;
                placed[j] = 1;
                ids.push_back(out_.records[j].Id());
                to.push_back(std::move(out_.records[j]));
            }
        };
        auto rebuild = [&](std::vector<Record>& now, uint8_t hiddenFlag) {
            std::vector<Record> out;
            out.reserve(now.size() + m);
            for (size_t j = 0; j < m; ++j)
                if (anchors[j] == 0 && HiddenAt(j) == (hiddenFlag != 0) && !placed[j])
                    group(out, 0, hiddenFlag, j);
            for (Record& r : now) {
                const uint32_t id = r.Id();
                out.push_back(std::move(r));
                if (id < limit && startOf[id] != kNone) group(out, id, hiddenFlag, startOf[id]);
            }
            now.swap(out);
        };
        rebuild(ListOf(t), 0);
        rebuild(HiddenOf(t), 1);
        for (size_t j = 0; j < m; ++j)
            if (!placed[j]) {
                ids.push_back(out_.records[j].Id());
                ListOf(t).push_back(std::move(out_.records[j]));
            }
        ids_.Clear();
        ids_.append(ids.data(), ids.size());
    }

    bool added_;
    PodBuffer<uint32_t> ids_;  // while the records are in the table
    RemovedRecords out_;       // while they are not
};

// The order of some records before (or after) a reordering: applying puts those
// records back into that order in the places they hold now.
class TableHistory::ReorderChange : public Change {
public:
    explicit ReorderChange(std::vector<uint32_t> ids) : ids_(std::move(ids)) {}
    void Apply(Table& t, bool /*back*/, TouchedRecords& /*touched*/) override {
        if (ids_.size() == ListOf(t).size() && HiddenOf(t).empty() && ReorderWholeList(t)) return;
        const uint32_t limit = IdLimit(t);
        std::vector<uint32_t> rank(limit, kNone);
        for (size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] < limit) rank[ids_[i]] = static_cast<uint32_t>(i);
        std::vector<uint32_t> now;
        now.reserve(ids_.size());
        auto reorder = [&](std::vector<Record>& records) {
            std::vector<uint32_t> slots;
            std::vector<uint32_t> slotOfRank(ids_.size(), kNone);
            for (size_t s = 0; s < records.size(); ++s) {
                const uint32_t id = records[s].Id();
                if (id >= limit || rank[id] == kNone) continue;
                slotOfRank[rank[id]] = static_cast<uint32_t>(slots.size());
                slots.push_back(static_cast<uint32_t>(s));
                now.push_back(id);
            }
            if (slots.size() < 2) return;
            std::vector<Record> taken(slots.size());
            for (size_t k = 0; k < slots.size(); ++k) taken[k] = std::move(records[slots[k]]);
            size_t next = 0;
            for (uint32_t k : slotOfRank)
                if (k != kNone) records[slots[next++]] = std::move(taken[k]);
        };
        reorder(ListOf(t));
        reorder(HiddenOf(t));
        ids_ = std::move(now);
    }
    size_t Bytes() const override { return ids_.capacity() * 4; }
    std::string Name() const override {
        return ids_.size() == 2 ? Str(S_STEP_MOVE_RECORD) : Str(S_STEP_SORT);
    }

private:
    // The usual case of a sort: the step holds every record of the list, and no
    // filter hides any. One permutation of the whole list, over threads, as the
    // sort itself applies its order, worked out in the step's own ids, which then
    // hold the order the list had; false (nothing moved) when an id is missing.
    bool ReorderWholeList(Table& t) {
        std::vector<Record>& list = ListOf(t);
        const size_t n = list.size();
        const uint32_t limit = IdLimit(t);
        // A large list keeps the progress window alive through the passes below
        // (the undo of a sort of 160M records held it still for a second); they
        // only read the list, and the move keeps it whole until it is done.
        Progress progress(!CurrentProgress() && n >= kMoveShownFrom ? t.ProgressSink() : nullptr);
        progress.Begin(0);
        progress.SetCancellable(false);  // an undo runs to its end
        std::vector<uint32_t> where;
        RunAside(progress, [&] { where.assign(limit, kNone); });
        ParallelSlices(
            n, kRecordsPerThread,
            [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i) {
                    const uint32_t id = list[i].Id();
                    if (id < limit) where[id] = static_cast<uint32_t>(i);
                }
            },
            kRemovalThreads);
        std::atomic<bool> all{true};
        ParallelSlices(
            n, kRecordsPerThread,
            [&](size_t b, size_t e) {
                for (size_t k = b; k < e; ++k) {
                    const uint32_t id = ids_[k];
                    if (id >= limit || where[id] == kNone) {
                        all = false;
                        return;
                    }
                }
            },
            kRemovalThreads);
        if (!all) return false;
        auto convert = [&](auto&& to) {
            ParallelSlices(
                n, kRecordsPerThread,
                [&](size_t b, size_t e) {
                    for (size_t k = b; k < e; ++k) ids_[k] = to(ids_[k]);
                },
                kRemovalThreads);
        };
        convert([&](uint32_t id) { return where[id]; });
        if (ApplyOrderKeepingIds(list, ids_)) return true;
        convert([&](uint32_t i) { return list[i].Id(); });  // out of memory: nothing moved
        return false;
    }

    std::vector<uint32_t> ids_;
};

// A column added or removed; while it is out of the table its texts wait here.
class TableHistory::ColumnChange : public Change {
public:
    ColumnChange(int index, bool present) : index_(index), present_(present), added_(present) {}
    void Take(const Table& t) {
        column_ = t.ColumnAt(index_);
        position_ = t.ColumnIndexToDisplayPosition(index_);
        texts_.Clear();
        const size_t c = static_cast<size_t>(index_);
        for (const Record& r : t.Records()) texts_.Add(r.Id(), r.Field(c));
        for (const Record& r : t.HiddenRecords()) texts_.Add(r.Id(), r.Field(c));
    }
    void Apply(Table& t, bool /*back*/, TouchedRecords& /*touched*/) override {
        if (present_) {
            Take(t);
            t.RemoveColumnAt(index_);
        } else {
            t.InsertColumnAt(index_, column_, position_);
            std::vector<Record>& list = ListOf(t);
            std::vector<Record>& hidden = HiddenOf(t);
            const Places where = Locate(list, hidden, IdLimit(t));
            TextReader kept(texts_, false);
            for (size_t i = 0; i < texts_.size(); ++i) {
                const std::string_view text = kept.Next(i);
                if (text.empty()) continue;
                if (Record* r = Find(list, hidden, where, texts_.ids[i]))
                    r->SetField(static_cast<size_t>(index_), text);
            }
            texts_.Clear();
        }
        present_ = !present_;
    }
    void Done() override { texts_.ShrinkToFit(); }
    size_t Bytes() const override { return texts_.Bytes() + column_.name.capacity(); }
    std::string Name() const override { return added_ ? Str(S_STEP_ADD_COLUMN) : Str(S_STEP_REMOVE_COLUMN); }

private:
    int index_;
    bool present_;
    bool added_;
    int position_ = 0;
    Column column_;
    Texts texts_;
};

// A name, width, column order or sort state before the change.
class TableHistory::ValueChange : public Change {
public:
    enum class Kind { Name, Width, Order, Sorting };
    ValueChange(Kind k, int column) : kind_(k), column_(column) {}
    std::string text;
    int number = 0;
    std::vector<int> order;
    SortingState sorting;
    void Apply(Table& t, bool /*back*/, TouchedRecords& /*touched*/) override {
        switch (kind_) {
            case Kind::Name: {
                std::string now = t.ColumnAt(column_).name;
                t.SetColumnName(column_, text);
                text = std::move(now);
                break;
            }
            case Kind::Width: {
                const int now = t.ColumnAt(column_).width;
                t.SetColumnWidth(column_, number);
                number = now;
                break;
            }
            case Kind::Order: {
                std::vector<int> now = t.ColumnOrder();
                t.SetColumnOrder(order);
                order = std::move(now);
                break;
            }
            case Kind::Sorting: {
                const SortingState now = t.Sorting();
                RestoreSorting(t, sorting);
                sorting = now;
                break;
            }
        }
    }
    size_t Bytes() const override { return sizeof(*this) + text.capacity() + order.capacity() * 4; }
    std::string Name() const override {
        switch (kind_) {
            case Kind::Name:
                return Str(S_STEP_RENAME_COLUMN);
            case Kind::Width:
                return Str(S_STEP_COLUMN_WIDTH);
            case Kind::Order:
                return Str(S_STEP_MOVE_COLUMN);
            case Kind::Sorting:
                return Str(S_STEP_SORT);
        }
        return {};
    }
    Kind kind() const { return kind_; }
    int column() const { return column_; }

private:
    Kind kind_;
    int column_;
};

// ---- the history ----

TableHistory::TableHistory() = default;
TableHistory::~TableHistory() = default;

size_t TableHistory::Limit() const { return limit_ ? limit_ : std::max(kDefaultLimit, tableBytes_ / 4); }

void TableHistory::BeginStep(std::string_view name) {
    if (depth_++ == 0) {
        open_ = std::make_unique<Step>();
        openFields_ = nullptr;
    }
    // The outermost name tells the whole action ("Replace All" over each "Replace").
    if (!name.empty() && open_->name.empty()) open_->name.assign(name);
}

void TableHistory::EndStep(Table& /*t*/) {
    if (depth_ == 0 || --depth_ > 0) return;
    std::unique_ptr<Step> s = std::move(open_);
    if (s->changes.empty()) return;
    if (s->name.empty()) s->name = s->changes.front()->Name();
    for (const auto& c : s->changes) {
        c->Done();
        s->bytes += c->Bytes();
    }
    // A new step ends the way back to the steps undone before it.
    while (steps_.size() > index_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    if (savedIndex_ > static_cast<long>(index_)) savedIndex_ = -1;
    bytes_ += s->bytes;
    steps_.push_back(std::move(*s));
    ++index_;
    Trim();
}

void TableHistory::Trim() {
    // The oldest steps go first; the newest one always stays.
    while (bytes_ > Limit() && steps_.size() > 1 && index_ > 1) {
        bytes_ -= steps_.front().bytes;
        steps_.pop_front();
        --index_;
        savedIndex_ = savedIndex_ > 0 ? savedIndex_ - 1 : -1;
    }
}

TableHistory::Change* TableHistory::Last() const {
    return open_ && !open_->changes.empty() ? open_->changes.back().get() : nullptr;
}

void TableHistory::Add(std::unique_ptr<Change> c) { open_->changes.push_back(std::move(c)); }

void TableHistory::FieldChanging(uint32_t id, int column, std::string_view oldText) {
    // Bulk edits come here once per field: the open step's field change is kept at hand.
    FieldsChange* f = openFields_ && Last() == openFields_ ? openFields_ : nullptr;
    if (!f) {
        auto made = std::make_unique<FieldsChange>();
        f = made.get();
        Add(std::move(made));
        openFields_ = f;
    }
    f->Add(id, column, oldText);
}

void TableHistory::ForEachRecord(const std::function<void(Record&)>& f) {
    for (Step& s : steps_)
        for (auto& c : s.changes) c->ForEachRecord(f);
    if (open_)
        for (auto& c : open_->changes) c->ForEachRecord(f);
}

void TableHistory::RecordsInserted(const std::vector<uint32_t>& ids) {
    auto* r = dynamic_cast<RecordsChange*>(Last());
    if (r && r->added() && r->inTable())
        r->Append(ids);
    else
        Add(std::make_unique<RecordsChange>(ids));
}

void TableHistory::RecordsRemoved(RemovedRecords&& removed) {
    if (removed.size() == 0) return;
    Add(std::make_unique<RecordsChange>(std::move(removed)));
}

void TableHistory::RecordsReordering(std::vector<uint32_t>&& idsBefore) {
    Add(std::make_unique<ReorderChange>(std::move(idsBefore)));
}

void TableHistory::ColumnInserted(int columnIndex, int /*displayPosition*/) {
    Add(std::make_unique<ColumnChange>(columnIndex, true));
}

void TableHistory::ColumnRemoving(const Table& t, int columnIndex) {
    auto c = std::make_unique<ColumnChange>(columnIndex, false);
    c->Take(t);
    Add(std::move(c));
}

void TableHistory::ColumnNameChanging(int columnIndex, std::string_view oldName) {
    auto c = std::make_unique<ValueChange>(ValueChange::Kind::Name, columnIndex);
    c->text.assign(oldName);
    Add(std::move(c));
}

void TableHistory::ColumnWidthChanging(int columnIndex, int oldWidth) {
    // Many width changes of one column in a step keep the first old width.
    if (auto* v = dynamic_cast<ValueChange*>(Last());
        v && v->kind() == ValueChange::Kind::Width && v->column() == columnIndex)
        return;
    auto c = std::make_unique<ValueChange>(ValueChange::Kind::Width, columnIndex);
    c->number = oldWidth;
    Add(std::move(c));
}

void TableHistory::ColumnOrderChanging(const std::vector<int>& oldOrder) {
    auto c = std::make_unique<ValueChange>(ValueChange::Kind::Order, -1);
    c->order = oldOrder;
    Add(std::move(c));
}

void TableHistory::RestoreSorting(Table& t, const SortingState& keys) {
    t.sort_ = keys;
    t.Changed();
    t.Notify([](ITableObserver& o) { o.SortStateChanged(); });
}

void TableHistory::SortingChanging(const SortingState& old) {
    auto c = std::make_unique<ValueChange>(ValueChange::Kind::Sorting, -1);
    c->sorting = old;
    Add(std::move(c));
}

std::string TableHistory::UndoName() const { return CanUndo() ? steps_[index_ - 1].name : std::string(); }
std::string TableHistory::RedoName() const { return CanRedo() ? steps_[index_].name : std::string(); }

TouchedRecords TableHistory::Apply(Table& t, Step& s, bool back) {
    TouchedRecords touched;
    ++applying_;
    const size_t before = s.bytes;
    s.bytes = 0;
    // A selection left by one change holds only while no other change follows it.
    auto apply = [&](Change& c) {
        touched.selected = false;
        c.Apply(t, back, touched);
    };
    if (back)
        for (size_t i = s.changes.size(); i-- > 0;) apply(*s.changes[i]);
    else
        for (auto& c : s.changes) apply(*c);
    for (const auto& c : s.changes) s.bytes += c->Bytes();
    bytes_ = bytes_ - before + s.bytes;
    --applying_;
    return touched;
}

TouchedRecords TableHistory::Undo(Table& t) {
    if (!CanUndo()) return {};
    --index_;
    return Apply(t, steps_[index_], true);
}

TouchedRecords TableHistory::Redo(Table& t) {
    if (!CanRedo()) return {};
    TouchedRecords touched = Apply(t, steps_[index_], false);
    ++index_;
    return touched;
}

void TableHistory::Clear() {
    steps_.clear();
    index_ = 0;
    savedIndex_ = 0;
    bytes_ = 0;
    open_.reset();
    openFields_ = nullptr;
    depth_ = 0;
}

}  // namespace mirelo
