#pragma once
// Load, save, load: shared by the fuzzer and the test that replays its findings.
//
// Input: delimiter, header delimiter, quote (0 = none), the variant to save in
// (byte % 3: Standard, Extra, CSV + CSV1), then the file. For a set of characters
// the Delimiters dialog accepts, a file the reader takes is saved and read again:
// the same names and records (widths and sort state too in the variants that carry
// them), and saving that again writes the same bytes.
//
// One case is allowed by the format itself: without a quote character, the last
// field of a line (header or record) loses trailing white space and delimiters on
// reading, so a last field that ends in white space once its trailing delimiters are
// gone ("b ;" read as "b ") reads back shorter. The check compares last fields
// without such a tail. And an empty last column name is held as one blank, which
// under a blank header delimiter makes a Standard header read back as Extra.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"

namespace mirelo::fuzz {

inline std::string WithoutBlankTail(std::string s, char delimiter) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && (blank(s.back()) || s.back() == delimiter)) s.pop_back();
    return s;
}

inline void AllowBlankTails(TableSnapshot& s, const FormatChars& chars, int saveFormat) {
    if (chars.quote != 0) return;
    // Extra header fields end in their width, so only the other variants trim names.
    if (saveFormat != 1 && !s.names.empty())
        s.names.back() = WithoutBlankTail(s.names.back(), chars.delimiter);
    if (!s.names.empty() && s.names.back().empty()) s.names.back() = " ";
    for (auto& r : s.records)
        if (!r.empty()) r.back() = WithoutBlankTail(r.back(), chars.delimiter);
}

inline std::string RunRoundTrip(std::string_view input) {
    FormatChars chars;
    if (!TakeFormat(input, chars) || input.empty() || !Acceptable(chars)) return {};
    const int saveFormat = static_cast<unsigned char>(input[0]) % 3;
    input.remove_prefix(1);
    Table t;
    CsvSource source;
    source.Assign(input);
    int columns = LoadFromSource(t, source, chars, OneThread());
    if (columns <= 0) return {};
    TableSnapshot first = Snapshot(t);

    SaveOptions options;
    options.sync = false;
    options.askDelimiterClash = false;
    const std::string once = ScratchPath("once.csv"), twice = ScratchPath("twice.csv");
    // A companion file of an earlier run would change the variant read.
    std::remove(ScratchPath("once.CSV1").c_str());
    std::remove(ScratchPath("twice.CSV1").c_str());
    MIRELO_FUZZ_CHECK(SaveFile(t, once, chars, saveFormat, options) == 0, "saving failed");
    if (!StartsWithByteOrderMark(input) && StartsWithByteOrderMark(ReadWhole(once))) return {};
    // UTF-16 is converted on the way in and out: malformed units come back as U+FFFD and
    // decoded characters may be format characters, so only the sanitizers' checks apply.
    if (input.substr(0, 2) == "\xFF\xFE" || input.substr(0, 2) == "\xFE\xFF") return {};
    Table back;
    MIRELO_FUZZ_CHECK(LoadFile(back, once, chars, OneThread()) == columns,
                      "the saved file has another column count");
    TableSnapshot second = Snapshot(back);
    MIRELO_FUZZ_CHECK(second.records.size() == first.records.size(),
                      "the saved file has another record count");
    // Saving again must write the same bytes, unless the case above changed the table.
    const bool exact = second.names == first.names && second.records == first.records;
    AllowBlankTails(first, chars, saveFormat);
    AllowBlankTails(second, chars, saveFormat);
    MIRELO_FUZZ_CHECK(second.names == first.names, "names changed by saving");
    for (size_t i = 0; i < first.records.size(); ++i)
        MIRELO_FUZZ_CHECK(second.records[i] == first.records[i],
                          "record " + std::to_string(i) + " changed by saving");
    // A last empty name's blank under a blank header delimiter reads as an attribute.
    const bool blankLastName = chars.headerDelimiter == ' ' && first.names.back() == " ";
    MIRELO_FUZZ_CHECK(
        second.saveFormat == saveFormat || (blankLastName && saveFormat != 1 && second.saveFormat == 1),
        "the saved file reads as another variant");
    if (saveFormat != 0) {
        MIRELO_FUZZ_CHECK(second.widths == first.widths, "widths changed by saving");
        MIRELO_FUZZ_CHECK(second.sortColumns == first.sortColumns, "sort keys changed by saving");
    }

    MIRELO_FUZZ_CHECK(SaveFile(back, twice, chars, saveFormat, options) == 0, "saving again failed");
    if (exact)
        MIRELO_FUZZ_CHECK(ReadWhole(twice) == ReadWhole(once), "saving the reloaded table wrote other bytes");
    return {};
}

}  // namespace mirelo::fuzz
