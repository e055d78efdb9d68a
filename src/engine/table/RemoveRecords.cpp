#include "engine/table/RemoveRecords.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace mirelo {

namespace {

// A wave's slices are smaller than a removal's: the waves shrink as they near the
// front, and the last ones would otherwise run on one or two threads. Below this
// many removed records the rest merges as one range.
constexpr size_t kWaveRecords = size_t{1} << 14;
constexpr int kWaves = 3;

// Output [0, n) of the list from its kept records, now at [0, n - m), and the
// removed records [0, m): each slice's kept records first move up to where the
// slice starts (the last slice first, so nothing is overwritten before it moved),
// then every slice merges its removed records in, from the back.
void MergeFront(Record* list, size_t n, RemovedRecords& removed, size_t m, bool select) {
    const uint32_t* pos = removed.positions.get();
    uint32_t* ids = removed.positions.get();  // each position turns into its record's id once used
    const unsigned slices = ThreadsFor(n, kRecordsPerThread, kRemovalThreads);
    std::vector<size_t> o(slices + 1), at(slices + 1);
    for (unsigned t = 0; t <= slices; ++t) {
        o[t] = n * t / slices;
        at[t] = static_cast<size_t>(std::lower_bound(pos, pos + m, o[t]) - pos);
    }
    for (unsigned t = slices; t-- > 1;) {
        const size_t from = o[t] - at[t];
        const size_t count = (o[t + 1] - at[t + 1]) - from;
        if (from == o[t] || count == 0) continue;
        RelocateRecords(&list[o[t]], &list[from], count);
        ClearRecordSlots(&list[from], std::min(from + count, o[t]) - from);
    }
    RunOnThreads(slices, [&](unsigned t) {
        size_t w = o[t + 1];
        size_t i = o[t] + (o[t + 1] - at[t + 1]) - (o[t] - at[t]);
        size_t j = at[t + 1];
        while (j > at[t]) {
            --w;
            if (pos[j - 1] == w) {
                --j;
                Record& r = removed.records[j];
                ids[j] = r.Id();
                list[w] = std::move(r);
                r.~Record();
                if (select) RecordStates::Select(list[w]);
            } else {
                list[w] = std::move(list[--i]);
                if (select) RecordStates::Clear(list[w]);
            }
        }
        // The records before the slice's first one put back stayed where they were.
        if (select)
            for (size_t x = o[t]; x < w; ++x) RecordStates::Clear(list[x]);
    });
}

}  // namespace

bool PutBackInPlace(std::vector<Record>& list, RemovedRecords& removed, bool select) {
    const size_t m = removed.size();
    if (m == 0 || !removed.hidden.empty()) return false;
    const size_t k = list.size();
    const size_t n = k + m;
    try {
        list.reserve(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const uint32_t* pos = removed.positions.get();
    const uint32_t* anchors = removed.anchors.get();
    // The list is the one they left when each record's anchor sits right before its
    // place (no filter or sort has moved things since): checked before anything
    // moves, while the calling thread makes room for them (the list's buffer stays
    // where it is, so the checks read it through a pointer taken before).
    const Record* kept = list.data();
    const unsigned checks = ThreadsFor(m, kRecordsPerThread, kRemovalThreads);
    std::atomic<bool> same{true};
    RunOnThreads(checks + 1, [&](unsigned t) {
        if (t == checks) {
            list.resize(n);
            return;
        }
        for (size_t j = m * t / checks; j < m * (t + 1) / checks; ++j) {
            const size_t p = pos[j];
            if (p < j || p >= n || (j > 0 && pos[j - 1] >= p)) {
                same = false;
                return;
            }
            const size_t keptBefore = p - j;
            if (keptBefore > k || (keptBefore == 0 ? 0u : kept[keptBefore - 1].Id()) != anchors[j]) {
                same = false;
                return;
            }
        }
    });
    if (!same) {
        list.resize(k);
        return false;
    }

    Record* out = list.data();
    uint32_t* ids = removed.positions.get();
    // From the back in waves: the output [b - r, b), where r removed records lie
    // before b, reads kept records only from below b - r, so its slices run at once
    // with no move first. Every record moves as bytes, straight to its place; the
    // slots it leaves are read by no later wave.
    // Each wave waits for its slowest thread, and they shrink as they near the
    // front: after a few, the rest goes in one merge.
    size_t b = n;
    size_t r = m;
    for (int wave = 0; wave < kWaves && r >= kWaveRecords; ++wave) {
        const size_t a = b - r;
        const unsigned slices = ThreadsFor(r, kWaveRecords, kRemovalThreads);
        // Where each slice starts among the removed records, found before any
        // position turns into an id.
        std::vector<size_t> first(slices);
        for (unsigned t = 0; t < slices; ++t)
            first[t] = static_cast<size_t>(std::lower_bound(pos, pos + r, a + r * t / slices) - pos);
        RunOnThreads(slices, [&](unsigned t) {
            const size_t x = a + r * t / slices;
            const size_t y = a + r * (t + 1) / slices;
            size_t j = first[t];
            const size_t end = t + 1 < slices ? first[t + 1] : r;
            size_t i = x - j;  // the kept record that comes next
            for (size_t w = x; w < y; ++w) {
                if (j < end && pos[j] == w) {
                    ids[j] = removed.records[j].Id();
                    RelocateRecords(&out[w], &removed.records[j], 1);
                    if (select) RecordStates::Select(out[w]);
                    ++j;
                } else {
                    RelocateRecords(&out[w], &out[i], 1);
                    if (select) RecordStates::Clear(out[w]);
                    ++i;
                }
            }
        });
        b = a;
        r = first[0];
    }
    // What is left merges in place; the slots the waves read from hold copies of
    // records that moved on, cleared so that nothing is freed twice.
    if (r > 0) {
        ClearRecordSlots(&out[b - r], std::min(r, k - std::min(k, b - r)));
        MergeFront(out, b, removed, r, select);
    } else if (select) {
        ParallelSlices(
            b, kRecordsPerThread,
            [&](size_t x, size_t y) {
                for (; x < y; ++x) RecordStates::Clear(out[x]);
            },
            kRemovalThreads);
    }
    removed.records.ReleaseEmptied();
    removed.anchors.reset();
    return true;
}

}  // namespace mirelo
