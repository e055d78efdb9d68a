/*
 * Checks the byte-level text matching under search and replace: word borders, phrase, prefix and
 * word-list matches, and finding from an offset. Tables of cases fix the rules first. Random texts
 * then compare the faster or prepared matchers with the plain ones, and those with a simple
 * definition on upper-cased copies. A change to one matcher therefore has to be made in its
 * counterpart too, or the random tests fail.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/search/text/AsciiCase.h"
#include "engine/search/text/TextFind.h"
#include "engine/search/text/TextMatcher.h"
#include "engine/search/text/TextMatchers.h"

using namespace mirelo;

namespace {

TEST(SearchMatchers, WordBytesAndWholeWordAt) {
    // 0x80 and 0xFF are the two ends of the high range, all of which counts as letters; 0x7F just
    // below it does not.
    EXPECT_TRUE(IsWordByte('a') && IsWordByte('Z') && IsWordByte('7') && IsWordByte(0x80) &&
                IsWordByte(0xFF));
    EXPECT_FALSE(IsWordByte('_') || IsWordByte(' ') || IsWordByte('\t') || IsWordByte('-') ||
                 IsWordByte(0x7F));
    // The arguments after the field are offset and length. A border is a non-word byte or the end
    // of the field, so "cat" alone passes, while in "concat" the "n" before offset 3 fails it.
    EXPECT_TRUE(WholeWordAt("the cat sat", 4, 3));
    EXPECT_TRUE(WholeWordAt("cat", 0, 3));
    EXPECT_TRUE(WholeWordAt("cat_x", 0, 3));  // '_' separates words
    EXPECT_FALSE(WholeWordAt("concat", 3, 3));
    EXPECT_FALSE(WholeWordAt("cat\xE9", 0, 3));  // high bytes are letters of the code page
}

struct MatchCase {
    const char* field;
    const char* text;
    bool caseSensitive;
    bool wholeWord;
    bool phrase;  // ContainsPhrase expected
};

// In "concat cat" the first hit is at offset 3, behind an "n", and the free word at offset 7 is
// not tried. An empty text matches any field, even with whole word on; an empty field matches only
// an empty text.
TEST(SearchMatchers, ContainsPhraseTestsOnlyTheFirstOccurrence) {
    const MatchCase cases[] = {
        {"Romania", "rom", false, false, true},
        {"Cromer", "rom", false, false, true},
        {"Cromer", "rom", true, false, true},
        {"Cromer", "Rom", true, false, false},
        {"the cat sat", "cat", false, true, true},
        {"concat", "cat", false, true, false},
        {"concat cat", "cat", false, true, false},  // only the first occurrence counts
        {"cat_x", "CAT", false, true, true},
        {"", "", false, false, true},
        {"", "a", false, false, false},
        {"abc", "", true, false, true},
        {"abc", "", false, true, true},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(ContainsPhrase(c.field, c.text, c.caseSensitive, c.wholeWord), c.phrase)
            << c.field << " / " << c.text << " cs=" << c.caseSensitive << " ww=" << c.wholeWord;
}

TEST(SearchMatchers, PrefixIgnoresWholeWordAndFoldsAsciiOnly) {
    EXPECT_TRUE(MatchPrefix("Rome", "rom", false));
    EXPECT_TRUE(MatchPrefix("Romania", "ROM", false));
    EXPECT_FALSE(MatchPrefix("Cromer", "rom", false));
    EXPECT_FALSE(MatchPrefix("Rome", "rom", true));
    EXPECT_TRUE(MatchPrefix("anything", "", true));
    EXPECT_FALSE(MatchPrefix("ab", "abc", false));
    // 0xE9 and 0xC9 are a lower and upper case pair in Latin code pages, yet they compare as
    // different bytes.
    EXPECT_FALSE(MatchPrefix("\xE9t\xE9", "\xC9T", false));  // no folding beyond ASCII
}

TEST(SearchMatchers, WordModesSplitOnBlanksOnly) {
    // Two blanks between the words still make two words.
    EXPECT_TRUE(MatchWords("blue and red", "red  blue", MatchMode::AllWords, false, false));
    EXPECT_FALSE(MatchWords("blue only", "red  blue", MatchMode::AllWords, false, false));
    EXPECT_TRUE(MatchWords("blue only", "red  blue", MatchMode::OneOfWords, false, false));
    EXPECT_FALSE(MatchWords("blue only", "red  blue", MatchMode::NoneOfWords, false, false));
    EXPECT_TRUE(MatchWords("green", "red  blue", MatchMode::NoneOfWords, false, false));
    // A tab belongs to the word.
    EXPECT_FALSE(MatchWords("red blue", "red\tblue", MatchMode::OneOfWords, false, false));
    // No words: all and none match everything, one-of matches nothing.
    for (const char* t : {"", "   "}) {
        EXPECT_TRUE(MatchWords("x", t, MatchMode::AllWords, false, false));
        EXPECT_TRUE(MatchWords("", t, MatchMode::NoneOfWords, true, true));
        EXPECT_FALSE(MatchWords("x", t, MatchMode::OneOfWords, false, false));
    }
    // Whole words: the first occurrence of each word decides.
    EXPECT_FALSE(MatchWords("concat cat", "cat", MatchMode::OneOfWords, false, true));
    EXPECT_TRUE(MatchWords("concat cat", "cat", MatchMode::OneOfWords, false, false));
    // The order of the words does not matter: "dog" is found at offset 4 and "big" at 0.
    EXPECT_TRUE(MatchWords("Big DOG", "dog big", MatchMode::AllWords, false, true));
    EXPECT_FALSE(MatchWords("Big DOG", "dog big", MatchMode::AllWords, true, true));
}

TEST(SearchMatchers, FindTextLooksFromTheStartOffsetOnly) {
    const size_t npos = std::string_view::npos;
    EXPECT_EQ(FindText("banana", "an", 0, true, false), 1u);
    // The hits in "banana" are at 1 and 3. The result counts from the start of the field, not from
    // the offset given.
    EXPECT_EQ(FindText("banana", "an", 2, true, false), 3u);
    EXPECT_EQ(FindText("banana", "AN", 4, false, false), npos);
    EXPECT_EQ(FindText("dog concat cat", "cat", 3, true, true), npos);  // first is inside concat
    // The byte before the start offset is not looked at.
    EXPECT_EQ(FindText("xcat", "cat", 1, true, true), 1u);
    EXPECT_EQ(FindText("xcat", "cat", 0, true, true), npos);
    // An empty text is found nowhere here, although ContainsPhrase lets it match any field.
    EXPECT_EQ(FindText("abc", "", 0, true, false), npos);
    // An offset behind the end of the field is allowed and finds nothing.
    EXPECT_EQ(FindText("abc", "c", 9, true, false), npos);
}

// The folding search must find what a search in upper-cased copies finds.
TEST(SearchMatchers, FindNoCaseAgreesWithSearchInUpperCasedCopies) {
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Eight characters and the closing null; "% 8" keeps the null out. So small a set makes hits
    // frequent, and the last two bytes are a case pair that must not be folded.
    const char alphabet[] = "aAbB_ \xE1\xC1";
    for (int n = 0; n < 4000; ++n) {
        std::string hay, needle;
        size_t hl = rng() % 12, nl = rng() % 4;
        for (size_t i = 0; i < hl; ++i) hay += alphabet[rng() % 8];
        for (size_t i = 0; i < nl; ++i) needle += alphabet[rng() % 8];
        // Ranges from 0 to hl + 1, so an offset one past the end is tried too.
        size_t from = rng() % (hl + 2);
        // FindNoCase expects the needle in upper case already and folds only the field. For an
        // empty needle the expected result is the offset itself, unlike FindText.
        const std::string up = UpperCopy(needle);
        size_t expected = from > hl ? std::string::npos : UpperCopy(hay).find(up, from);
        ASSERT_EQ(FindNoCase(hay, up, from), expected) << hay << " / " << needle << " from " << from;
    }
}

// The prepared matchers of the scans and the plain ones must agree.
TEST(SearchMatchers, PreparedAndPlainMatchersAgree) {
    std::mt19937 rng(11);
    // The blank splits words for the word modes, "_" and "-" are borders without splitting, and
    // \xE1 is a letter outside ASCII.
    const char alphabet[] = "aAbB _-\xE1";
    for (int n = 0; n < 6000; ++n) {
        std::string f, t;
        size_t fl = rng() % 10, tl = rng() % 6;
        for (size_t i = 0; i < fl; ++i) f += alphabet[rng() % 8];
        for (size_t i = 0; i < tl; ++i) t += alphabet[rng() % 8];
        const bool cs = rng() & 1, ww = rng() & 2;
        // One prepared object serves all the calls below, so a call must not disturb the next.
        PreparedText p(t, cs);
        ASSERT_EQ(p.Prefix(f), MatchPrefix(f, t, cs)) << f << "/" << t;
        ASSERT_EQ(p.Phrase(f, ww), ContainsPhrase(f, t, cs, ww)) << f << "/" << t;
        for (MatchMode m : {MatchMode::AllWords, MatchMode::OneOfWords, MatchMode::NoneOfWords})
            ASSERT_EQ(p.Words(f, m, ww), MatchWords(f, t, m, cs, ww)) << f << "/" << t << " mode " << int(m);
        // ContainsPhrase against its definition on upper-cased copies.
        const std::string F = cs ? f : UpperCopy(f), T = cs ? t : UpperCopy(t);
        // The definition in one expression: an empty text matches; otherwise the first occurrence
        // must exist and, with whole word on, stand between borders. Later occurrences are not
        // considered.
        bool expected = t.empty() || (!(f.empty() && !cs) && F.find(T) != std::string::npos &&
                                      (!ww || WholeWordAt(F, F.find(T), T.size())));
        ASSERT_EQ(ContainsPhrase(f, t, cs, ww), expected) << f << "/" << t;
        // Replace's step through the shared matcher is FindText.
        MatchSpec phrase;
        phrase.text = t;
        phrase.rule = MatchRule::Phrase;
        phrase.caseSensitive = cs;
        phrase.wholeWord = ww;
        const size_t from = rng() % (fl + 2);
        // The offset may lie one past the end; both sides then have to give npos.
        ASSERT_EQ(TextMatcher(phrase).Find(f, from).start, FindText(f, t, from, cs, ww)) << f << "/" << t;
    }
}

}  // namespace
