#pragma once
// Finding a byte string inside a field without copying it: the case-insensitive
// form folds on the fly, which finds the same first occurrence as searching
// upper-cased copies would.
#include <cstddef>
#include <string_view>

namespace mirelo {

// First occurrence of `needle` in `hay` at or after `from`; npos when none.
// An empty needle is found at `from` (when from <= hay.size()).
size_t FindExact(std::string_view hay, std::string_view needle, size_t from = 0);
// The same with ASCII letters compared without case; `upperNeedle` must already
// be upper-cased (UpperCopy) so that loops fold it once, not per field.
size_t FindNoCase(std::string_view hay, std::string_view upperNeedle, size_t from = 0);

// Case-insensitive search with a needle as typed (folded on the fly, both sides).
size_t FindNoCaseAnyNeedle(std::string_view hay, std::string_view needle, size_t from = 0);

inline size_t FindPrepared(std::string_view hay, std::string_view preparedNeedle, size_t from,
                           bool caseSensitive) {
    return caseSensitive ? FindExact(hay, preparedNeedle, from) : FindNoCase(hay, preparedNeedle, from);
}

// Replace's search inside one field: the offset of the first occurrence of `text`
// in `field` at or after `start`, or npos. With `wholeWord` that occurrence must be
// a whole word of the text examined, which begins at `start` (the byte before it is
// not looked at); a failing first occurrence gives npos even when a later one would
// pass. An empty text is never found.
size_t FindText(std::string_view field, std::string_view text, size_t start, bool caseSensitive,
                bool wholeWord);

}  // namespace mirelo
