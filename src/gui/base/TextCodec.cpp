/*
 * Converts between bytes and QString in UTF-8 or Windows-1252. Decode is the plain way to the
 * screen; DecodeMapped also records where each character's bytes lie. EncodeEdited uses that map
 * to keep untouched bytes and passes only the changed middle to Encode. Encode adds the characters
 * it could not write to one counter shared by all codecs, which TakeUnwritable reads and resets.
 */
#include "gui/base/TextCodec.h"

#include <atomic>

namespace {

// Code points of bytes 0x80..0x9F in Windows-1252; 0 marks the five unused bytes,
// which map to the C1 control of the same value, as Latin-1 does.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::atomic<long long> g_unwritable{0};

}  // namespace

// Reads and clears in one atomic step, so a count added by another thread in between is not lost.
long long TextCodec::TakeUnwritable() { return g_unwritable.exchange(0); }

TextCodec TextCodec::FromName(const QString& name) {
    QString n = name.trimmed().toLower();
    if (n == "windows-1252" || n == "cp1252") return TextCodec(Encoding::Windows1252);
    return TextCodec(Encoding::Utf8);
}

QString TextCodec::Decode(std::string_view bytes) const {
    if (encoding_ == Encoding::Utf8)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    // The unsigned type matters: as a signed char, bytes from 0x80 up would be negative and miss
    // the table.
    for (unsigned char c : bytes) {
        char16_t u = c;
        if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] != 0) u = kHigh[c - 0x80];
        *d++ = QChar(u);
    }
    return out;
}

// Fills starts with one entry per UTF-16 unit plus the end, so any position from 0 to the text's
// length can be turned into a byte offset.
QString TextCodec::DecodeMapped(std::string_view bytes, std::vector<size_t>& starts) const {
    starts.clear();
    if (encoding_ != Encoding::Utf8) {
        // One byte, one character.
        for (size_t i = 0; i <= bytes.size(); ++i) starts.push_back(i);
        return Decode(bytes);
    }
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto cont = [&](size_t i, unsigned lo, unsigned hi) {
        return i < bytes.size() && at(i) >= lo && at(i) <= hi;
    };
    for (size_t i = 0; i < bytes.size();) {
        const unsigned c = at(i);
        if (c < 0x80) {
            out += QChar(static_cast<char16_t>(c));
            starts.push_back(i++);
            continue;
        }
        // The length and value of a well-formed sequence; anything else is one U+FFFD per byte.
        size_t len = 0;
        char32_t cp = 0;
        // C0 and C1 could only begin overlong forms, so they are refused. The narrower second-byte
        // ranges below shut out the other overlong forms (E0, F0), surrogates (ED) and values
        // above U+10FFFF (F4).
        if (c >= 0xC2 && c <= 0xDF && cont(i + 1, 0x80, 0xBF)) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF) &&
                   cont(i + 2, 0x80, 0xBF)) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF) &&
                   cont(i + 2, 0x80, 0xBF) && cont(i + 3, 0x80, 0xBF)) {
            len = 4;
            cp = c & 0x07;
        }
        if (len == 0) {
            out += QChar(QChar::ReplacementCharacter);
            starts.push_back(i++);
            continue;
        }
        // Each further byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC,
        // the euro sign.
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (at(i + k) & 0x3F);
        if (cp > 0xFFFF) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
            // Both halves of the pair get the same offset, which keeps starts in step with the
            // units of the text.
            starts.push_back(i);
            starts.push_back(i);
        } else {
            out += QChar(static_cast<char16_t>(cp));
            starts.push_back(i);
        }
        i += len;
    }
    starts.push_back(bytes.size());
    return out;
}

std::string TextCodec::EncodeEdited(const QString& text, std::string_view original) const {
    std::vector<size_t> starts;
    const QString shown = DecodeMapped(original, starts);
    // The two decoders may show malformed bytes differently, so text equal to either result counts
    // as unchanged.
    if (text == shown || text == Decode(original)) return std::string(original);
    // Only the part between what stayed the same at both ends is new: the bytes
    // before and after it are kept as they were, even those the encoding cannot show.
    const qsizetype n = shown.size(), m = text.size();
    qsizetype head = 0;
    while (head < n && head < m && shown[head] == text[head]) ++head;
    // Two different characters can share their high surrogate, as U+1F600 and U+1F601 do. Stepping
    // back puts the whole pair into the changed part instead of half of it.
    if (head > 0 && shown[head - 1].isHighSurrogate()) --head;
    // The tail may not overlap the head: for "aa" edited to "aaa" the head takes 2, the tail stays
    // 0 and one "a" is inserted.
    qsizetype tail = 0;
    while (tail < n - head && tail < m - head && shown[n - 1 - tail] == text[m - 1 - tail]) ++tail;
    if (tail > 0 && shown[n - tail].isLowSurrogate()) --tail;
    // With the UTF-8 bytes 61 FF 62, changing the last character to "c" gives head 2 and tail 0:
    // 61 FF is copied as it was and only "c" is encoded.
    std::string out(original.substr(0, starts[static_cast<size_t>(head)]));
    out += Encode(text.mid(head, m - head - tail));
    out += original.substr(starts[static_cast<size_t>(n - tail)]);
    return out;
}

std::string TextCodec::Encode(const QString& text) const {
    if (encoding_ == Encoding::Utf8) {
        QByteArray b = text.toUtf8();
        return std::string(b.constData(), static_cast<size_t>(b.size()));
    }
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    long long unwritable = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        char16_t u = text[k].unicode();
        // In these ranges the Windows-1252 byte equals the code point; the rest needs the table.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char b = '?';  // not representable in this code page
        for (int i = 0; i < 32; ++i) {
            // The second test takes back what Decode made of an unused byte: 0x81 is shown as
            // U+0081 and written as 0x81 again.
            if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) {
                b = static_cast<char>(0x80 + i);
                break;
            }
        }
        // Only a failed search leaves '?' here, as a typed question mark was already written
        // above.
        if (b == '?') {
            ++unwritable;
            // A character beyond the 16-bit range is one '?', not one for each half.
            if (QChar::isHighSurrogate(u) && k + 1 < text.size() && text[k + 1].isLowSurrogate()) ++k;
        }
        out.push_back(b);
    }
    if (unwritable) g_unwritable += unwritable;
    return out;
}

std::string_view TextCodec::Cut(std::string_view bytes, size_t maxBytes) const {
    if (bytes.size() <= maxBytes) return bytes;
    // bytes[n] is the first byte left out, and the size check above keeps it in range. For 61 E2
    // 82 AC and a limit of 3, n steps back from 3 to 1 and only 61 remains.
    size_t n = maxBytes;
    if (encoding_ == Encoding::Utf8) {
        // Step back over continuation bytes so a character is never split.
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    }
    return bytes.substr(0, n);
}
