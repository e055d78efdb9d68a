#include "engine/export/OutputFile.h"

#include <cerrno>

namespace mirelo {

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Create(const std::string& path) {
    Close();
    error_ = 0;
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error_ = errno ? errno : EIO;
        return false;
    }
    // Our own buffer does the buffering; the stream's would only copy again.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    buffer_.clear();
    buffer_.reserve(kFlushSize + (size_t{64} << 10));
    return true;
}

void OutputFile::Flush() {
    if (file_ && !buffer_.empty() && error_ == 0) {
        errno = 0;
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            error_ = errno ? errno : EIO;
    }
    buffer_.clear();
}

void OutputFile::WriteBlock(std::string_view bytes) {
    // Blocks of a few pages go out as they are: copied into the buffer first,
    // the copying would take the writing thread as long as the writing.
    if (bytes.size() < kFlushSize / 16) {
        Write(bytes);
        return;
    }
    Flush();
    if (file_ && error_ == 0) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) error_ = errno ? errno : EIO;
    }
}

bool OutputFile::Close() {
    if (!file_) return error_ == 0;
    Flush();
    errno = 0;
    if (std::fclose(file_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
    file_ = nullptr;
    buffer_.clear();
    buffer_.shrink_to_fit();
    return error_ == 0;
}

}  // namespace mirelo
