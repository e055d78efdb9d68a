#pragma once
// Which text test each command makes of its settings, in one place:
// - Search: Anyway off -> Prefix (Whole words ignored); Anyway on -> Phrase for
//   "whole phrase", Words for the three word modes.
// - Header filter: without Anyway a prefix (Whole word: the whole field), with
//   Anyway a phrase anywhere (Whole word: a whole word), each with or without case.
// - Extended filter and report: "Start with" a prefix, "Include" a phrase without
//   the whole-word test; kind 2 (Case Sensitive) compares case.
// - Replace: a phrase, with Case sensitive and Whole word.
#include <string_view>

#include "search/text/TextMatcher.h"

namespace mirelo {

struct SearchSettings;
struct FilterOptions;
struct FilterCondition;
struct ReplaceSettings;

MatchSpec SearchMatchSpec(const SearchSettings& s);
MatchSpec FilterMatchSpec(std::string_view filterText, const FilterOptions& options);
// Only for the text operators ("Start with", "Include").
MatchSpec ConditionMatchSpec(const FilterCondition& c);
MatchSpec ReplaceMatchSpec(const ReplaceSettings& s);

// Whether a field passes one non-empty header filter text (cut to 127 bytes).
bool FilterTest(std::string_view field, std::string_view filterText, const FilterOptions& options);

}  // namespace mirelo
