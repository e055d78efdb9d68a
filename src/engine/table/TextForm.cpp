/*
 * Turns file bytes into UTF-8 for the rest of the program and back into UTF-16 for saving.
 * TakeByteOrderMark decides first: it steps over a UTF-8 mark, or hands UTF-16 data, marked or
 * recognised by its NUL bytes, to TakeUtf16, which swaps the source's bytes for converted ones.
 * AppendUtf16 goes the other way piece by piece, with the caller's carry string as the only state
 * between calls. Malformed text becomes U+FFFD in both directions.
 */
#include "engine/table/TextForm.h"

#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace mirelo {

namespace {

bool IsBigEndianHost() {
    const uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 0;
}

// UTF-16 units in the host's order from bytes in the given order.
std::vector<UChar> Units(std::string_view bytes, bool bigEndian) {
    std::vector<UChar> units(bytes.size() / 2);
    // Copied rather than cast, since the bytes may not be aligned for UChar. Division by two has
    // already dropped an odd last byte, and the empty check keeps a null pointer away from memcpy.
    if (!units.empty()) std::memcpy(units.data(), bytes.data(), units.size() * 2);
    if (bigEndian != IsBigEndianHost())
        for (UChar& u : units) u = static_cast<UChar>((u >> 8) | (u << 8));
    return units;
}

}  // namespace

std::string_view ByteOrderMarkBytes(ByteOrderMark bom) {
    switch (bom) {
        case ByteOrderMark::Utf8:
            return "\xEF\xBB\xBF";
        case ByteOrderMark::Utf16Le:
            return "\xFF\xFE";
        case ByteOrderMark::Utf16Be:
            return "\xFE\xFF";
        default:
            return {};
    }
}

void TakeUtf16(CsvSource& source, bool be) {
    std::string_view b = source.Bytes().substr(source.Position());
    std::vector<UChar> units = Units(b, be);
    UErrorCode err = U_ZERO_ERROR;
    int32_t need = 0;
    // This first call only measures: with no buffer it sets `need` and reports an overflow error.
    // That error must be reset before the second call, because ICU functions return at once when
    // handed a failure code.
    u_strToUTF8WithSub(nullptr, 0, &need, units.data(), static_cast<int32_t>(units.size()), 0xFFFD, nullptr,
                       &err);
    auto text = std::make_shared<std::string>(static_cast<size_t>(need), '\0');
    err = U_ZERO_ERROR;
    u_strToUTF8WithSub(text->data(), need, &need, units.data(), static_cast<int32_t>(units.size()), 0xFFFD,
                       nullptr, &err);
    if (U_FAILURE(err)) text->clear();
    // An odd last byte cannot be a unit: it is kept as a replacement character.
    if (b.size() % 2 == 1) text->append("\xEF\xBF\xBD");
    // Taken after the append above, which may move the string's buffer.
    char* data = text->data();
    size_t size = text->size();
    source.Replace(text, data, size);
}

bool LooksLikeUtf16(std::string_view bytes, bool& bigEndian) {
    // Rounded down to an even count so that the loop can read bytes in pairs.
    const size_t n = std::min<size_t>(bytes.size(), 4096) & ~size_t{1};
    if (n < 4) return false;
    size_t evenNul = 0, oddNul = 0;
    for (size_t i = 0; i < n; i += 2) {
        evenNul += bytes[i] == 0;
        oddNul += bytes[i + 1] == 0;
    }
    const size_t units = n / 2;
    // Most units of a table's text are ASCII; a few letters beyond it may fill both bytes.
    auto mostly = [units](size_t nul) { return nul * 10 >= units * 6; };
    auto hardly = [units](size_t nul) { return nul * 20 <= units; };
    if (mostly(oddNul) && hardly(evenNul)) {
        bigEndian = false;
        return true;
    }
    if (mostly(evenNul) && hardly(oddNul)) {
        bigEndian = true;
        return true;
    }
    return false;
}

ByteOrderMark TakeByteOrderMark(CsvSource& source, bool unmarkedUtf16) {
    std::string_view b = source.Bytes();
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") {
        source.SetPosition(3);
        return ByteOrderMark::Utf8;
    }
    bool le = b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE";
    bool be = b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF";
    if (!le && !be) {
        bool bigEndian = false;
        if (!unmarkedUtf16 || !LooksLikeUtf16(b, bigEndian)) return ByteOrderMark::None;
        TakeUtf16(source, bigEndian);
        return bigEndian ? ByteOrderMark::Utf16Be : ByteOrderMark::Utf16Le;
    }
    // TakeUtf16 converts from the current position, so moving past the mark first keeps it out of
    // the text.
    source.SetPosition(2);
    TakeUtf16(source, be);
    return le ? ByteOrderMark::Utf16Le : ByteOrderMark::Utf16Be;
}

bool IsUtf8(std::string_view sample, bool partial) {
    const auto* s = reinterpret_cast<const uint8_t*>(sample.data());
    const int32_t n = static_cast<int32_t>(sample.size() > 0x7FFFFFF0u ? 0x7FFFFFF0u : sample.size());
    int32_t i = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        // U8_NEXT gives a negative value for a malformed sequence. In a partial sample one that
        // starts in the last three bytes counts as cut: with n = 100, a start of 97 passes and 96
        // fails.
        if (c < 0) return partial && n - start < 4;
    }
    return true;
}

void AppendUtf16(std::string& out, std::string_view utf8, bool bigEndian, std::string& carry, bool last) {
    std::string joined;
    if (!carry.empty()) {
        // The view now points into `joined`, not into `carry`, so `carry` can be cleared here and
        // refilled below.
        joined = carry + std::string(utf8);
        utf8 = joined;
        carry.clear();
    }
    size_t use = utf8.size();
    if (!last) {
        // Keep back a sequence the end of this piece cuts.
        size_t back = 0;
        while (back < 3 && back < use && (static_cast<unsigned char>(utf8[use - 1 - back]) & 0xC0) == 0x80)
            ++back;
        if (back < use) {
            unsigned char lead = static_cast<unsigned char>(utf8[use - 1 - back]);
            size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            // Example: a piece ending in E2 82 gives back = 1 and len = 3, so both bytes wait in
            // `carry`. With E2 82 AC, back = 2 and nothing is held.
            if (lead >= 0xC0 && len > back + 1) {
                carry.assign(utf8.substr(use - 1 - back));
                use -= back + 1;
            }
        }
    }
    if (use == 0) return;
    // UTF-16 never needs more units than UTF-8 has bytes; the extra one leaves room for a
    // terminator.
    std::vector<UChar> units(use + 1);
    int32_t got = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &got, utf8.data(),
                         static_cast<int32_t>(use), 0xFFFD, nullptr, &err);
    if (U_FAILURE(err)) return;
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(got) * 2);
    for (int32_t k = 0; k < got; ++k) {
        UChar u = units[static_cast<size_t>(k)];
        // Splitting by shifts makes the output independent of the host's byte order: U+20AC is
        // written AC 20 or 20 AC.
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out[at + 2 * static_cast<size_t>(k)] = bigEndian ? hi : lo;
        out[at + 2 * static_cast<size_t>(k) + 1] = bigEndian ? lo : hi;
    }
}

}  // namespace mirelo
