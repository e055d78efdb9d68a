#pragma once
// A stable sort of plain items by an unsigned 64-bit key, on all cores.
//
// One distribution pass on the highest bits in which the keys differ (a count
// per thread and bucket, then each thread moves its slice to the buckets, so
// equal keys keep their order); then every bucket on its own: small ones by a
// distribution passes on the calling thread (eight bits at a time, in the
// cache) down to a few items, those larger than a thread's share by another
// parallel pass. Keys that are all equal end the work at once, so
// few distinct values cost a pass or two, whatever the count.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/sort/StableMergeSort.h"

namespace mirelo {

namespace radix_detail {

constexpr size_t kMinPerThread = 32768;
// Fewer items are sorted on one thread.
constexpr size_t kDistributeFrom = size_t{1} << 16;
constexpr unsigned kMaxBits = 12;
constexpr size_t kInsertionUpTo = 32;

template <class T, class Key>
class RadixSorter {
public:
    explicit RadixSorter(Key key) : key_(key) {}

    // Sorts a[0, n) with buf[0, n) as scratch; the result is in a.
    void Sort(T* a, T* buf, size_t n, unsigned threads) {
        if (n < 2) return;
        if (n < kDistributeFrom) {
            SequentialSort(a, buf, n);
            return;
        }
        const unsigned workers = ThreadsFor(n, kMinPerThread, threads);
        // The bits in which any key differs from the first.
        const uint64_t first = key_(a[0]);
        std::vector<uint64_t> diffs(workers, 0);
        RunOnThreads(workers, [&](unsigned t) {
            uint64_t d = 0;
            for (size_t i = n * t / workers, e = n * (t + 1) / workers; i < e; ++i) d |= key_(a[i]) ^ first;
            diffs[t] = d;
        });
        uint64_t diff = 0;
        for (uint64_t d : diffs) diff |= d;
        if (diff == 0) return;  // all equal: already in their order
        const unsigned top = 63 - static_cast<unsigned>(__builtin_clzll(diff));
        const unsigned bits = std::min(kMaxBits, top + 1);
        const unsigned shift = top + 1 - bits;
        const size_t buckets = size_t{1} << bits;
        const uint64_t mask = buckets - 1;
        auto digit = [&](const T& x) { return static_cast<size_t>((key_(x) >> shift) & mask); };

        // counts[t][d]: items of slice t in bucket d, then where slice t writes them.
        std::vector<size_t> counts(static_cast<size_t>(workers) * buckets, 0);
        RunOnThreads(workers, [&](unsigned t) {
            size_t* c = counts.data() + static_cast<size_t>(t) * buckets;
            for (size_t i = n * t / workers, e = n * (t + 1) / workers; i < e; ++i) ++c[digit(a[i])];
        });
        std::vector<size_t> starts(buckets + 1, 0);
        size_t at = 0;
        for (size_t d = 0; d < buckets; ++d) {
            starts[d] = at;
            for (unsigned t = 0; t < workers; ++t) {
                size_t& c = counts[static_cast<size_t>(t) * buckets + d];
                const size_t k = c;
                c = at;
                at += k;
            }
        }
        starts[buckets] = n;
        RunOnThreads(workers, [&](unsigned t) {
            size_t* c = counts.data() + static_cast<size_t>(t) * buckets;
            for (size_t i = n * t / workers, e = n * (t + 1) / workers; i < e; ++i)
                buf[c[digit(a[i])]++] = a[i];
        });

        // Each bucket sorted in buf (a as its scratch), then moved back to a: one
        // larger than a thread's share with all threads, the others each on one
        // thread, taken in turn by whichever thread is free.
        const size_t share = std::max(n / workers, kDistributeFrom);
        for (size_t d = 0; d < buckets; ++d) {
            const size_t b = starts[d], len = starts[d + 1] - b;
            if (len <= share) continue;
            Sort(buf + b, a + b, len, threads);
            ParallelSlices(
                len, kMinPerThread * 4,
                [&](size_t x, size_t y) { std::memcpy(a + b + x, buf + b + x, (y - x) * sizeof(T)); },
                threads);
        }
        std::atomic<size_t> next{0};
        RunOnThreads(workers, [&](unsigned) {
            // Small buckets in groups, so that taking one costs less than sorting it.
            constexpr size_t kGroup = 16;
            for (size_t g; (g = next.fetch_add(kGroup, std::memory_order_relaxed)) < buckets;) {
                for (size_t d = g; d < std::min(g + kGroup, buckets); ++d) {
                    const size_t b = starts[d], len = starts[d + 1] - b;
                    if (len > share || len == 0) continue;
                    SequentialSort(buf + b, a + b, len);
                    std::memcpy(a + b, buf + b, len * sizeof(T));
                }
            }
        });
    }

private:
    // The same on the calling thread, eight bits at a time; a few items by insertion.
    void SequentialSort(T* a, T* buf, size_t n) {
        if (n <= kInsertionUpTo) {
            auto less = [this](const T& x, const T& y) { return key_(x) < key_(y); };
            mergesort_detail::InsertionSort(a, n, less);
            return;
        }
        const uint64_t first = key_(a[0]);
        uint64_t diff = 0;
        for (size_t i = 1; i < n; ++i) diff |= key_(a[i]) ^ first;
        if (diff == 0) return;
        const unsigned top = 63 - static_cast<unsigned>(__builtin_clzll(diff));
        const unsigned shift = top >= 7 ? top - 7 : 0;
        size_t starts[257] = {};
        for (size_t i = 0; i < n; ++i) ++starts[((key_(a[i]) >> shift) & 255) + 1];
        for (size_t d = 1; d <= 256; ++d) starts[d] += starts[d - 1];
        size_t at[256];
        std::memcpy(at, starts, sizeof at);
        for (size_t i = 0; i < n; ++i) buf[at[(key_(a[i]) >> shift) & 255]++] = a[i];
        for (size_t d = 0; d < 256; ++d) {
            const size_t b = starts[d], len = starts[d + 1] - b;
            if (len > 1) SequentialSort(buf + b, a + b, len);
        }
        std::memcpy(a, buf, n * sizeof(T));
    }

    Key key_;
};

}  // namespace radix_detail

// Sorts items[0, n) stably by key(item) (uint64_t, ascending); maxThreads 0 = all
// cores, 1 = the calling thread only. Needs scratch of n items.
template <class T, class Key>
void StableRadixSort(T* items, size_t n, Key key, unsigned maxThreads = 0) {
    if (n < 2) return;
    PlainArray<T> scratch = UninitializedArray<T>(n);
    radix_detail::RadixSorter<T, Key>(key).Sort(items, scratch.get(), n, maxThreads);
}

}  // namespace mirelo
