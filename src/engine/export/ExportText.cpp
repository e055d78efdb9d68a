/*
 * Converts field bytes between encodings by decoding one character at a time to a code point and
 * encoding that again. Convert settles ASCII text within the limit itself and passes the rest to
 * ConvertOther, which returns a view of either its input or the caller's scratch string. RawLength
 * walks the text by the same decoding rules without writing, so a change to a conversion rule has
 * to be made in both. The counts add up in the converter from call to call until ResetCounts.
 */
#include "engine/export/ExportText.h"

#include <cstring>

namespace mirelo {
namespace {

// Both markers lie far above U+10FFFF, so they cannot collide with a decoded character.
constexpr uint32_t kNoChar = 0xFFFFFFFF;       // bytes that form no character
constexpr uint32_t kUnknownChar = 0xFFFFFFFE;  // a character of an encoding we cannot read
constexpr uint32_t kReplacement = 0xFFFD;

// Unicode of the bytes 0x80-0x9F in Windows-1252 (0 where the byte is undefined).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The UTF-8 character at p and its length; kNoChar with length 1 for a byte
// that starts no well-formed character.
uint32_t DecodeUtf8(const unsigned char* p, const unsigned char* end, size_t& len) {
    len = 1;
    unsigned b = p[0];
    if (b < 0x80) return b;
    size_t need;
    uint32_t c;
    // Only the second byte's range depends on the lead byte; the later ones may be anything from
    // 0x80 to 0xBF.
    unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        c = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;  // overlong
        if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        c = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
        return kNoChar;
    }
    // A character cut off by the end of the text is malformed. As len stays 1, its bytes are then
    // judged one by one: E2 82 at the end counts as two bad bytes.
    if (static_cast<size_t>(end - p) <= need) return kNoChar;
    for (size_t k = 1; k <= need; ++k) {
        unsigned cb = p[k];
        if (k == 1 ? (cb < lo || cb > hi) : (cb & 0xC0) != 0x80) return kNoChar;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        c = (c << 6) | (cb & 0x3F);
    }
    len = need + 1;
    return c;
}

// Needs p < end. Only UTF-8 sets a length above 1; in an encoding of kind Other each byte from
// 0x80 up is one unknown character.
uint32_t DecodeAt(TextEncodingKind enc, const unsigned char* p, const unsigned char* end, size_t& len) {
    unsigned b = p[0];
    len = 1;
    if (b < 0x80) return b;
    switch (enc) {
        case TextEncodingKind::Utf8:
            return DecodeUtf8(p, end, len);
        case TextEncodingKind::Windows1252:
            if (b < 0xA0) return kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : kNoChar;
            return b;
        case TextEncodingKind::Latin1:
            return b;
        case TextEncodingKind::Other:
            break;
    }
    return kUnknownChar;
}

// The inverse of the Windows-1252 branch of DecodeAt, -1 when no byte stands for c: U+20AC gives
// 0x80, U+0081 gives -1.
int Cp1252Byte(uint32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // The zeros that mark undefined bytes cannot match here, because c = 0 has already returned
    // above.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return 0x80 + i;
    return -1;
}

// Does not check c, so callers must replace the two markers first; they would otherwise end up in
// the four-byte branch.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsValidUtf8(std::string_view text) {
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    auto end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        size_t len;
        if (DecodeUtf8(p, end, len) == kNoChar) return false;
        p += len;
    }
    return true;
}

}  // namespace

void ExportTextCounts::Add(const ExportTextCounts& o) {
    unrepresentableChars += o.unrepresentableChars;
    unrepresentableFields += o.unrepresentableFields;
    invalidSequences += o.invalidSequences;
    invalidFields += o.invalidFields;
    cutFields += o.cutFields;
    // A limit is a setting and not a sum: it is taken over, and a 0 leaves the present one
    // standing.
    if (o.cutLimit) cutLimit = o.cutLimit;
}

size_t CutWithoutSplitting(std::string_view text, size_t maxBytes, bool utf8) {
    if (text.size() <= maxBytes) return text.size();
    // text[n] is the first byte left out, and it exists because the text is longer than maxBytes.
    // With the four bytes of "a€" and a limit of 3, n steps from 3 over two continuation bytes to
    // 1, leaving "a". The result can be 0.
    size_t n = maxBytes;
    if (utf8) {
        // Step back over continuation bytes to the start of the cut character.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    return n;
}

std::string DeclaredEncodingName(TextEncodingKind kind, std::string_view givenName) {
    switch (kind) {
        case TextEncodingKind::Utf8:
            return "UTF-8";
        case TextEncodingKind::Windows1252:
            return "windows-1252";
        case TextEncodingKind::Latin1:
            return "ISO-8859-1";
        case TextEncodingKind::Other:
            break;
    }
    return std::string(givenName);
}

FieldConverter::FieldConverter(TextEncodingKind from, TextEncodingKind to, bool validate, size_t maxBytes)
    : from_(from), to_(to), validate_(validate && to == TextEncodingKind::Utf8), maxBytes_(maxBytes) {
    // A limit rules out identity even between equal encodings, since long fields still have to be
    // cut.
    identity_ = from_ == to_ && !validate_ && maxBytes_ == 0;
    counts_.cutLimit = maxBytes_;
}

size_t CharactersInUtf8(std::string_view text) {
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    auto end = p + text.size();
    size_t n = 0;
    while (p < end) {
        size_t len = 1;
        // Only the length matters here; a malformed byte leaves it at 1, so the loop always
        // advances.
        if (*p >= 0x80) DecodeUtf8(p, end, len);
        p += len;
        ++n;
    }
    return n;
}

size_t FieldConverter::RawLength(std::string_view text) const {
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    auto end = p + text.size();
    size_t n = 0;
    while (p < end) {
        size_t len;
        uint32_t c = DecodeAt(from_, p, end, len);
        if (to_ == TextEncodingKind::Utf8) {
            if (c == kNoChar || c == kUnknownChar)
                n += validate_ || from_ != TextEncodingKind::Utf8 ? 3 : len;
            else
                n += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        } else {
            // One byte per character, whether it can be represented or becomes '?'.
            n += 1;
        }
        p += len;
    }
    return n;
}

size_t FieldConverter::LengthOther(std::string_view text) const {
    // Between equal encodings without validation the bytes are copied unread, so malformed ones
    // keep their length as well.
    if (from_ == to_ && !validate_) return text.size();
    return RawLength(text);
}

std::string_view FieldConverter::ConvertOther(std::string_view text, std::string& scratch) {
    // Measured on the input, so it holds only for the branch below, where the bytes stay as they
    // are. Converted text is measured again at the end.
    const bool limited = maxBytes_ != 0 && text.size() > maxBytes_;
    // The common case costs one scan: text the file can hold byte for byte.
    if (IsAscii(text) || (from_ == to_ && (!validate_ || IsValidUtf8(text)))) {
        if (!limited) return text;
        ++counts_.cutFields;
        return text.substr(0, CutWithoutSplitting(text, maxBytes_, to_ == TextEncodingKind::Utf8));
    }
    // text must not be a view of scratch, which is emptied before the text is read.
    scratch.clear();
    scratch.reserve(text.size() + 8);
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    auto end = p + text.size();
    int64_t unrepresentable = 0, invalid = 0;
    while (p < end) {
        size_t len;
        uint32_t c = DecodeAt(from_, p, end, len);
        if (to_ == TextEncodingKind::Utf8) {
            if (c == kNoChar || c == kUnknownChar) {
                if (!validate_ && from_ == TextEncodingKind::Utf8) {
                    scratch.append(reinterpret_cast<const char*>(p), len);
                } else {
                    // Counted per undecodable byte: Windows-1252 0x81 becomes one U+FFFD, while
                    // 0x80 is decoded and written as the three bytes of the euro sign.
                    AppendUtf8(scratch, kReplacement);
                    ++invalid;
                }
            } else {
                AppendUtf8(scratch, c);
            }
        } else {
            // Stays -1 for anything the target has no byte for. The euro sign becomes 0x80 in
            // Windows-1252 but '?' in Latin-1, and a target of kind Other takes only ASCII.
            int b = -1;
            if (c != kNoChar && c != kUnknownChar) {
                if (to_ == TextEncodingKind::Windows1252)
                    b = Cp1252Byte(c);
                else if (to_ == TextEncodingKind::Latin1)
                    b = c <= 0xFF ? static_cast<int>(c) : -1;
                else
                    b = c < 0x80 ? static_cast<int>(c) : -1;
            }
            if (b < 0) {
                scratch.push_back('?');
                ++unrepresentable;
            } else {
                scratch.push_back(static_cast<char>(b));
            }
        }
        p += len;
    }
    // Added before the cut below, so the totals include replacements in the part that is cut away.
    // The comparisons add 1 per affected field, however many characters it lost.
    counts_.unrepresentableChars += unrepresentable;
    counts_.unrepresentableFields += unrepresentable > 0;
    counts_.invalidSequences += invalid;
    counts_.invalidFields += invalid > 0;
    std::string_view out(scratch);
    // Conversion changes the length, so the limit applies to the new bytes: three euro signs grow
    // from 3 bytes in Windows-1252 to 9 in UTF-8, and a limit of 8 cuts them to 6, two whole
    // characters.
    if (maxBytes_ != 0 && out.size() > maxBytes_) {
        ++counts_.cutFields;
        out = out.substr(0, CutWithoutSplitting(out, maxBytes_, to_ == TextEncodingKind::Utf8));
    }
    // The view points into scratch and is valid only until the caller reuses that string.
    return out;
}

}  // namespace mirelo
