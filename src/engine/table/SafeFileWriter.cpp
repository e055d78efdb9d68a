#include "engine/table/SafeFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/table/TextForm.h"

namespace mirelo {

namespace {

constexpr size_t kBufferBytes = size_t{4} << 20;
constexpr size_t kDirectBytes = size_t{256} << 10;
// A synced write asks the disk for each piece this large as soon as it is written,
// so the final sync waits for the tail only, and waits for the pieces that lie
// further back than kDirtyLag, so a big file never fills memory with pages that
// cannot be dropped until they are on the disk.
constexpr uint64_t kWritebackBytes = uint64_t{4} << 20;
constexpr uint64_t kDirtyLag = uint64_t{256} << 20;

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A target that is a symbolic link keeps being one: the file it names is replaced,
// and a link that names no file yet (dangling) gets that file created. Links are
// followed one by one (a relative link is relative to its own folder) so the
// dangling case resolves too, which realpath cannot do.
std::string ResolveTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size()) return current;
        link.resize(static_cast<size_t>(n));
        if (link[0] == '/') {
            current = link;
        } else {
            size_t slash = current.rfind('/');
            current = slash == std::string::npos ? link : current.substr(0, slash + 1) + link;
        }
    }
    return current;  // a loop: open then fails with the system's reason
}

}  // namespace

SafeFileWriter::~SafeFileWriter() { Abort(); }

bool SafeFileWriter::IsTemporaryName(const std::string& entry, const std::string& name) {
    const std::string head = "." + name + ".";
    const std::string tail = ".tmp";
    if (entry.size() <= head.size() + tail.size() || entry.compare(0, head.size(), head) != 0 ||
        entry.compare(entry.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    size_t digits = entry.size() - head.size() - tail.size();
    if (digits > 10) return false;
    for (size_t i = head.size(); i < head.size() + digits; ++i)
        if (entry[i] < '0' || entry[i] > '9') return false;
    return true;
}

void SafeFileWriter::SweepStale(const std::string& folder, const std::string& name) {
    sweptFiles_ = 0;
    sweptBytes_ = 0;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    while (const dirent* e = ::readdir(dir.get())) {
        std::string entry = e->d_name;
        if (!IsTemporaryName(entry, name)) continue;
        std::string path = folder + "/" + entry;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // A live writer holds the lock; a file not even ours to lock stays too.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // An empty file may be one a writer created a moment ago and has not locked
            // yet: only an old one is taken for left over.
            bool stale = st.st_size > 0 || std::time(nullptr) - st.st_mtime > 60;
            // The name must still be the file that was locked.
            struct stat now;
            if (stale && ::lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
                now.st_ino == st.st_ino && ::unlink(path.c_str()) == 0) {
                ++sweptFiles_;
                sweptBytes_ += static_cast<uint64_t>(st.st_size);
            }
        }
        ::close(fd);
    }
}

int SafeFileWriter::Open(const std::string& path) {
    Abort();
    error_ = 0;
    target_ = ResolveTarget(path);
    std::string folder = FolderOf(target_);
    size_t slash = target_.rfind('/');
    std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // Before the new file takes its room on the disk.
    SweepStale(folder, name);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned tag = static_cast<unsigned>(::getpid()) * 2654435761u ^
                       static_cast<unsigned>(std::time(nullptr)) ^ (++counter * 40503u);
        temp_ = folder + "/." + name + "." + std::to_string(tag % 1000000u) + ".tmp";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            // Marks the file as held by a live writer (see SweepStale). A file system
            // without locks leaves it unmarked; its sweep then finds nothing to lock either.
            ::flock(fd_, LOCK_EX | LOCK_NB);
            break;
        }
        if (errno != EEXIST) {
            int e = errno;
            temp_.clear();
            return e;
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        return EEXIST;
    }
    // The replacement keeps the owner (where allowed) and every mode bit of the old
    // file. The owner comes first: a change of owner clears setuid and setgid.
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0) {
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
            // Not allowed to give it away: the new file stays ours.
        }
        ::fchmod(fd_, st.st_mode & 07777);
    }
    buffer_.clear();
    buffer_.reserve(kBufferBytes + 65536);
    handed_ = fileBytes_ = started_ = waited_ = 0;
    return 0;
}

void SafeFileWriter::StartWriteback() {
    if (!sync_ || fileBytes_ - started_ < kWritebackBytes) return;
    // Advice only: a file system without it syncs everything at Commit.
    ::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(fileBytes_ - started_),
                      SYNC_FILE_RANGE_WRITE);
    started_ = fileBytes_;
    if (started_ - waited_ > kDirtyLag) {
        const uint64_t upTo = started_ - kDirtyLag;
        ::sync_file_range(fd_, static_cast<off_t>(waited_), static_cast<off_t>(upTo - waited_),
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        waited_ = upTo;
    }
}

void SafeFileWriter::Drain(bool last) {
    handed_ += buffer_.size();
    if (utf16_) {
        std::string wide;
        AppendUtf16(wide, buffer_, bigEndian_, carry_, last);
        WriteAll(wide.data(), wide.size());
    } else {
        WriteAll(buffer_.data(), buffer_.size());
    }
    buffer_.clear();
}

void SafeFileWriter::WriteAll(const char* p, size_t n) {
    while (n > 0 && error_ == 0) {
        ssize_t w = ::write(fd_, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            break;
        }
        p += w;
        n -= static_cast<size_t>(w);
        fileBytes_ += static_cast<uint64_t>(w);
    }
    StartWriteback();
}

void SafeFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0) return;
    if (bytes.size() >= kDirectBytes && !utf16_) {
        // Big pieces go out as they are, without a copy into the buffer.
        Drain();
        handed_ += bytes.size();
        WriteAll(bytes.data(), bytes.size());
        return;
    }
    if (buffer_.size() + bytes.size() > kBufferBytes) Drain();
    buffer_.append(bytes);
}

void SafeFileWriter::WriteBlock(std::string_view bytes) {
    if (fd_ < 0) return;
    if (utf16_) {
        Write(bytes);
        return;
    }
    Drain();
    handed_ += bytes.size();
    WriteAll(bytes.data(), bytes.size());
}

void SafeFileWriter::FlushIfFull() {
    if (fd_ >= 0 && buffer_.size() >= kBufferBytes) Drain();
}

int SafeFileWriter::Commit() {
    written_ = {};
    if (fd_ < 0) return error_ ? error_ : EBADF;
    Drain(true);
    if (error_ == 0 && sync_ && ::fsync(fd_) != 0) error_ = errno;
    struct stat st;
    if (error_ == 0 && ::fstat(fd_, &st) == 0) written_ = FileIdentity::Of(st);
    // A second descriptor keeps the lock over the close (which reports late write
    // errors) until the temporary name is gone, so no sweep takes the file meanwhile.
    int hold = ::dup(fd_);
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error_ = errno;
    if (error_ != 0) ::unlink(temp_.c_str());
    if (hold >= 0) ::close(hold);
    temp_.clear();
    if (error_ != 0) {
        written_ = {};
        return error_;
    }
    if (sync_) {
        // The rename itself must reach the disk for the new file to survive a crash.
        int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return 0;
}

void SafeFileWriter::Abort() {
    // The name goes before the lock does.
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    buffer_.clear();
}

}  // namespace mirelo
