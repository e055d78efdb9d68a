#pragma once
// Finding the few bytes that need care (delimiter, quote, markup characters,
// line feeds) in field texts: one pass over a 256-entry table, no call per field.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mirelo {

class ByteSet {
public:
    ByteSet(std::initializer_list<char> bytes) {
        for (char b : bytes) Add(b);
    }
    void Add(char b) { bits_[static_cast<unsigned char>(b)] = 1; }
    bool Has(char b) const { return bits_[static_cast<unsigned char>(b)] != 0; }

    // The first byte of [p, end) in the set, or end.
    const char* Find(const char* p, const char* end) const {
        while (end - p >= 4) {
            if (Has(p[0])) return p;
            if (Has(p[1])) return p + 1;
            if (Has(p[2])) return p + 2;
            if (Has(p[3])) return p + 3;
            p += 4;
        }
        while (p < end && !Has(*p)) ++p;
        return p;
    }

    // Whether no byte of [p, p + n) is in the set: a branch-free pass for the short
    // texts of most fields.
    bool None(const char* p, size_t n) const {
        unsigned any = 0;
        for (size_t i = 0; i < n; ++i) any |= bits_[static_cast<unsigned char>(p[i])];
        return any == 0;
    }

private:
    std::array<uint8_t, 256> bits_{};
};

// Appends table text to a file written in text mode: each line feed becomes CR LF.
inline void AppendTextMode(std::string& out, std::string_view text) {
    static const ByteSet kLineFeed{'\n'};
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        const char* lf = kLineFeed.Find(p, end);
        out.append(p, lf);
        if (lf == end) return;
        out.append("\r\n", 2);
        p = lf + 1;
    }
}

}  // namespace mirelo
