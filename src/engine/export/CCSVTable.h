#pragma once
// The CSV and TAB export writer: one delimited line per record, quoted as the
// table's own files are, CR LF line ends.
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Messages.h"
#include "engine/export/ByteScan.h"
#include "engine/export/OutputFile.h"

namespace mirelo {

class CCSVTable {
public:
    explicit CCSVTable(IMessages& messages) : messages_(messages) {}

    // 0, or -1 after reporting that the file cannot be created.
    int Open(const std::string& path, char delimiter, char quote);
    // -1 when not open.
    int WriteRecord(std::span<const std::string_view> fields);
    // The line of a record, appended to `out` (any thread; `scratch` is its own).
    void AppendRecord(std::string& out, std::string& scratch, std::span<const std::string_view> fields) const;
    // Lines formatted with AppendRecord, in order.
    void WriteFormatted(std::string_view lines) { file_.WriteBlock(lines); }
    // -1 when not open; -2 when a write failed (reported).
    int Close();

private:
    IMessages& messages_;
    OutputFile file_;
    std::string path_;
    char delimiter_ = ';';
    char quote_ = 0;
    ByteSet special_{'\n'};  // bytes that make a field take the slow path
    std::string scratch_;
};

}  // namespace mirelo
