#pragma once
// The bytes of one delimited file, read whole into one buffer, with the position
// of its line reader. Records loaded from it borrow the buffer, so the table keeps
// it alive (Buffer()).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "app/Messages.h"

namespace mirelo {

class CsvSource {
public:
    // Reads the whole file. 0, or -99 after showing the path, two line feeds and
    // the system's reason (missing, a directory, no permission, a read error).
    int Open(const std::string& path, IMessages& messages);
    // In-memory content (tests, fuzzing, the clipboard).
    void Assign(std::string_view bytes, std::string path = {});

    const std::string& Path() const { return path_; }
    std::string_view Bytes() const { return {data_, size_}; }
    size_t Position() const { return pos_; }
    void SetPosition(size_t pos) { pos_ = pos < size_ ? pos : size_; }
    bool AtEnd() const { return pos_ >= size_; }
    // The next line without its line end (LF or CR LF, and a lone CR when that is
    // switched on); false when none is left.
    bool ReadLine(std::string_view& line);
    void SetLoneCrEnds(bool on) { loneCr_ = on; }
    bool LoneCrEnds() const { return loneCr_; }
    // Puts other bytes in place of the file's (a file converted to UTF-8).
    void Replace(std::shared_ptr<const void> owner, char* data, size_t size) {
        owner_ = std::move(owner);
        data_ = data;
        size_ = size;
        pos_ = 0;
    }
    // The same bytes, writable: the record reader unquotes lines in place (a field
    // never grows when its quotes are removed). The source is private to one load.
    char* MutableData() { return data_; }
    // Owner of the bytes, for Table::KeepAlive.
    std::shared_ptr<const void> Buffer() const { return owner_; }

private:
    std::shared_ptr<const void> owner_;
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool loneCr_ = false;
    std::string path_;
};

}  // namespace mirelo
