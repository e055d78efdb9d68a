/*
 * Finds kind names by offset, so their string ids must follow code order.
 */
#include "engine/sort/SortKind.h"

#include "engine/base/Strings.h"

namespace mirelo {

const char* SortKindName(int code) {
    if (code < kSortGeneric || code > kSortNone) return "";
    return Str(S_SORT_KIND_GENERIC + (code - kSortGeneric));
}

}  // namespace mirelo
