/*
 * Checks a single field through a temporary PreparedFilter, after cutting the text to 127 bytes.
 */
#include "search/FilterTest.h"

namespace mirelo {

bool FilterTest(std::string_view field, std::string_view filterText, const FilterOptions& options) {
    return PreparedFilter(filterText.substr(0, kMaxFilterText), options).Passes(field);
}

}  // namespace mirelo
