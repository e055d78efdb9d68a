/*
 * Trims and compares texts without copying them: the trimming functions return views into the
 * caller's buffer, which must outlive them. The equality and prefix tests rest on
 * CompareIgnoringCase, which folds byte by byte and does not depend on the locale.
 */
#include "engine/edit/EditText.h"

namespace mirelo {

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

unsigned char Fold(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // 'A' (65) becomes 'a' (97); bytes from 0x80 up pass unchanged, so accented letters match only
    // in the same case.
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

}  // namespace

std::string_view TrimTrailingBlanks(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

std::string_view TrimTrailingWhiteSpace(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && IsWhite(text[n - 1])) --n;
    return text.substr(0, n);
}

std::string_view TrimWhiteSpace(std::string_view text) {
    text = TrimTrailingWhiteSpace(text);
    size_t b = 0;
    while (b < text.size() && IsWhite(text[b])) ++b;
    return text.substr(b);
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = Fold(a[i]), y = Fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // When the common part is equal the shorter text comes first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareIgnoringCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace mirelo
