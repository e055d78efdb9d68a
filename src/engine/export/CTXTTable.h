#pragma once
// The fixed-width text export writer: every column padded with spaces to its
// width, one space between columns, CR LF line ends. Widths and padding count
// characters: bytes in a single-byte encoding, code points in a UTF-8 file.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Messages.h"
#include "engine/export/OutputFile.h"

namespace mirelo {

class CTXTTable {
public:
    // `utf8`: the fields are UTF-8 and a character may take several bytes.
    explicit CTXTTable(IMessages& messages, bool utf8 = false) : messages_(messages), utf8_(utf8) {}

    // widths: characters per exported column, in display order.
    int Open(const std::string& path, std::span<const uint32_t> widths);
    int WriteRecord(std::span<const std::string_view> fields);
    // The padded line of a record, appended to `out` (any thread).
    void AppendRecord(std::string& out, std::span<const std::string_view> fields) const;
    void WriteFormatted(std::string_view lines) { file_.WriteBlock(lines); }
    int Close();  // -1 not open, -2 a write failed (reported)

private:
    IMessages& messages_;
    OutputFile file_;
    std::string path_;
    std::vector<uint32_t> widths_;
    bool utf8_;
};

}  // namespace mirelo
