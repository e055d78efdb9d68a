#pragma once
// Reading the companion file of a CSV file: line 1 the widths, line 2 the sort keys.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/FormatChars.h"

namespace mirelo {

struct CompanionState {
    std::vector<int16_t> widths;                 // by column, 0 = not given
    std::array<int, 3> sortColumns{-1, -1, -1};  // keys 1..3
    std::array<int, 3> sortKinds{1, 1, 1};
    bool descending = false;
};

// Fills `state` (its widths sized to `columnCount` by the caller or here) from the
// companion file of `csvPath`. 0 both lines read; 1 or 2 the file ended after 0 or
// 1 lines; -1 no companion file; -9 no path.
int ReadCompanionFile(const std::string& csvPath, const FormatChars& chars, int columnCount,
                      CompanionState& state);

}  // namespace mirelo
