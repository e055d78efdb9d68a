#pragma once
// Scans over every record spread over a few threads. The tests only read records
// (matchers and comparisons are pure), and every change to the table is made
// afterwards on the calling thread, in list order, exactly as a plain loop would.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/search/ScanRunner.h"
#include "engine/sort/AddressOrder.h"
#include "engine/table/MappedFile.h"

namespace mirelo {

constexpr size_t kScanSlice = 32768;  // fewer records than this per thread do not pay
constexpr unsigned kScanThreads = 8;

// flags[i] = test(i) for every i in [0, n).
template <class Test>
void EvaluateAll(size_t n, std::vector<uint8_t>& flags, const Test& test) {
    flags.assign(n, 0);
    ParallelSlices(
        n, kScanSlice,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) flags[i] = test(i) ? 1 : 0;
        },
        kScanThreads);
}

// The same, visiting i in `order` (see AddressOrder): the records' texts are read
// front to back on every core and the mapped pages given back behind the scan.
// early(i) and late(i) run 16 and 8 visits before test(i) (to fetch what it reads).
template <class Test, class Early, class Late>
void EvaluateInAddressOrder(size_t n, std::vector<uint8_t>& flags, const AddressOrder& order,
                            const Test& test, const Early& early, const Late& late) {
    flags.assign(n, 0);
    const uint32_t* byAddress = order.order.empty() ? nullptr : order.order.data();
    auto at = [byAddress](size_t k) { return byAddress ? size_t{byAddress[k]} : k; };
    const size_t trimEvery = TrimInterval(n, 0);
    if (order.frontToBack) MappedFile::TrimResident();  // what an earlier step left
    ParallelSlices(n, kScanSlice, [&](size_t b, size_t e) {
        for (size_t s = b; s < e; s += trimEvery) {
            const size_t stop = std::min(e, s + trimEvery);
            for (size_t k = s; k < stop; ++k) {
                if (k + 16 < stop) early(at(k + 16));
                if (k + 8 < stop) late(at(k + 8));
                const size_t i = at(k);
                flags[i] = test(i) ? 1 : 0;
            }
            if (order.frontToBack) MappedFile::TrimResident();
        }
    });
    MappedFile::GiveBack();  // the scan has read what it needs
}

// The test of a watched scan: counts what was examined and, once the scan is
// cancelled, answers at once (false in EvaluateAll, true in FindFirst, so that
// either ends quickly; the caller then drops the result).
template <class Test>
auto Watched(const Test& test, ScanControl& control, bool whenStopped) {
    return [&test, &control, whenStopped](size_t i) {
        if ((i & 1023) == 0) control.Step(1024);
        if (control.Stopped()) return whenStopped;
        return static_cast<bool>(test(i));
    };
}

// The first i in [begin, end) with test(i), or end. Works in waves of slices so an
// early hit costs little; done(first, last) is called on the calling thread, in
// order, for each stretch of rows examined (inclusive; the last one ends at the hit).
template <class Test, class Done>
size_t FindFirst(size_t begin, size_t end, const Test& test, const Done& done) {
    const unsigned threads = ThreadsFor(end - begin, kScanSlice, kScanThreads);
    const size_t wave = kScanSlice * threads;
    for (size_t w = begin; w < end; w += wave) {
        const size_t waveEnd = std::min(end, w + wave);
        std::vector<size_t> hits(threads, waveEnd);
        std::atomic<size_t> best{waveEnd};
        RunOnThreads(threads, [&](unsigned t) {
            const size_t b = w + (waveEnd - w) * t / threads;
            const size_t e = w + (waveEnd - w) * (t + 1) / threads;
            for (size_t i = b; i < e; ++i) {
                if ((i & 1023) == 0 && i > best.load(std::memory_order_relaxed)) return;  // a lower slice hit
                if (test(i)) {
                    hits[t] = i;
                    size_t cur = best.load(std::memory_order_relaxed);
                    while (i < cur && !best.compare_exchange_weak(cur, i, std::memory_order_relaxed)) {
                    }
                    return;
                }
            }
        });
        const size_t hit = *std::min_element(hits.begin(), hits.end());
        done(w, hit < waveEnd ? hit : waveEnd - 1);
        if (hit < waveEnd) return hit;
    }
    return end;
}

// FindFirst for a test that reads record recordAt(i), over a table whose records
// borrow from a mapped file: the pages read are given back as the scan goes. A
// wave of records in the file's order is scanned as above; after a sort their
// texts lie at random in the file, so the wave is read in the order of their
// addresses instead (a hit then costs the whole wave, not the rest of a slice).
// Such a wave reads a little of every part of the file, so the waves double:
// an early hit stays cheap, and a long search reads the file a few times only.
template <class RecordAt, class Test, class Done>
size_t FindFirstInFileOrder(size_t begin, size_t end, const RecordAt& recordAt, const Test& test,
                            const Done& done) {
    const unsigned threads = ThreadsFor(end - begin, kScanSlice, kScanThreads);
    std::vector<uint8_t> flags;
    for (size_t w = begin, wave = kScanSlice * threads; w < end; w += wave, wave *= 2) {
        const size_t waveEnd = std::min(end, w + wave);
        const AddressOrder order = OrderByAddress(
            waveEnd - w, [&](size_t k) -> const Record& { return recordAt(w + k); }, threads);
        size_t hit = waveEnd;
        if (order.order.empty()) {
            auto trimming = [&](size_t i) {
                if (order.frontToBack && (i & 4095) == 0) MappedFile::TrimResident();
                return test(i);
            };
            hit = FindFirst(w, waveEnd, trimming, [](size_t, size_t) {});
        } else {
            EvaluateInAddressOrder(
                waveEnd - w, flags, order, [&](size_t k) { return test(w + k); },
                [&](size_t k) { __builtin_prefetch(&recordAt(w + k)); }, [](size_t) {});
            const auto first = std::find(flags.begin(), flags.end(), uint8_t{1});
            if (first != flags.end()) hit = w + static_cast<size_t>(first - flags.begin());
        }
        done(w, hit < waveEnd ? hit : waveEnd - 1);
        if (hit < waveEnd) return hit;
    }
    return end;
}

}  // namespace mirelo
