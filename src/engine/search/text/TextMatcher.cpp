#include "search/text/TextMatcher.h"

#include "search/text/TextFind.h"

namespace mirelo {

TextMatcher::TextMatcher(const MatchSpec& spec) : spec_(spec), text_(spec.text, spec.caseSensitive) {}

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
    }
    return false;
}

Occurrence TextMatcher::Find(std::string_view field, size_t from) const {
    switch (spec_.rule) {
        case MatchRule::Phrase: {
            const std::string& t = text_.text();
            if (t.empty() || from > field.size()) return {};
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
    }
    return {};
}

}  // namespace mirelo
