#pragma once
// Stable sorting of records by the text of one column, eight bytes at a time.
//
// Each pass sorts by one 8-byte chunk of the (folded) text, packed into an
// integer, and passes the runs whose chunks are equal and whose texts go on to
// the next chunk. The text is read once per record and pass, never once per
// comparison: comparisons stay on integers even when a column holds a few
// values many times over or long common beginnings. Runs of equal texts are
// handed to `onEqualRun` (the next sort key, or nothing). An item is 16 bytes,
// so a sort of a large table needs little more than its index.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/sort/AddressOrder.h"
#include "engine/sort/CompareByKind.h"
#include "engine/sort/RadixSort.h"
#include "engine/sort/RunCuts.h"
#include "engine/sort/SortKeys.h"
#include "engine/sort/SortOrder.h"
#include "engine/sort/StableMergeSort.h"
#include "engine/table/BigBuffer.h"
#include "engine/table/Record.h"

namespace mirelo::textsort {

constexpr size_t kChunk = 8;

struct ChunkItem {
    uint64_t chunk;  // bytes [8 * level, 8 * level + 8) of the text, big-endian, zero padded
    uint32_t size;   // of the whole field
    uint32_t index;  // the record
};
static_assert(sizeof(ChunkItem) == 16);

// How much of the size counts at a level: texts that go on past the chunk all
// compare alike here and are told apart by the next pass.
inline uint32_t SizeCap(size_t level) { return static_cast<uint32_t>(kChunk * (level + 1) + 1); }

inline bool SameChunk(const ChunkItem& a, const ChunkItem& b, uint32_t cap) {
    return a.chunk == b.chunk && std::min(a.size, cap) == std::min(b.size, cap);
}

template <bool Fold>
inline uint64_t Pack8(const char* p, size_t n) {  // n <= 8 bytes, zero padded
    uint64_t c = 0;
    if (n == 8) {
        std::memcpy(&c, p, 8);
    } else {
        // The bytes in their order from the lowest up, read in at most three
        // loads (never past the text), the padding zero.
        size_t at = 0;
        if (n & 4) {
            uint32_t w;
            std::memcpy(&w, p, 4);
            c = w;
            at = 4;
        }
        if (n & 2) {
            uint16_t w;
            std::memcpy(&w, p + at, 2);
            c |= uint64_t{w} << (8 * at);
            at += 2;
        }
        if (n & 1) c |= uint64_t{static_cast<unsigned char>(p[at])} << (8 * at);
    }
    c = __builtin_bswap64(c);
    if (Fold) {
        // Upper-case ASCII letters to lower case in all eight bytes at once.
        const uint64_t high = 0x8080808080808080ull;
        uint64_t ascii = ~c & high;
        uint64_t aboveA = ((c & ~high) + 0x3f3f3f3f3f3f3f3full) & ascii;  // byte >= 'A'
        uint64_t aboveZ = ((c & ~high) + 0x2525252525252525ull) & ascii;  // byte > 'Z'
        c |= ((aboveA & ~aboveZ) >> 2);                                   // 0x20 for the letters
    }
    return c;
}

template <bool Fold>
inline uint64_t ChunkOf(std::string_view text, size_t level) {
    const size_t off = kChunk * level;
    const size_t left = text.size() > off ? text.size() - off : 0;
    return left ? Pack8<Fold>(text.data() + off, left < 8 ? left : 8) : 0;
}

struct Range {
    size_t begin, end, level;
};

constexpr size_t kPerThread = 32768;
// From this many records on, a whole-table sort reads the second chunk with the first.
constexpr size_t kNextInFirstPassFrom = size_t{4} << 20;

// `onEqualRun(begin, end, threads)` must only touch items[begin, end).
template <bool Fold, class OnEqualRun>
class ChunkSorter {
public:
    ChunkSorter(ChunkItem* items, const std::vector<Record>& records, size_t column, bool descending,
                bool wholeTable, OnEqualRun& onEqualRun, const std::function<void()>* onFirstSorted)
        : items_(items),
          records_(records),
          column_(column),
          descending_(descending),
          wholeTable_(wholeTable),
          onEqualRun_(onEqualRun),
          onFirstSorted_(onFirstSorted ? *onFirstSorted : std::function<void()>{}) {}

    void Sort(size_t n, unsigned threads) {
        if (n < 2) {
            if (n == 1 && wholeTable_) items_[0].index = 0;
            return;
        }
        const unsigned workers = ThreadsFor(n, kPerThread, threads);
        if (workers <= 1) {
            RunStack({0, n, 0});
            return;
        }
        // Large ranges take all threads one after the other; what is left is
        // shared out among the threads by size.
        const size_t large = std::max<size_t>(n / workers, kPerThread);
        std::vector<Range> big{{0, n, 0}}, small, equalSmall;
        while (!big.empty()) {
            Range r = big.back();
            big.pop_back();
            Pass(r, threads, [&](Range child, bool equal) {
                const size_t len = child.end - child.begin;
                if (equal) {
                    if (len >= large)
                        onEqualRun_(child.begin, child.end, threads);
                    else
                        equalSmall.push_back(child);
                } else {
                    (len >= large ? big : small).push_back(child);
                }
            });
        }
        std::vector<std::pair<Range, bool>> work;
        size_t total = 0;
        for (const Range& r : small) work.push_back({r, false}), total += r.end - r.begin;
        for (const Range& r : equalSmall) work.push_back({r, true}), total += r.end - r.begin;
        if (work.empty()) return;
        std::vector<size_t> cut(workers + 1, work.size());
        cut[0] = 0;
        for (size_t i = 0, acc = 0, w = 1; i < work.size() && w < workers; ++i) {
            acc += work[i].first.end - work[i].first.begin;
            while (w < workers && acc >= total * w / workers) cut[w++] = i + 1;
        }
        RunOnThreads(workers, [&](unsigned w) {
            for (size_t i = cut[w]; i < cut[w + 1]; ++i) {
                if (work[i].second)
                    onEqualRun_(work[i].first.begin, work[i].first.end, 1u);
                else
                    RunStack(work[i].first);
            }
        });
    }

private:
    // One pass over a range: fill the chunks of its level, sort, report the runs.
    template <class OnRun>
    void Pass(const Range& r, unsigned threads, OnRun&& onRun) {
        ChunkItem* items = items_ + r.begin;
        const size_t n = r.end - r.begin;
        const bool wholeFirst = r.level == 0 && n == records_.size() && wholeTable_;
        // A large table reads the next chunk in the same pass; a small one in a
        // pass of its own after this sort, whose scratch is then gone: against a
        // small file the process's fixed costs leave less room for both at once.
        const bool nextLater = wholeFirst && n < kNextInFirstPassFrom;
        if (wholeFirst) {
            // Every record, in the table's order: read in the file's order, and the
            // next chunk kept too, so that the pass after reads no text. Out of the
            // table's order the items are written in the order of the reads, each
            // with its record (put back in the table's order within runs of equal
            // chunks once sorted, below), and the next chunks all over their array.
            if (!nextLater) next_ = UninitializedArray<uint64_t>(n);
            uint64_t* next = next_.get();
            const AddressOrder byAddress = OrderByAddress(records_, threads);
            tieByIndex_ = !byAddress.order.empty();
            if (next && tieByIndex_) TouchPages(next, n * sizeof(uint64_t), threads);
            VisitFields(
                records_, column_, byAddress, threads,
                [&](size_t k, uint32_t record, std::string_view v) {
                    ChunkItem& item = items[k];
                    item.chunk = ChunkOf<Fold>(v, 0);
                    item.size = static_cast<uint32_t>(v.size());
                    item.index = record;
                    if (next) next[record] = ChunkOf<Fold>(v, 1);
                },
                [&](uint32_t record) {
                    if (next) __builtin_prefetch(&next[record], 1);
                });
        } else if (r.level == 1 && next_) {
            ParallelSlices(
                n, kPerThread,
                [&](size_t b, size_t e) {
                    constexpr size_t kAhead = 16;
                    for (size_t i = b; i < e; ++i) {
                        if (i + kAhead < e) __builtin_prefetch(&next_[items[i + kAhead].index]);
                        items[i].chunk = next_[items[i].index];
                    }
                },
                threads);
        } else {
            ParallelSlices(
                n, kPerThread,
                [&](size_t b, size_t e) {
                    sortkeys::ForEachField(
                        records_, column_, b, e, [items](size_t i) { return items[i].index; },
                        [&](size_t i, std::string_view v) {
                            if (r.level == 0) items[i].size = static_cast<uint32_t>(v.size());
                            items[i].chunk = ChunkOf<Fold>(v, r.level);
                        });
                },
                threads);
        }
        if (Progress* p = CurrentProgress(); p && p->Cancelled()) throw SortCancelled{};
        const uint32_t cap = SizeCap(r.level);
        const uint64_t flip = descending_ ? ~uint64_t{0} : 0;
        StableRadixSort(
            items, n, [flip](const ChunkItem& x) { return x.chunk ^ flip; }, threads);
        // Equal chunks, sizes apart (a text that ends in the chunk before one that
        // goes on, or zero bytes against the padding): by size, in their order.
        const bool descending = descending_;
        auto bySize = [cap, descending](const ChunkItem& x, const ChunkItem& y) {
            const uint32_t a = std::min(x.size, cap), b = std::min(y.size, cap);
            return descending ? a > b : a < b;
        };
        // Both scans below on all threads, each over its own runs of equal chunks.
        const unsigned slices = ThreadsFor(n, kPerThread, threads);
        const std::vector<size_t> cuts =
            CutAtRuns(items, n, slices, [flip](const ChunkItem& x) { return x.chunk ^ flip; });
        RunOnThreads(slices, [&](unsigned t) {
            for (size_t s = cuts[t], stop = cuts[t + 1]; s < stop;) {
                size_t e = s + 1;
                bool sizesApart = false;
                const uint32_t first = std::min(items[s].size, cap);
                for (; e < stop && items[e].chunk == items[s].chunk; ++e)
                    sizesApart = sizesApart || std::min(items[e].size, cap) != first;
                if (sizesApart) {
                    if (e - s <= mergesort_detail::kInsertionRun)
                        mergesort_detail::InsertionSort(items + s, e - s, bySize);
                    else
                        std::stable_sort(items + s, items + e, bySize);
                }
                s = e;
            }
        });
        if (nextLater && GoesOn(items, n, cap)) {
            next_ = UninitializedArray<uint64_t>(n);
            const AddressOrder byAddress = OrderByAddress(records_, threads);
            if (!byAddress.order.empty()) TouchPages(next_.get(), n * sizeof(uint64_t), threads);
            VisitFields(
                records_, column_, byAddress, threads,
                [&](size_t, uint32_t record, std::string_view v) { next_[record] = ChunkOf<Fold>(v, 1); },
                [&](uint32_t record) { __builtin_prefetch(&next_[record], 1); });
        }
        if (wholeFirst && onFirstSorted_) onFirstSorted_();
        // Items filled in the order of their texts' addresses go back to the
        // table's order within each run of equal chunks, so that the passes after
        // (stable) leave equal texts in that order; the largest runs with all
        // threads.
        // Only the first pass (the whole table, before the workers start) finds it
        // set: the passes after, on several threads at once, only read it.
        const bool byIndex = tieByIndex_;
        if (byIndex) tieByIndex_ = false;
        const size_t largeRun = std::max<size_t>(n / slices, kPerThread);
        std::vector<std::vector<std::pair<Range, bool>>> runs(slices);
        RunOnThreads(slices, [&](unsigned t) {
            IndexScratch scratch;
            for (size_t s = cuts[t], stop = cuts[t + 1]; s < stop;) {
                size_t e = s + 1;
                while (e < stop && SameChunk(items[s], items[e], cap)) ++e;
                if (e - s > 1) {
                    runs[t].push_back({Range{r.begin + s, r.begin + e, r.level + 1}, items[s].size < cap});
                    if (byIndex && e - s < largeRun)
                        SortByIndex(items + s, e - s, records_.size(), 1, scratch);
                }
                s = e;
            }
        });
        if (byIndex) {
            IndexScratch scratch;
            for (const auto& mine : runs)
                for (const auto& [run, equal] : mine)
                    if (run.end - run.begin >= largeRun)
                        SortByIndex(items_ + run.begin, run.end - run.begin, records_.size(), threads,
                                    scratch);
        }
        for (const auto& mine : runs)
            for (const auto& [run, equal] : mine) onRun(run, equal);
    }

    // Whether sorted items[0, n) hold a run of equal chunks whose texts go on.
    static bool GoesOn(const ChunkItem* items, size_t n, uint32_t cap) {
        for (size_t i = 1; i < n; ++i)
            if (items[i].size >= cap && SameChunk(items[i - 1], items[i], cap)) return true;
        return false;
    }

    // By record (each record is there once, all below `records`): a few by
    // insertion, the others by the least significant digit first (one count
    // for all digits, then a move per digit, at most 12 bits each).
    // Kept from one run to the next by each thread: fresh memory for every run
    // costs more than the sort.
    struct IndexScratch {
        std::vector<ChunkItem, BigAllocator<ChunkItem>> items;
        std::vector<uint32_t> counts;
    };

    static void SortByIndex(ChunkItem* run, size_t n, size_t records, unsigned threads,
                            IndexScratch& scratch) {
        if (n <= mergesort_detail::kInsertionRun) {
            auto byIndex = [](const ChunkItem& x, const ChunkItem& y) { return x.index < y.index; };
            mergesort_detail::InsertionSort(run, n, byIndex);
            return;
        }
        if (n > (size_t{1} << 20)) {
            StableRadixSort(
                run, n, [](const ChunkItem& x) { return uint64_t{x.index}; }, threads);
            return;
        }
        const unsigned bits = std::max(1u, static_cast<unsigned>(std::bit_width(records - 1)));
        const unsigned passes = (bits + 11) / 12;
        const unsigned digit = (bits + passes - 1) / passes;
        const size_t buckets = size_t{1} << digit;
        const uint32_t mask = static_cast<uint32_t>(buckets - 1);
        std::vector<uint32_t>& counts = scratch.counts;
        counts.assign(buckets * passes, 0);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t x = run[i].index;
            for (unsigned p = 0; p < passes; ++p) ++counts[p * buckets + ((x >> (p * digit)) & mask)];
        }
        if (scratch.items.size() < n) scratch.items.resize(n);
        ChunkItem* from = run;
        ChunkItem* to = scratch.items.data();
        for (unsigned p = 0; p < passes; ++p) {
            uint32_t* c = counts.data() + p * buckets;
            uint32_t at = 0;
            for (size_t d = 0; d < buckets; ++d) at += std::exchange(c[d], at);
            const unsigned shift = p * digit;
            for (size_t i = 0; i < n; ++i) to[c[(from[i].index >> shift) & mask]++] = from[i];
            std::swap(from, to);
        }
        if (from != run) std::memcpy(run, from, n * sizeof(ChunkItem));
    }

    // A range and everything below it on the calling thread (no recursion: long
    // common beginnings would make it deep).
    void RunStack(Range first) {
        std::vector<Range> stack{first};
        while (!stack.empty()) {
            Range r = stack.back();
            stack.pop_back();
            Pass(r, 1, [&](Range child, bool equal) {
                if (equal)
                    onEqualRun_(child.begin, child.end, 1u);
                else
                    stack.push_back(child);
            });
        }
    }

    ChunkItem* items_;
    const std::vector<Record>& records_;
    size_t column_;
    bool descending_;
    bool wholeTable_;
    PlainArray<uint64_t> next_;  // each record's second chunk
    bool tieByIndex_ = false;    // equal texts are not in the table's order
    OnEqualRun& onEqualRun_;
    std::function<void()> onFirstSorted_;
};

// Sorts items[0, n) (their `index` set) by the text of `column`. `wholeTable`:
// the items are all records (n of them, their fields not yet set, `index`
// included); then `onFirstSorted`, when given, runs once the first pass has
// sorted them and read the next chunks (its scratch given back).
template <bool Fold, class OnEqualRun>
void SortByText(ChunkItem* items, size_t n, const std::vector<Record>& records, size_t column,
                bool descending, bool wholeTable, unsigned threads, OnEqualRun&& onEqualRun,
                const std::function<void()>* onFirstSorted = nullptr) {
    ChunkSorter<Fold, std::remove_reference_t<OnEqualRun>> sorter(items, records, column, descending,
                                                                  wholeTable, onEqualRun, onFirstSorted);
    sorter.Sort(n, threads);
}

}  // namespace mirelo::textsort
