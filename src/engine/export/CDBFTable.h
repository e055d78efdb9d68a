#pragma once
// The dBase IV export writer: a 32-byte header with the local date and the
// language driver of Windows-1252, one character-field descriptor per exported
// column (names unique within their 10 bytes), fixed-length records. The texts
// it is given are Windows-1252.
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Messages.h"
#include "engine/export/OutputFile.h"

namespace mirelo {

// The descriptors' names: the first 10 bytes of each column name, bytes dBase
// does not take in a name as '_', and a name that an earlier one already has
// (letter case aside) ending in a number instead: "Column num", "Column nu1", ...
std::vector<std::string> DbfFieldNames(std::span<const std::string> names);

class CDBFTable {
public:
    // The descriptor's length byte and the header's record length are the limits;
    // wider fields are cut, their texts with them, so descriptors and records agree.
    static constexpr uint32_t kMaxFieldWidth = 254;
    static constexpr char kLanguageDriver1252 = 0x03;  // header byte 29: Windows ANSI

    explicit CDBFTable(IMessages& messages) : messages_(messages) {}

    // Writes the header with `recordCount` and the descriptors. `now` gives the
    // local date of the header. 0, or -1 after reporting the failure.
    int Open(const std::string& path, std::span<const std::string> names, std::span<const uint32_t> widths,
             uint32_t recordCount, std::time_t now = std::time(nullptr));
    int WriteRecord(std::span<const std::string_view> fields);
    // The record's bytes, appended to `out` (any thread).
    void AppendRecord(std::string& out, std::span<const std::string_view> fields) const;
    void WriteFormatted(std::string_view records) { file_.WriteBlock(records); }
    int Close();  // -1 not open, -2 a write failed (reported)

    int RecordLength() const { return recordLength_; }

private:
    void WriteHeader(std::span<const std::string> names, uint32_t recordCount, std::time_t now);

    IMessages& messages_;
    OutputFile file_;
    std::string path_;
    std::vector<uint32_t> widths_;
    int fieldCount_ = 0;
    int recordLength_ = 1;
};

}  // namespace mirelo
