#include "engine/table/MappedFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

namespace mirelo {

namespace {

// Slots the signal handler can read without locks.
constexpr int kSlots = 64;
struct Slot {
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> damaged{false};
    std::atomic<const MappedFile*> owner{nullptr};
};
Slot g_slots[kSlots];
// Never destroyed: the detached trimmer may still wait on them while the process exits.
std::mutex& g_slotMutex = *new std::mutex;
struct sigaction g_previous {};

size_t PageSize() {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

void OnBus(int sig, siginfo_t* info, void* context) {
    auto addr = reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr);
    for (Slot& s : g_slots) {
        uintptr_t b = s.begin.load(std::memory_order_acquire);
        uintptr_t e = s.end.load(std::memory_order_acquire);
        if (b == 0 || addr < b || addr >= e) continue;
        // The file lost this page: zero pages from here to the end of the mapping,
        // so the faulting read and every later one see empty bytes.
        uintptr_t page = addr & ~(static_cast<uintptr_t>(PageSize()) - 1);
        void* got = ::mmap(reinterpret_cast<void*>(page), e - page, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (got == MAP_FAILED) break;
        s.damaged.store(true, std::memory_order_release);
        return;
    }
    // Not ours: what would have happened without this handler.
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(sig, info, context);
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
        return;
    }
    ::signal(SIGBUS, SIG_DFL);  // returning re-runs the access, which now ends the process
}

void InstallHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction sa {};
        sa.sa_sigaction = OnBus;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGBUS, &sa, &g_previous);
    });
}

// ---- giving back resident pages of the mappings ----
size_t g_mappedBytes = 0;  // under g_slotMutex
long long g_baseShared = -1;

// Resident shared pages of this process (file pages, the mappings among them), in bytes.
long long SharedResident() {
    int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char buf[128];
    ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return -1;
    buf[n] = 0;
    long long size = 0, resident = 0, shared = 0;
    if (std::sscanf(buf, "%lld %lld %lld", &size, &resident, &shared) != 3) return -1;
    return shared * static_cast<long long>(PageSize());
}

// How many of the mappings' pages may stay resident between two trims: a 32nd
// of what is mapped, so that against a small file they weigh little beside the
// table's index; at least 4 MB, so that small files are not trimmed for nothing;
// at most 32 MB, which already keeps a pass over a file of any size from
// faulting much more.
long long BudgetLocked() {
    return std::clamp(static_cast<long long>(g_mappedBytes / 32), 4LL << 20, 32LL << 20);
}

void DropAllLocked() {
    for (Slot& s : g_slots) {
        uintptr_t b = s.begin.load(std::memory_order_acquire);
        if (b) ::madvise(reinterpret_cast<void*>(b), s.end.load() - b, MADV_DONTNEED);
    }
}

// Drops every mapping's pages when this process holds more than the budget of
// them. Returns whether it did.
bool TrimLocked(long long shared) {
    if (shared < 0 || g_baseShared < 0 || shared - g_baseShared <= BudgetLocked()) return false;
    DropAllLocked();
    return true;
}

std::condition_variable& g_trimWake = *new std::condition_variable;
std::atomic<int> g_keepResident{0};

// Pages are given back once a step has stopped reading new ones: trimming while
// a step reads in random order (a pass over sorted records) would make it fault
// on nearly every record.
void TrimLoop() {
    long long last = -1;
    for (;;) {
        std::unique_lock<std::mutex> lock(g_slotMutex);
        g_trimWake.wait(lock, [] { return g_mappedBytes != 0; });
        lock.unlock();
        long long shared = SharedResident();
        if (g_keepResident.load(std::memory_order_relaxed) > 0) {
            shared = -1;  // counted again from the step's end on
        } else if (shared >= 0 && last >= 0 && shared <= last) {
            lock.lock();
            if (TrimLocked(shared)) shared = SharedResident();
            lock.unlock();
        }
        last = shared;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

void StartTrimmer(size_t mapped) {
    long long shared = SharedResident();
    {
        std::lock_guard<std::mutex> lock(g_slotMutex);
        if (g_baseShared < 0) g_baseShared = shared;
        g_mappedBytes += mapped;
    }
    static std::once_flag once;
    std::call_once(once, [] {
        try {
            std::thread(TrimLoop).detach();
        } catch (...) {
            // No thread: the bulk steps still trim as they go (TrimResident).
        }
    });
    g_trimWake.notify_one();
}

// The page cache may hold a file in pieces of up to 2 MB, and a fault maps the
// whole piece when it lies within one page table: a pass that reads a few bytes
// of each MB (where its chunks begin) would make nearly all of the file resident
// at once, and every reading thread would hold 2 MB at a time. Mapped one page
// off a 2 MB boundary, no 2 MB piece fits in one table, and a fault maps only
// the pages around it, whatever pieces the cache holds the file in.
void* MapOffTheGrain(int fd, size_t mapped) {
    constexpr size_t kGrain = size_t{2} << 20;
    const size_t page = PageSize();
    if (mapped < kGrain) return ::mmap(nullptr, mapped, PROT_READ, MAP_SHARED, fd, 0);
    // Address space for the mapping at any offset within one grain.
    const size_t span = mapped + 2 * kGrain;
    void* r = ::mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (r == MAP_FAILED) return ::mmap(nullptr, mapped, PROT_READ, MAP_SHARED, fd, 0);
    const auto base = reinterpret_cast<uintptr_t>(r);
    const uintptr_t at = ((base + kGrain - 1) & ~(uintptr_t{kGrain} - 1)) + page;
    void* p = ::mmap(reinterpret_cast<void*>(at), mapped, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0);
    if (p == MAP_FAILED) {
        ::munmap(r, span);
        return ::mmap(nullptr, mapped, PROT_READ, MAP_SHARED, fd, 0);
    }
    // The reserve around the mapping goes back.
    if (at > base) ::munmap(r, at - base);
    if (base + span > at + mapped) ::munmap(reinterpret_cast<void*>(at + mapped), base + span - at - mapped);
#ifdef MADV_NOHUGEPAGE
    ::madvise(p, mapped, MADV_NOHUGEPAGE);
#endif
    return p;
}

long long StatTime(const struct stat& st) {
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

}  // namespace

std::shared_ptr<MappedFile> MappedFile::MapPath(const std::string& path, int& err) {
    err = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        err = errno;
        return nullptr;
    }
    struct stat st {};
    std::shared_ptr<MappedFile> m;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode) || st.st_size <= 0)
        err = EINVAL;
    else
        m = Map(fd, static_cast<size_t>(st.st_size), err, path);
    ::close(fd);
    return m;
}

std::shared_ptr<MappedFile> MappedFile::Map(int fd, size_t size, int& err, const std::string& path) {
    err = 0;
    InstallHandler();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = errno;
        return nullptr;
    }
    int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        err = errno;
        return nullptr;
    }
    size_t page = PageSize();
    size_t mapped = (size + page - 1) / page * page;
    void* p = MapOffTheGrain(own, mapped);
    if (p == MAP_FAILED) {
        err = errno;
        ::close(own);
        return nullptr;
    }
    std::shared_ptr<MappedFile> m(new (std::nothrow) MappedFile);
    if (!m) {
        ::munmap(p, mapped);
        ::close(own);
        err = ENOMEM;
        return nullptr;
    }
    m->data_ = static_cast<char*>(p);
    m->size_ = size;
    m->mapped_ = mapped;
    m->fd_ = own;
    m->statSize_ = st.st_size;
    m->statTime_ = StatTime(st);
    m->identity_ = FileIdentity::Of(st);
    m->path_ = path;
    {
        std::lock_guard<std::mutex> lock(g_slotMutex);
        for (int i = 0; i < kSlots; ++i) {
            if (g_slots[i].begin.load() != 0) continue;
            g_slots[i].damaged.store(false);
            g_slots[i].owner.store(m.get());
            g_slots[i].end.store(reinterpret_cast<uintptr_t>(p) + mapped, std::memory_order_release);
            g_slots[i].begin.store(reinterpret_cast<uintptr_t>(p), std::memory_order_release);
            m->slot_ = i;
            break;
        }
    }
    if (m->slot_ < 0) {
        // Without a guard slot a truncation could not be survived: the caller reads instead.
        err = EMFILE;
        return nullptr;
    }
    StartTrimmer(mapped);
    return m;
}

MappedFile::~MappedFile() {
    if (slot_ >= 0) {
        // Under the lock: the trimmer must never advise a range that is unmapped and reused.
        std::lock_guard<std::mutex> lock(g_slotMutex);
        g_slots[slot_].begin.store(0, std::memory_order_release);
        g_slots[slot_].end.store(0, std::memory_order_release);
        g_slots[slot_].owner.store(nullptr);
        g_mappedBytes -= mapped_;
    }
    if (data_) ::munmap(data_, mapped_);
    if (fd_ >= 0) ::close(fd_);
}

bool MappedFile::Damaged() const {
    return slot_ >= 0 && g_slots[slot_].damaged.load(std::memory_order_acquire);
}

MappedFile::State MappedFile::Changes() const {
    if (Damaged()) return State::Damaged;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return State::Changed;
    if (st.st_size < static_cast<off_t>(size_)) return State::Damaged;
    if (st.st_size != statSize_ || StatTime(st) != statTime_) return State::Changed;
    // Replaced by a rename: the name now leads to another file. A name that leads
    // nowhere (deleted, or its folder moved) is no other file's yet; the bytes here
    // stay whole and a save writes the file anew.
    struct stat named {};
    if (!path_.empty() && ::stat(path_.c_str(), &named) == 0 && !(FileIdentity::Of(named) == identity_))
        return State::Changed;
    return State::Same;
}

void MappedFile::Copy(size_t offset, char* to, size_t n) const {
    while (n > 0) {
        const ssize_t got = ::pread(fd_, to, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // Cut short (or unreadable) under the table.
            std::memset(to, 0, n);
            if (slot_ >= 0) g_slots[slot_].damaged.store(true, std::memory_order_release);
            return;
        }
        to += got;
        n -= static_cast<size_t>(got);
        offset += static_cast<size_t>(got);
    }
}

void MappedFile::Release(const char* from, const char* to) const {
    if (from < data_) from = data_;
    if (to > data_ + mapped_) to = data_ + mapped_;
    const uintptr_t page = PageSize();
    uintptr_t b = (reinterpret_cast<uintptr_t>(from) + page - 1) & ~(page - 1);
    uintptr_t e = reinterpret_cast<uintptr_t>(to) & ~(page - 1);
    if (e > b) ::madvise(reinterpret_cast<void*>(b), e - b, MADV_DONTNEED);
}

void MappedFile::ReleaseAll() const { ::madvise(data_, mapped_, MADV_DONTNEED); }

void MappedFile::TrimResident() {
    long long shared = SharedResident();
    std::lock_guard<std::mutex> lock(g_slotMutex);
    if (g_mappedBytes) TrimLocked(shared);
}

MappedFile::KeepResident::KeepResident() { g_keepResident.fetch_add(1, std::memory_order_relaxed); }

void MappedFile::GiveBack() {
    std::lock_guard<std::mutex> lock(g_slotMutex);
    if (g_mappedBytes) DropAllLocked();
}

MappedFile::KeepResident::~KeepResident() {
    if (g_keepResident.fetch_sub(1, std::memory_order_relaxed) == 1) GiveBack();
}

const MappedFile* MappedFile::Find(const void* object) {
    if (!object) return nullptr;
    std::lock_guard<std::mutex> lock(g_slotMutex);
    for (const Slot& s : g_slots)
        if (s.owner.load() == object) return static_cast<const MappedFile*>(object);
    return nullptr;
}

const MappedFile* MappedFile::Containing(const void* p) {
    auto a = reinterpret_cast<uintptr_t>(p);
    for (const Slot& s : g_slots) {
        uintptr_t b = s.begin.load(std::memory_order_acquire);
        if (b != 0 && a >= b && a < s.end.load(std::memory_order_acquire)) return s.owner.load();
    }
    return nullptr;
}

bool MappedFile::Contains(const void* p) {
    auto a = reinterpret_cast<uintptr_t>(p);
    for (const Slot& s : g_slots) {
        uintptr_t b = s.begin.load(std::memory_order_acquire);
        if (b != 0 && a >= b && a < s.end.load(std::memory_order_acquire)) return true;
    }
    return false;
}

}  // namespace mirelo
