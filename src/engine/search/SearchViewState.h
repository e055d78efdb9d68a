#pragma once
// What search and filtering keep: per table view for the life of the view, and once
// for the whole application.
#include "engine/search/ExtendedFilter.h"
#include "engine/search/HeaderFilterState.h"
#include "engine/search/ReplaceSettings.h"
#include "engine/search/SearchSettings.h"

namespace mirelo {

struct SearchViewState {
    SearchSettings search;
    HeaderFilterState headerFilter;
    ExtendedFilterSettings extendedFilter;
};

struct SearchAppState {
    ReplaceSettings replace;
    bool duplicateCaseSensitive = false;
};

}  // namespace mirelo
