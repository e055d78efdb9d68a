#include "export/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace mirelo {

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Create(const std::string& path, Mode mode) {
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
    text_ = mode == Mode::Text;
    buffer_.clear();
    buffer_.reserve(kFlushSize + (size_t{64} << 10));
    return true;
}

void OutputFile::Put(const char* data, size_t n) {
    if (n == 0 || error_ != 0) return;
    errno = 0;
    if (std::fwrite(data, 1, n, file_) != n) error_ = errno ? errno : EIO;
}

void OutputFile::Flush() {
    if (!file_) {
        buffer_.clear();
        return;
    }
    if (!text_) {
        Put(buffer_.data(), buffer_.size());
    } else {
        translated_.clear();
        translated_.reserve(buffer_.size() + buffer_.size() / 8 + 16);
        const char* p = buffer_.data();
        const char* end = p + buffer_.size();
        while (p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (!lf) {
                translated_.append(p, end);
                break;
            }
            translated_.append(p, lf);
            translated_.append("\r\n", 2);
            p = lf + 1;
        }
        Put(translated_.data(), translated_.size());
    }
    buffer_.clear();
}

bool OutputFile::Close() {
    if (!file_) return error_ == 0;
    Flush();
    errno = 0;
    if (std::fclose(file_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
    file_ = nullptr;
    buffer_.clear();
    buffer_.shrink_to_fit();
    translated_.clear();
    translated_.shrink_to_fit();
    return error_ == 0;
}

}  // namespace mirelo
