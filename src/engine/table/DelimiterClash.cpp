/*
 * Finds the texts that would read back different after saving without a quote character, and asks
 * the user about them. The two Find functions each hand their own test to Scan, which goes through
 * the column names first and then the records in parallel blocks. ConfirmDelimiterClashes passes
 * the counts and first positions to Ask. With a quote character set, nothing is scanned and
 * nothing is asked.
 */
#include "engine/table/DelimiterClash.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/base/Strings.h"
#include "engine/table/WriteRecords.h"

namespace mirelo {

namespace {

// Listed one by one, so the result depends on no locale and a negative char is no problem, as it
// would be for isspace.
bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The last column reads back without trailing white space and then without
// trailing delimiters; a delimiter inside it is harmless.
bool LastFieldMoves(std::string_view f, char delimiter) {
    while (!f.empty() && IsTrailingSpace(f.back())) f.remove_suffix(1);
    // With ';' as the delimiter, "a; " is trimmed to "a;" and moves, "a;b" does not, and a field
    // of blanks alone ends up empty and does not either.
    return !f.empty() && f.back() == delimiter;
}

// `moves(text, position, lastPosition, headerMoved)` for every name and field.
DelimiterClash Scan(const Table& table, const FormatChars& chars,
                    const std::function<bool(std::string_view, int, bool, bool)>& moves) {
    DelimiterClash clash;
    const int n = table.ColumnCount();
    for (int p = 0; p < n; ++p) {
        // (An empty name's blank is written so that it splits nothing.)
        std::string name = table.ColumnName(p);
        // A name is passed as not last and with headerMoved true, so a delimiter anywhere in it
        // counts, even in the last column.
        if (name == " " || !moves(name, p, false, true)) continue;
        if (clash.count++ == 0) {
            clash.firstRow = 0;
            clash.firstColumn = p + 1;
        }
    }
    // Settled before the tasks start, because they all read it: once the header splits
    // differently, a delimiter in a last field counts as well.
    const bool headerMoved = clash.count > 0;
    const std::vector<int>& order = table.ColumnOrder();
    const std::vector<Record>& records = table.Records();
    const bool originals = PlanLines(table, chars).originals;
    // Blocks of records are scanned side by side; the first clash is the first of
    // the earliest block that has one.
    constexpr size_t kBlock = 65536;
    // Rounded up: 65537 records make 2 blocks, the second holding a single record.
    const size_t blocks = (records.size() + kBlock - 1) / kBlock;
    std::vector<DelimiterClash> found(blocks);
    // Fewer than 262144 records stay on one thread. Each task writes only its own element of
    // `found`, but `moves` is called from several threads at once, so a test must not change
    // shared state.
    ParallelTasks(blocks, records.size() < 4 * kBlock ? 1 : DefaultThreads(), [&](size_t b) {
        DelimiterClash& c = found[b];
        size_t end = std::min(records.size(), (b + 1) * kBlock);
        for (size_t r = b * kBlock; r < end; ++r) {
            if (originals && records[r].HasOriginal()) continue;
            for (int p = 0; p < n; ++p) {
                // p is the display position; the order table turns it into the index of the field
                // in the record.
                std::string_view f = records[r].Field(static_cast<size_t>(order[static_cast<size_t>(p)]));
                if (!moves(f, p, p + 1 == n, headerMoved)) continue;
                if (c.count++ == 0) {
                    c.firstRow = static_cast<int>(r + 1);
                    c.firstColumn = p + 1;
                }
            }
        }
    });
    // Merged in block order, so the result does not depend on which task finished first. A clash
    // in the header has already made the count non-zero and keeps its position, row 0.
    for (const DelimiterClash& c : found) {
        if (c.count == 0) continue;
        if (clash.count == 0) {
            clash.firstRow = c.firstRow;
            clash.firstColumn = c.firstColumn;
        }
        clash.count += c.count;
    }
    return clash;
}

bool Ask(const Table& table, int textId, const DelimiterClash& clash) {
    if (clash.count == 0) return true;
    std::string text = StrFormat(Str(textId), clash.count, clash.firstRow, clash.firstColumn);
    return table.Messages().Message(text, Str(S_APP_NAME), MsgIcon::Warning, MsgButtons::YesNo,
                                    MsgAnswer::No) == MsgAnswer::Yes;
}

}  // namespace

DelimiterClash FindDelimiterClashes(const Table& table, const FormatChars& chars) {
    if (chars.quote != 0) return {};
    const char d = chars.delimiter;
    return Scan(table, chars, [d](std::string_view f, int, bool last, bool headerMoved) {
        if (f.find(d) == std::string_view::npos) return false;
        return !last || headerMoved || LastFieldMoves(f, d);
    });
}

DelimiterClash FindLineBreakClashes(const Table& table, const FormatChars& chars) {
    if (chars.quote != 0) return {};
    return Scan(table, chars, [](std::string_view f, int, bool, bool) {
        return f.find_first_of("\r\n") != std::string_view::npos;
    });
}

bool ConfirmDelimiterClashes(const Table& table, const FormatChars& chars) {
    // A "No" to the first question ends the check here: the second scan and its question are
    // skipped.
    return Ask(table, S_SAVE_DELIMITER_WARNING, FindDelimiterClashes(table, chars)) &&
           Ask(table, S_SAVE_LINE_BREAK_WARNING, FindLineBreakClashes(table, chars));
}

}  // namespace mirelo
