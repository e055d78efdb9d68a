#pragma once
// The width commands: fit to name, fit to data, Exact Size, Left Align, Justify.
#include <functional>
#include <string_view>

#include "engine/table/Table.h"

namespace mirelo {

// Text width of a string in the table's font, in pixels. An empty function falls
// back to the table's own textWidth.
using TextMeasure = std::function<int(std::string_view)>;

constexpr int kNamePadding = 20;
constexpr int kSortMarkPadding = 30;
// Room around the widest cell text when a column is fitted to its data.
constexpr int kDataPadding = 12;

bool IsSortKey(const Table& table, int column);
// Text width of the name + 20, + 30 more for one of the sort keys.
int NameWidth(const Table& table, int column, const TextMeasure& measure);
// The widest shown text (at most 254 characters) of the column's records + padding.
int DataWidth(const Table& table, int column, const TextMeasure& measure);

void FitColumnToName(Table& table, int column, const TextMeasure& measure);  // Column width: Name
void FitColumnToData(Table& table, int column, const TextMeasure& measure);  // Column width: Data
void ExactSize(Table& table, const TextMeasure& measure);  // data, never below the name width
void LeftAlign(Table& table, const TextMeasure& measure);  // every column to its name width
// Every column gets clientWidth / count (integer division).
void Justify(Table& table, int clientWidth);

}  // namespace mirelo
