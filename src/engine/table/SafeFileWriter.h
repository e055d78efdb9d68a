#pragma once
// Crash-safe replacement of a file: the new content goes into a temporary file in
// the target's folder, which is flushed, synced and then renamed over the target.
// Until Commit succeeds the old file is untouched; a failed or abandoned write
// leaves no temporary file behind.
//
// A writer that is killed cannot remove its temporary file, so Open sweeps the ones
// an earlier writer of the same target left: only names of the form
// .NAME.DIGITS.tmp, and only files no live writer holds. A writer holds an
// exclusive flock on its temporary file from creation until the file is renamed
// or removed, so a file whose lock can be taken has no writer left.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/table/FileIdentity.h"

namespace mirelo {

class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter();  // abandons an uncommitted write
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // 0, or the system's error number.
    int Open(const std::string& path);
    // Buffered; the first error is kept and reported by Commit.
    void Write(std::string_view bytes);
    // After what is buffered, `bytes` as they are, without a copy into the buffer.
    void WriteBlock(std::string_view bytes);
    std::string& Buffer() { return buffer_; }  // append, then call Flush
    void FlushIfFull();
    // Bytes handed over so far, the buffer's included (where the next one goes in
    // the file unless it is written as UTF-16).
    uint64_t Offset() const { return handed_ + buffer_.size(); }
    // Makes the new content the file. 0, or the system's error number.
    int Commit();
    // The file the last Commit made (to tell it from one put there later).
    const FileIdentity& Written() const { return written_; }
    void Abort();

    // The temporary file while open: a writer of its own (a library that takes
    // a name) may fill it instead, and Commit then puts it in place.
    const std::string& TemporaryPath() const { return temp_; }
    // Whether to sync to the disk before the rename (a benchmark may measure both).
    void SetSync(bool on) { sync_ = on; }
    // The bytes handed over are UTF-8 and go to the file as UTF-16 in this order.
    void SetUtf16(bool bigEndian) {
        utf16_ = true;
        bigEndian_ = bigEndian;
    }

    // What the last Open removed of earlier, interrupted writes.
    int SweptFiles() const { return sweptFiles_; }
    uint64_t SweptBytes() const { return sweptBytes_; }
    // The name a writer gives its temporary file for `name`: whether `entry` is one.
    static bool IsTemporaryName(const std::string& entry, const std::string& name);

private:
    void Drain(bool last = false);
    void WriteAll(const char* p, size_t n);
    void SweepStale(const std::string& folder, const std::string& name);

    void StartWriteback();

    int fd_ = -1;
    int error_ = 0;
    uint64_t handed_ = 0;
    uint64_t fileBytes_ = 0;  // written to the file
    uint64_t started_ = 0;    // writeback asked for up to here
    uint64_t waited_ = 0;     // written back up to here
    bool sync_ = true;
    bool utf16_ = false;
    bool bigEndian_ = false;
    std::string carry_;  // a UTF-8 sequence cut by the end of a piece
    int sweptFiles_ = 0;
    uint64_t sweptBytes_ = 0;
    FileIdentity written_;
    std::string target_;
    std::string temp_;
    std::string buffer_;
};

}  // namespace mirelo
