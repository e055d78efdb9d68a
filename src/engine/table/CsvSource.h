#pragma once
// The bytes of one delimited file with the position of its line reader. A large
// regular file is mapped read-only (MappedFile); a small one, a pipe or a device
// is read whole into one buffer. Records loaded from it borrow those bytes, so the
// table keeps them alive (Buffer()).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Messages.h"
#include "engine/table/FileStamp.h"

namespace mirelo {

class MappedFile;

class CsvSource {
public:
    // Files from this size on are mapped rather than read (measured: below it the
    // mapping's setup and faults cost more than the copy).
    static constexpr size_t kMapFrom = size_t{1} << 20;
    struct OpenOptions {
        size_t mapFrom = kMapFrom;  // SIZE_MAX: always read; 1: always map (tests compare both)
    };

    // Reads or maps the whole file. 0, or -99 after showing the path, two line feeds and
    // the system's reason (missing, a directory, no permission, a read error).
    int Open(const std::string& path, IMessages& messages) { return Open(path, messages, OpenOptions{}); }
    int Open(const std::string& path, IMessages& messages, const OpenOptions& options);
    // In-memory content (tests, fuzzing, the clipboard).
    void Assign(std::string_view bytes, std::string path = {});

    const std::string& Path() const { return path_; }
    // The opened file as it was when it was opened (unknown for assigned bytes).
    const FileStamp& Stamp() const { return stamp_; }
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
        mapping_ = nullptr;
        data_ = data;
        size_ = size;
        pos_ = 0;
    }
    // The same bytes, writable, when they are this source's own copy: the record
    // reader unquotes lines in place (a field never grows when its quotes are
    // removed). nullptr for a mapped file, whose bytes are read-only.
    char* MutableData() { return mapping_ ? nullptr : data_; }
    bool Mapped() const { return mapping_ != nullptr; }
    // Copies the n bytes at `from` (in Bytes()) into `to`; for a mapped file by
    // reading the file, so that none of the mapping's pages become resident.
    void Copy(const char* from, char* to, size_t n) const;
    // Tells the source that [from, to) of its bytes will not be read for a while:
    // a mapped file gives those pages back to the page cache.
    void Release(const char* from, const char* to) const;
    // Owner of the bytes, for Table::KeepAlive.
    std::shared_ptr<const void> Buffer() const { return owner_; }

private:
    std::shared_ptr<const void> owner_;
    const MappedFile* mapping_ = nullptr;
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool loneCr_ = false;
    std::string path_;
    FileStamp stamp_;
};

}  // namespace mirelo
