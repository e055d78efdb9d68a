/*
 * Tests whether a text occurs in a field as its start, its whole value, a phrase or a list of
 * words. PreparedText folds and splits the text once and is then asked about many fields, while
 * the free functions work from the raw text on each call. Both routes look up the first occurrence
 * and, when whole words are wanted, pass its position to WholeWordAt. The two have to keep the
 * same rules, so a change to one belongs in the other as well.
 */
#include "engine/search/text/TextMatchers.h"

#include "engine/search/text/AsciiCase.h"
#include "engine/search/text/TextFind.h"

namespace mirelo {

bool WholeWordAt(std::string_view s, size_t start, size_t length) {
    // Comparing with what is left after start avoids the sum start + length, which could wrap.
    // With 5 bytes and start 3, a length above 2 is refused.
    if (start > s.size() || length > s.size() - start) return false;
    if (start > 0 && IsWordByte(static_cast<unsigned char>(s[start - 1]))) return false;
    size_t end = start + length;
    return end == s.size() || !IsWordByte(static_cast<unsigned char>(s[end]));
}

PreparedText::PreparedText(std::string_view text, bool caseSensitive)
    : text_(caseSensitive ? std::string(text) : UpperCopy(text)), caseSensitive_(caseSensitive) {
    std::string_view all(text_);
    size_t i = 0;
    while (i < all.size()) {
        while (i < all.size() && all[i] == ' ') ++i;
        size_t b = i;
        while (i < all.size() && all[i] != ' ') ++i;
        if (i > b) words_.push_back(all.substr(b, i - b));
    }
}

bool PreparedText::Prefix(std::string_view f) const {
    // Keeps the reads of f[i] below in range. An empty text_ passes and matches every field.
    if (f.size() < text_.size()) return false;
    if (caseSensitive_) return f.compare(0, text_.size(), text_) == 0;
    // text_ was folded to upper case by the constructor, so only the field's bytes are folded
    // here.
    for (size_t i = 0; i < text_.size(); ++i)
        if (UpperAscii(static_cast<unsigned char>(f[i])) != static_cast<unsigned char>(text_[i]))
            return false;
    return true;
}

bool PreparedText::Equal(std::string_view f) const { return f.size() == text_.size() && Prefix(f); }

bool PreparedText::Phrase(std::string_view f, bool wholeWord) const {
    if (text_.empty()) return true;
    if (!caseSensitive_ && f.empty()) return false;
    size_t p = FindPrepared(f, text_, 0, caseSensitive_);
    if (p == std::string_view::npos) return false;
    return !wholeWord || WholeWordAt(f, p, text_.size());
}

bool PreparedText::Present(std::string_view f, std::string_view word, bool wholeWord) const {
    size_t p = FindPrepared(f, word, 0, caseSensitive_);
    if (p == std::string_view::npos) return false;
    return !wholeWord || WholeWordAt(f, p, word.size());
}

bool PreparedText::Words(std::string_view f, MatchMode mode, bool wholeWord) const {
    switch (mode) {
        case MatchMode::OneOfWords:
            for (std::string_view w : words_)
                if (Present(f, w, wholeWord)) return true;
            return false;
        case MatchMode::NoneOfWords:
            for (std::string_view w : words_)
                if (Present(f, w, wholeWord)) return false;
            return true;
        case MatchMode::WholePhrase:
        case MatchMode::AllWords:
            break;
    }
    // One missing word decides. Without any words the field matches, as it does for NoneOfWords,
    // whereas OneOfWords gives false.
    for (std::string_view w : words_)
        if (!Present(f, w, wholeWord)) return false;
    return true;
}

bool MatchPrefix(std::string_view f, std::string_view t, bool caseSensitive) {
    if (f.size() < t.size()) return false;
    if (caseSensitive) return f.compare(0, t.size(), t) == 0;
    return EqualNoCase(f.substr(0, t.size()), t);
}

namespace {

// The unprepared matchers fold the text as they go, so a single call allocates nothing.
size_t FindAsTyped(std::string_view f, std::string_view t, bool caseSensitive) {
    return caseSensitive ? FindExact(f, t) : FindNoCaseAnyNeedle(f, t);
}

bool PresentAsTyped(std::string_view f, std::string_view w, bool caseSensitive, bool wholeWord) {
    size_t p = FindAsTyped(f, w, caseSensitive);
    return p != std::string_view::npos && (!wholeWord || WholeWordAt(f, p, w.size()));
}

}  // namespace

bool ContainsPhrase(std::string_view f, std::string_view t, bool caseSensitive, bool wholeWord) {
    if (t.empty()) return true;
    if (!caseSensitive && f.empty()) return false;
    return PresentAsTyped(f, t, caseSensitive, wholeWord);
}

bool MatchWords(std::string_view f, std::string_view t, MatchMode mode, bool caseSensitive, bool wholeWord) {
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && t[i] == ' ') ++i;
        size_t b = i;
        while (i < t.size() && t[i] != ' ') ++i;
        // Reached with an empty run only when blanks end the text; without the break an empty word
        // would be searched for.
        if (i == b) break;
        const bool present = PresentAsTyped(f, t.substr(b, i - b), caseSensitive, wholeWord);
        if (mode == MatchMode::OneOfWords && present) return true;
        if (mode == MatchMode::NoneOfWords && present) return false;
        if ((mode == MatchMode::AllWords || mode == MatchMode::WholePhrase) && !present) return false;
    }
    // No word settled the answer: for OneOfWords none was found, for the other modes none broke
    // the condition. A text of blanks alone also ends here, with the same results as
    // PreparedText::Words.
    return mode != MatchMode::OneOfWords;
}

}  // namespace mirelo
