#pragma once
// The matcher a search uses, chosen once from its settings:
// Anyway off -> MatchPrefix (Whole words ignored); Anyway on -> ContainsPhrase for
// "whole phrase", MatchWords for the three word modes.
#include <string_view>

#include "search/SearchSettings.h"
#include "search/TextMatchers.h"

namespace mirelo {

class SearchMatcher {
public:
    explicit SearchMatcher(const SearchSettings& s);
    bool Matches(std::string_view field) const;

private:
    PreparedText text_;
    bool anyway_;
    MatchMode mode_;
    bool wholeWords_;
};

}  // namespace mirelo
