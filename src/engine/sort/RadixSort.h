#pragma once
// A stable sort of plain items by an unsigned 64-bit key, on all cores.
//
// One distribution pass on all threads: each thread counts its slice by a fine
// digit (up to 16 of the highest bits in which the keys differ), runs of fine
// buckets are joined into groups of about equal size, and each thread moves its
// slice to the groups (so equal keys keep their order). Then every group on its
// own: most on one thread, by distribution passes eight bits at a time in the
// cache down to a few items, a group larger than a thread's share by another
// parallel pass. Keys that are all equal end the work at once, so few distinct
// values cost a pass or two, whatever the count.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/sort/StableMergeSort.h"

namespace mirelo {

// Takes the pages of fresh memory (from UninitializedArray) on all threads, each
// its own part: for an array that a later pass writes all over from every thread
// at once, where threads faulting on the same page would each clear it.
inline void TouchPages(void* p, size_t bytes, unsigned maxThreads = 0) {
    constexpr size_t kPage = 4096;
    char* c = static_cast<char*>(p);
    ParallelSlices(
        bytes / kPage, 256,
        [c](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) *reinterpret_cast<volatile char*>(c + i * kPage) = 0;
        },
        maxThreads);
}

namespace radix_detail {

constexpr size_t kMinPerThread = 32768;
// Fewer items are sorted on one thread.
constexpr size_t kDistributeFrom = size_t{1} << 16;
constexpr unsigned kFineBits = 16;
constexpr size_t kGroups = 2048;
constexpr size_t kInsertionUpTo = 32;

template <class T, class Key>
class RadixSorter {
public:
    explicit RadixSorter(Key key) : key_(key) {}

    // Sorts a[0, n) with buf[0, n) as scratch; the result is in a. `diff`, when
    // known, has the bits in which the keys differ (0: compute them).
    void Sort(T* a, T* buf, size_t n, unsigned threads, uint64_t diff = 0) {
        if (n < 2) return;
        if (n < kDistributeFrom) {
            SortInPlace(a, buf, n);
            return;
        }
        const unsigned workers = ThreadsFor(n, kMinPerThread, threads);
        auto slice = [&](unsigned t) {
            return std::pair<size_t, size_t>{n * t / workers, n * (t + 1) / workers};
        };
        if (diff == 0) {
            const uint64_t first = key_(a[0]);
            std::vector<uint64_t> diffs(workers, 0);
            RunOnThreads(workers, [&](unsigned t) {
                uint64_t d = 0;
                for (auto [i, e] = slice(t); i < e; ++i) d |= key_(a[i]) ^ first;
                diffs[t] = d;
            });
            for (uint64_t d : diffs) diff |= d;
            if (diff == 0) return;  // all equal: already in their order
        }
        // A fine digit (up to 16 bits) is counted; runs of fine buckets are then
        // joined into groups of about n / kGroups items (a larger bucket is a
        // group of its own), at most 2 * kGroups + 1 of them, and the items are
        // moved by group. Keys bunched in a few values of their top bits (the
        // exponents of numbers) spread as well as evenly spread ones, and the move
        // writes to few enough places at once to stay in the caches.
        const unsigned top = 63 - static_cast<unsigned>(__builtin_clzll(diff));
        // A count per thread and fine bucket: about one for every 256 items at most.
        const unsigned wanted = std::clamp(static_cast<unsigned>(std::bit_width(n)) - 8, 8u, kFineBits);
        const unsigned bits = std::min(wanted, top + 1);
        const unsigned shift = top + 1 - bits;
        const size_t fine = size_t{1} << bits;
        const uint64_t mask = fine - 1;
        auto digit = [&](const T& x) { return static_cast<size_t>((key_(x) >> shift) & mask); };

        PlainArray<uint32_t> counts = UninitializedArray<uint32_t>(static_cast<size_t>(workers) * fine);
        RunOnThreads(workers, [&](unsigned t) {
            uint32_t* c = counts.get() + static_cast<size_t>(t) * fine;
            std::memset(c, 0, fine * sizeof(uint32_t));
            for (auto [i, e] = slice(t); i < e; ++i) ++c[digit(a[i])];
        });
        // group[d]: the group of fine bucket d; starts[g]: where group g begins.
        std::vector<uint16_t> group(fine);
        std::vector<size_t> starts;
        starts.reserve(2 * kGroups + 2);
        {
            const size_t target = std::max<size_t>(n / kGroups, 1);
            size_t at = 0, inGroup = 0;
            starts.push_back(0);
            for (size_t d = 0; d < fine; ++d) {
                size_t c = 0;
                for (unsigned t = 0; t < workers; ++t) c += counts[static_cast<size_t>(t) * fine + d];
                // A bucket that would overfill the group opens a new one.
                if (inGroup > 0 && inGroup + c > target) {
                    starts.push_back(at);
                    inGroup = 0;
                }
                group[d] = static_cast<uint16_t>(starts.size() - 1);
                inGroup += c;
                at += c;
            }
            starts.push_back(n);
        }
        const size_t groups = starts.size() - 1;
        // offsets[t][g]: where slice t writes its next item of group g.
        std::vector<size_t> offsets(static_cast<size_t>(workers) * groups, 0);
        RunOnThreads(workers, [&](unsigned t) {
            const uint32_t* c = counts.get() + static_cast<size_t>(t) * fine;
            size_t* o = offsets.data() + static_cast<size_t>(t) * groups;
            for (size_t d = 0; d < fine; ++d) o[group[d]] += c[d];
        });
        counts.reset();
        for (size_t g = 0, at = 0; g < groups; ++g) {
            for (unsigned t = 0; t < workers; ++t) {
                size_t& o = offsets[static_cast<size_t>(t) * groups + g];
                const size_t k = o;
                o = at;
                at += k;
            }
        }
        RunOnThreads(workers, [&](unsigned t) {
            size_t* o = offsets.data() + static_cast<size_t>(t) * groups;
            const uint16_t* gr = group.data();
            for (auto [i, e] = slice(t); i < e; ++i) buf[o[gr[digit(a[i])]]++] = a[i];
        });

        // Each group sorted in buf (a as its scratch), then moved back to a: one
        // larger than a thread's share with all threads, the others each on one
        // thread, taken in turn by whichever thread is free.
        const size_t share = std::max(n / workers, kDistributeFrom);
        for (size_t g = 0; g < groups; ++g) {
            const size_t b = starts[g], len = starts[g + 1] - b;
            if (len <= share) continue;
            Sort(buf + b, a + b, len, threads);
            ParallelSlices(
                len, kMinPerThread * 4,
                [&](size_t x, size_t y) { std::memcpy(a + b + x, buf + b + x, (y - x) * sizeof(T)); },
                threads);
        }
        std::atomic<size_t> next{0};
        RunOnThreads(workers, [&](unsigned) {
            RadixSorter sorter(key_);
            for (size_t g; (g = next.fetch_add(1, std::memory_order_relaxed)) < groups;) {
                const size_t b = starts[g], len = starts[g + 1] - b;
                if (len <= share && len > 0) sorter.SortTo(buf + b, a + b, len);
            }
        });
    }

private:
    // The same on the calling thread, eight bits at a time, a few items by
    // insertion. SortTo leaves the result in dst (src is scratch after it),
    // SortInPlace in a: each level moves the items once, to the other array.
    void SortTo(T* src, T* dst, size_t n) {
        if (n <= kInsertionUpTo || !Distribute(src, dst, n)) {
            std::memcpy(dst, src, n * sizeof(T));
            if (n <= kInsertionUpTo) Insertion(dst, n);
            return;
        }
        ForEachBucket([&](size_t b, size_t len) { SortInPlace(dst + b, src + b, len); });
    }

    void SortInPlace(T* a, T* buf, size_t n) {
        if (n <= kInsertionUpTo) {
            Insertion(a, n);
            return;
        }
        if (!Distribute(a, buf, n)) return;
        ForEachBucket([&](size_t b, size_t len) {
            if (len == 1)
                a[b] = buf[b];
            else
                SortTo(buf + b, a + b, len);
        });
    }

    void Insertion(T* a, size_t n) {
        auto less = [this](const T& x, const T& y) { return key_(x) < key_(y); };
        mergesort_detail::InsertionSort(a, n, less);
    }

    // Moves src[0, n) to dst by the eight highest bits in which they differ,
    // leaving the bucket bounds in bounds_; false (nothing moved) when all keys
    // are equal.
    bool Distribute(const T* src, T* dst, size_t n) {
        const uint64_t first = key_(src[0]);
        uint64_t diff = 0;
        for (size_t i = 1; i < n; ++i) diff |= key_(src[i]) ^ first;
        if (diff == 0) return false;
        const unsigned top = 63 - static_cast<unsigned>(__builtin_clzll(diff));
        const unsigned shift = top >= 7 ? top - 7 : 0;
        size_t* starts = bounds_.emplace_back().data();
        std::memset(starts, 0, 257 * sizeof(size_t));
        for (size_t i = 0; i < n; ++i) ++starts[((key_(src[i]) >> shift) & 255) + 1];
        for (size_t d = 1; d <= 256; ++d) starts[d] += starts[d - 1];
        size_t at[256];
        std::memcpy(at, starts, sizeof at);
        for (size_t i = 0; i < n; ++i) dst[at[(key_(src[i]) >> shift) & 255]++] = src[i];
        return true;
    }

    // f(begin, length) for each non-empty bucket of the last Distribute.
    template <class F>
    void ForEachBucket(F&& f) {
        const size_t level = bounds_.size() - 1;
        for (size_t d = 0; d < 256; ++d) {
            const size_t b = bounds_[level][d], len = bounds_[level][d + 1] - b;
            if (len) f(b, len);
        }
        bounds_.pop_back();
    }

    Key key_;
    // The bucket bounds of each level of the recursion (one sorter per thread).
    std::vector<std::array<size_t, 257>> bounds_;
};

}  // namespace radix_detail

// Sorts items[0, n) stably by key(item) (uint64_t, ascending); maxThreads 0 = all
// cores, 1 = the calling thread only. Needs scratch of n items. `diff`, when the
// caller knows it, has the bits in which the keys differ (the OR of all keys
// AND NOT the AND of all keys); 0 = not known.
template <class T, class Key>
void StableRadixSort(T* items, size_t n, Key key, unsigned maxThreads = 0, uint64_t diff = 0) {
    if (n < 2) return;
    PlainArray<T> scratch = UninitializedArray<T>(n);
    // The move to the buckets writes all over the scratch from every thread at
    // once: its pages are first taken here, each thread its own part, so that no
    // two threads clear the same page.
    if (n >= radix_detail::kDistributeFrom) TouchPages(scratch.get(), n * sizeof(T), maxThreads);
    radix_detail::RadixSorter<T, Key>(key).Sort(items, scratch.get(), n, maxThreads, diff);
}

}  // namespace mirelo
