#pragma once
// Comparison kinds as the command line names them, one spelling list for --sort,
// --full-sort and --where: "date-dmy", "Date D-M-Y", "dmy", "DATE_DMY" and "4" all
// name the same kind. 0 when the text names none.
#include <cctype>
#include <string>
#include <string_view>

#include "engine/sort/SortKind.h"

namespace mirelo::cli {

inline int KindFromText(std::string_view text) {
    std::string k;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (k.size() == 1 && k[0] >= '1' && k[0] <= '9') return k[0] - '0';
    static const struct {
        const char* name;
        int kind;
    } names[] = {
        {"generic", kSortGeneric},    {"text", kSortGeneric},    {"casesensitive", kSortCaseSensitive},
        {"case", kSortCaseSensitive}, {"numeric", kSortNumeric}, {"number", kSortNumeric},
        {"datedmy", kSortDateDMY},    {"date", kSortDateDMY},    {"dmy", kSortDateDMY},
        {"datemdy", kSortDateMDY},    {"mdy", kSortDateMDY},     {"datemy", kSortDateMY},
        {"my", kSortDateMY},          {"timehms", kSortTime},    {"time", kSortTime},
        {"length", kSortLength},      {"auto", kSortAuto},
    };
    for (const auto& n : names)
        if (k == n.name) return n.kind;
    return 0;
}

}  // namespace mirelo::cli
