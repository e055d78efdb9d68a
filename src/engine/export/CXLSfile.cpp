/*
 * Writes the sheet as little-endian binary records, each a type, a length and a body. Open puts
 * down the leading records, WriteRow passes each field to WriteCell as one cell record, and Close
 * adds the end record. A failed write comes to light only in Close.
 */
#include "engine/export/CXLSfile.h"

#include <cstring>

#include "engine/export/CloseAndReport.h"

namespace mirelo {

int CXLSfile::Open(const std::string& path) {
    if (!file_.Create(path)) {
        ShowSystemError(messages_, path, file_.Error());
        return -1;
    }
    path_ = path;
    static const char bof[8] = {0x09, 0x00, 0x04, 0x00, 0x02, 0x00, 0x10, 0x00};
    file_.Write({bof, sizeof bof});
    // The texts are Windows-1252; without this record every reader guesses.
    static const char codepage[6] = {0x42, 0x00, 0x02, 0x00, static_cast<char>(0xE4), 0x04};
    file_.Write({codepage, sizeof codepage});
    // Every cell refers to format 0 and with it to font 0: readers want both to exist.
    static const char font[14] = {
        0x31, 0x00, 0x0A, 0x00, static_cast<char>(0xC8), 0x00, 0x00, 0x00, 0x05, 'A', 'r', 'i', 'a', 'l'};
    file_.Write({font, sizeof font});
    static const char xf[8] = {0x43, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00};
    file_.Write({xf, sizeof xf});
    return 0;
}

int CXLSfile::WriteCell(int row, int column, std::string_view text) {
    if (!file_.IsOpen()) return -1;
    size_t n = text.size() < kMaxText ? text.size() : kMaxText;
    const auto r = static_cast<uint32_t>(row);
    const auto c = static_cast<uint32_t>(column);
    std::string& out = file_.Buffer();
    // The cell goes behind what the buffer already holds; the pointer is taken after the resize,
    // which may move the bytes.
    const size_t at = out.size();
    out.resize(at + 12 + n);
    char* p = out.data() + at;
    p[0] = 0x04;
    p[1] = 0x00;
    // Counts the 8 fixed bytes after this 4-byte header plus the text: 255 bytes give 263, stored
    // as 07 01.
    p[2] = static_cast<char>((n + 8) & 0xFF);
    p[3] = static_cast<char>((n + 8) >> 8);
    p[4] = static_cast<char>(r & 0xFF);
    p[5] = static_cast<char>((r >> 8) & 0xFF);
    p[6] = static_cast<char>(c & 0xFF);
    p[7] = static_cast<char>((c >> 8) & 0xFF);
    p[8] = p[9] = p[10] = 0x00;
    // The text's length has a single byte, hence the cut to 255.
    p[11] = static_cast<char>(n);
    if (n) std::memcpy(p + 12, text.data(), n);
    file_.Commit();
    return 0;
}

int CXLSfile::WriteRow(int row, std::span<const std::string_view> fields) {
    if (!file_.IsOpen()) return -1;
    // An empty field still gets its 12-byte cell.
    for (size_t i = 0; i < fields.size(); ++i) WriteCell(row, static_cast<int>(i), fields[i]);
    return 0;
}

int CXLSfile::Close() {
    if (!file_.IsOpen()) return 0;
    static const char eof[4] = {0x0A, 0x00, 0x00, 0x00};
    file_.Write({eof, sizeof eof});
    return CloseAndReport(file_, messages_, path_);
}

}  // namespace mirelo
