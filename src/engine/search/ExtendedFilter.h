#pragma once
// The conditions of the extended filter and the report: up to three, joined by
// AND/OR strictly left to right, ((1 join1 2) join2 3).
#include <array>
#include <string>
#include <string_view>

#include "engine/search/text/TextMatcher.h"
#include "engine/table/Table.h"

namespace mirelo {

// Codes are kept as they are: a new operator goes at the end.
enum class FilterOperator { StartWith = 0, Equal = 1, Include = 2, Greater = 3, Smaller = 4, Matches = 5 };
constexpr int kFilterOperatorCount = 6;

// A condition's column "none": any value not below the column count.
constexpr int kNoColumn = MAX_COLUMNS;

struct FilterCondition {
    int column = kNoColumn;
    bool negate = false;
    FilterOperator op = FilterOperator::StartWith;
    std::string text;
    int kind = 1;  // SortKind code; 2 (Case Sensitive) also decides Start with, Include and Matches
};

struct ExtendedFilterSettings {
    ExtendedFilterSettings() { conditions[0].column = 0; }
    std::array<FilterCondition, 3> conditions;
    std::array<bool, 2> joinAnd{true, true};  // false: OR
    bool newDocument = false;                 // Report only
    bool refine = false;                      // Extended Filter only
    bool utf8 = true;                         // the table's text encoding, for "Matches"
};

// The list text of an operator ("Start with" ... "Matches").
const char* FilterOperatorText(FilterOperator op);

// One condition on a record (field = the condition's column of R).
bool TestCondition(const FilterCondition& c, const Record& r, bool utf8 = true);

// All conditions on a record. Condition 2 (and so 3) takes part only when its
// column is a column of the record; condition 3 only when condition 2 does.
bool TestRecord(const ExtendedFilterSettings& s, const Record& r);

// The same tests with the texts folded once, for the walk over a whole table.
class PreparedConditions {
public:
    explicit PreparedConditions(const ExtendedFilterSettings& s, int columnCount);
    bool Test(const Record& r) const;
    // Fields a "Matches" expression gave up on at its step limit.
    uint64_t LimitHits() const;

private:
    struct Prepared {
        FilterCondition condition;
        TextMatcher text;
        bool Test(const Record& r) const;
    };
    std::array<Prepared, 3> prepared_;
    int used_ = 1;
    std::array<bool, 2> joinAnd_{true, true};
};

}  // namespace mirelo
