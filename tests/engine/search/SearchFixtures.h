/*
 * Fills a table from literal rows and reads one column back as strings, so that a test can compare
 * a whole column in one expectation.
 */
#pragma once
// Small tables for the search tests.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/table/Table.h"

namespace mirelo::test {

inline void FillTable(Table& t, const std::vector<std::string>& columns,
                      std::initializer_list<std::initializer_list<std::string_view>> rows) {
    t.CreateColumns(columns);
    std::vector<Record> batch;
    for (auto row : rows) batch.emplace_back(row);
    t.AppendRecords(std::move(batch));
    t.MarkSaved();  // as a table just loaded
}

// The column is the stored index, whatever the display order. The texts are copies and stay valid
// when the table changes afterwards.
inline std::vector<std::string> ColumnTexts(const Table& t, int column) {
    std::vector<std::string> out;
    for (int i = 0; i < t.RecordCount(); ++i)
        out.emplace_back(t.RecordAt(i).Field(static_cast<size_t>(column)));
    return out;
}

inline std::vector<std::string> HiddenTexts(const Table& t, int column) {
    std::vector<std::string> out;
    for (const Record& r : t.HiddenRecords()) out.emplace_back(r.Field(static_cast<size_t>(column)));
    return out;
}

}  // namespace mirelo::test
