#pragma once
// The width commands: fit to name, fit to data, Exact Size, Left Align, Justify.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/table/Table.h"

namespace mirelo {

// Text width of a string in the table's font, in pixels. An empty function falls
// back to the table's own textWidth.
using TextMeasure = std::function<int(std::string_view)>;

// How the table's font measures whole columns quickly. `exact` measures any text
// and is called on the calling thread only. When `asciiAdds` is set, a text of
// printable ASCII characters (0x20 to 0x7E) measures as the sum of its
// characters' advances (`ascii64`, in 1/64 pixel) and of the kerning of each
// pair of neighbours (`kern64[first * 128 + second]`, none when empty), rounded
// half up to a pixel, unless it holds three neighbours marked in `whole3`
// (bit (a * 128 + b) * 128 + c: a ligature of three): the shell sets it only for
// a font it has checked to behave so.
struct FontWidths {
    TextMeasure exact;
    // Makes a measure like `exact` for the thread that calls it, so that texts to
    // be measured whole are measured on every core; empty: `exact` alone, on the
    // calling thread.
    std::function<TextMeasure()> threadMeasure;
    std::array<int32_t, 128> ascii64{};
    std::vector<int32_t> kern64;
    std::vector<bool> whole3;
    bool asciiAdds = false;
    // The table's text is UTF-8: the shown part of a long field never ends inside
    // a character.
    bool utf8 = false;
};

constexpr int kNamePadding = 20;
constexpr int kSortMarkPadding = 30;
// Room around the widest cell text when a column is fitted to its data.
constexpr int kDataPadding = 12;

bool IsSortKey(const Table& table, int column);
// Text width of the name + 20, + 30 more for one of the sort keys.
int NameWidth(const Table& table, int column, const TextMeasure& measure);
// The widest shown text (what a cell shows: at most 254 bytes) of the column's records + padding.
int DataWidth(const Table& table, int column, const TextMeasure& measure);

void FitColumnToName(Table& table, int column, const TextMeasure& measure);  // Column width: Name
void FitColumnToData(Table& table, int column, const TextMeasure& measure);  // Column width: Data
int DataWidth(const Table& table, int column, const FontWidths& widths);
void FitColumnToData(Table& table, int column, const FontWidths& widths);
void ExactSize(Table& table, const TextMeasure& measure);  // data, never below the name width
// The same on every core: each distinct text is measured once.
void ExactSize(Table& table, const FontWidths& widths);
// The widest of `texts` (each measured whole), 0 for none.
int WidestText(const std::vector<std::string_view>& texts, const FontWidths& widths);
void LeftAlign(Table& table, const TextMeasure& measure);  // every column to its name width
// Every column gets clientWidth / count (integer division).
void Justify(Table& table, int clientWidth);

}  // namespace mirelo
