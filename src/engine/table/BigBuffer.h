#pragma once
// A raw block from the C allocator for bulk data (file bytes, field end offsets).
// Large blocks are aligned to 2 MiB and asked to use huge pages: filling a fresh
// 100 MB block otherwise costs tens of thousands of page faults.
#include <cstddef>

namespace mirelo {

class BigBuffer {
public:
    explicit BigBuffer(size_t bytes);  // throws std::bad_alloc
    ~BigBuffer();
    BigBuffer(const BigBuffer&) = delete;
    BigBuffer& operator=(const BigBuffer&) = delete;
    char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace mirelo
