#pragma once
// The dBase IV export writer: a 32-byte header with the local date, one
// character-field descriptor per exported column, fixed-length records.
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Messages.h"
#include "export/OutputFile.h"

namespace mirelo {

class CDBFTable {
public:
    // The descriptor's length byte and the header's record length are the limits;
    // wider fields are cut, their texts with them, so descriptors and records agree.
    static constexpr uint32_t kMaxFieldWidth = 254;

    explicit CDBFTable(IMessages& messages) : messages_(messages) {}

    // Writes the header with `recordCount` and the descriptors. `now` gives the
    // local date of the header. 0, or -1 after reporting the failure.
    int Open(const std::string& path, std::span<const std::string> names, std::span<const uint32_t> widths,
             uint32_t recordCount, std::time_t now = std::time(nullptr));
    int WriteRecord(std::span<const std::string_view> fields);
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
