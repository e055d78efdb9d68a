#include "engine/export/OutputFile.h"

#include <sys/stat.h>

#include <cerrno>

namespace mirelo {

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Create(const std::string& path) {
    Close();
    error_ = 0;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced by a file, nor should it be.
        errno = 0;
        direct_ = std::fopen(path.c_str(), "wb");
        if (!direct_) {
            error_ = errno ? errno : EIO;
            return false;
        }
        // Our own buffer does the buffering; the stream's would only copy again.
        std::setvbuf(direct_, nullptr, _IONBF, 0);
        buffer_.clear();
        buffer_.reserve(kFlushSize + (size_t{64} << 10));
        open_ = true;
        return true;
    }
    error_ = writer_.Open(path);
    if (error_ != 0) return false;
    // An export is written again at will: it need not wait for the disk as a save does.
    writer_.SetSync(false);
    open_ = true;
    return true;
}

void OutputFile::Flush() {
    if (direct_ && !buffer_.empty() && error_ == 0) {
        errno = 0;
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), direct_) != buffer_.size())
            error_ = errno ? errno : EIO;
    }
    buffer_.clear();
}

void OutputFile::WriteBlock(std::string_view bytes) {
    // Blocks of a few pages go out as they are: copied into the buffer first,
    // the copying would take the writing thread as long as the writing.
    const bool small = bytes.size() < kFlushSize / 16;
    if (!direct_) {
        if (small)
            writer_.Write(bytes);
        else
            writer_.WriteBlock(bytes);
        return;
    }
    if (small) {
        Write(bytes);
        return;
    }
    Flush();
    if (error_ == 0) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), direct_) != bytes.size()) error_ = errno ? errno : EIO;
    }
}

bool OutputFile::Close() {
    if (!open_) return error_ == 0;
    open_ = false;
    if (direct_) {
        Flush();
        errno = 0;
        if (std::fclose(direct_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
        direct_ = nullptr;
        buffer_.clear();
        buffer_.shrink_to_fit();
        return error_ == 0;
    }
    if (int e = writer_.Commit(); e != 0 && error_ == 0) error_ = e;
    return error_ == 0;
}

}  // namespace mirelo
