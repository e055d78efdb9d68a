#pragma once
// One shape for every text test of search, replace and both filters: each says what
// it looks for as a MatchSpec (MatcherChoice.h holds those choices), and a
// TextMatcher, prepared once, answers for one field at a time. A matcher only reads,
// so one matcher serves every thread of a scan.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/search/text/Regex.h"
#include "engine/search/text/TextMatchers.h"

namespace mirelo {

enum class MatchRule {
    Prefix,  // the field begins with the text
    Equal,   // the field is the text
    Phrase,  // the text anywhere (with whole word: its first occurrence is a whole word)
    Words,   // the words of the text by MatchMode
    Regex,   // the text is a regular expression that matches anywhere in the field
};

struct MatchSpec {
    std::string text;
    MatchRule rule = MatchRule::Prefix;
    MatchMode mode = MatchMode::AllWords;  // Words only
    bool caseSensitive = false;
    bool wholeWord = false;  // Phrase and Words only
    bool utf8 = true;        // Regex only: the table's text is UTF-8 (else single bytes)
};

// A part of a field: `start` is npos when nothing was found.
struct Occurrence {
    size_t start = std::string_view::npos;
    size_t length = 0;
    bool found() const { return start != std::string_view::npos; }
};

class TextMatcher {
public:
    TextMatcher() = default;
    explicit TextMatcher(const MatchSpec& spec);

    bool Matches(std::string_view field) const;

    // Replace's step: the first occurrence at or after `from`. Phrase: as FindText
    // (the whole-word test sees the text from `from` on; an empty text is never
    // found). Prefix and Equal: the matched start or whole field, from 0 only.
    // Words has no single occurrence: never found. Regex: the first match
    // starting at or after `from` (it may be empty).
    Occurrence Find(std::string_view field, size_t from = 0) const;

    const MatchSpec& spec() const { return spec_; }
    // Regex only (else null): the compiled expression, for its groups.
    const RegexProgram* regex() const { return regex_.get(); }
    // What is wrong with the expression; an empty message when nothing is.
    RegexProblem problem() const;
    // Fields a regular expression gave up on at its step limit.
    uint64_t LimitHits() const { return regex_ ? regex_->LimitHits() : 0; }

private:
    MatchSpec spec_;
    PreparedText text_;
    std::shared_ptr<const RegexProgram> regex_;  // shared by copies, for the threads of a scan
};

}  // namespace mirelo
