/*
 * Builds tables from plain strings and copies records or columns back out as strings, so that
 * tests can compare them with literals.
 */
#pragma once
// Small tables for the editing tests.
#include <string>
#include <vector>

#include "engine/table/Table.h"

namespace mirelo::test {

inline void FillTable(Table& t, const std::vector<std::string>& names,
                      const std::vector<std::vector<std::string>>& rows) {
    t.CreateColumns(names);
    for (const auto& row : rows) {
        std::vector<std::string_view> views(row.begin(), row.end());
        // Pads a short row with empty fields and drops any beyond the last column, so each record
        // has one field per column.
        views.resize(names.size());
        t.InsertRecord(t.RecordCount(), views);
    }
    t.SetTableReady(true);
    t.MarkSaved();  // as a table just loaded
}

inline std::vector<std::string> Fields(const Record& r) {
    std::vector<std::string> out;
    for (std::string_view f : r.Fields()) out.emplace_back(f);
    return out;
}

inline std::vector<std::string> ColumnValues(const Table& t, int column) {
    std::vector<std::string> out;
    for (const Record& r : t.Records()) out.emplace_back(r.Field(static_cast<size_t>(column)));
    return out;
}

}  // namespace mirelo::test
