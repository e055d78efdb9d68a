#pragma once
// ASCII-only letter case: the table's text is single-byte and only A-Z / a-z fold;
// every other byte (0x80-0xFF included) is left alone and compares unsigned.
#include <cstddef>
#include <string>
#include <string_view>

namespace mirelo {

constexpr unsigned char UpperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
constexpr unsigned char LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
constexpr bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

inline std::string UpperCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
    return out;
}

inline bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(static_cast<unsigned char>(a[i])) != LowerAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Full-string order: unsigned bytes, folded to lower case when !caseSensitive
// (the same folding as the Generic sort, so '_' sorts before letters).
inline int CompareText(std::string_view a, std::string_view b, bool caseSensitive) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (!caseSensitive) {
            x = LowerAscii(x);
            y = LowerAscii(y);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace mirelo
