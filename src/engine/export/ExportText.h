#pragma once
// Field texts on their way into an export file: from the table's encoding into
// the file's, with what the file's encoding cannot hold written as '?', bytes
// that are no UTF-8 written as U+FFFD where the file must be valid text, and
// texts cut to a cell's limit without splitting a character. Every change is
// counted, so that the closing message can say what was not written as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/export/XmlName.h"

namespace mirelo {

struct ExportTextCounts {
    int64_t unrepresentableChars = 0;   // written as '?'
    int64_t unrepresentableFields = 0;  // fields holding at least one of them
    int64_t invalidSequences = 0;       // bytes that were no character, written as U+FFFD
    int64_t invalidFields = 0;
    int64_t cutFields = 0;  // fields longer than the cell limit
    size_t cutLimit = 0;    // that limit in bytes of the file's encoding

    void Add(const ExportTextCounts& o);
};

// True when the text holds only bytes below 0x80. Whole words, the last one
// overlapping, so that short fields cost no loop over single bytes.
inline bool IsAscii(std::string_view text) {
    const char* p = text.data();
    size_t n = text.size();
    auto load8 = [](const char* q) {
        uint64_t w;
        std::memcpy(&w, q, 8);
        return w;
    };
    auto load4 = [](const char* q) {
        uint32_t w;
        std::memcpy(&w, q, 4);
        return uint64_t{w};
    };
    uint64_t acc;
    if (n >= 8) {
        acc = load8(p + n - 8);
        for (; n > 8; p += 8, n -= 8) acc |= load8(p);
    } else if (n >= 4) {
        acc = load4(p) | load4(p + n - 4);
    } else if (n > 0) {
        acc = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) |
              static_cast<unsigned char>(p[n - 1]);
    } else {
        return true;
    }
    return (acc & 0x8080808080808080ULL) == 0;
}

// The characters of UTF-8 text: its code points, each byte that starts no
// well-formed character counting one.
size_t CharactersInUtf8(std::string_view text);

class FieldConverter {
public:
    // `validate`: a UTF-8 file must hold only UTF-8 (XML, HTML, XLSX); without it
    // UTF-8 to UTF-8 copies bytes as they are. `maxBytes` 0: no limit.
    FieldConverter(TextEncodingKind from, TextEncodingKind to, bool validate, size_t maxBytes = 0);

    // Nothing to do for any text: the fields can go to the writer as they are.
    bool Identity() const { return identity_; }

    // The text as the file holds it; `scratch` keeps the bytes when they changed.
    // Inline for the common case: short ASCII text, which every file holds as it is.
    std::string_view Convert(std::string_view text, std::string& scratch) {
        if ((maxBytes_ == 0 || text.size() <= maxBytes_) && IsAscii(text)) return text;
        return ConvertOther(text, scratch);
    }
    // The length Convert would give, without writing it and without counting.
    size_t ConvertedLength(std::string_view text) const {
        if (identity_ || IsAscii(text)) return text.size();
        return LengthOther(text);
    }

    // The characters Convert would give, without writing them and without counting:
    // code points in a UTF-8 file (a byte that is no character counts one), bytes
    // in the other encodings. Never more than the text's bytes.
    size_t ConvertedChars(std::string_view text) const {
        if (to_ != TextEncodingKind::Utf8 || IsAscii(text)) return ConvertedLength(text);
        return from_ == TextEncodingKind::Utf8 ? CharactersInUtf8(text) : text.size();
    }

    // No converted text has more bytes than it had (conversion into a single-byte encoding).
    bool NeverLonger() const { return to_ != TextEncodingKind::Utf8; }

    const ExportTextCounts& Counts() const { return counts_; }
    void ResetCounts() {
        counts_ = {};
        counts_.cutLimit = maxBytes_;
    }
    TextEncodingKind Target() const { return to_; }

private:
    std::string_view ConvertOther(std::string_view text, std::string& scratch);
    size_t LengthOther(std::string_view text) const;
    size_t RawLength(std::string_view text) const;

    TextEncodingKind from_;
    TextEncodingKind to_;
    bool validate_;
    size_t maxBytes_;
    bool identity_;
    ExportTextCounts counts_;
};

// The number of leading bytes of `text` (UTF-8 when `utf8`) that hold whole
// characters and at most `maxBytes` bytes.
size_t CutWithoutSplitting(std::string_view text, size_t maxBytes, bool utf8);

// The name a file declares for its encoding ("UTF-8", "windows-1252",
// "ISO-8859-1"); `givenName` itself for an encoding of another kind.
std::string DeclaredEncodingName(TextEncodingKind kind, std::string_view givenName);

}  // namespace mirelo
