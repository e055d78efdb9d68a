#pragma once
// A small table for the print tests: named columns of given screen widths and
// rows whose fields read "r<row>c<column index>".
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/print/TablePrinter.h"
#include "engine/table/Table.h"

namespace mirelo::test {

inline void FillTable(Table& t, const std::vector<std::string>& names, const std::vector<int>& widths,
                      int rows) {
    t.CreateColumns(names);
    for (size_t c = 0; c < widths.size(); ++c) t.SetColumnWidth(static_cast<int>(c), widths[c]);
    std::vector<Record> batch;
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> fields;
        for (size_t c = 0; c < names.size(); ++c)
            fields.push_back("r" + std::to_string(r) + "c" + std::to_string(c));
        batch.emplace_back(std::span<const std::string>(fields));
    }
    t.AppendRecords(std::move(batch));
    t.MarkSaved();  // as a table just loaded
}

// 5 March 2026, so that titles carry a known date.
inline PrintRequest FixedRequest(std::string title = "data.csv") {
    PrintRequest r;
    r.documentTitle = std::move(title);
    r.today = [] {
        std::tm d{};
        d.tm_year = 126;
        d.tm_mon = 2;
        d.tm_mday = 5;
        return d;
    };
    return r;
}

}  // namespace mirelo::test
