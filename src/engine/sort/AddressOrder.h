#pragma once
// Passes over one column of every record that read the texts front to back.
//
// Records borrow their texts from the file's mapping, and after a sort their
// order is not the file's: a pass in record order would touch the mapping's
// pages at random and keep all of them resident until it ends. Visited in the
// order of their addresses (by blocks), each thread reads its own stretch of the
// file front to back, so the pages behind it can be given back as it goes at the
// cost of one fault per thread and trim.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/sort/SortKeys.h"
#include "engine/table/MappedFile.h"
#include "engine/table/Record.h"

namespace mirelo {

struct AddressOrder {
    // Record indices by address; empty when the records already are in that
    // order (or their texts are scattered over memory too wide to order).
    std::vector<uint32_t> order;
    // Whether a pass in this order reads front to back, so trimming behind it
    // costs little.
    bool frontToBack = false;
};

AddressOrder OrderByAddress(const std::vector<Record>& records, unsigned threads);

// f(record, text) for every record, text being its field `column`, on all
// threads; with `order.frontToBack`, the mappings' pages are given back as the
// pass goes. ahead(record) runs some records before f(record, ...) (to fetch
// what f writes).
template <class F, class Ahead>
void VisitFields(const std::vector<Record>& records, size_t column, const AddressOrder& order,
                 unsigned threads, F&& f, Ahead&& ahead) {
    constexpr size_t kPerThread = 32768;
    constexpr size_t kTrimEvery = 65536;  // records, some 4 to 16 MB of a typical file
    const uint32_t* byAddress = order.order.empty() ? nullptr : order.order.data();
    auto recordAt = [byAddress](size_t k) { return byAddress ? byAddress[k] : static_cast<uint32_t>(k); };
    ParallelSlices(
        records.size(), kPerThread,
        [&](size_t b, size_t e) {
            for (size_t s = b; s < e; s += kTrimEvery) {
                const size_t stop = std::min(e, s + kTrimEvery);
                sortkeys::ForEachField(records, column, s, stop, recordAt,
                                       [&](size_t k, std::string_view text) {
                                           if (k + 8 < stop) ahead(recordAt(k + 8));
                                           f(recordAt(k), text);
                                       });
                if (order.frontToBack) MappedFile::TrimResident();
            }
        },
        threads);
}

}  // namespace mirelo
