#pragma once
// The output of the export writers: one large buffer that the writers append to
// directly, handed to the file in big blocks, byte for byte. The text formats
// put their CR LF line ends in themselves (see AppendTextMode).
#include <cstdio>
#include <string>
#include <string_view>

namespace mirelo {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates the file. False when it cannot; Error() holds the reason.
    bool Create(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }

    // Writers append here and call Commit() after each record.
    std::string& Buffer() { return buffer_; }
    void Commit() {
        if (buffer_.size() >= kFlushSize) Flush();
    }
    void Write(std::string_view bytes) {
        buffer_.append(bytes);
        Commit();
    }
    // A large block formatted elsewhere: written as it is, after what is buffered.
    void WriteBlock(std::string_view bytes);

    // Writes what is left and closes. False when any write failed since Create.
    bool Close();
    // The system's error code of the failed create or the first failed write; 0 if none.
    int Error() const { return error_; }

private:
    static constexpr size_t kFlushSize = size_t{1} << 20;
    void Flush();

    std::FILE* file_ = nullptr;
    int error_ = 0;
    std::string buffer_;
};

}  // namespace mirelo
