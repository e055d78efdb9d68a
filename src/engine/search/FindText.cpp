#include "search/FindText.h"

#include "search/TextFind.h"
#include "search/TextMatchers.h"

namespace mirelo {

size_t FindText(std::string_view field, std::string_view text, size_t start, bool caseSensitive,
                bool wholeWord) {
    // An empty text would be "found" at every offset and never let a replace run end.
    if (text.empty() || start > field.size()) return std::string_view::npos;
    const size_t p = caseSensitive ? FindExact(field, text, start) : FindNoCaseAnyNeedle(field, text, start);
    if (p == std::string_view::npos) return p;
    if (wholeWord && !WholeWordAt(field.substr(start), p - start, text.size())) return std::string_view::npos;
    return p;
}

}  // namespace mirelo
