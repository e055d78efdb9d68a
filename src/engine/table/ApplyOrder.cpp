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
    char* to = moved->data();
    char* from = reinterpret_cast<char*>(static_cast<void*>(records.data()));
    ParallelSlices(n, kRecordsPerThread, [&](size_t b, size_t e) {
        // The records are read at random: each is fetched some steps ahead.
        constexpr size_t kAhead = 16;
        for (size_t i = b; i < e; ++i) {
            if (i + kAhead < e) __builtin_prefetch(from + size_t{order[i + kAhead]} * sizeof(Record));
            std::memcpy(to + i * sizeof(Record), from + size_t{order[i]} * sizeof(Record), sizeof(Record));
        }
    });
    // The order is read no more: with `ids`, each old record's id is taken just
    // before the new one is copied over it, from lines the copy fetches anyway.
    ParallelSlices(n, kRecordsPerThread, [&](size_t b, size_t e) {
        constexpr size_t kPiece = 1024;
        for (size_t p = b; p < e; p += kPiece) {
            const size_t q = std::min(e, p + kPiece);
            if (ids)
                for (size_t i = p; i < q; ++i) ids[i] = records[i].Id();
            std::memcpy(from + p * sizeof(Record), to + p * sizeof(Record), (q - p) * sizeof(Record));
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
