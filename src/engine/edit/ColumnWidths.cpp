/*
 * Works out column widths from names and field data and sets them on the table. Data widths go
 * through Widest, which sums character advances on several threads and has a text measured whole
 * where a sum will not do. The overloads taking a TextMeasure wrap it in a FontWidths and call the
 * others. ExactSize, LeftAlign and Justify treat every column inside one Step.
 */
#include "engine/edit/ColumnWidths.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Parallel.h"

namespace mirelo {

namespace {

constexpr size_t kShownChars = 254;

int Measure(const Table& t, const TextMeasure& measure, std::string_view text) {
    // The caller's measure comes first, then the table's own; with neither, 10 bytes count as 70.
    if (measure) return measure(text);
    if (t.textWidth) return t.textWidth(text);
    return static_cast<int>(text.size()) * 7;  // no font: an average glyph
}

bool Valid(const Table& t, int c) { return c >= 0 && c < t.ColumnCount(); }

// What a cell shows of a field: its first 254 bytes, in UTF-8 without the part of
// a character they would cut.
std::string_view Shown(std::string_view field, bool utf8) {
    if (field.size() <= kShownChars) return field;
    size_t n = kShownChars;
    // If a two-byte character fills bytes 253 and 254, field[254] is a continuation byte, so n
    // drops to 253 and the whole character is left out. Reading field[n] is in range because the
    // field is longer than 254 here.
    if (utf8)
        while (n > 0 && (static_cast<unsigned char>(field[n]) & 0xC0) == 0x80) --n;
    return field.substr(0, n);
}

// Advances of every byte value; a byte outside printable ASCII costs so much that
// the sum tells its text must be measured whole.
constexpr int64_t kWhole = int64_t{1} << 40;

// Keeps pointers into the FontWidths it was built from, which must therefore outlive it. Without
// `asciiAdds` every byte keeps the kWhole advance, so any text but an empty one has to be measured
// whole.
struct AdvanceTable {
    explicit AdvanceTable(const FontWidths& w) {
        advance.fill(kWhole);
        if (!w.asciiAdds) return;
        for (int c = 0x20; c < 0x7F; ++c) advance[static_cast<size_t>(c)] = w.ascii64[static_cast<size_t>(c)];
        // Width indexes these tables without bounds checks, so a table of another size is not
        // used. The triples count only together with the pairs.
        if (w.kern64.size() == 128 * 128) kern = w.kern64.data();
        if (kern && w.whole3.size() == 128 * 128 * 128) whole3 = &w.whole3;
    }
    // The width, or -1 when the text must be measured whole.
    int Width(std::string_view s) const {
        int64_t sum = 0;
        if (kern) {
            unsigned before = 0, prev = 0;  // none yet: row 0 of the pairs is all zero
            int32_t prevKern = 0;
            for (char ch : s) {
                const unsigned c = static_cast<unsigned char>(ch);
                sum += advance[c];
                // This must come before the lookup, since a byte of 128 or more would reach past
                // its row of the pair table.
                if (c >= 128) return -1;
                const int32_t k = kern[prev * 128 + c];
                // Adjusting pair by pair is given up when two adjoining pairs both kern and their
                // triple is marked.
                if (k != 0 && prevKern != 0 && whole3 && (*whole3)[(before * 128 + prev) * 128 + c])
                    return -1;
                sum += k;
                before = prev;
                prev = c;
                prevKern = k;
            }
        } else {
            for (char c : s) sum += advance[static_cast<unsigned char>(c)];
        }
        // Advances are in 64ths, and adding 32 rounds to the nearest unit: a sum of 1000 gives
        // 1032 >> 6 = 16.
        return sum >= kWhole ? -1 : static_cast<int>((sum + 32) >> 6);
    }
    std::array<int64_t, 256> advance{};
    const int32_t* kern = nullptr;
    const std::vector<bool>* whole3 = nullptr;
};

// The widest of n texts: the plain ones summed on every core; every other
// distinct one measured once, whole: on the thread that meets it when the shell
// can measure on other threads, else on the calling thread.
template <class Text>
int Widest(size_t n, const FontWidths& widths, const Table* table, Text text) {
    const AdvanceTable advances(widths);
    const bool threaded = widths.exact && widths.threadMeasure;
    const unsigned count = ThreadsFor(n, 16384);
    struct Scan {
        int widest = 0;
        std::unordered_set<std::string_view> whole;
    };
    // Each thread writes only to its own Scan, so no lock is needed.
    std::vector<Scan> scans(count);
    RunOnThreads(count, [&](unsigned t) {
        Scan& scan = scans[t];
        TextMeasure own;  // made when the first text to measure whole comes
        // The slices meet without gap or overlap: 10 texts on 3 threads give 0 to 3, 3 to 6 and 6
        // to 10, each end excluded.
        const size_t end = n * (t + 1) / count;
        for (size_t i = n * t / count; i < end; ++i) {
            // The sets keep this view without copying the text, so what it points to must stay
            // unchanged until Widest returns.
            const std::string_view s = text(i);
            const int w = advances.Width(s);
            if (w >= 0) {
                scan.widest = std::max(scan.widest, w);
            } else if (scan.whole.insert(s).second && threaded) {
                // The insert comes first in the condition, so a text is noted for the later pass
                // even when threads cannot measure. A repeat fails to insert and is skipped,
                // though two threads may each measure the same text once.
                if (!own) own = widths.threadMeasure();
                scan.widest = std::max(scan.widest, own(s));
            }
        }
    });
    int widest = 0;
    for (const Scan& scan : scans) widest = std::max(widest, scan.widest);
    if (threaded) return widest;
    // Merging the sets drops texts that several threads met, so each is measured once below.
    std::unordered_set<std::string_view> whole;
    for (Scan& scan : scans) {
        if (whole.empty())
            whole.swap(scan.whole);
        else
            whole.insert(scan.whole.begin(), scan.whole.end());
    }
    // WidestText passes no table, so without an exact measure it falls to 7 per byte.
    for (std::string_view s : whole)
        widest = std::max(widest, widths.exact                ? widths.exact(s)
                                  : table && table->textWidth ? table->textWidth(s)
                                                              : static_cast<int>(s.size()) * 7);
    return widest;
}

}  // namespace

bool IsSortKey(const Table& table, int column) {
    // The sort columns use -1 for an unused place, so a column of -1 must not reach the search,
    // where it could match.
    return column >= 0 && std::find(table.SortColumns().begin(), table.SortColumns().end(), column) !=
                              table.SortColumns().end();
}

int NameWidth(const Table& table, int column, const TextMeasure& measure) {
    if (!Valid(table, column)) return 0;
    int w = Measure(table, measure, table.ColumnAt(column).name) + kNamePadding;
    // A sort key needs room for its mark, so the same name gives a different width once the column
    // joins or leaves the sort.
    return IsSortKey(table, column) ? w + kSortMarkPadding : w;
}

int DataWidth(const Table& table, int column, const TextMeasure& measure) {
    FontWidths widths;
    widths.exact = measure;
    return DataWidth(table, column, widths);
}

int DataWidth(const Table& table, int column, const FontWidths& widths) {
    if (!Valid(table, column)) return 0;
    const size_t c = static_cast<size_t>(column);
    // Several threads read these records at once through the callback below, so nothing may change
    // them meanwhile. A table without records yields just the padding.
    const std::vector<Record>& records = table.Records();
    return Widest(records.size(), widths, &table,
                  [&](size_t i) { return Shown(records[i].Field(c), widths.utf8); }) +
           kDataPadding;
}

void FitColumnToName(Table& table, int column, const TextMeasure& measure) {
    if (Valid(table, column)) table.SetColumnWidth(column, NameWidth(table, column, measure));
}

void FitColumnToData(Table& table, int column, const TextMeasure& measure) {
    if (Valid(table, column)) table.SetColumnWidth(column, DataWidth(table, column, measure));
}

void FitColumnToData(Table& table, int column, const FontWidths& widths) {
    if (Valid(table, column)) table.SetColumnWidth(column, DataWidth(table, column, widths));
}

void ExactSize(Table& table, const TextMeasure& measure) {
    FontWidths widths;
    widths.exact = measure;
    ExactSize(table, widths);
}

void ExactSize(Table& table, const FontWidths& widths) {
    Table::Step step(table);
    for (int p = 0; p < table.ColumnCount(); ++p) {
        const int c = table.DisplayToColumnIndex(p);
        // The name is measured with `widths.exact`; if that is empty, Measure falls back to the
        // table's own function.
        table.SetColumnWidth(c, std::max(DataWidth(table, c, widths), NameWidth(table, c, widths.exact)));
    }
}

// The result carries no padding, unlike DataWidth.
int WidestText(const std::vector<std::string_view>& texts, const FontWidths& widths) {
    return Widest(texts.size(), widths, nullptr, [&](size_t i) { return texts[i]; });
}

// Field data plays no part here; the names and the sort mark alone decide the widths.
void LeftAlign(Table& table, const TextMeasure& measure) {
    Table::Step step(table);
    for (int p = 0; p < table.ColumnCount(); ++p)
        FitColumnToName(table, table.DisplayToColumnIndex(p), measure);
}

void Justify(Table& table, int clientWidth) {
    Table::Step step(table);
    const int n = table.ColumnCount();
    if (n == 0) return;
    // The division drops the remainder: 1000 over 3 columns gives 333 each and leaves 1 unused.
    // The test above keeps it from dividing by zero.
    const int w = clientWidth / n;
    for (int c = 0; c < n; ++c) table.SetColumnWidth(c, w);
}

}  // namespace mirelo
