/*
 * Holds the filter texts in a vector that grows on demand, so a column past its end reads as
 * empty.
 */
#include "engine/search/HeaderFilterState.h"

namespace mirelo {

void HeaderFilterState::SetText(int column, std::string_view text) {
    if (column < 0) return;
    const size_t c = static_cast<size_t>(column);
    // Setting column 3 on an empty vector makes four entries, the first three empty.
    if (texts_.size() <= c) texts_.resize(c + 1);
    texts_[c].assign(text.substr(0, kMaxFilterText));
}

std::string_view HeaderFilterState::Text(int column) const {
    if (column < 0 || static_cast<size_t>(column) >= texts_.size()) return {};
    return texts_[static_cast<size_t>(column)];
}

// Entries can be empty strings, so the vector's size alone does not tell.
bool HeaderFilterState::AnyText() const {
    for (const std::string& t : texts_)
        if (!t.empty()) return true;
    return false;
}

void HeaderFilterState::InsertColumn(int column) {
    // Past the stored texts there is nothing to shift, and the new column already reads as empty.
    if (column < 0 || static_cast<size_t>(column) >= texts_.size()) return;
    texts_.insert(texts_.begin() + column, std::string());
}

void HeaderFilterState::RemoveColumn(int column) {
    if (column < 0 || static_cast<size_t>(column) >= texts_.size()) return;
    texts_.erase(texts_.begin() + column);
}

}  // namespace mirelo
