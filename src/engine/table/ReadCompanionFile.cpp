/*
 * Reads the saved widths and sort keys of a CSV file into the caller's state, which ReadHeader
 * then applies to the table. Both lines are split at each delimiter with no regard to quotes, and
 * entry i belongs to column i; entries past the column count are ignored. A file that ends early
 * leaves the rest of the state as it came in.
 */
#include "engine/table/ReadCompanionFile.h"

#include <string_view>

#include "engine/table/CompanionFile.h"
#include "engine/table/CsvSource.h"
#include "engine/table/ParseNumber.h"

namespace mirelo {

namespace {

// Every delimiter splits: an empty text between two is an empty token.
std::vector<std::string_view> SplitAll(std::string_view line, char delimiter) {
    std::vector<std::string_view> tokens;
    size_t start = 0;
    for (;;) {
        size_t d = line.find(delimiter, start);
        if (d == std::string_view::npos) {
            tokens.push_back(line.substr(start));
            return tokens;
        }
        tokens.push_back(line.substr(start, d - start));
        start = d + 1;
    }
}

}  // namespace

int ReadCompanionFile(const std::string& csvPath, const FormatChars& chars, int columnCount,
                      CompanionState& state) {
    if (csvPath.empty()) return -9;
    if (columnCount < 0) columnCount = 0;
    // Sized before the file is looked for, so the width writes below stay in range and a caller
    // that gets -1 still has an entry per column.
    if (state.widths.size() < static_cast<size_t>(columnCount))
        state.widths.resize(static_cast<size_t>(columnCount), 0);
    std::string path = FindCompanionFile(csvPath);
    if (path.empty()) return -1;
    CsvSource source;
    SilentMessages quiet;  // a companion file that cannot be read counts as missing
    if (source.Open(path, quiet) != 0) return -1;

    std::string_view line;
    if (!source.ReadLine(line)) return 1;
    std::vector<std::string_view> tokens = SplitAll(line, chars.delimiter);
    for (size_t i = 0; i < tokens.size() && i < static_cast<size_t>(columnCount); ++i)
        state.widths[i] = ParseInt16(tokens[i]);

    if (!source.ReadLine(line)) return 2;
    tokens = SplitAll(line, chars.delimiter);
    for (size_t i = 0; i < tokens.size() && i < static_cast<size_t>(columnCount); ++i) {
        std::string_view entry = tokens[i];
        size_t h = entry.find(chars.headerDelimiter);
        // With '|' as header delimiter, "1|-3" at index 4 gives key 1 and kind -3: column 4 sorts
        // first, descending, by kind 3.
        int key = ParseInt16(entry.substr(0, h));
        int kind = 0;
        if (h != std::string_view::npos) {
            std::string_view rest = entry.substr(h + 1);
            kind = ParseInt16(rest.substr(0, rest.find(chars.headerDelimiter)));
        }
        if (key >= 1 && key <= 3) state.sortColumns[static_cast<size_t>(key - 1)] = static_cast<int>(i);
        // A kind of 0 or beyond 9 leaves kind and direction as they were, though the column is
        // already taken as key.
        int absKind = kind < 0 ? -kind : kind;
        if (absKind >= 1 && absKind <= 9) {
            if (key == 1) {
                state.descending = kind < 0;
                state.sortKinds[0] = absKind;
            } else if (key == 2 || key == 3) {
                state.sortKinds[static_cast<size_t>(key - 1)] = absKind;
            }
        }
    }
    return 0;
}

}  // namespace mirelo
