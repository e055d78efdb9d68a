#pragma once
// Passes over one column of every record that read the texts front to back, in
// the order of their addresses (engine/table/AddressOrder.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/sort/SortKeys.h"
#include "engine/table/AddressOrder.h"
#include "engine/table/MappedFile.h"
#include "engine/table/Record.h"

namespace mirelo {

// Records between two trims of a pass over n records on `threads` threads.
inline size_t TrimInterval(size_t n, unsigned threads) {
    const size_t perThread = n / ThreadsFor(n, 32768, threads);
    return std::clamp<size_t>(perThread / 16, 4096, 65536);
}

// A thread's window on the mapped file its texts lie in, filled by plain reads:
// reading through the mapping faults every few pages and must give them back
// behind it, most of a key pass when the page cache holds the file in small
// pieces. In address order a fill takes the whole block the record starts in.
class TextWindow {
public:
    explicit TextWindow(const AddressOrder& order)
        : lo_(order.order.empty() ? 0 : order.lo),
          shift_(order.order.empty() ? 0 : order.shift),
          bytes_(shift_ ? (size_t{1} << shift_) + kSlack : kAhead) {}

    // `text` of `record`, or the same bytes read into the window.
    std::string_view View(const Record& record, std::string_view text) {
        if (text.empty()) return text;
        const char* p = text.data();
        if ((p < fileBegin_ || p >= fileEnd_) && !Find(p)) return text;  // on the heap
        const size_t at = static_cast<size_t>(p - fileBegin_);
        if (at < begin_ || at + text.size() > end_) {
            Fill(record, at);
            if (at < begin_ || at + text.size() > end_) {  // longer than the window
                long_.resize(text.size());
                file_->Copy(at, long_.data(), text.size());
                return {long_.data(), text.size()};
            }
        }
        return {buffer_.get() + (at - begin_), text.size()};
    }

private:
    static constexpr size_t kSlack = size_t{64} << 10;  // a record starting late in its block
    static constexpr size_t kAhead = size_t{256} << 10;

    bool Find(const char* p) {
        const MappedFile* file = MappedFile::Containing(p);
        if (!file) return false;  // the window stays on its file
        file_ = file;
        fileBegin_ = file_->data();
        fileEnd_ = fileBegin_ + file_->size();
        begin_ = end_ = 0;
        return true;
    }
    void Fill(const Record& record, size_t at) {
        size_t from = at;
        const auto start = reinterpret_cast<uintptr_t>(record.Data());
        const auto fileAt = reinterpret_cast<uintptr_t>(fileBegin_);
        if (shift_ && start >= lo_) {
            const uintptr_t block = lo_ + (((start - lo_) >> shift_) << shift_);
            from = block > fileAt ? std::min<size_t>(at, block - fileAt) : 0;
        }
        if (!buffer_) buffer_.reset(new char[bytes_]);
        const size_t want = std::min(bytes_, file_->size() - from);
        // Moving on front to back, the window mostly holds the start of the next
        // one already (a block's slack is the next block's start): only the rest
        // is read.
        size_t kept = 0;
        if (from >= begin_ && from < end_) {
            kept = std::min(end_ - from, want);
            std::memmove(buffer_.get(), buffer_.get() + (from - begin_), kept);
        }
        file_->Copy(from + kept, buffer_.get() + kept, want - kept);
        begin_ = from;
        end_ = from + want;
    }

    uintptr_t lo_;
    unsigned shift_;
    size_t bytes_;
    std::unique_ptr<char[]> buffer_;
    std::string long_;
    const MappedFile* file_ = nullptr;
    const char* fileBegin_ = nullptr;
    const char* fileEnd_ = nullptr;
    size_t begin_ = 0, end_ = 0;
};

// f(k, record, text) for every record, k being its place in `order` (the
// record itself when the order is empty) and text its field `column`, on all
// threads; texts in a mapped file come through each thread's window
// (TextWindow), so the pass makes none of the mapping's pages resident.
// ahead(record) runs some records before f(..., record, ...) (to fetch what f
// writes).
template <class F, class Ahead>
void VisitFields(const std::vector<Record>& records, size_t column, const AddressOrder& order,
                 unsigned threads, F&& f, Ahead&& ahead) {
    constexpr size_t kPerThread = 32768;
    const uint32_t* byAddress = order.order.empty() ? nullptr : order.order.data();
    auto recordAt = [byAddress](size_t k) { return byAddress ? byAddress[k] : static_cast<uint32_t>(k); };
    if (order.frontToBack) MappedFile::TrimResident();  // what an earlier step left
    ParallelSlices(
        records.size(), kPerThread,
        [&](size_t b, size_t e) {
            TextWindow window(order);
            // The records come in any order, so each is fetched a few steps ahead:
            // the record, then its field ends, then (unless read through the
            // window) its text.
            constexpr size_t kRecordAhead = 20, kEndsAhead = 10, kAhead = 8;
            const bool windowed = MappedFile::Containing(records[recordAt(b)].Data()) != nullptr;
            for (size_t k = b; k < e; ++k) {
                if (k + kRecordAhead < e) {
                    const char* p = reinterpret_cast<const char*>(&records[recordAt(k + kRecordAhead)]);
                    __builtin_prefetch(p);
                    __builtin_prefetch(p + sizeof(Record) - 1);
                }
                if (k + kEndsAhead < e) records[recordAt(k + kEndsAhead)].PrefetchEnds(column);
                if (k + kAhead < e) {
                    const uint32_t later = recordAt(k + kAhead);
                    if (!windowed) records[later].PrefetchField(column);
                    ahead(later);
                }
                const uint32_t record = recordAt(k);
                const Record& r = records[record];
                f(k, record, window.View(r, r.Field(column)));
            }
        },
        threads);
    // What the pass read is not read again soon: the step's next phase needs the room.
    MappedFile::GiveBack();
}

}  // namespace mirelo
