#pragma once
// The text matchers shared by search, replace and both filters. Pure functions on
// byte strings; case-insensitive means ASCII letters only.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

// Positions of the search dialog's mode list.
enum class MatchMode { WholePhrase = 0, AllWords = 1, OneOfWords = 2, NoneOfWords = 3 };

// Letters, digits and every byte from 0x80 up; anything else separates words.
constexpr bool IsWordByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80;
}

// The occurrence [start, start + length) of `s` is a whole word: no word byte
// touches it on either side.
bool WholeWordAt(std::string_view s, size_t start, size_t length);

// The first len(t) bytes of f equal t. An empty t matches every field.
bool MatchPrefix(std::string_view f, std::string_view t, bool caseSensitive);

// f contains t. Only the first occurrence is put to the whole-word test.
bool ContainsPhrase(std::string_view f, std::string_view t, bool caseSensitive, bool wholeWord);

// The words of t (runs of bytes other than the blank 0x20) against f, by mode
// (AllWords, OneOfWords or NoneOfWords; WholePhrase is taken as AllWords).
bool MatchWords(std::string_view f, std::string_view t, MatchMode mode, bool caseSensitive, bool wholeWord);

// The same matchers with the text folded and split once, for loops over many fields.
class PreparedText {
public:
    PreparedText() = default;
    PreparedText(std::string_view text, bool caseSensitive);
    const std::string& text() const { return text_; }  // upper-cased unless case-sensitive
    const std::vector<std::string_view>& words() const { return words_; }
    bool caseSensitive() const { return caseSensitive_; }

    bool Prefix(std::string_view f) const;
    bool Phrase(std::string_view f, bool wholeWord) const;
    bool Words(std::string_view f, MatchMode mode, bool wholeWord) const;
    bool Equal(std::string_view f) const;

private:
    bool Present(std::string_view f, std::string_view word, bool wholeWord) const;
    std::string text_;
    std::vector<std::string_view> words_;  // views into text_
    bool caseSensitive_ = false;
};

}  // namespace mirelo
