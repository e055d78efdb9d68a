#pragma once
// A column as --filter, --where and --replace name it: its name (exactly, then ignoring
// ASCII case) or its 1-based display position. The display position, or -1.
#include <cstdlib>
#include <string>

#include "engine/search/text/AsciiCase.h"
#include "engine/table/Table.h"

namespace mirelo::cli {

inline int ColumnArgumentPosition(const Table& t, const std::string& text) {
    for (int p = 0; p < t.ColumnCount(); ++p)
        if (t.ColumnName(p) == text) return p;
    for (int p = 0; p < t.ColumnCount(); ++p)
        if (EqualNoCase(t.ColumnName(p), text)) return p;
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 5) {
        const int p = std::atoi(text.c_str());
        if (p >= 1 && p <= t.ColumnCount()) return p - 1;
    }
    return -1;
}

}  // namespace mirelo::cli
