#include "engine/edit/ColumnWidths.h"

#include <algorithm>

namespace mirelo {

namespace {

constexpr size_t kShownChars = 254;

int Measure(const Table& t, const TextMeasure& measure, std::string_view text) {
    if (measure) return measure(text);
    if (t.textWidth) return t.textWidth(text);
    return static_cast<int>(text.size()) * 7;  // no font: an average glyph
}

bool Valid(const Table& t, int c) { return c >= 0 && c < t.ColumnCount(); }

}  // namespace

bool IsSortKey(const Table& table, int column) {
    return column >= 0 && std::find(table.SortColumns().begin(), table.SortColumns().end(), column) !=
                              table.SortColumns().end();
}

int NameWidth(const Table& table, int column, const TextMeasure& measure) {
    if (!Valid(table, column)) return 0;
    int w = Measure(table, measure, table.ColumnAt(column).name) + kNamePadding;
    return IsSortKey(table, column) ? w + kSortMarkPadding : w;
}

int DataWidth(const Table& table, int column, const TextMeasure& measure) {
    if (!Valid(table, column)) return 0;
    const size_t c = static_cast<size_t>(column);
    int widest = 0;
    for (const Record& r : table.Records())
        widest = std::max(widest, Measure(table, measure, r.Field(c).substr(0, kShownChars)));
    return widest + kDataPadding;
}

void FitColumnToName(Table& table, int column, const TextMeasure& measure) {
    if (Valid(table, column)) table.SetColumnWidth(column, NameWidth(table, column, measure));
}

void FitColumnToData(Table& table, int column, const TextMeasure& measure) {
    if (Valid(table, column)) table.SetColumnWidth(column, DataWidth(table, column, measure));
}

void ExactSize(Table& table, const TextMeasure& measure) {
    Table::Step step(table);
    for (int p = 0; p < table.ColumnCount(); ++p) {
        int c = table.DisplayToColumnIndex(p);
        table.SetColumnWidth(c, std::max(DataWidth(table, c, measure), NameWidth(table, c, measure)));
    }
}

void LeftAlign(Table& table, const TextMeasure& measure) {
    Table::Step step(table);
    for (int p = 0; p < table.ColumnCount(); ++p)
        FitColumnToName(table, table.DisplayToColumnIndex(p), measure);
}

void Justify(Table& table, int clientWidth) {
    Table::Step step(table);
    const int n = table.ColumnCount();
    if (n == 0) return;
    const int w = clientWidth / n;
    for (int c = 0; c < n; ++c) table.SetColumnWidth(c, w);
}

}  // namespace mirelo
