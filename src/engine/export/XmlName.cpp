#include "engine/export/XmlName.h"

#include <cstdint>

namespace mirelo {
namespace {

constexpr uint32_t kInvalid = 0xFFFFFFFF;

// Unicode of the bytes 0x80-0x9F in Windows-1252 (0 where the byte is undefined).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// U+FFFD stands for bytes that were no text: in a name it becomes '_' (older
// XML parsers refuse it there).
bool IsNameStart(uint32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';  // ':' would read as a prefix
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFC) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(uint32_t c) {
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The character at `i` and its length in bytes; kInvalid for bytes that do not
// form a character of the encoding.
uint32_t Decode(std::string_view s, size_t i, TextEncodingKind enc, size_t& len) {
    auto b = static_cast<unsigned char>(s[i]);
    len = 1;
    if (b < 0x80) return b;
    switch (enc) {
        case TextEncodingKind::Windows1252:
            if (b < 0xA0) return kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : kInvalid;
            return b;
        case TextEncodingKind::Latin1:
            return b;
        case TextEncodingKind::Other:
            return 0xC0;  // bytes of an encoding we cannot judge are left to it
        case TextEncodingKind::Utf8:
            break;
    }
    size_t need;
    uint32_t c;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        c = b & 0x07;
    } else {
        return kInvalid;
    }
    if (i + need >= s.size()) return kInvalid;
    for (size_t k = 1; k <= need; ++k) {
        auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) return kInvalid;
        c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not characters.
    if ((need == 2 && c < 0x800) || (need == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF))
        return kInvalid;
    len = need + 1;
    return c;
}

std::string Normalized(std::string_view name) {
    std::string n;
    for (char ch : name) {
        if (ch == '-' || ch == '_' || ch == ' ') continue;
        n.push_back((ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch);
    }
    return n;
}

}  // namespace

TextEncodingKind ClassifyEncoding(std::string_view encodingName) {
    std::string n = Normalized(encodingName);
    if (n.empty() || n == "UTF8") return TextEncodingKind::Utf8;
    if (n == "WINDOWS1252" || n == "CP1252") return TextEncodingKind::Windows1252;
    if (n == "ISO88591" || n == "LATIN1" || n == "L1") return TextEncodingKind::Latin1;
    return TextEncodingKind::Other;
}

std::string XmlElementName(std::string_view columnName, TextEncodingKind encoding) {
    std::string out;
    out.reserve(columnName.size() + 1);
    bool first = true;
    for (size_t i = 0; i < columnName.size();) {
        size_t len;
        uint32_t c = Decode(columnName, i, encoding, len);
        if (c == kInvalid || !IsNameChar(c)) {
            out.push_back('_');
        } else {
            if (first && !IsNameStart(c)) out.push_back('_');
            out.append(columnName.substr(i, len));
        }
        first = false;
        i += len;
    }
    if (out.empty()) out.push_back('_');
    return out;
}

}  // namespace mirelo
