#pragma once
// What the Search dialog holds for one table, kept for the life of its view.
#include <cstddef>
#include <string>

#include "engine/search/text/TextMatchers.h"

namespace mirelo {

constexpr size_t kMaxSearchText = 20;  // the search box takes no more
constexpr size_t kMaxRegexText = 255;  // ... unless it holds a regular expression

struct SearchSettings {
    std::string text;
    int fieldPosition = 0;  // list position; the column count is the all-fields entry
    int column = 0;         // column index; not below the column count means all fields
    bool caseSensitive = false;
    bool anyway = false;  // match anywhere in the field
    MatchMode mode = MatchMode::WholePhrase;
    bool wholeWords = false;
    bool sortedSearch = false;
    bool regex = false;  // the text is a regular expression, matched anywhere in the field
    bool utf8 = true;    // the table's text encoding, set by the view before each run
};

}  // namespace mirelo
