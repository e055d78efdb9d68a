#pragma once
// Cutting sorted items into one stretch per thread at changes of key, so that
// each thread works on whole runs of equal keys and none reads items another
// one is moving.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace mirelo {

// cuts[t] .. cuts[t + 1] for t in [0, slices): items[0, n) sorted by key(item).
template <class Item, class Key>
std::vector<size_t> CutAtRuns(const Item* items, size_t n, unsigned slices, Key&& key) {
    std::vector<size_t> cuts(slices + 1, n);
    cuts[0] = 0;
    for (unsigned t = 1; t < slices; ++t) {
        size_t b = std::max(n * t / slices, cuts[t - 1]);
        if (b > 0 && b < n)
            b = static_cast<size_t>(
                std::upper_bound(items + b, items + n, key(items[b - 1]),
                                 [&key](const auto& k, const Item& x) { return k < key(x); }) -
                items);
        cuts[t] = b;
    }
    return cuts;
}

}  // namespace mirelo
