#pragma once
// Record indices in the order of their texts' addresses.
//
// Records borrow their texts from the file's mapping, and after a sort their
// order is not the file's: a pass in record order would touch the mapping's
// pages at random and keep all of them resident until it ends. Visited in the
// order of their addresses (by blocks), each thread reads its own stretch of the
// file front to back, so the pages behind it can be given back as it goes at the
// cost of one fault per thread and trim.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/table/BigBuffer.h"
#include "engine/table/MappedFile.h"
#include "engine/table/Record.h"

namespace mirelo {

struct AddressOrder {
    // Record indices by address; empty when the records already are in that
    // order (or their texts are scattered over memory too wide to order).
    std::vector<uint32_t, BigAllocator<uint32_t>> order;
    // Whether a pass in this order reads front to back, so trimming behind it
    // costs little.
    bool frontToBack = false;
    // With `order`: the records' starts are ordered by blocks of 2^shift bytes
    // from address lo (in any order within a block).
    uintptr_t lo = 0;
    unsigned shift = 0;
};

// Of records recordAt(0 .. n-1).
template <class RecordAt>
AddressOrder OrderByAddress(size_t n, RecordAt&& recordAt, unsigned threads) {
    AddressOrder out;
    if (n < 2) return out;
    constexpr size_t kPerThread = 65536;
    const unsigned workers = ThreadsFor(n, kPerThread, threads);
    struct Span {
        uintptr_t lo = UINTPTR_MAX, hi = 0, first = 0, last = 0;
        bool ascending = true;
    };
    std::vector<Span> spans(workers);
    RunOnThreads(workers, [&](unsigned t) {
        Span s;
        uintptr_t previous = 0;
        for (size_t i = n * t / workers, e = n * (t + 1) / workers; i < e; ++i) {
            const uintptr_t a = reinterpret_cast<uintptr_t>(recordAt(i).Data());
            if (!a) continue;
            if (!s.first) s.first = a;
            s.ascending = s.ascending && a >= previous;
            previous = s.last = a;
            s.lo = std::min(s.lo, a);
            s.hi = std::max(s.hi, a);
        }
        spans[t] = s;
    });
    uintptr_t lo = UINTPTR_MAX, hi = 0, previous = 0;
    bool ascending = true;
    for (const Span& s : spans) {
        if (!s.first) continue;
        ascending = ascending && s.ascending && s.first >= previous;
        previous = s.last;
        lo = std::min(lo, s.lo);
        hi = std::max(hi, s.hi);
    }
    if (ascending) {
        out.frontToBack = true;
        return out;
    }
    // Blocks of 64 KB, or larger so that there are at most 2^16 of them; texts
    // spread wider than 64 GB (heap and mapping both) are left in their order.
    constexpr uintptr_t kBlock = uintptr_t{1} << 16;
    constexpr size_t kMaxBlocks = size_t{1} << 16;
    const uintptr_t span = hi - lo + 1;
    if (span / kBlock > kMaxBlocks * 16) return out;
    unsigned shift = 16;
    while ((span >> shift) >= kMaxBlocks) ++shift;
    const size_t blocks = static_cast<size_t>(span >> shift) + 2;  // the last one: records without bytes
    auto blockOf = [&](size_t i) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(recordAt(i).Data());
        return a ? static_cast<size_t>((a - lo) >> shift) : blocks - 1;
    };
    std::vector<uint32_t> counts(static_cast<size_t>(workers) * blocks, 0);
    RunOnThreads(workers, [&](unsigned t) {
        uint32_t* c = counts.data() + static_cast<size_t>(t) * blocks;
        for (size_t i = n * t / workers, e = n * (t + 1) / workers; i < e; ++i) ++c[blockOf(i)];
    });
    uint32_t at = 0;
    for (size_t b = 0; b < blocks; ++b) {
        for (unsigned t = 0; t < workers; ++t) {
            uint32_t& c = counts[static_cast<size_t>(t) * blocks + b];
            const uint32_t k = c;
            c = at;
            at += k;
        }
    }
    out.order.resize(n);  // its pages taken by the threads below
    RunOnThreads(workers, [&](unsigned t) {
        uint32_t* c = counts.data() + static_cast<size_t>(t) * blocks;
        for (size_t i = n * t / workers, e = n * (t + 1) / workers; i < e; ++i)
            out.order[c[blockOf(i)]++] = static_cast<uint32_t>(i);
    });
    out.frontToBack = (size_t{1} << shift) <= (size_t{1} << 20);
    out.lo = lo;
    out.shift = shift;
    return out;
}

// Puts order[0, count) (a stretch of an AddressOrder, ordered only by blocks)
// in the exact order of the records' addresses: a FileWindow going through it
// then reads each byte of the file once, where records of one block in any
// order would have it read a block again for each step back.
template <class RecordAt>
void SortStretchByAddress(uint32_t* order, size_t count, RecordAt&& recordAt,
                          std::vector<std::pair<uintptr_t, uint32_t>>& scratch) {
    scratch.resize(count);
    for (size_t j = 0; j < count; ++j)
        scratch[j] = {reinterpret_cast<uintptr_t>(recordAt(order[j]).Data()), order[j]};
    std::sort(scratch.begin(), scratch.end());
    for (size_t j = 0; j < count; ++j) order[j] = scratch[j].second;
}

// Threads reading the mappings front to back (each its own stretch, as in the
// address order) make the pages behind them resident; whenever the threads
// together have moved on by some bytes (Moved), one of them gives all of them
// back if this process holds more than a little of the mappings
// (MappedFile::TrimResident), so that only a little of the file is resident at
// any time whatever the order of the records (the page cache keeps the bytes).
// One giving back for all threads: each interrupts every core that runs the
// process, and a thread refaults only the page it is on. What is resident is
// measured, not guessed from the bytes read: the page cache may hold the file
// in large pieces.
class ResidentTrimmer {
public:
    // For passes over mappings of `mapped` bytes in all.
    explicit ResidentTrimmer(uint64_t mapped)
        : every_(std::clamp<uint64_t>(mapped / 128, 1 << 20, 8 << 20)) {}
    void Moved(uint64_t bytes) {
        if (moved_.fetch_add(bytes, std::memory_order_relaxed) + bytes < every_) return;
        uint64_t now = moved_.load(std::memory_order_relaxed);
        if (now >= every_ && moved_.compare_exchange_strong(now, 0, std::memory_order_relaxed))
            MappedFile::TrimResident();
    }

private:
    const uint64_t every_;
    std::atomic<uint64_t> moved_{0};
};

// A thread's window on a mapped file that it reads front to back (as in the
// address order) by plain reads: mapping the pages instead would cost a fault
// per few of them and pass, and giving them back a signal to every core that
// runs the process.
class FileWindow {
public:
    // Bytes [at, at + n) of `file` into `to`.
    void Read(const MappedFile& file, size_t at, char* to, size_t n) {
        if (&file != file_ || at < begin_ || at + n > end_) {
            if (n > kBytes) {
                file.Copy(at, to, n);
                return;
            }
            if (!buffer_) buffer_.reset(new char[kBytes]);
            const size_t want = std::min(kBytes, file.size() - at);
            file.Copy(at, buffer_.get(), want);
            file_ = &file;
            begin_ = at;
            end_ = at + want;
        }
        std::memcpy(to, buffer_.get() + (at - begin_), n);
    }

private:
    static constexpr size_t kBytes = size_t{64} << 10;
    std::unique_ptr<char[]> buffer_;
    const MappedFile* file_ = nullptr;
    size_t begin_ = 0, end_ = 0;
};

inline AddressOrder OrderByAddress(const std::vector<Record>& records, unsigned threads) {
    return OrderByAddress(
        records.size(), [&records](size_t i) -> const Record& { return records[i]; }, threads);
}

}  // namespace mirelo
