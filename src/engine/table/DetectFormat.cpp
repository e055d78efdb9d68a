/*
 * Judges from the start of a text which delimiter and quote character it uses, and also finds its
 * line ends and encoding. ReadWith splits a sample with one pair of characters and counts how well
 * the records agree with the header. DetectFormatChars compares such readings, starting with the
 * configured pair, which stays unless another reading is well formed or, failing that, ragged, and
 * clearly better. Nothing is kept between calls.
 */
#include "engine/table/DetectFormat.h"

#include <cctype>
#include <vector>

#include "engine/base/Strings.h"
#include "engine/table/LineSplit.h"
#include "engine/table/TextForm.h"

namespace mirelo {

namespace {

// Both limits bound the cost of a reading, which DetectFormatChars repeats for many pairs of
// characters.
constexpr size_t kSampleBytes = size_t{64} << 10;
constexpr int kSampleRecords = 200;

// The start of the file, cut after its last whole line when the file is longer.
std::string_view Sample(std::string_view text, bool& partial) {
    partial = text.size() > kSampleBytes;
    if (!partial) return text;
    std::string_view s = text.substr(0, kSampleBytes);
    size_t cut = s.find_last_of("\r\n");
    // Dropping the broken last line keeps it from counting as a short record. Without a line break
    // in the sample, the cut may fall anywhere, even inside a character.
    return cut == std::string_view::npos ? s : s.substr(0, cut + 1);
}

// Fields of one line as the records will split it, a trailing delimiter giving one
// more, empty field: files whose last column is often empty ("1,Ann,") would
// otherwise read one field short on most lines.
int FieldCount(std::string_view line, char delimiter, char quote) {
    const size_t n = line.size();
    if (n == 0) return 0;
    int count = 0;
    size_t pos = 0;
    for (;;) {
        // Each round starts with pos below n, so line[pos] exists; the check at the end of the
        // loop keeps it that way.
        ++count;
        if (quote != 0 && line[pos] == quote) {
            size_t j = pos + 1;
            bool closed = false;
            while (j < n) {
                if (line[j] == quote) {
                    if (j + 1 == n) return count;
                    if (line[j + 1] == delimiter) {
                        pos = j + 2;
                        closed = true;
                        break;
                    }
                    if (line[j + 1] == quote) {
                        j += 2;
                        continue;
                    }
                }
                // A quote followed by neither a delimiter nor another quote is taken as content,
                // and the field goes on.
                ++j;
            }
            // No closing quote: the rest of the line, delimiters included, is this one field.
            if (!closed) return count;
        } else {
            size_t d = line.find(delimiter, pos);
            if (d == std::string_view::npos) return count;
            pos = d + 1;
        }
        // In "1,Ann," the second field leaves pos at 6, the length of the line, so the result is 2
        // + 1 = 3.
        if (pos == n) return count + 1;
    }
}

int QuotedFields(std::string_view record, char delimiter, char quote) {
    if (quote == 0) return 0;
    int n = 0;
    size_t pos = 0;
    while (pos < record.size()) {
        size_t start = pos;
        bool opened = record[pos] == quote;
        NextField(record, pos, delimiter, quote);
        // Closed: the field's last byte before its delimiter is the quote.
        size_t last = pos == record.size() && (record.empty() || record.back() != delimiter) ? pos : pos - 1;
        // For "a",b with its quotes, the first field leaves pos at 4 and last at 3, and the byte
        // at 2 is the closing quote. Requiring last > start + 1 stops a lone quote from counting
        // as both opening and closing.
        if (opened && last > start + 1 && record[last - 1] == quote) ++n;
    }
    return n;
}

}  // namespace

// Of 10 records, at least 6 must match the header's field count and at most 1 may be longer. A
// header of two or more columns with no records passes, as both sides are then 0.
bool FormatReading::WellFormed() const {
    return columns >= 2 && matching * 10 >= records * 6 && longer * 10 <= records;
}

// Accepts records that stop short of the header, but none longer than it. Of 5 records, at least 4
// must have two or more fields.
bool FormatReading::Ragged() const {
    return columns >= 3 && records >= 2 && longer == 0 && split * 10 >= records * 8;
}

FormatReading ReadWith(std::string_view text, const FormatChars& chars, bool loneCr) {
    FormatReading r;
    bool partial = false;
    std::string_view s = Sample(text, partial);
    size_t end = 0, next = 0, lines = 0;
    // The header's width is not known yet, so 0 is passed; the records below are given the count
    // found here.
    FindRecordEnd(s, 0, chars.delimiter, chars.quote, 0, loneCr, end, next, lines);
    std::string_view header = s.substr(0, end);
    r.columns = FieldCount(header, chars.delimiter, chars.quote);
    r.quotedFields = QuotedFields(header, chars.delimiter, chars.quote);
    size_t pos = next;
    while (pos < s.size() && r.records < kSampleRecords) {
        const RecordSpan span = FindRecordEnd(s, pos, chars.delimiter, chars.quote,
                                              static_cast<size_t>(r.columns), loneCr, end, next, lines);
        std::string_view record = s.substr(pos, end - pos);
        pos = next;
        // Empty lines count neither for nor against a reading, nor towards the limit of 200
        // records.
        if (record.empty()) continue;
        ++r.records;
        if (span == RecordSpan::Lines) ++r.spanning;
        int fields = FieldCount(record, chars.delimiter, chars.quote);
        if (fields == r.columns) ++r.matching;
        if (fields > r.columns) ++r.longer;
        if (fields >= 2) ++r.split;
        r.quotedFields += QuotedFields(record, chars.delimiter, chars.quote);
    }
    return r;
}

// Returns how many bytes the "sep=" line takes, or 0 with `chars` untouched. "sep=;" followed by
// CR LF gives 7; "sep=;x" gives 0, since more text follows on the line.
size_t SeparatorLine(std::string_view text, FormatChars& chars) {
    if (text.size() < 5 || text.substr(0, 4) != "sep=") return 0;
    const char c = text[4];
    if (c == '\r' || c == '\n' || c == 0 || c == chars.headerDelimiter ||
        std::isalnum(static_cast<unsigned char>(c)))
        return 0;
    size_t end = 5;
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    if (end == 5 && end < text.size()) return 0;  // more on the line: a header that starts so
    chars.delimiter = c;
    // One character cannot serve as both, so the delimiter from the line wins and quoting is
    // switched off.
    if (chars.quote == c) chars.quote = 0;
    return end;
}

Detection DetectFormatChars(std::string_view text, const FormatChars& configured, bool keepDelimiter) {
    Detection d;
    d.chars = configured;
    // A CR that is itself the delimiter or the quote must not end a line.
    auto loneCrFor = [](const FormatChars& c) { return c.delimiter != '\r' && c.quote != '\r'; };
    auto quality = [](const FormatReading& r) {
        return r.records ? static_cast<double>(r.matching) / r.records : 1.0;
    };
    FormatReading mine = ReadWith(text, configured, loneCrFor(configured));
    if (mine.WellFormed()) {
        // A well formed reading with a quote character set is final. With none set, the loop below
        // may still add one, but never changes the delimiter.
        if (configured.quote != 0) return d;
        for (char quote : {'"', '\''}) {
            if (quote == configured.delimiter) continue;
            FormatChars c = configured;
            c.quote = quote;
            FormatReading r = ReadWith(text, c, loneCrFor(c));
            // Only a record that runs over several lines is reason enough to add a quote: read
            // without it, that record would be broken up. The share of matching records must not
            // drop either.
            if (r.spanning > 0 && r.WellFormed() && quality(r) >= quality(mine)) {
                d.chars = c;
                d.changed = true;
                return d;
            }
        }
        return d;
    }

    // The order matters, because the first candidate wins a tie: the configured delimiter leads,
    // and trying no quote comes last.
    std::vector<char> delimiters{configured.delimiter};
    if (!keepDelimiter)
        for (char c : {',', ';', '\t', '|'})
            if (c != configured.delimiter) delimiters.push_back(c);
    std::vector<char> quotes{'"', '\''};
    if (configured.quote != '"' && configured.quote != '\'' && configured.quote != 0)
        quotes.insert(quotes.begin(), configured.quote);
    quotes.push_back(0);

    bool found = false;
    FormatReading best;
    FormatChars bestChars = configured;
    // Well formed readings first; rows short of their trailing fields only when no
    // reading is, and the set characters see no table at all.
    for (int pass = 0; pass < 2 && !found; ++pass) {
        if (pass == 1 && mine.columns >= 2) break;
        for (char delim : delimiters) {
            for (char quote : quotes) {
                if (quote == delim) continue;
                FormatChars c = configured;
                c.delimiter = delim;
                c.quote = quote;
                FormatReading r = ReadWith(text, c, loneCrFor(c));
                if (pass == 0 ? !r.WellFormed() : !r.Ragged()) continue;
                bool better = !found;
                if (found) {
                    // The share of matching records decides first. Lines such as "a","b" give two
                    // fields with or without a quote character, so on a tie the reading that finds
                    // more properly quoted fields wins.
                    double q = quality(r), bq = quality(best);
                    if (q != bq)
                        better = q > bq;
                    else if (r.quotedFields != best.quotedFields)
                        better = r.quotedFields > best.quotedFields;
                    else
                        better = false;  // earlier candidates win ties
                }
                if (better) {
                    found = true;
                    best = r;
                    bestChars = c;
                }
            }
        }
    }
    if (!found) return d;
    // Clearly better: the configured reading is no table of 2 or more columns, or
    // matches far fewer records.
    if (mine.columns >= 2 && quality(best) < quality(mine) + 0.1) return d;
    // With 11 of 20 records matching as configured (0.55), a reading with 12 (0.6) has already
    // been turned down, while one with 14 (0.7) gets here.
    d.chars = bestChars;
    d.changed = d.chars.delimiter != configured.delimiter || d.chars.quote != configured.quote;
    return d;
}

// Empty when the characters used are the configured ones, so a caller can take an empty text as
// nothing to report.
std::string DetectionNote(const FormatChars& used, const FormatChars& configured) {
    if (used.delimiter == configured.delimiter && used.quote == configured.quote) return {};
    auto name = [](char c) -> std::string {
        if (c == 0) return Str(S_FORMAT_NONE);
        if (c == '\t') return "TAB";
        return std::string(1, c);
    };
    return StrFormat(Str(S_FORMAT_DETECTED), name(used.delimiter).c_str(), name(used.quote).c_str(),
                     name(configured.delimiter).c_str(), name(configured.quote).c_str());
}

// Only the first line break decides, so a file with mixed ends gets the kind it starts with, and
// one without a break gets CR LF. A CR as the very last byte counts as a lone CR. Empty text is
// treated as having its final line end.
void DetectLineEnds(std::string_view text, LineEnd& lineEnd, bool& finalLineEnd) {
    lineEnd = LineEnd::CrLf;
    size_t b = text.find_first_of("\r\n");
    if (b != std::string_view::npos) {
        if (text[b] == '\n')
            lineEnd = LineEnd::Lf;
        else
            lineEnd = b + 1 < text.size() && text[b + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
    }
    finalLineEnd = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    if (text.empty()) finalLineEnd = true;
}

void DetectTextForm(std::string_view text, FileFormat& format) {
    DetectLineEnds(text, format.lineEnd, format.finalLineEnd);
    // A byte order mark settles the encoding without a look at the sample. Text with a UTF-16 mark
    // is also set to "UTF-8"; the mark itself stays in format.bom.
    if (format.bom == ByteOrderMark::Utf16Le || format.bom == ByteOrderMark::Utf16Be ||
        format.bom == ByteOrderMark::Utf8) {
        format.encoding = "UTF-8";
        return;
    }
    bool partial = false;
    std::string_view s = Sample(text, partial);
    bool ascii = true;
    // Only the sample is looked at: if the first byte above 0x7F comes after it, the preset
    // encoding stays.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    // Plain ASCII reads the same either way: the preset encoding stays.
    if (!ascii) format.encoding = IsUtf8(s, partial) ? "UTF-8" : "Windows-1252";
}

}  // namespace mirelo
