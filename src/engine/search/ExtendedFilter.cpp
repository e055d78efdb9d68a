/*
 * Tests a record against up to three conditions, by two paths. TestRecord builds a matcher for
 * each text condition it tests, while PreparedConditions builds its matchers once and reuses them
 * for every record. On both paths FieldOf fetches the field, text operators go to TextMatcher, the
 * others go to Compared, and negate is applied last. UsedConditions settles beforehand how many
 * conditions take part.
 */
#include "engine/search/ExtendedFilter.h"

#include "engine/base/Strings.h"
#include "engine/search/MatcherChoice.h"
#include "engine/sort/CompareByKind.h"

namespace mirelo {
namespace {

std::string_view FieldOf(const Record& r, int column) {
    // A column outside the record gives an empty field, so the condition is still tested, on empty
    // text.
    if (column < 0 || static_cast<size_t>(column) >= r.size()) return {};
    return r.Field(static_cast<size_t>(column));
}

bool Compared(const FilterCondition& c, std::string_view f) {
    // A kind outside 1 to 9 counts as a tie: Equal then holds for any field, Greater and Smaller
    // for none.
    const int r = (c.kind >= 1 && c.kind <= 9) ? CompareByKind(c.kind, f, c.text) : 0;
    switch (c.op) {
        case FilterOperator::Equal:
            return r == 0;
        case FilterOperator::Greater:
            return r > 0;
        case FilterOperator::Smaller:
            return r < 0;
        default:
            return false;
    }
}

bool Join(bool a, bool b, bool isAnd) { return isAnd ? (a && b) : (a || b); }

int UsedConditions(const ExtendedFilterSettings& s, int columnCount) {
    // Condition 1 counts whatever its column is. With columns 0, kNoColumn and 4 the result is 1:
    // the gap also drops condition 3.
    if (s.conditions[1].column < 0 || s.conditions[1].column >= columnCount) return 1;
    if (s.conditions[2].column < 0 || s.conditions[2].column >= columnCount) return 2;
    return 3;
}

}  // namespace

const char* FilterOperatorText(FilterOperator op) {
    switch (op) {
        case FilterOperator::StartWith:
            return Str(S_OP_START_WITH);
        case FilterOperator::Equal:
            return Str(S_OP_EQUAL);
        case FilterOperator::Include:
            return Str(S_OP_INCLUDE);
        case FilterOperator::Greater:
            return Str(S_OP_GREATER);
        case FilterOperator::Smaller:
            return Str(S_OP_SMALLER);
        case FilterOperator::Matches:
            return Str(S_OP_MATCHES);
    }
    return "";
}

bool TestCondition(const FilterCondition& c, const Record& r, bool utf8) {
    const std::string_view f = FieldOf(r, c.column);
    bool yes;
    switch (c.op) {
        case FilterOperator::StartWith:
        case FilterOperator::Include:
        case FilterOperator::Matches:
            yes = TextMatcher(ConditionMatchSpec(c, utf8)).Matches(f);
            break;
        default:
            yes = Compared(c, f);
            break;
    }
    return c.negate ? !yes : yes;
}

bool TestRecord(const ExtendedFilterSettings& s, const Record& r) {
    const int used = UsedConditions(s, static_cast<int>(r.size()));
    bool a = TestCondition(s.conditions[0], r, s.utf8);
    if (used >= 2) a = Join(a, TestCondition(s.conditions[1], r, s.utf8), s.joinAnd[0]);
    // AND does not bind tighter than OR: true OR false AND false gives (true OR false) AND false,
    // which is false.
    if (used >= 3) a = Join(a, TestCondition(s.conditions[2], r, s.utf8), s.joinAnd[1]);
    return a;
}

PreparedConditions::PreparedConditions(const ExtendedFilterSettings& s, int columnCount)
    : used_(UsedConditions(s, columnCount)), joinAnd_(s.joinAnd) {
    for (int i = 0; i < used_; ++i) {
        const FilterCondition& c = s.conditions[static_cast<size_t>(i)];
        // The condition is copied because Compared reads its column, kind and text from here on
        // each test.
        prepared_[static_cast<size_t>(i)].condition = c;
        prepared_[static_cast<size_t>(i)].text = TextMatcher(ConditionMatchSpec(c, s.utf8));
    }
}

bool PreparedConditions::Prepared::Test(const Record& r) const {
    const FilterCondition& c = condition;
    const std::string_view f = FieldOf(r, c.column);
    bool yes;
    switch (c.op) {
        case FilterOperator::StartWith:
        case FilterOperator::Include:
        case FilterOperator::Matches:
            yes = text.Matches(f);
            break;
        default:
            yes = Compared(c, f);
            break;
    }
    return c.negate ? !yes : yes;
}

uint64_t PreparedConditions::LimitHits() const {
    uint64_t n = 0;
    for (int i = 0; i < used_; ++i) n += prepared_[static_cast<size_t>(i)].text.LimitHits();
    return n;
}

bool PreparedConditions::Test(const Record& r) const {
    // Left to right; a later condition is skipped only when it cannot change the answer.
    bool a = prepared_[0].Test(r);
    if (used_ >= 2) {
        // When the join is undecided the next condition alone gives the result, so `a` is
        // overwritten rather than joined. With true OR x AND y, x is skipped but y is still
        // tested.
        if (joinAnd_[0] ? a : !a) a = prepared_[1].Test(r);
    }
    if (used_ >= 3) {
        if (joinAnd_[1] ? a : !a) a = prepared_[2].Test(r);
    }
    return a;
}

}  // namespace mirelo
