#pragma once
// Splitting one synchronous operation over the machine's cores with plain threads.
// ParallelSlices cuts a range into one equal slice per thread (sorts, scans);
// ParallelTasks hands out numbered pieces to whichever thread is free, and lets the
// calling thread report progress between its own pieces (loads, saves).
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/base/Progress.h"

namespace mirelo {
struct FreeArray {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using PlainArray = std::unique_ptr<T[], FreeArray>;

// An array of plain items left uninitialised: the threads that fill it also
// take its page faults, instead of one thread clearing it first. A large one
// asks for huge pages: a pass that reads or writes it at random would otherwise
// miss the address cache on nearly every item.
template <class T>
PlainArray<T> UninitializedArray(size_t n) {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    constexpr size_t kHuge = size_t{2} << 20;
    const size_t bytes = std::max<size_t>(n * sizeof(T), 1);
    void* p;
    if (bytes >= kHuge) {
        p = std::aligned_alloc(kHuge, (bytes + kHuge - 1) / kHuge * kHuge);
#ifdef MADV_HUGEPAGE
        if (p) ::madvise(p, (bytes + kHuge - 1) / kHuge * kHuge, MADV_HUGEPAGE);
#endif
    } else {
        p = std::malloc(bytes);
    }
    if (!p) throw std::bad_alloc();
    return PlainArray<T>(static_cast<T*>(p));
}

// The most threads a sort uses (0: one per core); for benchmarks and tests.
inline unsigned& SortThreadLimit() {
    static unsigned limit = 0;
    return limit;
}

// How many threads pay for `n` items when each thread should get at least
// `minPerThread` of them (1 means: do it on the calling thread).
inline unsigned ThreadsFor(size_t n, size_t minPerThread, unsigned limit = 0) {
    // Asked once: the answer costs a system call.
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    unsigned hw = SortThreadLimit() ? std::min(cores, SortThreadLimit()) : cores;
    if (limit != 0) hw = std::min(hw, limit);
    size_t want = minPerThread ? n / minPerThread : n;
    return static_cast<unsigned>(std::clamp<size_t>(want, 1, hw));
}

// Runs f(t) for t in [0, count) on `count` threads (the caller runs the last).
// While a progress window is open on the calling thread, the caller runs none
// and keeps the window alive (repaint, Cancel) until the threads are done.
template <class F>
void RunOnThreads(unsigned count, F&& f) {
    if (count <= 1) {
        if (count == 1) f(0u);
        return;
    }
    if (Progress* progress = CurrentProgress()) {
        WorkersLeft left(count);
        std::vector<std::thread> threads;
        threads.reserve(count);
        for (unsigned t = 0; t < count; ++t) {
            try {
                threads.emplace_back([&f, &left, t] {
                    f(t);
                    left.Done();
                });
            } catch (...) {
                f(t);
                left.Done();
            }
        }
        left.Wait([progress] { progress->Cancelled(); });
        for (std::thread& th : threads) th.join();
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(count - 1);
    for (unsigned t = 0; t + 1 < count; ++t) {
        // The tasks are independent: one that gets no thread runs here.
        try {
            threads.emplace_back([&f, t] { f(t); });
        } catch (...) {
            f(t);
        }
    }
    f(count - 1);
    for (std::thread& th : threads) th.join();
}

// Calls f(begin, end) over [0, n) cut into equal slices, one per thread.
template <class F>
void ParallelSlices(size_t n, size_t minPerThread, F&& f, unsigned limit = 0) {
    unsigned count = limit == 1 ? 1 : ThreadsFor(n, minPerThread, limit);
    RunOnThreads(count, [&](unsigned t) { f(n * t / count, n * (t + 1) / count); });
}

// ---- tasks ----
// Threads to use when the caller has no preference: every core.
inline unsigned DefaultThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// work(i) for every i in [0, count) on up to `threads` threads; tick() runs on the
// calling thread after each of its own pieces. While a progress window is open on
// the calling thread, the caller takes no piece (one may take a second, reading a
// file from disk) and ticks every few milliseconds until the threads are done.
template <class Work, class Tick>
void ParallelTasks(size_t count, unsigned threads, Work work, Tick tick) {
    std::atomic<size_t> next{0};
    auto loop = [&](bool caller) {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            work(i);
            if (caller) tick();
        }
    };
    if (Progress* progress = CurrentProgress(); progress && progress->Shown() && threads > 1 && count > 1) {
        const size_t n = std::min<size_t>(threads, count);
        WorkersLeft left(static_cast<unsigned>(n));
        std::vector<std::thread> pool;
        pool.reserve(n);
        for (size_t t = 0; t < n; ++t) {
            try {
                pool.emplace_back([&] {
                    loop(false);
                    left.Done();
                });
            } catch (...) {
                left.Done();  // no thread to be had: the others (or the caller, below) do its share
            }
        }
        left.Wait([&] {
            tick();
            progress->Cancelled();  // pumps the window, whatever the caller's tick does
        });
        for (auto& t : pool) t.join();
        loop(true);  // what is left when no thread could be started
        tick();
        return;
    }
    std::vector<std::thread> pool;
    size_t extra = threads > 1 ? std::min<size_t>(threads - 1, count ? count - 1 : 0) : 0;
    try {
        for (size_t t = 0; t < extra; ++t) pool.emplace_back(loop, false);
    } catch (...) {
        // No thread to be had: the calling thread does the rest.
    }
    loop(true);
    for (auto& t : pool) t.join();
}

template <class Work>
void ParallelTasks(size_t count, unsigned threads, Work work) {
    ParallelTasks(count, threads, work, [] {});
}

}  // namespace mirelo
