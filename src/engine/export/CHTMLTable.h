#pragma once
// The HTML export writer: a page with a title, a small style sheet and one table
// whose header row carries the on-screen column widths.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Messages.h"
#include "engine/export/OutputFile.h"

namespace mirelo {

class CHTMLTable {
public:
    explicit CHTMLTable(IMessages& messages) : messages_(messages) {}

    // names and widths (pixels): the exported columns in display order.
    // `charset` names the encoding of the texts, for the page's META line.
    int Open(const std::string& path, std::span<const std::string> names, std::span<const uint32_t> widths,
             std::string_view charset = "UTF-8");
    int WriteRecord(std::span<const std::string_view> fields);
    // The row of a record, appended to `out` (any thread).
    static void AppendRecord(std::string& out, std::span<const std::string_view> fields);
    void WriteFormatted(std::string_view rows) { file_.WriteBlock(rows); }
    int Close();  // -1 not open, -2 a write failed (reported)

private:
    IMessages& messages_;
    OutputFile file_;
    std::string path_;
};

// The file name of a path without its folder and extension.
std::string FileTitle(const std::string& path);

}  // namespace mirelo
