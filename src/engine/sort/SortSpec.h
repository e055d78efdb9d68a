#pragma once
// The parameter of the record comparator: seven 16-bit values, in this order.
#include <cstdint>

namespace mirelo {

struct SortSpec {
    int16_t columns[3] = {-1, -1, -1};  // column index of keys 1..3, negative = empty
    int16_t kinds[3] = {1, 1, 1};       // SortKind code of each key
    int16_t descending = 0;             // 1: the whole comparison is negated
};

}  // namespace mirelo
