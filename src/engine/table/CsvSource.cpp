/*
 * Loads a whole file, by mapping or by reading, and hands out its lines. Open maps a file that
 * reaches the size threshold; below it, or when mapping fails, ReadRegular fills one buffer, with
 * several threads if the file is big. The owner keeps the bytes alive while the data pointer looks
 * into them, so the two must change together. Copy and Release depend on the mapping pointer,
 * which is set only while the bytes are a mapping.
 */
#include "engine/table/CsvSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "engine/base/Strings.h"
#include "engine/table/BigBuffer.h"
#include "engine/table/LineSplit.h"
#include "engine/table/MappedFile.h"

namespace mirelo {

namespace {

// Reads [offset, offset + n) with pread; returns 0 or an errno value.
int ReadRange(int fd, char* to, size_t n, off_t offset) {
    // pread may deliver less than asked, so pointer, remaining count and offset move on together
    // until the range is full.
    while (n > 0) {
        ssize_t got = ::pread(fd, to, n, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Ending quietly here would leave the rest of the buffer unfilled but counted as file
        // content.
        if (got == 0) return EIO;  // the file shrank while reading
        to += got;
        n -= static_cast<size_t>(got);
        offset += got;
    }
    return 0;
}

int ReadRegular(int fd, BigBuffer& buf) {
    constexpr size_t kSlice = size_t{32} << 20;
    size_t n = buf.size();
    unsigned threads = std::thread::hardware_concurrency();
    // Below 64 MiB there are fewer than two full slices to share. hardware_concurrency may also
    // return 0 for "unknown", which lands here too.
    if (n < 2 * kSlice || threads < 2) return ReadRange(fd, buf.data(), n, 0);
    // Copying out of the page cache and faulting in fresh pages is the cost of a big
    // read; several threads share it.
    size_t slices = (n + kSlice - 1) / kSlice;
    // One slot per slice, written only by the thread that claimed that slice and read after the
    // joins, so no lock is needed.
    std::vector<int> errors(slices, 0);
    std::vector<std::thread> pool;
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add gives each slice number out once. For 100 MiB there are 4 slices, and the last
        // one is cut to 100 - 96 = 4 MiB.
        for (size_t s; (s = next.fetch_add(1)) < slices;) {
            size_t begin = s * kSlice;
            size_t len = begin + kSlice > n ? n - begin : kSlice;
            errors[s] = ReadRange(fd, buf.data() + begin, len, static_cast<off_t>(begin));
        }
    };
    unsigned t = threads < slices ? threads : static_cast<unsigned>(slices);
    // Counts from 1 because the calling thread does a share of the work itself.
    for (unsigned i = 1; i < t; ++i) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();
    for (int e : errors)
        if (e) return e;
    return 0;
}

}  // namespace

// Everything but the lone CR setting is reset first, so a failed Open leaves an empty source that
// still knows its path. Each later step runs only while err is 0, and err keeps the first failure.
int CsvSource::Open(const std::string& path, IMessages& messages, const OpenOptions& options) {
    owner_.reset();
    mapping_ = nullptr;
    data_ = nullptr;
    size_ = 0;
    pos_ = 0;
    path_ = path;
    stamp_ = {};
    int err = 0;
    // Without blocking: opening a named pipe would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) err = errno;
    struct stat st {};
    if (!err && ::fstat(fd, &st) != 0) err = errno;
    if (!err && S_ISDIR(st.st_mode)) err = EISDIR;
    // A pipe, device or socket has no end to wait for (/dev/zero reads until memory
    // runs out): only regular files are tables.
    const bool notAFile = !err && !S_ISREG(st.st_mode);
    if (notAFile) err = EINVAL;
    if (!err) {
        try {
            bool mapped = false;
            // The test for a size above 0 keeps an empty file out of the mapping even when mapFrom
            // is 0.
            if (st.st_size > 0 && static_cast<size_t>(st.st_size) >= options.mapFrom) {
                int mapErr = 0;
                if (auto m = MappedFile::Map(fd, static_cast<size_t>(st.st_size), mapErr, path)) {
                    // The cast only lets both ways of loading share one pointer; the bytes stay
                    // read-only, and MutableData returns nullptr while a mapping is set.
                    data_ = const_cast<char*>(m->data());
                    size_ = m->size();
                    mapping_ = m.get();
                    owner_ = std::move(m);
                    mapped = true;
                }
                // A file that cannot be mapped (some file systems) is read instead.
            }
            if (!mapped) {
                auto buf = std::make_shared<BigBuffer>(static_cast<size_t>(st.st_size));
                err = ReadRegular(fd, *buf);
                if (!err) {
                    data_ = buf->data();
                    size_ = buf->size();
                    owner_ = buf;
                }
            }
        } catch (const std::bad_alloc&) {
            err = ENOMEM;
        }
    }
    // The reason for a failure is already in err, so close may overwrite errno.
    if (fd >= 0) ::close(fd);
    if (!err) stamp_ = FileStamp::Of(path, st);
    if (err) {
        owner_.reset();
        mapping_ = nullptr;
        data_ = nullptr;
        size_ = 0;
        if (notAFile)
            ShowError(messages, StrFormat(Str(S_NOT_A_FILE), path.c_str()));
        else
            ShowSystemError(messages, path, err);
        return -99;
    }
    return 0;
}

// Copies the bytes, so the caller's view may end afterwards. The string object itself sits behind
// the shared pointer and does not move, which keeps data_ valid even for a short text stored
// inside the object.
void CsvSource::Assign(std::string_view bytes, std::string path) {
    auto text = std::make_shared<std::string>(bytes);
    data_ = text->data();
    size_ = text->size();
    owner_ = text;
    mapping_ = nullptr;
    pos_ = 0;
    path_ = std::move(path);
    stamp_ = {};
}

void CsvSource::Copy(const char* from, char* to, size_t n) const {
    // The distance from data_ is the offset within the mapped bytes, so `from` must point into
    // Bytes().
    if (mapping_)
        mapping_->Copy(static_cast<size_t>(from - data_), to, n);
    else
        std::memcpy(to, from, n);
}

void CsvSource::Release(const char* from, const char* to) const {
    if (mapping_) mapping_->Release(from, to);
}

bool CsvSource::ReadLine(std::string_view& line) {
    if (pos_ >= size_) return false;
    size_t end = 0, next = 0;
    // With "a\r\nb" at position 0, end becomes 1 and next 3: the view covers "a" and the following
    // call starts at "b". The view borrows the source's bytes.
    FindLineEnd(Bytes(), pos_, loneCr_, end, next);
    line = std::string_view(data_ + pos_, end - pos_);
    pos_ = next;
    return true;
}

}  // namespace mirelo
