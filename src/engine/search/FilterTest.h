#pragma once
// Whether a field passes one non-empty header filter text under the three options:
// without Anyway a prefix (Whole word: the whole field), with Anyway a phrase
// anywhere (Whole word: a whole word), each with or without case.
#include <string_view>

#include "search/HeaderFilterState.h"
#include "search/TextMatchers.h"

namespace mirelo {

bool FilterTest(std::string_view field, std::string_view filterText, const FilterOptions& options);

// The same with the text folded once, for the walk over every record.
class PreparedFilter {
public:
    PreparedFilter(std::string_view filterText, const FilterOptions& options)
        : text_(filterText, options.caseSensitive), options_(options) {}
    bool Passes(std::string_view field) const {
        if (options_.anyway) return text_.Phrase(field, options_.wholeWord);
        return options_.wholeWord ? text_.Equal(field) : text_.Prefix(field);
    }

private:
    PreparedText text_;
    FilterOptions options_;
};

}  // namespace mirelo
