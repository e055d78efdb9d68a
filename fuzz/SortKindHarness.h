#pragma once
// The value parsing and comparison of the sort kinds (numbers, dates, times,
// lengths, text), shared by the fuzzer and the test that replays its findings.
//
// Input: up to three values separated by NUL bytes. Checks, for every kind: a
// value equals itself, and swapping two values flips the sign of the comparison.
// (Transitivity is not checked: Numeric falls back to text order for values without
// a number, so three values can order in a ring by design.)
#include <string>
#include <string_view>
#include <vector>

#include "engine/sort/CompareByKind.h"
#include "engine/sort/SortKind.h"

namespace mirelo::fuzz {

inline int Sign(int v) { return (v > 0) - (v < 0); }

inline std::string RunSortKinds(std::string_view input) {
    std::vector<std::string_view> values;
    for (;;) {
        size_t nul = values.size() < 2 ? input.find('\0') : std::string_view::npos;
        values.push_back(input.substr(0, nul));
        if (nul == std::string_view::npos) break;
        input.remove_prefix(nul + 1);
    }
    // The parsers on their own (the sanitizers watch for overflow and bad reads).
    for (std::string_view v : values) {
        (void)ParseDateParts(v);
        (void)ParseTimeParts(v);
        (void)ParseLeadingNumber(v);
        (void)ParseLeadingInt(v);
        (void)LooksLikeDate(v);
    }
    for (int kind = 0; kind <= kSortNone + 1; ++kind) {
        for (size_t i = 0; i < values.size(); ++i) {
            if (CompareByKind(kind, values[i], values[i]) != 0)
                return "kind " + std::to_string(kind) + ": a value differs from itself";
            for (size_t j = i + 1; j < values.size(); ++j) {
                int ab = Sign(CompareByKind(kind, values[i], values[j]));
                int ba = Sign(CompareByKind(kind, values[j], values[i]));
                if (ab != -ba)
                    return "kind " + std::to_string(kind) + ": the comparison is not antisymmetric";
            }
        }
    }
    return {};
}

}  // namespace mirelo::fuzz
