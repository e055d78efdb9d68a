#pragma once
// Which text test each command makes of its settings, in one place:
// - Search: Anyway off -> Prefix (Whole words ignored); Anyway on -> Phrase for
//   "whole phrase", Words for the three word modes.
// - Header filter: without Anyway a prefix (Whole word: the whole field), with
//   Anyway a phrase anywhere (Whole word: a whole word), each with or without case.
// - Extended filter and report: "Start with" a prefix, "Include" a phrase without
//   the whole-word test, "Matches" a regular expression; kind 2 (Case Sensitive)
//   compares case.
// - Replace: a phrase, with Case sensitive and Whole word.
// With "Regular expression" (search, header filter, replace) the text is an
// expression matched anywhere in the field, with Case sensitive; Anyway, the word
// modes and Whole word(s) do not apply.
#include <string_view>

#include "engine/search/text/TextMatcher.h"

namespace mirelo {

struct SearchSettings;
struct FilterOptions;
struct FilterCondition;
struct ReplaceSettings;

MatchSpec SearchMatchSpec(const SearchSettings& s);
MatchSpec FilterMatchSpec(std::string_view filterText, const FilterOptions& options);
// Only for the text operators ("Start with", "Include", "Matches").
MatchSpec ConditionMatchSpec(const FilterCondition& c, bool utf8);
MatchSpec ReplaceMatchSpec(const ReplaceSettings& s);

// Whether a field passes one non-empty header filter text (cut to 127 bytes).
bool FilterTest(std::string_view field, std::string_view filterText, const FilterOptions& options);

// The problem with the expression of a condition ("Matches" only), an empty
// message otherwise.
RegexProblem ConditionProblem(const FilterCondition& c, bool utf8);

}  // namespace mirelo
