/*
 * Writes an HTML page in three stages: Open puts out everything up to the table's header row, each
 * record adds a row, and Close ends the table and the page. The page is therefore complete only
 * after Close. Names, titles and field texts pass through the markup escaping on their way in,
 * while the fixed markup is appended directly.
 */
#include "engine/export/CHTMLTable.h"

#include <algorithm>
#include <charconv>

#include "engine/export/CloseAndReport.h"
#include "engine/export/MarkupEscape.h"

namespace mirelo {
namespace {

// The style sheet, ended by ".".
const char* const kStyleLines[] = {
    "BODY",
    "{",
    "   font-family : Arial;",
    "   font-size : 9pt;",
    "}",
    "TABLE",
    "{",
    "   font-size : 9pt;",
    "}",
    "DIV.title",
    "{",
    "   color: BLUE;",
    "   font-weight: bold;",
    "   font-family : Arial;",
    "   font-size : 24pt;",
    "}",
    "DIV.head",
    "{",
    "   font-weight: bold;",
    "   color: WHITE;",
    "   font-size : 9pt;",
    "}",
    "DIV.row",
    "{",
    "   font-family : Arial;",
    "   font-size : 9pt;",
    "}",
    ".",
};

// Twenty digits hold the largest 64-bit value, so the buffer always suffices; to_chars writes no
// NUL, hence the append up to r.ptr.
void AppendNumber(std::string& out, uint64_t v) {
    char digits[24];
    auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
}

}  // namespace

std::string FileTitle(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched after the folder is gone, so a dot in a folder name does not count. Only the last
    // extension goes: "/out.d/list.v2.html" gives "list.v2".
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

int CHTMLTable::Open(const std::string& path, std::span<const std::string> names,
                     std::span<const uint32_t> widths, std::string_view charset) {
    if (!file_.Create(path)) {
        ShowSystemError(messages_, path, file_.Error());
        return -1;
    }
    path_ = path;
    const std::string title = FileTitle(path);
    std::string& out = file_.Buffer();
    out += "<HTML>\r\n<HEAD>\r\n<META charset=\"";
    AppendMarkupEscaped(out, charset, true);
    out += "\">\r\n<TITLE>\"";
    AppendMarkupEscaped(out, title);
    out += "\"</TITLE>\r\n<STYLE>\r\n";
    // Compares the text, not the pointer. The "." entry is the only thing that stops the loop, so
    // it has to stay last in the array.
    for (const char* const* line = kStyleLines; std::string_view(*line) != "."; ++line) {
        out += *line;
        out += "\r\n";
    }
    out += "</STYLE>\r\n</HEAD>\r\n<BODY>\r\n<CENTER>\r\n<DIV CLASS=\"title\">";
    AppendMarkupEscaped(out, title);
    out += "</DIV>\r\n<P>\r\n";
    uint64_t total = 0;
    // Summed in 64 bits, so that adding many 32-bit widths does not wrap.
    for (uint32_t w : widths) total += w;
    out += "<TABLE border=\"0\" cellspacing=\"0\" cellpadding=\"2\" width=\"";
    AppendNumber(out, total);
    out += "\">\r\n<TR>\r\n";
    // A header cell needs both a name and a width; with three names and two widths, two cells are
    // written.
    size_t n = std::min(names.size(), widths.size());
    for (size_t i = 0; i < n; ++i) {
        out += "<TD BGCOLOR=\"DARKBLUE\" width=\"";
        AppendNumber(out, widths[i]);
        out += "\"><DIV CLASS=\"head\">";
        AppendMarkupEscaped(out, names[i]);
        out += "</DIV></TD>\r\n";
    }
    out += "</TR>\r\n";
    file_.Commit();
    return 0;
}

int CHTMLTable::WriteRecord(std::span<const std::string_view> fields) {
    if (!file_.IsOpen()) return -1;
    AppendRecord(file_.Buffer(), fields);
    file_.Commit();
    return 0;
}

// Uses no member, so rows can be formatted apart from the writer and handed over later through
// WriteFormatted. Each field gets a cell, an empty one too, which keeps later fields under their
// headings.
void CHTMLTable::AppendRecord(std::string& out, std::span<const std::string_view> fields) {
    out += "<TR>\r\n";
    for (std::string_view f : fields) {
        out += "<TD><DIV CLASS=\"row\">";
        AppendMarkupEscaped(out, f);
        out += "</DIV></TD>\r\n";
    }
    out += "</TR>\r\n";
}

int CHTMLTable::Close() {
    if (!file_.IsOpen()) return -1;
    file_.Write(
        "</TABLE>\r\n<P>\r\n<HR>\r\n<CENTER>\r\n<FONT COLOR=\"BLUE\">\r\nCorvanth "
        "MIRELO\r\n</BODY>\r\n</HTML>");
    return CloseAndReport(file_, messages_, path_);
}

}  // namespace mirelo
