#pragma once
// Pasting text into a table (Paste Record(s), Paste from Text, Paste Column) and
// copying it back out, shared by the fuzzer and the test that replays its findings.
//
// Input: delimiter, header delimiter, quote (0 = none), a mode byte (paste kind,
// column count, whether the table is sorted and by which kind), then the pasted
// text. Checks: one record per pasted record (only a quoted field may span lines), each
// of the table's width, nothing of the table lost; a column paste changes no record
// count; and with a quote
// character, the records copied as text (or as records) paste back unchanged.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/edit/ClipboardCopy.h"
#include "engine/edit/ClipboardPaste.h"
#include "engine/edit/PasteParser.h"
#include "engine/table/LineSplit.h"

namespace mirelo::fuzz {

inline void MakePasteTable(Table& t, int columns) {
    std::vector<std::string> names;
    for (int c = 0; c < columns; ++c) names.push_back(std::string(1, static_cast<char>('A' + c)));
    t.CreateColumns(names);
    for (int r = 0; r < 3; ++r) {
        std::vector<std::string> fields;
        for (int c = 0; c < columns; ++c)
            fields.push_back(std::to_string(2 - r) + static_cast<char>('a' + c));
        std::vector<std::string_view> views(fields.begin(), fields.end());
        t.InsertRecord(r, views);
    }
}

inline std::string RunPaste(std::string_view input) {
    FormatChars chars;
    if (!TakeFormat(input, chars) || input.empty()) return {};
    unsigned mode = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    const PasteKind kind = static_cast<PasteKind>(mode % 3);
    const int columns = static_cast<int>(mode / 3 % 8) + 1;
    const bool sorted = mode / 24 % 2 == 1;

    Table t;
    MakePasteTable(t, columns);
    if (sorted) {
        SortingState keys;
        keys.columns[0] = columns - 1;
        keys.kinds[0] = static_cast<int>(mode / 48 % 9) + 1;
        t.SetSorting(keys);
    }
    t.SetLastClick(1, columns - 1);
    std::vector<std::vector<std::string>> before = Snapshot(t).records;
    const char separator = kind == PasteKind::Records ? '\t' : chars.delimiter;
    const std::vector<std::string_view> lines = SplitPasteLines(input);
    for (std::string_view l : lines)
        MIRELO_FUZZ_CHECK(l.find('\n') == std::string_view::npos && l.find('\r') == std::string_view::npos,
                          "a pasted line holds a line break");
    // Records may go on over lines inside quoted fields only.
    const std::vector<std::string_view> records =
        SplitPasteRecords(input, separator, chars.quote, static_cast<size_t>(columns));
    if (!MaySpanLines(separator, chars.quote))
        MIRELO_FUZZ_CHECK(records == lines, "records of unquoted text are not its lines");
    int result = PasteText(t, kind, chars, input);
    TableSnapshot after = Snapshot(t);
    for (const auto& r : after.records)
        MIRELO_FUZZ_CHECK(r.size() == static_cast<size_t>(columns), "a record of another width");
    if (kind == PasteKind::Column) {
        MIRELO_FUZZ_CHECK(after.records.size() == before.size(), "a column paste changed the record count");
        MIRELO_FUZZ_CHECK(result == static_cast<int>(std::min<size_t>(lines.size(), 2)),
                          "wrong count of changed fields");
        return {};
    }
    MIRELO_FUZZ_CHECK(result == static_cast<int>(records.size()), "not one record per pasted record");
    // The old records and the pasted ones, in whatever order a sort gave them.
    std::vector<std::vector<std::string>> want = before;
    std::vector<std::string> fields;
    for (std::string_view r : records) {
        SplitPasteFields(r, static_cast<size_t>(columns), separator, chars.quote, fields);
        want.push_back(fields);
    }
    std::vector<std::vector<std::string>> got = after.records;
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    MIRELO_FUZZ_CHECK(got == want, "records lost or changed by the paste");

    if (chars.quote == 0 || !Acceptable(chars) || chars.quote == separator) return {};
    t.SelectAll();
    std::string copied =
        BuildCopyText(t, kind == PasteKind::Records ? CopyKind::Records : CopyKind::Text, chars);
    Table back;
    back.CreateColumns(after.names);
    PasteText(back, kind, chars, copied);
    MIRELO_FUZZ_CHECK(Snapshot(back).records == after.records, "copied records paste back changed");
    return {};
}

}  // namespace mirelo::fuzz
