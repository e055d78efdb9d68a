#pragma once
// A stable merge sort over plain items, on all cores for large inputs.
//
// It never needs a strict weak order: with a comparator that is not transitive
// (the Numeric and Auto kinds) it still ends with every item exactly once.
// `less(x, y)` tells whether x must go before y; equal items keep their order.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Parallel.h"

namespace mirelo {

namespace mergesort_detail {

constexpr size_t kInsertionRun = 24;
constexpr size_t kMinPerThread = 16384;

template <class T, class Less>
void InsertionSort(T* a, size_t n, Less& less) {
    for (size_t i = 1; i < n; ++i) {
        if (!less(a[i], a[i - 1])) continue;
        T x = a[i];
        size_t j = i;
        do {
            a[j] = a[j - 1];
            --j;
        } while (j > 0 && less(x, a[j - 1]));
        a[j] = x;
    }
}

// Stable: an item of b goes first only when it is strictly before the item of a.
template <class T, class Less>
void Merge(const T* a, size_t na, const T* b, size_t nb, T* out, Less& less) {
    size_t i = 0, j = 0;
    while (i < na && j < nb) {
        if (less(b[j], a[i]))
            *out++ = b[j++];
        else
            *out++ = a[i++];
    }
    out = std::copy(a + i, a + na, out);
    std::copy(b + j, b + nb, out);
}

// Sorts a[0, n) on one thread, using buf[0, n) as scratch; the result is in a.
template <class T, class Less>
void SortSequential(T* a, T* buf, size_t n, Less& less) {
    for (size_t s = 0; s < n; s += kInsertionRun) InsertionSort(a + s, std::min(kInsertionRun, n - s), less);
    T* src = a;
    T* dst = buf;
    for (size_t width = kInsertionRun; width < n; width *= 2) {
        for (size_t s = 0; s < n; s += 2 * width) {
            size_t mid = std::min(s + width, n), end = std::min(s + 2 * width, n);
            Merge(src + s, mid - s, src + mid, end - mid, dst + s, less);
        }
        std::swap(src, dst);
    }
    if (src != a) std::copy(src, src + n, a);
}

// Merges a and b into out with `parts` threads: a is cut at equal steps and
// each cut is placed in b by binary search. The cuts in b are kept ascending so
// that the pieces always tile the output, whatever the comparator does.
template <class T, class Less>
void MergeParallel(const T* a, size_t na, const T* b, size_t nb, T* out, Less& less, unsigned parts) {
    if (parts <= 1 || na + nb < 2 * kMinPerThread) {
        Merge(a, na, b, nb, out, less);
        return;
    }
    std::vector<size_t> ia(parts + 1), jb(parts + 1);
    ia[0] = 0, jb[0] = 0, ia[parts] = na, jb[parts] = nb;
    for (unsigned s = 1; s < parts; ++s) {
        ia[s] = na * s / parts;
        if (ia[s] >= na) {
            jb[s] = nb;
        } else {
            const T& pivot = a[ia[s]];
            size_t lo = 0, hi = nb;  // first j with !less(b[j], pivot)
            while (lo < hi) {
                size_t m = lo + (hi - lo) / 2;
                if (less(b[m], pivot))
                    lo = m + 1;
                else
                    hi = m;
            }
            jb[s] = lo;
        }
        jb[s] = std::max(jb[s], jb[s - 1]);
    }
    RunOnThreads(parts, [&](unsigned s) {
        Merge(a + ia[s], ia[s + 1] - ia[s], b + jb[s], jb[s + 1] - jb[s], out + ia[s] + jb[s], less);
    });
}

}  // namespace mergesort_detail

// Sorts items[0, n) stably; maxThreads 0 = all cores, 1 = the calling thread only.
template <class T, class Less>
void StableMergeSort(T* items, size_t n, Less less, unsigned maxThreads = 0) {
    using namespace mergesort_detail;
    if (n < 2) return;
    if (n <= kInsertionRun) {
        InsertionSort(items, n, less);
        return;
    }
    PlainArray<T> scratch = UninitializedArray<T>(n);
    T* buf = scratch.get();
    const unsigned threads = ThreadsFor(n, kMinPerThread, maxThreads);
    if (threads == 1) {
        SortSequential(items, buf, n, less);
        return;
    }
    std::vector<size_t> bounds(threads + 1);
    for (unsigned t = 0; t <= threads; ++t) bounds[t] = n * t / threads;
    RunOnThreads(threads, [&](unsigned t) {
        SortSequential(items + bounds[t], buf + bounds[t], bounds[t + 1] - bounds[t], less);
    });
    T* src = items;
    T* dst = buf;
    while (bounds.size() > 2) {
        const size_t runs = bounds.size() - 1;
        const size_t pairs = runs / 2;
        const unsigned partsEach = std::max(1u, static_cast<unsigned>(threads / pairs));
        std::vector<size_t> next;
        next.reserve(pairs + 2);
        // One thread per pair; each pair merge splits further over its share of cores.
        RunOnThreads(static_cast<unsigned>(pairs + (runs % 2)), [&](unsigned p) {
            size_t s = bounds[2 * p];
            if (2 * p + 1 >= runs) {  // the odd run out is carried over
                std::copy(src + s, src + bounds[2 * p + 1], dst + s);
                return;
            }
            size_t mid = bounds[2 * p + 1], end = bounds[2 * p + 2];
            MergeParallel(src + s, mid - s, src + mid, end - mid, dst + s, less, partsEach);
        });
        for (size_t r = 0; r < runs; r += 2) next.push_back(bounds[r]);
        next.push_back(n);
        bounds.swap(next);
        std::swap(src, dst);
    }
    if (src != items) {
        ParallelSlices(n, kMinPerThread * 4,
                       [&](size_t b, size_t e) { std::copy(src + b, src + e, items + b); });
    }
}

}  // namespace mirelo
