/*
 * Tests fields against a text prepared once in the constructor, so each call only picks the
 * prefix, phrase or word test.
 */
#include "search/SearchMatcher.h"

namespace mirelo {

SearchMatcher::SearchMatcher(const SearchSettings& s)
    : text_(s.text, s.caseSensitive), anyway_(s.anyway), mode_(s.mode), wholeWords_(s.wholeWords) {}

bool SearchMatcher::Matches(std::string_view field) const {
    if (!anyway_) return text_.Prefix(field);
    if (mode_ == MatchMode::WholePhrase) return text_.Phrase(field, wholeWords_);
    return text_.Words(field, mode_, wholeWords_);
}

}  // namespace mirelo
