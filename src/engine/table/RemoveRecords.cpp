#include "engine/table/RemoveRecords.h"

#include <algorithm>
#include <atomic>

namespace mirelo {

bool PutBackInPlace(std::vector<Record>& list, RemovedRecords& removed, std::vector<uint32_t>& ids) {
    const size_t m = removed.size();
    if (m == 0 || !removed.hidden.empty()) return false;
    const size_t k = list.size();
    const size_t n = k + m;
    const uint32_t* pos = removed.positions.get();
    const uint32_t* anchors = removed.anchors.get();
    // The list is the one they left when each record's anchor sits right before its
    // place (no filter or sort has moved things since): checked before anything moves.
    std::atomic<bool> same{true};
    ParallelSlices(
        m, kRecordsPerThread,
        [&](size_t b, size_t e) {
            for (size_t j = b; j < e; ++j) {
                const size_t p = pos[j];
                if (p < j || p >= n || (j > 0 && pos[j - 1] >= p)) {
                    same = false;
                    return;
                }
                const size_t keptBefore = p - j;
                if (keptBefore > k || (keptBefore == 0 ? 0u : list[keptBefore - 1].Id()) != anchors[j]) {
                    same = false;
                    return;
                }
            }
        },
        kRemovalThreads);
    if (!same) return false;

    list.resize(n);
    ids.resize(m);
    // Slices of the list as it will be: slice t ends at o[t + 1], and the removed
    // records before it are [0, at[t]).
    const unsigned slices = ThreadsFor(n, kRecordsPerThread, kRemovalThreads);
    std::vector<size_t> o(slices + 1), at(slices + 1);
    for (unsigned t = 0; t <= slices; ++t) {
        o[t] = n * t / slices;
        at[t] = static_cast<size_t>(std::lower_bound(pos, pos + m, o[t]) - pos);
    }
    // First each slice's kept records move up to the start of their slice (the last
    // slice first, so nothing is overwritten before it moved)...
    for (unsigned t = slices; t-- > 1;) {
        const size_t from = o[t] - at[t];
        const size_t count = (o[t + 1] - at[t + 1]) - from;
        if (from == o[t] || count == 0) continue;
        RelocateRecords(&list[o[t]], &list[from], count);
        ClearRecordSlots(&list[from], std::min(from + count, o[t]) - from);
    }
    // ...then every slice merges its removed records in, from the back.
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
            } else {
                list[w] = std::move(list[--i]);
            }
        }
    });
    removed.records.ReleaseEmptied();
    removed.positions.reset();
    removed.anchors.reset();
    return true;
}

}  // namespace mirelo
