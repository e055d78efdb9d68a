#include "engine/table/ApplyOrder.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/base/Parallel.h"
#include "engine/base/Progress.h"

namespace mirelo {

namespace {
constexpr size_t kRecordsPerThread = 131072;
constexpr size_t kHuge = size_t{2} << 20;

// The memory the records are gathered into. A large one is a mapping of its own
// that sits at the same place within a 2 MB page as the list's memory, so that
// its pages can be moved into the list's place whole (huge pages stay huge);
// a small one is copied back.
class Gathered {
public:
    Gathered(const void* like, size_t bytes) : bytes_(bytes) {
        if (bytes >= 4 * kHuge) {
            const size_t length = bytes + 2 * kHuge;
            void* m = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (m != MAP_FAILED) {
                map_ = static_cast<char*>(m);
                mapLength_ = length;
                const uintptr_t shift =
                    (reinterpret_cast<uintptr_t>(like) - reinterpret_cast<uintptr_t>(map_)) % kHuge;
                data_ = map_ + shift;
#ifdef MADV_HUGEPAGE
                ::madvise(map_, mapLength_, MADV_HUGEPAGE);
#endif
                return;
            }
        }
        heap_.reset(new char[bytes]);  // throws std::bad_alloc
        data_ = heap_.get();
    }
    ~Gathered() {
        if (map_) ::munmap(map_, mapLength_);
    }
    Gathered(const Gathered&) = delete;
    Gathered& operator=(const Gathered&) = delete;

    char* data() const { return data_; }

    // Puts the gathered bytes at `to` (the list's memory) in one step: its whole
    // pages take the place of the list's, and only the pieces at both ends are
    // copied. The list's old pages are freed in the same call (a few milliseconds
    // when they are huge pages, as a loaded list's are).
    void MoveTo(char* to) {
        const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        const uintptr_t at = reinterpret_cast<uintptr_t>(to);
        const uintptr_t first = (at + page - 1) / page * page;
        const uintptr_t last = (at + bytes_) / page * page;
        if (map_ && last > first) {
            const size_t length = last - first;
            char* from = data_ + (first - at);
            if (::mremap(from, length, length, MREMAP_MAYMOVE | MREMAP_FIXED,
                         reinterpret_cast<void*>(first)) != MAP_FAILED) {
                std::memcpy(to, data_, first - at);
                std::memcpy(reinterpret_cast<char*>(last), data_ + (last - at), at + bytes_ - last);
                // What is left of the mapping around the pages moved.
                ::munmap(map_, static_cast<size_t>(from - map_));
                ::munmap(from + length, static_cast<size_t>(map_ + mapLength_ - (from + length)));
                map_ = nullptr;
                return;
            }
        }
        // Copied: the window must not read the list meanwhile.
        PumpPause pause;
        ParallelSlices(bytes_, size_t{64} << 20,
                       [&](size_t b, size_t e) { std::memcpy(to + b, data_ + b, e - b); });
    }

private:
    size_t bytes_;
    char* map_ = nullptr;
    size_t mapLength_ = 0;
    char* data_ = nullptr;
    std::unique_ptr<char[]> heap_;
};

// `ids`, when given, is `order` itself, overwritten once the records are gathered.
bool Apply(std::vector<Record>& records, const std::vector<uint32_t>& order, uint32_t* ids) {
    if (order.size() != records.size()) return false;
    const size_t n = records.size();
    if (n == 0) return true;
    // A record holds no pointer to itself, so the records are moved as bytes: no
    // move, no destructor per record, one plain buffer (order is a permutation,
    // so every record lands exactly once).
    static_assert(std::is_standard_layout_v<Record>);
    char* at = reinterpret_cast<char*>(static_cast<void*>(records.data()));
    std::optional<Gathered> gathered;
    try {
        gathered.emplace(at, n * sizeof(Record));
    } catch (const std::exception&) {
        return false;  // nothing moved yet
    }
    // The window of the step running: the threads below keep it alive.
    Progress* progress = CurrentProgress();
    if (progress) progress->SetCancellable(false);
    // The list itself is only read until all records are gathered. With `ids`,
    // each old record's id goes where the order was read from (read no more).
    char* into = gathered->data();
    ParallelSlices(n, kRecordsPerThread, [&](size_t b, size_t e) {
        constexpr size_t kAhead = 16;
        for (size_t i = b; i < e; ++i) {
            if (i + kAhead < e) __builtin_prefetch(at + size_t{order[i + kAhead]} * sizeof(Record));
            std::memcpy(into + i * sizeof(Record), at + size_t{order[i]} * sizeof(Record), sizeof(Record));
            if (ids) ids[i] = records[i].Id();
        }
    });
    gathered->MoveTo(at);
    if (progress) progress->SetCancellable(true);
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
