#include "engine/table/BigBuffer.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace mirelo {

namespace {
// Large blocks (a load's index, a sort's keys) always come from their own
// mapping and go back to the system when freed: with the allocator's moving
// threshold they would stay in the heap after the first free, and a table's
// steps would keep the peak of the largest one.
[[maybe_unused]] const int kFixedMapThreshold = mallopt(M_MMAP_THRESHOLD, 4 << 20);
}  // namespace

void* AllocateBig(size_t bytes) {
    constexpr size_t kHuge = size_t{2} << 20;
    void* p;
    if (bytes >= kHuge) {
        size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
        p = std::aligned_alloc(kHuge, rounded);
#ifdef MADV_HUGEPAGE
        if (p) ::madvise(p, rounded, MADV_HUGEPAGE);
#endif
    } else {
        p = std::malloc(bytes ? bytes : 1);
    }
    if (!p) throw std::bad_alloc();
    return p;
}

BigBuffer::BigBuffer(size_t bytes) : data_(static_cast<char*>(AllocateBig(bytes))), size_(bytes) {}

BigBuffer::~BigBuffer() { std::free(data_); }

}  // namespace mirelo
