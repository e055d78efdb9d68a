#pragma once
// The companion file (widths and sort keys beside a CSV file), shared by the fuzzer
// and the test that replays what it once found.
//
// Input: delimiter, header delimiter, quote (0 = none), the column count (byte %
// 12 + 1), then the companion file's bytes. A CSV file of that many columns is
// written beside it and loaded. Checks: the variant is CSV + CSV1 and the sort
// state in range; for a set of characters the Delimiters dialog accepts, saving in
// that variant and loading again gives the same widths and sort state.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "HeaderHarness.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"

namespace mirelo::fuzz {

inline std::string RunCompanion(std::string_view input) {
    FormatChars chars;
    if (!TakeFormat(input, chars) || input.empty()) return {};
    int count = static_cast<unsigned char>(input[0]) % 12 + 1;
    input.remove_prefix(1);
    std::string header;
    for (int i = 0; i < count; ++i) {
        if (i) header += chars.delimiter;
        header += static_cast<char>('A' + i);
    }
    header += "\r\nx\r\n";
    const std::string csv = ScratchPath("c.csv");
    WriteWhole(csv, header);
    WriteWhole(ScratchPath("c.CSV1"), input);
    Table t;
    int columns = LoadFile(t, csv, chars, OneThread());
    if (columns <= 0) return {};
    TableSnapshot first = Snapshot(t);
    MIRELO_FUZZ_CHECK(first.saveFormat == 2, "a companion file beside it, but not the CSV + CSV1 variant");
    if (std::string problem = CheckSortState(first); !problem.empty()) return problem;
    for (int w : first.widths) MIRELO_FUZZ_CHECK(w > 10, "a width of 10 or less was applied");
    if (!Acceptable(chars)) return {};

    const std::string saved = ScratchPath("d.csv");
    SaveOptions options;
    options.sync = false;
    options.askDelimiterClash = false;
    MIRELO_FUZZ_CHECK(SaveFile(t, saved, chars, 2, options) == 0, "saving failed");
    Table back;
    MIRELO_FUZZ_CHECK(LoadFile(back, saved, chars, OneThread()) == columns,
                      "the saved file has another column count");
    TableSnapshot second = Snapshot(back);
    MIRELO_FUZZ_CHECK(second.saveFormat == 2, "the saved file is not read as CSV + CSV1");
    MIRELO_FUZZ_CHECK(second.widths == first.widths, "widths changed by saving");
    for (size_t k = 0; k < 3; ++k) {
        MIRELO_FUZZ_CHECK(second.sortColumns[k] == first.sortColumns[k], "sort keys changed by saving");
        if (first.sortColumns[k] >= 0)
            MIRELO_FUZZ_CHECK(second.sortKinds[k] == first.sortKinds[k], "sort kinds changed by saving");
    }
    if (first.sortColumns[0] >= 0)
        MIRELO_FUZZ_CHECK(second.descending == first.descending, "the direction changed by saving");
    return {};
}

}  // namespace mirelo::fuzz
