/*
 * Scans the column from record 0 downward and offers the first field that begins with the typed
 * text, so the topmost match wins rather than the nearest one above.
 */
#include "engine/edit/AutoComplete.h"

#include <algorithm>

#include "engine/edit/EditText.h"

namespace mirelo {

std::optional<Completion> AutoComplete(const Table& table, const CompletionInput& in) {
    if (in.recordIndex == 0 || in.column < 0 || in.column >= table.ColumnCount()) return std::nullopt;
    const size_t length = in.text.size();
    if (length == 0) return std::nullopt;
    const int end = in.recordIndex < 0 ? table.RecordCount() : std::min(in.recordIndex, table.RecordCount());
    const size_t c = static_cast<size_t>(in.column);
    Completion out;
    out.text.assign(in.text);
    out.selectionStart = in.selectionStart;
    out.selectionEnd = in.selectionEnd;
    for (int i = 0; i < end; ++i) {
        std::string_view candidate = table.RecordAt(i).Field(c);
        if (candidate.size() < length) continue;
        std::string_view head = candidate.substr(0, length);
        if (in.caseSensitive ? head == in.text : EqualsIgnoringCase(head, in.text)) {
            out.text.assign(candidate);
            out.completed = true;
            break;
        }
    }
    // Typing "ab" with "Abel" found gives the selection 2 to 4. Without a match the text keeps its
    // length, so both ends are 2 and only the caret is set. A caret inside the text keeps its
    // place.
    if (!in.hasSelection || in.selectionEnd >= static_cast<int>(length)) {
        out.selectionStart = static_cast<int>(length);
        out.selectionEnd = static_cast<int>(out.text.size());
    }
    return out;
}

}  // namespace mirelo
