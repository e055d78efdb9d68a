/*
 * Turns the settings of search, header filter, filter conditions and replace into a MatchSpec,
 * from which a TextMatcher is built. Each function starts from a default MatchSpec and sets only
 * what its command uses; the rest keeps its default.
 */
#include "engine/search/MatcherChoice.h"

#include "engine/search/ExtendedFilter.h"
#include "engine/search/HeaderFilterState.h"
#include "engine/search/ReplaceSettings.h"
#include "engine/search/SearchSettings.h"

namespace mirelo {

MatchSpec SearchMatchSpec(const SearchSettings& s) {
    MatchSpec m;
    m.text = s.text;
    m.caseSensitive = s.caseSensitive;
    // Tested before Anyway, so an expression leaves here without mode or whole words, whatever the
    // other options say.
    if (s.regex) {
        m.rule = MatchRule::Regex;
        m.utf8 = s.utf8;
        return m;
    }
    // The rule stays the MatchSpec default here.
    if (!s.anyway) return m;
    m.rule = s.mode == MatchMode::WholePhrase ? MatchRule::Phrase : MatchRule::Words;
    m.mode = s.mode;
    m.wholeWord = s.wholeWords;
    return m;
}

MatchSpec FilterMatchSpec(std::string_view filterText, const FilterOptions& options) {
    MatchSpec m;
    m.text = filterText;
    m.caseSensitive = options.caseSensitive;
    m.utf8 = options.utf8;
    if (options.regex) {
        m.rule = MatchRule::Regex;
    } else if (options.anyway) {
        m.rule = MatchRule::Phrase;
        m.wholeWord = options.wholeWord;
    } else {
        // Without Anyway, Whole word is carried by the rule itself: for the text "ab", Equal
        // passes only the field "ab", while Prefix passes "abc" too.
        m.rule = options.wholeWord ? MatchRule::Equal : MatchRule::Prefix;
    }
    return m;
}

MatchSpec ConditionMatchSpec(const FilterCondition& c, bool utf8) {
    MatchSpec m;
    m.text = c.text;
    m.caseSensitive = c.kind == 2;
    m.utf8 = utf8;
    switch (c.op) {
        case FilterOperator::Include:
            m.rule = MatchRule::Phrase;
            break;
        case FilterOperator::Matches:
            m.rule = MatchRule::Regex;
            break;
        // Every operator but Include and Matches ends up as a prefix test, so callers must pass
        // text operators only.
        default:
            m.rule = MatchRule::Prefix;
            break;
    }
    return m;
}

RegexProblem ConditionProblem(const FilterCondition& c, bool utf8) {
    if (c.op != FilterOperator::Matches) return {};
    // Takes the same case and encoding values as ConditionMatchSpec, so the expression is checked
    // as it will be run.
    return CheckRegex(c.text, c.kind == 2, utf8);
}

MatchSpec ReplaceMatchSpec(const ReplaceSettings& s) {
    MatchSpec m;
    m.text = s.search;
    m.rule = s.regex ? MatchRule::Regex : MatchRule::Phrase;
    m.caseSensitive = s.caseSensitive;
    m.wholeWord = s.wholeWord && !s.regex;
    m.utf8 = s.utf8;
    return m;
}

bool FilterTest(std::string_view field, std::string_view filterText, const FilterOptions& options) {
    return TextMatcher(FilterMatchSpec(filterText.substr(0, kMaxFilterText), options)).Matches(field);
}

}  // namespace mirelo
