#pragma once
// Replace's search inside one field: the first occurrence at or after `start`.
#include <cstddef>
#include <string_view>

namespace mirelo {

// Offset of the first occurrence of `text` in `field` at or after `start`, or npos.
// With `wholeWord` that occurrence must be a whole word of the text examined, which
// begins at `start` (the byte before it is not looked at); a failing first
// occurrence gives npos even when a later one would pass. An empty text is never found.
size_t FindText(std::string_view field, std::string_view text, size_t start, bool caseSensitive,
                bool wholeWord);

}  // namespace mirelo
