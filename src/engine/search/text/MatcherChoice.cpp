/*
 * Translates the settings of each command into a MatchSpec, so that TextMatcher needs to know
 * nothing about dialogs or filters. Fields left unset keep the MatchSpec defaults, of which the
 * Prefix rule matters most. FilterTest goes one step further and runs the test on a field.
 */
#include "search/text/MatcherChoice.h"

#include "search/ExtendedFilter.h"
#include "search/HeaderFilterState.h"
#include "search/ReplaceSettings.h"
#include "search/SearchSettings.h"

namespace mirelo {

MatchSpec SearchMatchSpec(const SearchSettings& s) {
    MatchSpec m;
    m.text = s.text;
    m.caseSensitive = s.caseSensitive;
    // Returns with the default Prefix rule; mode and wholeWord stay unset because that rule does
    // not read them.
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
    if (options.anyway) {
        m.rule = MatchRule::Phrase;
        m.wholeWord = options.wholeWord;
    } else {
        m.rule = options.wholeWord ? MatchRule::Equal : MatchRule::Prefix;
    }
    return m;
}

MatchSpec ConditionMatchSpec(const FilterCondition& c) {
    MatchSpec m;
    m.text = c.text;
    m.caseSensitive = c.kind == 2;
    m.rule = c.op == FilterOperator::Include ? MatchRule::Phrase : MatchRule::Prefix;
    return m;
}

MatchSpec ReplaceMatchSpec(const ReplaceSettings& s) {
    MatchSpec m;
    m.text = s.search;
    m.rule = MatchRule::Phrase;
    m.caseSensitive = s.caseSensitive;
    m.wholeWord = s.wholeWord;
    return m;
}

bool FilterTest(std::string_view field, std::string_view filterText, const FilterOptions& options) {
    // The cut is made here, not in FilterMatchSpec, so code that builds its own matcher from that
    // spec must cut the text itself to get the same answer.
    return TextMatcher(FilterMatchSpec(filterText.substr(0, kMaxFilterText), options)).Matches(field);
}

}  // namespace mirelo
