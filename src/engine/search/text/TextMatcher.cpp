/*
 * Prepares a MatchSpec once and then tests fields or locates an occurrence in them. The rule
 * decides which of two members does the work: regex_ for Regex, text_ for the others. Matches and
 * Find both switch on that rule, so a new MatchRule needs a case in each.
 */
#include "engine/search/text/TextMatcher.h"

#include "engine/search/text/TextFind.h"

namespace mirelo {

TextMatcher::TextMatcher(const MatchSpec& spec) : spec_(spec) {
    // regex_ is set exactly when the rule is Regex, even if the expression fails to compile.
    // Matches and Find depend on this when they dereference it without a test.
    if (spec.rule == MatchRule::Regex)
        regex_ = std::make_shared<const RegexProgram>(spec.text, spec.caseSensitive, spec.utf8);
    else
        text_ = PreparedText(spec.text, spec.caseSensitive);
}

RegexProblem TextMatcher::problem() const { return regex_ ? regex_->problem() : RegexProblem{}; }

bool TextMatcher::Matches(std::string_view field) const {
    switch (spec_.rule) {
        case MatchRule::Prefix:
            return text_.Prefix(field);
        case MatchRule::Equal:
            return text_.Equal(field);
        case MatchRule::Phrase:
            return text_.Phrase(field, spec_.wholeWord);
        case MatchRule::Words:
            return text_.Words(field, spec_.mode, spec_.wholeWord);
        case MatchRule::Regex:
            return regex_->Matches(field);
    }
    return false;
}

Occurrence TextMatcher::Find(std::string_view field, size_t from) const {
    switch (spec_.rule) {
        case MatchRule::Phrase: {
            const std::string& t = text_.text();
            if (t.empty() || from > field.size()) return {};
            // The flag must be the one text_ was prepared with, because the caseless search
            // expects an upper-cased needle.
            const size_t p = FindPrepared(field, t, from, spec_.caseSensitive);
            if (p == std::string_view::npos) return {};
            if (spec_.wholeWord && !WholeWordAt(field.substr(from), p - from, t.size())) return {};
            return {p, t.size()};
        }
        case MatchRule::Prefix:
            if (from == 0 && text_.Prefix(field)) return {0, text_.text().size()};
            return {};
        case MatchRule::Equal:
            if (from == 0 && text_.Equal(field)) return {0, field.size()};
            return {};
        case MatchRule::Words:
            return {};
        case MatchRule::Regex: {
            const size_t* m = regex_->Search(field, from);
            // An empty match counts as found: "x*" on "abc" gives {0, 0}, so a loop over Find must
            // step forward itself. A start after the end would make the length wrap.
            if (!m || m[1] < m[0]) return {};
            return {m[0], m[1] - m[0]};
        }
    }
    return {};
}

}  // namespace mirelo
