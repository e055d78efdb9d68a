#pragma once
// Passes over one column of every record that read the texts front to back, in
// the order of their addresses (engine/table/AddressOrder.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/sort/SortKeys.h"
#include "engine/table/AddressOrder.h"
#include "engine/table/MappedFile.h"
#include "engine/table/Record.h"

namespace mirelo {

// Records between two trims of a pass over n records on `threads` threads.
inline size_t TrimInterval(size_t n, unsigned threads) {
    const size_t perThread = n / ThreadsFor(n, 32768, threads);
    return std::clamp<size_t>(perThread / 16, 4096, 65536);
}

// f(record, text) for every record, text being its field `column`, on all
// threads; with `order.frontToBack`, the mappings' pages are given back as the
// pass goes. ahead(record) runs some records before f(record, ...) (to fetch
// what f writes).
template <class F, class Ahead>
void VisitFields(const std::vector<Record>& records, size_t column, const AddressOrder& order,
                 unsigned threads, F&& f, Ahead&& ahead) {
    constexpr size_t kPerThread = 32768;
    // Some 16 trims per thread, so that at most a sixteenth of the file stays
    // resident between two.
    const size_t trimEvery = TrimInterval(records.size(), threads);
    const uint32_t* byAddress = order.order.empty() ? nullptr : order.order.data();
    auto recordAt = [byAddress](size_t k) { return byAddress ? byAddress[k] : static_cast<uint32_t>(k); };
    if (order.frontToBack) MappedFile::TrimResident();  // what an earlier step left
    ParallelSlices(
        records.size(), kPerThread,
        [&](size_t b, size_t e) {
            for (size_t s = b; s < e; s += trimEvery) {
                const size_t stop = std::min(e, s + trimEvery);
                sortkeys::ForEachField(records, column, s, stop, recordAt,
                                       [&](size_t k, std::string_view text) {
                                           if (k + 8 < stop) ahead(recordAt(k + 8));
                                           f(recordAt(k), text);
                                       });
                if (order.frontToBack) MappedFile::TrimResident();
            }
        },
        threads);
    // What the pass read is not read again soon: the step's next phase needs the room.
    MappedFile::GiveBack();
}

}  // namespace mirelo
