#include "table/BigBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace mirelo {

BigBuffer::BigBuffer(size_t bytes) : size_(bytes) {
    constexpr size_t kHuge = size_t{2} << 20;
    if (bytes >= kHuge) {
        size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
        data_ = static_cast<char*>(std::aligned_alloc(kHuge, rounded));
#ifdef MADV_HUGEPAGE
        if (data_) ::madvise(data_, rounded, MADV_HUGEPAGE);
#endif
    } else {
        data_ = static_cast<char*>(std::malloc(bytes ? bytes : 1));
    }
    if (!data_) throw std::bad_alloc();
}

BigBuffer::~BigBuffer() { std::free(data_); }

}  // namespace mirelo
