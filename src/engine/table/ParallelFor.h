#pragma once
// Runs independent pieces of one synchronous operation on several cores. The
// calling thread takes part and may report progress between its own pieces, so
// the operation still looks like one step to its caller.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace mirelo {

// Threads to use when the caller has no preference: every core.
inline unsigned DefaultThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// work(i) for every i in [0, count) on up to `threads` threads; tick() runs on the
// calling thread after each of its own pieces.
template <class Work, class Tick>
void ParallelFor(size_t count, unsigned threads, Work work, Tick tick) {
    std::atomic<size_t> next{0};
    auto loop = [&](bool caller) {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            work(i);
            if (caller) tick();
        }
    };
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
void ParallelFor(size_t count, unsigned threads, Work work) {
    ParallelFor(count, threads, work, [] {});
}

}  // namespace mirelo
