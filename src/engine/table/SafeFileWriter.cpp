#include "table/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "table/TextForm.h"

namespace mirelo {

namespace {

constexpr size_t kBufferBytes = size_t{4} << 20;
constexpr size_t kDirectBytes = size_t{256} << 10;

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A target that is a symbolic link keeps being one: the file it names is replaced.
std::string ResolveTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real) {
            std::string r = real;
            std::free(real);
            return r;
        }
    }
    return path;
}

}  // namespace

SafeFileWriter::~SafeFileWriter() { Abort(); }

int SafeFileWriter::Open(const std::string& path) {
    Abort();
    error_ = 0;
    target_ = ResolveTarget(path);
    std::string folder = FolderOf(target_);
    size_t slash = target_.rfind('/');
    std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned tag = static_cast<unsigned>(::getpid()) * 2654435761u ^ static_cast<unsigned>(std::time(nullptr)) ^
                       (++counter * 40503u);
        temp_ = folder + "/." + name + "." + std::to_string(tag % 1000000u) + ".tmp";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) break;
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
    // The replacement keeps the permissions (and, where allowed, the owner) of the old file.
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0) {
        ::fchmod(fd_, st.st_mode & 07777);
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
            // Not allowed to give it away: the new file stays ours.
        }
    }
    buffer_.clear();
    buffer_.reserve(kBufferBytes + 65536);
    return 0;
}

void SafeFileWriter::Drain(bool last) {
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
    }
}

void SafeFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0) return;
    if (bytes.size() >= kDirectBytes && !utf16_) {
        // Big pieces go out as they are, without a copy into the buffer.
        Drain();
        WriteAll(bytes.data(), bytes.size());
        return;
    }
    if (buffer_.size() + bytes.size() > kBufferBytes) Drain();
    buffer_.append(bytes);
}

void SafeFileWriter::FlushIfFull() {
    if (fd_ >= 0 && buffer_.size() >= kBufferBytes) Drain();
}

int SafeFileWriter::Commit() {
    if (fd_ < 0) return error_ ? error_ : EBADF;
    Drain(true);
    if (error_ == 0 && sync_ && ::fsync(fd_) != 0) error_ = errno;
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error_ = errno;
    if (error_ != 0) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return error_;
    }
    temp_.clear();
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
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    buffer_.clear();
}

}  // namespace mirelo
