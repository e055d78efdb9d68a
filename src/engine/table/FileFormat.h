#pragma once
// How one document's file is written: its format characters, the text encoding of
// its bytes, its byte order mark and its line ends. A document takes these when it
// opens and keeps them for Save, Save As, Re-Open, copy and export.
#include <string>
#include <string_view>

#include "engine/base/FormatChars.h"

namespace mirelo {

enum class LineEnd : unsigned char { CrLf, Lf, Cr };

// The byte order mark a file starts with. UTF-16 files are held as UTF-8 inside
// and written back in their own form.
enum class ByteOrderMark : unsigned char { None, Utf8, Utf16Le, Utf16Be };

struct FileFormat {
    FormatChars chars;
    std::string encoding = "UTF-8";  // of the bytes inside the table: "UTF-8" or "Windows-1252"
    ByteOrderMark bom = ByteOrderMark::None;
    LineEnd lineEnd = LineEnd::CrLf;
    bool finalLineEnd = true;  // whether the last line ends with a line end
    // A first line "sep=;" as spreadsheets write it to name the delimiter, line end
    // included; empty when the file has none. Saves write it back.
    std::string separatorLine;
};

inline std::string_view LineEndBytes(LineEnd e) {
    switch (e) {
        case LineEnd::Lf:
            return "\n";
        case LineEnd::Cr:
            return "\r";
        default:
            return "\r\n";
    }
}

inline const char* LineEndName(LineEnd e) {
    switch (e) {
        case LineEnd::Lf:
            return "LF";
        case LineEnd::Cr:
            return "CR";
        default:
            return "CRLF";
    }
}

inline const char* ByteOrderMarkName(ByteOrderMark b) {
    switch (b) {
        case ByteOrderMark::Utf8:
            return "UTF-8";
        case ByteOrderMark::Utf16Le:
            return "UTF-16LE";
        case ByteOrderMark::Utf16Be:
            return "UTF-16BE";
        default:
            return "none";
    }
}

// The encoding a file is in on disk, as a user would name it.
inline std::string FileEncodingName(const FileFormat& f) {
    if (f.bom == ByteOrderMark::Utf16Le) return "UTF-16LE";
    if (f.bom == ByteOrderMark::Utf16Be) return "UTF-16BE";
    return f.encoding;
}

}  // namespace mirelo
