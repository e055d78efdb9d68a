#pragma once
// The XML export writer: one <record> element per record with one child element
// per field, named after its column.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Messages.h"
#include "engine/export/OutputFile.h"

namespace mirelo {

class CXMLTable {
public:
    explicit CXMLTable(IMessages& messages) : messages_(messages) {}

    // names: the exported column names in display order. `encoding` is the text
    // encoding the table's bytes are in; a file that is not UTF-8 says so in an
    // XML declaration.
    int Open(const std::string& path, std::span<const std::string> names,
             std::string_view encoding = "UTF-8");
    int WriteRecord(std::span<const std::string_view> fields);
    // The element of a record, appended to `out` (any thread; `scratch` is its own).
    void AppendRecord(std::string& out, std::string& scratch, std::span<const std::string_view> fields) const;
    void WriteFormatted(std::string_view records) { file_.WriteBlock(records); }
    int Close();  // -1 not open, -2 a write failed (reported)

    const std::vector<std::string>& ElementNames() const { return names_; }

private:
    IMessages& messages_;
    OutputFile file_;
    std::string path_;
    std::vector<std::string> names_;
    // Per column: "    <name>" and "</name>" CR LF, and their lengths together.
    std::vector<std::string> open_, close_;
    size_t tagBytes_ = 0;
    std::string scratch_;
};

}  // namespace mirelo
