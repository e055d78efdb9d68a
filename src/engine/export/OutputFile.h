#pragma once
// The output of the export writers: one large buffer that the writers append to
// directly, handed to the file in big blocks, byte for byte. The text formats
// put their CR LF line ends in themselves (see AppendTextMode).
//
// The bytes go into a temporary file beside the target, which takes the target's
// name when the writer closes. Until then an existing file keeps its bytes: a
// table whose records are read from the file being replaced (an export over the
// table's own file, or over one another window has open) goes on reading them,
// and a failed export leaves the old file as it was. A target that is no regular
// file (a device, a pipe) is written directly.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/table/SafeFileWriter.h"

namespace mirelo {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the file. False when it cannot; Error() holds the reason.
    bool Create(const std::string& path);
    bool IsOpen() const { return open_; }

    // Writers append here and call Commit() after each record.
    std::string& Buffer() { return direct_ ? buffer_ : writer_.Buffer(); }
    void Commit() {
        if (!direct_)
            writer_.FlushIfFull();
        else if (buffer_.size() >= kFlushSize)
            Flush();
    }
    void Write(std::string_view bytes) {
        if (!direct_) {
            writer_.Write(bytes);
            return;
        }
        buffer_.append(bytes);
        Commit();
    }
    // A large block formatted elsewhere: written as it is, after what is buffered.
    void WriteBlock(std::string_view bytes);

    // Writes what is left and puts the file in place. False when any write failed
    // since Create (the target then is as it was).
    bool Close();
    // The system's error code of the failed create or the first failed write; 0 if none.
    int Error() const { return error_; }

private:
    static constexpr size_t kFlushSize = size_t{1} << 20;
    void Flush();

    SafeFileWriter writer_;
    bool open_ = false;
    int error_ = 0;
    // A target that is no regular file: written through this stream and buffer.
    std::FILE* direct_ = nullptr;
    std::string buffer_;
};

}  // namespace mirelo
