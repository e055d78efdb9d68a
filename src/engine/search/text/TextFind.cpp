/*
 * Searches a field for a byte string, exactly or with ASCII case folded, without allocating.
 * FindNoCase expects a needle upper-cased beforehand and suits scans over many fields, whereas
 * FindNoCaseAnyNeedle folds both sides as it goes. FindText builds on the exact and the any-needle
 * search and adds the whole-word test. Offsets returned count from the start of the whole field,
 * not from the search position.
 */
#include "engine/search/text/TextFind.h"

#include <cstring>

#include "engine/search/text/AsciiCase.h"
#include "engine/search/text/TextMatchers.h"

namespace mirelo {

size_t FindExact(std::string_view hay, std::string_view needle, size_t from) {
    if (from > hay.size()) return std::string_view::npos;
    return hay.find(needle, from);
}

size_t FindNoCase(std::string_view hay, std::string_view upperNeedle, size_t from) {
    const size_t n = hay.size(), m = upperNeedle.size();
    if (from > n) return std::string_view::npos;
    if (m == 0) return from;
    // The test of `from` above keeps this subtraction from wrapping, and this one in turn ensures
    // that `last` below is not less than `from`.
    if (m > n - from) return std::string_view::npos;
    const unsigned char first = static_cast<unsigned char>(upperNeedle[0]);
    const unsigned char* h = reinterpret_cast<const unsigned char*>(hay.data());
    const unsigned char* nd = reinterpret_cast<const unsigned char*>(upperNeedle.data());
    const size_t last = n - m;
    if (!IsAsciiLetter(first)) {
        // The first byte has one form only: let memchr skip ahead.
        size_t i = from;
        while (i <= last) {
            // Only possible start positions are scanned, so comparing the rest of the needle stays
            // inside the field: with n = 10 and m = 3 the last start is 7, and the bytes read end
            // at 9.
            const void* hit = std::memchr(h + i, first, last - i + 1);
            if (!hit) return std::string_view::npos;
            i = static_cast<size_t>(static_cast<const unsigned char*>(hit) - h);
            size_t k = 1;
            while (k < m && UpperAscii(h[i + k]) == nd[k]) ++k;
            if (k == m) return i;
            ++i;
        }
        return std::string_view::npos;
    }
    // `first` is upper case by precondition, so these two bytes are its only forms. A lower-case
    // letter in the needle would never equal a folded byte of the field.
    const unsigned char lower = LowerAscii(first);
    for (size_t i = from; i <= last; ++i) {
        if (h[i] != first && h[i] != lower) continue;
        size_t k = 1;
        while (k < m && UpperAscii(h[i + k]) == nd[k]) ++k;
        if (k == m) return i;
    }
    return std::string_view::npos;
}

size_t FindNoCaseAnyNeedle(std::string_view hay, std::string_view needle, size_t from) {
    const size_t n = hay.size(), m = needle.size();
    if (from > n) return std::string_view::npos;
    if (m == 0) return from;
    if (m > n - from) return std::string_view::npos;
    const unsigned char* h = reinterpret_cast<const unsigned char*>(hay.data());
    const unsigned char* nd = reinterpret_cast<const unsigned char*>(needle.data());
    const unsigned char first = UpperAscii(nd[0]);
    // Written as i + m <= n, the bound keeps h[i + k] inside the field for every k below m.
    for (size_t i = from; i + m <= n; ++i) {
        if (UpperAscii(h[i]) != first) continue;
        size_t k = 1;
        while (k < m && UpperAscii(h[i + k]) == UpperAscii(nd[k])) ++k;
        if (k == m) return i;
    }
    return std::string_view::npos;
}

size_t FindText(std::string_view field, std::string_view text, size_t start, bool caseSensitive,
                bool wholeWord) {
    // An empty text would be "found" at every offset and never let a replace run end.
    if (text.empty() || start > field.size()) return std::string_view::npos;
    const size_t p = caseSensitive ? FindExact(field, text, start) : FindNoCaseAnyNeedle(field, text, start);
    if (p == std::string_view::npos) return p;
    // The position is made relative to the text examined: for "cat" in "concat" with start 3, p is
    // 3 and the offset passed is 0.
    if (wholeWord && !WholeWordAt(field.substr(start), p - start, text.size())) return std::string_view::npos;
    return p;
}

}  // namespace mirelo
