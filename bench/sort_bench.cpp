// Times the sorting engine on a table file: each kind on a fitting column, a
// three-key sort and Full Sort, one line per figure.
// usage: sort_bench FILE [--repeat N] [--only TEXT] [--threads N]
// (--only: the figures whose label starts so; --threads: at most N threads)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/sort/CompareRecords.h"
#include "engine/sort/SortCommands.h"
#include "engine/sort/SortOrder.h"
#include "engine/sort/SortState.h"
#include "engine/table/LineSplit.h"
#include "engine/table/Table.h"
#if __has_include("engine/table/LoadFile.h")
#include "BenchMeasure.h"
#include "engine/table/LoadFile.h"
// Decides which ReadTable is compiled: the thin wrapper around LoadFile, or the line splitter
// below when that header is absent. Callers treat a result of 0 or less as failure with either
// one.
#define MIRELO_HAVE_LOADFILE 1
#endif

using namespace mirelo;

using namespace mirelo::bench;

namespace {

#ifndef MIRELO_HAVE_LOADFILE
// Stand-in loader: splits each line into the columns and packs the fields of all
// records into one arena, the way a loaded table borrows its file buffer.
int ReadTable(Table& table, const std::string& path) {
    // Binary mode keeps the bytes as they are on every platform; nextLine deals with the carriage
    // returns itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t pos = 0;
    // Hands out the next line as a view into text, without its line ending, and returns false at
    // the end. For "a;b\r\nc" it gives "a;b" and moves pos to 5, then gives "c" although no
    // newline follows. The views are valid only while text stays unchanged.
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) return false;
        size_t e = text.find('\n', pos);
        if (e == std::string::npos) e = text.size();
        size_t end = e;
        // The test against pos keeps an empty line from looking at a character that belongs to the
        // line before.
        if (end > pos && text[end - 1] == '\r') --end;
        line = std::string_view(text).substr(pos, end - pos);
        pos = e + 1;
        return true;
    };
    std::string_view line;
    // The first line must exist, because it names the columns and so fixes how many fields a
    // record has.
    if (!nextLine(line)) return -1;
    std::vector<std::string> names = SplitLine(line, ';', 0);
    table.CreateColumns(names);
    const size_t n = names.size();
    auto bytes = std::make_shared<std::string>();
    // Only saves regrowth. Correctness does not depend on it, since pointers into the arena are
    // first taken after the reading loop, when it has stopped moving.
    bytes->reserve(text.size());
    auto ends = std::make_shared<std::vector<uint32_t>>();
    // Holds two numbers per record: where its entries begin in ends, then where its text begins in
    // bytes. They are offsets because both buffers may move while they grow.
    std::vector<size_t> starts;
    std::vector<std::string> fields;
    while (nextLine(line)) {
        if (line.empty()) continue;
        SplitToColumns(line, fields, n, ';', 0);
        // With two columns, the lines "ab;c" and "d;ef" give bytes "abcdef", ends 2, 3, 1, 3 and
        // starts 0, 0, 2, 3.
        starts.push_back(ends->size());
        const size_t base = bytes->size();
        for (const std::string& f : fields) {
            bytes->append(f);
            // End positions count from the record's own start, so 32 bits are enough even when the
            // whole arena is larger than 4 GB.
            ends->push_back(static_cast<uint32_t>(bytes->size() - base));
        }
        starts.push_back(base);
    }
    std::vector<Record> records;
    records.reserve(starts.size() / 2);
    // Walks the pairs in starts. Each record is told it has n fields, so the loop above must have
    // stored exactly n end positions for it.
    for (size_t i = 0; i < starts.size(); i += 2)
        records.push_back(Record::Borrowed(bytes->data() + starts[i + 1], ends->data() + starts[i],
                                           static_cast<uint32_t>(n), false));
    // The records only point into these two buffers. Sharing ownership with the table keeps them
    // alive after this function returns; without it the pointers would dangle.
    table.KeepAlive(bytes);
    table.KeepAlive(ends);
    table.AppendRecords(std::move(records));
    return static_cast<int>(n);
}
#else
int ReadTable(Table& table, const std::string& path) { return LoadFile(table, path, FormatChars{}); }
#endif

// Comparing neighbours is enough for a consistent ordering. Equal neighbours pass, and a table
// with no record or just one counts as sorted.
bool InOrder(const Table& t, const SortSpec& sortSpec) {
    for (int i = 1; i < t.RecordCount(); ++i)
        if (CompareRecords(t.RecordAt(i - 1), t.RecordAt(i), sortSpec) > 0) return false;
    return true;
}

// Searches by display position but returns the column index, which is what the sort calls take.
// The two can differ, so the result must not be used as a position. A missing name gives -1.
int ColumnNamed(const Table& t, const char* name) {
    for (int p = 0; p < t.ColumnCount(); ++p)
        if (t.ColumnName(p) == name) return t.DisplayToColumnIndex(p);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sort_bench FILE [--repeat N] [--only TEXT] [--threads N]\n");
        return 2;
    }
    int repeat = 1;
    std::string only;
    for (int i = 2; i < argc; ++i) {
        // An option needs a value after it, which the ++i consumes. An option standing last
        // without one is skipped silently, as is an unknown argument. A repeat count below 1 is
        // raised to 1, so each figure is measured at least once.
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            SortThreadLimit() = static_cast<unsigned>(std::max(0, std::atoi(argv[++i])));
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: "Auto" picks both Auto lines, while "dates" picks none.
    auto wanted = [&](const char* label) { return only.empty() || std::string(label).rfind(only, 0) == 0; };
    Table table;
    auto t0 = std::chrono::steady_clock::now();
    if (ReadTable(table, argv[1]) <= 0) {
        std::fprintf(stderr, "sort_bench: cannot read %s\n", argv[1]);
        return 1;
    }
    std::printf("# %s: %d records, %d columns, read in %.2f s\n", argv[1], table.RecordCount(),
                table.ColumnCount(), Seconds(t0));

    struct Case {
        const char* label;
        const char* column;
        int kind;
    };
    const Case cases[] = {
        {"Generic", "Name", kSortGeneric},    {"Case Sensitive", "Note", kSortCaseSensitive},
        {"Numeric", "Amount", kSortNumeric},  {"Date D-M-Y", "Date", kSortDateDMY},
        {"Date M-D-Y", "Date", kSortDateMDY}, {"Date M-Y", "Date", kSortDateMY},
        {"Time H:M:S", "Time", kSortTime},    {"Length", "Note", kSortLength},
        {"Auto (dates)", "Date", kSortAuto},  {"Auto (numbers)", "Score", kSortAuto},
    };
    const int id = ColumnNamed(table, "Id");
    // Relies on the ids ascending in the file. Without an Id column it does nothing, and a round
    // then starts from the order the previous sort left.
    auto restore = [&] {  // back to the file's order, untimed
        if (id >= 0) ChangeSort(table, SortOp::Replace, id, kSortNumeric, 1);
    };
    bool allSorted = true;
    std::printf("%-28s %-10s %10s  %9s  %9s\n", "# sort", "column", "records", "total", "order");
    // Prints one line and remembers any failed order check, which later sets the exit status.
    auto report = [&](const char* label, const char* column, double best, double order, bool ok) {
        std::printf("%-28s %-10s %10d  %7.3f s  %7.3f s%s\n", label, column, table.RecordCount(), best, order,
                    ok ? "" : "  NOT SORTED");
        allSorted = allSorted && ok;
    };
    for (const Case& c : cases) {
        const int col = ColumnNamed(table, c.column);
        // A file without the column simply lacks that figure; this is not treated as an error.
        if (col < 0 || !wanted(c.label)) continue;
        double best = 1e9, order = 1e9;
        for (int r = 0; r < repeat; ++r) {
            restore();
            // The order alone (keys and merge sort), then the whole command.
            SortSpec sortSpec;
            sortSpec.columns[0] = static_cast<int16_t>(col);
            sortSpec.kinds[0] = static_cast<int16_t>(c.kind);
            auto t = std::chrono::steady_clock::now();
            // The result is a list of indices that is not applied to the table, so ChangeSort
            // below still has the full sort to do from the same starting order.
            std::vector<uint32_t> o = SortOrder(table.Records(), sortSpec);
            order = std::min(order, Seconds(t));
            o = {};
            t = std::chrono::steady_clock::now();
            ChangeSort(table, SortOp::Replace, col, c.kind, 1);
            best = std::min(best, Seconds(t));
        }
        // Checks the table as the last round left it, outside the timing, against the sort the
        // table itself says is in force.
        report(c.label, c.column, best, order, InOrder(table, CurrentSortSpec(table)));
    }
    // Three keys: Category, City, Amount descending.
    {
        const int cat = ColumnNamed(table, "Category"), city = ColumnNamed(table, "City"),
                  amount = ColumnNamed(table, "Amount");
        if (cat >= 0 && city >= 0 && amount >= 0 && wanted("3 keys")) {
            double best = 1e9, order = 1e9;
            for (int r = 0; r < repeat; ++r) {
                restore();
                // The same sort is described twice: by hand in s3 for the order alone, and through
                // ApplySortState, which fills the SortSpec for SortTable. Change both together, or
                // the two figures will measure different sorts.
                SortSpec s3;
                s3.columns[0] = static_cast<int16_t>(cat), s3.columns[1] = static_cast<int16_t>(city),
                s3.columns[2] = static_cast<int16_t>(amount);
                s3.kinds[2] = kSortNumeric;
                s3.descending = 1;
                auto t0 = std::chrono::steady_clock::now();
                std::vector<uint32_t> o = SortOrder(table.Records(), s3);
                order = std::min(order, Seconds(t0));
                o = {};
                const std::array<int, 3> kinds{kSortGeneric, kSortGeneric, kSortNumeric};
                // The clock starts before ApplySortState, so the total includes setting up the
                // sort state as well as sorting.
                auto t = std::chrono::steady_clock::now();
                SortSpec sortSpec;
                ApplySortState(table, SortKeys{cat, city, amount}, -1, &sortSpec, &kinds);
                SortTable(table, sortSpec);
                best = std::min(best, Seconds(t));
            }
            report("3 keys (Cat,City,Amount)", "desc", best, order, InOrder(table, CurrentSortSpec(table)));
        }
    }
    // Full Sort over every column, then without the unique Id column (so the
    // later columns decide).
    for (int withId = 1; withId >= 0; --withId) {
        // The name tested is the same for both passes, so a mismatch ends the loop instead of
        // skipping one pass.
        if (!wanted("Full Sort")) break;
        double best = 1e9, order = 1e9;
        for (int r = 0; r < repeat; ++r) {
            restore();
            std::vector<int> columns;
            for (int c = 0; c < table.ColumnCount(); ++c)
                if (withId || c != id) columns.push_back(c);
            auto t = std::chrono::steady_clock::now();
            // Takes its columns as an explicit list, whereas FullSort below goes by the table's
            // export flags. Both must leave out the same column for the figures to belong
            // together.
            std::vector<uint32_t> o = MaskedSortOrder(table.Records(), columns, false);
            order = std::min(order, Seconds(t));
            o = {};
            t = std::chrono::steady_clock::now();
            if (withId) {
                FullSortCommand(table);
            } else {
                // Turns every flag on first, so nothing from an earlier setting remains, then
                // takes Id out.
                ColumnFlags all;
                all.fill(true);
                table.SetExportColumnFlags(all);
                // The flags are addressed by display position while id is a column index, hence
                // the conversion.
                table.SetExportColumnFlag(table.ColumnIndexToDisplayPosition(id), false);
                FullSort(table, false);
            }
            best = std::min(best, Seconds(t));
        }
        // Derived from the flags the table holds after sorting, so the check below compares the
        // same columns as the sort did.
        std::vector<bool> flags = MaskedColumnFlags(table, table.ExportColumnFlags());
        bool ok = true;
        // Stops at the first pair out of order. Equal neighbours are allowed, which matters once
        // the unique Id is left out.
        for (int i = 1; i < table.RecordCount() && ok; ++i)
            ok = CompareMaskedFields(table.RecordAt(i - 1), table.RecordAt(i), table.ColumnCount(), false,
                                     flags) <= 0;
        report(withId ? "Full Sort (all columns)" : "Full Sort (all but Id)", "", best, order, ok);
    }
    // Only a wrong order makes the status 1 here. The times are for reading and have no limit to
    // meet.
    return allSorted ? 0 : 1;
}
