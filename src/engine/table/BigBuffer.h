#pragma once
// A raw block from the C allocator for bulk data (file bytes, field end offsets).
// Large blocks are aligned to 2 MiB and asked to use huge pages: filling a fresh
// 100 MB block otherwise costs tens of thousands of page faults.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace mirelo {

// `bytes` from the C allocator (free with std::free), large blocks as above;
// throws std::bad_alloc.
void* AllocateBig(size_t bytes);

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

// For vectors of plain items that a parallel pass fills: large blocks as above,
// and items added by resize() left uninitialised, so that the threads that fill
// them take the pages instead of one thread clearing them all first.
template <class T>
struct BigAllocator {
    static_assert(std::is_trivially_default_constructible_v<T>);
    using value_type = T;
    BigAllocator() = default;
    template <class U>
    BigAllocator(const BigAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateBig(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const BigAllocator&, const BigAllocator&) { return true; }
};

}  // namespace mirelo
