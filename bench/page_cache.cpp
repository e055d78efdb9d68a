// Puts a file into the page cache in a known state, since what a mapping of it
// costs depends on the pieces (folios) the cache holds it in: a fault may map a
// whole piece of up to 2 MB. How a file got into the cache decides them (written,
// read with readahead, read through a mapping), so a benchmark sets them itself.
// usage: page_cache small|read|large|show FILE
//   small  drops the file from the cache, then reads it without readahead: 4 KB
//          pieces
//   read   drops it, then reads it as a program reading it whole would: readahead
//          grows the pieces from 4 KB to 2 MB as it goes
//   large  drops it, then reads it through a mapping that asks for huge pages:
//          2 MB pieces where the file system supports them
//   show   prints how much of the file is cached and in which piece sizes (the
//          sizes need root, for /proc/kpageflags; otherwise only the amount)
// Pages another process has mapped stay as they were: `show` tells.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

const size_t kPage = static_cast<size_t>(::sysconf(_SC_PAGESIZE));

bool Evict(int fd) {
    ::fdatasync(fd);  // dirty pages (a file just written) are not dropped
    return ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
}

bool FillSmall(int fd, size_t size) {
    // Without readahead a read fills the cache with single pages (readahead would
    // grow its pieces), however much it asks for at once.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    constexpr size_t kRead = size_t{1} << 20;
    std::vector<char> buf(kRead);
    for (size_t at = 0; at < size; at += kRead)
        if (::pread(fd, buf.data(), kRead, static_cast<off_t>(at)) < 0) return false;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_NORMAL);
    return true;
}

bool FillRead(int fd) {
    std::vector<char> buf(size_t{128} << 10);
    for (ssize_t got; (got = ::read(fd, buf.data(), buf.size())) != 0;)
        if (got < 0) return false;
    return true;
}

bool FillLarge(int fd, size_t size) {
    void* m = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (m == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
    ::madvise(m, size, MADV_HUGEPAGE);
#endif
    const volatile char* p = static_cast<const char*>(m);
    unsigned sum = 0;
    for (size_t at = 0; at < size; at += kPage) sum += static_cast<unsigned char>(p[at]);
    ::munmap(m, size);
    return sum != 1;  // keeps the reads
}

// Cached pages of the file, and the sizes of the pieces holding them.
void Show(int fd, size_t size) {
    void* m = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (m == MAP_FAILED) return;
    const size_t pages = (size + kPage - 1) / kPage;
    std::vector<unsigned char> in(pages);
    if (::mincore(m, size, in.data()) != 0) return;
    size_t cached = 0;
    for (unsigned char c : in) cached += c & 1;
    std::printf("cached %zu of %zu pages", cached, pages);
    int map = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    int flags = ::open("/proc/kpageflags", O_RDONLY | O_CLOEXEC);
    std::map<size_t, size_t> pieces;  // KB -> count
    if (map >= 0 && flags >= 0) {
        const volatile char* p = static_cast<const char*>(m);
        const uintptr_t first = reinterpret_cast<uintptr_t>(m) / kPage;
        size_t run = 0;
        auto close = [&] {
            if (run) ++pieces[run * kPage / 1024];
            run = 0;
        };
        for (size_t i = 0; i < pages; ++i) {
            uint64_t entry = 0, f = 0;
            if (in[i] & 1) (void)p[i * kPage];  // maps the cached page (no read from disk)
            if (!(in[i] & 1) || ::pread(map, &entry, 8, static_cast<off_t>((first + i) * 8)) != 8 ||
                !(entry >> 63) || (entry & ((uint64_t{1} << 55) - 1)) == 0) {
                close();
                continue;
            }
            const uint64_t pfn = entry & ((uint64_t{1} << 55) - 1);
            if (::pread(flags, &f, 8, static_cast<off_t>(pfn * 8)) != 8) {
                close();
                continue;
            }
            const bool tail = f & (uint64_t{1} << 16);  // KPF_COMPOUND_TAIL
            if (!tail) close();
            ++run;
        }
        close();
    }
    if (!pieces.empty()) {
        std::printf(", in pieces of");
        for (const auto& [kb, count] : pieces) std::printf(" %zuKBx%zu", kb, count);
    }
    std::printf("\n");
    ::munmap(m, size);
    if (map >= 0) ::close(map);
    if (flags >= 0) ::close(flags);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: page_cache small|read|large|show FILE\n");
        return 2;
    }
    int fd = ::open(argv[2], O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) {
        std::perror(argv[2]);
        return 1;
    }
    const auto size = static_cast<size_t>(st.st_size);
    bool ok = true;
    if (!std::strcmp(argv[1], "small"))
        ok = Evict(fd) && FillSmall(fd, size);
    else if (!std::strcmp(argv[1], "read"))
        ok = Evict(fd) && FillRead(fd);
    else if (!std::strcmp(argv[1], "large"))
        ok = Evict(fd) && FillLarge(fd, size);
    else if (!std::strcmp(argv[1], "show"))
        Show(fd, size);
    else
        ok = false;
    ::close(fd);
    if (!ok) std::fprintf(stderr, "page_cache: %s %s failed\n", argv[1], argv[2]);
    return ok ? 0 : 1;
}
