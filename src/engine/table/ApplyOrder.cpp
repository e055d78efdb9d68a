#include "engine/table/ApplyOrder.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <type_traits>

#include "engine/base/Parallel.h"
#include "engine/table/BigBuffer.h"

namespace mirelo {

namespace {
constexpr size_t kRecordsPerThread = 131072;

// `ids`, when given, is `order` itself, overwritten once the records are gathered.
bool Apply(std::vector<Record>& records, const std::vector<uint32_t>& order, uint32_t* ids) {
    if (order.size() != records.size()) return false;
    const size_t n = records.size();
    // A record holds no pointer to itself, so the records are moved as bytes: no
    // move, no destructor per record, one plain buffer (order is a permutation,
    // so every record lands exactly once).
    static_assert(std::is_standard_layout_v<Record>);
    std::unique_ptr<BigBuffer> moved;
    try {
        moved = std::make_unique<BigBuffer>(n * sizeof(Record));
    } catch (const std::exception&) {
        return false;  // nothing moved yet
    }
    // The records are copied aside in one sequential pass, then gathered back in
    // their new order: the reads at random land in the copy, whose memory is in
    // huge pages (the vector's is not), so that nearly no read misses the
    // address cache.
    char* aside = moved->data();
    char* at = reinterpret_cast<char*>(static_cast<void*>(records.data()));
    ParallelSlices(n, kRecordsPerThread, [&](size_t b, size_t e) {
        std::memcpy(aside + b * sizeof(Record), at + b * sizeof(Record), (e - b) * sizeof(Record));
    });
    // With `ids`, each old record's id is taken just before the new one is copied
    // over it, and goes where the order was read from (read no more).
    ParallelSlices(n, kRecordsPerThread, [&](size_t b, size_t e) {
        constexpr size_t kAhead = 16;
        for (size_t i = b; i < e; ++i) {
            if (i + kAhead < e) __builtin_prefetch(aside + size_t{order[i + kAhead]} * sizeof(Record));
            const uint32_t id = records[i].Id();
            std::memcpy(at + i * sizeof(Record), aside + size_t{order[i]} * sizeof(Record), sizeof(Record));
            if (ids) ids[i] = id;
        }
    });
    return true;
}

}  // namespace

bool ApplyOrder(std::vector<Record>& records, const std::vector<uint32_t>& order) {
    return Apply(records, order, nullptr);
}

bool ApplyOrderKeepingIds(std::vector<Record>& records, std::vector<uint32_t>& order) {
    return Apply(records, order, order.data());
}

}  // namespace mirelo
