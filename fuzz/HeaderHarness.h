#pragma once
// The header line with widths and sort attributes, shared by the fuzzer and the
// test that replays what it once found.
//
// Input: delimiter, header delimiter, quote (0 = none), then the file (its first
// line is the header). Checks: the sort state is in range, and for a set of
// characters the Delimiters dialog accepts, the header written in the Extra variant
// reads back as the same columns, widths and sort state.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/table/LoadFile.h"
#include "engine/table/WriteHeaderLine.h"

namespace mirelo::fuzz {

inline std::string CheckSortState(const TableSnapshot& s) {
    int count = static_cast<int>(s.names.size());
    for (size_t k = 0; k < 3; ++k) {
        MIRELO_FUZZ_CHECK(s.sortColumns[k] >= -1 && s.sortColumns[k] < count, "sort column out of range");
        MIRELO_FUZZ_CHECK(s.sortKinds[k] >= 1 && s.sortKinds[k] <= 9, "sort kind out of range");
    }
    return {};
}

inline std::string RunHeader(std::string_view input) {
    FormatChars chars;
    if (!TakeFormat(input, chars)) return {};
    // The header line alone: records are the reader fuzzer's.
    size_t end = input.find('\n');
    std::string_view header = input.substr(0, end);
    Table t;
    CsvSource source;
    source.Assign(header);
    int columns = LoadFromSource(t, source, chars, OneThread());
    if (columns <= 0) return {};
    TableSnapshot first = Snapshot(t);
    MIRELO_FUZZ_CHECK(static_cast<int>(first.names.size()) == columns,
                      "column count differs from the result");
    MIRELO_FUZZ_CHECK(first.saveFormat == 0 || first.saveFormat == 1, "a variant the header cannot give");
    if (std::string problem = CheckSortState(first); !problem.empty()) return problem;
    for (int w : first.widths) MIRELO_FUZZ_CHECK(w > 10, "a width of 10 or less was applied");
    for (const std::string& n : first.names) {
        MIRELO_FUZZ_CHECK(!n.empty() && n.size() < 255, "a name of a length no load gives");
        // (An empty name is shown as one blank, which may be the header delimiter.)
        MIRELO_FUZZ_CHECK(n == " " || n.find(chars.headerDelimiter) == std::string::npos,
                          "a name holds the header delimiter");
    }
    if (!Acceptable(chars)) return {};

    std::string written;
    WriteHeaderLine(written, t, chars, 1);
    if (StartsWithByteOrderMark(written)) return {};
    Table back;
    CsvSource again;
    again.Assign(written);
    MIRELO_FUZZ_CHECK(LoadFromSource(back, again, chars, OneThread()) == columns,
                      "the written header has another column count");
    TableSnapshot second = Snapshot(back);
    MIRELO_FUZZ_CHECK(second.names == first.names, "names changed by writing");
    MIRELO_FUZZ_CHECK(second.widths == first.widths, "widths changed by writing");
    MIRELO_FUZZ_CHECK(second.saveFormat == 1, "the written header is not read as Extra");
    for (size_t k = 0; k < 3; ++k) {
        MIRELO_FUZZ_CHECK(second.sortColumns[k] == first.sortColumns[k], "sort keys changed by writing");
        if (first.sortColumns[k] >= 0)
            MIRELO_FUZZ_CHECK(second.sortKinds[k] == first.sortKinds[k], "sort kinds changed by writing");
    }
    if (first.sortColumns[0] >= 0)
        MIRELO_FUZZ_CHECK(second.descending == first.descending, "the direction changed by writing");
    return {};
}

}  // namespace mirelo::fuzz
