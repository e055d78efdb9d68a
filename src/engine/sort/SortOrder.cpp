#include "sort/SortOrder.h"

#include <memory>
#include <utility>

#include "sort/ParallelFor.h"
#include "sort/SortKeys.h"
#include "sort/StableMergeSort.h"

namespace mirelo {
namespace {

using namespace sortkeys;

constexpr size_t kKeysPerThread = 32768;

template <class Key>
struct Item {
    Key key;
    uint32_t index;
};

// Keys 2 and 3, looked up by record index when key 1 ties.
struct TailKeys {
    virtual ~TailKeys() = default;
    virtual int Compare(uint32_t a, uint32_t b) const = 0;
};

template <int Kind>
struct TypedTailKeys final : TailKeys {
    using Traits = KindTraits<Kind>;
    TypedTailKeys(const std::vector<Record>& records, size_t column, unsigned threads) : keys(records.size()) {
        ParallelFor(
            records.size(), kKeysPerThread,
            [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i) keys[i] = Traits::Make(records[i].Field(column));
            },
            threads);
    }
    int Compare(uint32_t a, uint32_t b) const override { return Traits::Compare(keys[a], keys[b]); }
    std::vector<typename Traits::Key> keys;
};

template <int Kind>
std::vector<uint32_t> SortByKeys(const std::vector<Record>& records, size_t column,
                                 const std::vector<std::unique_ptr<TailKeys>>& tails, bool descending,
                                 unsigned threads) {
    using Traits = KindTraits<Kind>;
    using It = Item<typename Traits::Key>;
    const size_t n = records.size();
    std::vector<It> items(n);
    ParallelFor(
        n, kKeysPerThread,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) items[i] = It{Traits::Make(records[i].Field(column)), static_cast<uint32_t>(i)};
        },
        threads);
    auto less = [&tails, descending](const It& x, const It& y) {
        int c = Traits::Compare(x.key, y.key);
        for (size_t t = 0; c == 0 && t < tails.size(); ++t) c = tails[t]->Compare(x.index, y.index);
        return descending ? c > 0 : c < 0;
    };
    StableMergeSort(items.data(), n, less, threads);
    std::vector<uint32_t> order(n);
    ParallelFor(
        n, kKeysPerThread * 4,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) order[i] = items[i].index;
        },
        threads);
    return order;
}

using TextItem = Item<TextKey>;

// Sorts items by columns[level], then each run of equal texts by the next column.
// Text order is a strict weak order, so this gives the lexicographic order of all
// the columns, stably.
template <bool Fold>
void SortMaskedLevel(TextItem* items, size_t n, const std::vector<Record>& records, const std::vector<int>& columns,
                     size_t level, unsigned threads) {
    const size_t column = static_cast<size_t>(columns[level]);
    ParallelFor(
        n, kKeysPerThread,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) items[i].key = MakeTextKey<Fold>(records[items[i].index].Field(column));
        },
        threads);
    auto less = [](const TextItem& x, const TextItem& y) { return CompareTextKeys<Fold>(x.key, y.key) < 0; };
    StableMergeSort(items, n, less, threads);
    if (level + 1 >= columns.size()) return;

    std::vector<std::pair<size_t, size_t>> runs;  // [begin, end) of equal texts, longer than one
    size_t total = 0;
    for (size_t s = 0; s < n;) {
        size_t e = s + 1;
        while (e < n && CompareTextKeys<Fold>(items[s].key, items[e].key) == 0) ++e;
        if (e - s > 1) {
            runs.emplace_back(s, e);
            total += e - s;
        }
        s = e;
    }
    if (runs.empty()) return;
    const unsigned workers = ThreadsFor(total, kKeysPerThread, threads);
    if (workers <= 1) {
        for (auto [s, e] : runs) SortMaskedLevel<Fold>(items + s, e - s, records, columns, level + 1, 1);
        return;
    }
    // Large runs get all threads in turn; the others are shared out by size.
    const size_t large = total / workers;
    std::vector<std::pair<size_t, size_t>> small;
    for (auto [s, e] : runs) {
        if (e - s >= large) SortMaskedLevel<Fold>(items + s, e - s, records, columns, level + 1, threads);
        else small.emplace_back(s, e);
    }
    size_t smallTotal = 0;
    for (auto [s, e] : small) smallTotal += e - s;
    std::vector<size_t> cut(workers + 1, small.size());
    cut[0] = 0;
    for (size_t r = 0, acc = 0, w = 1; r < small.size() && w < workers; ++r) {
        acc += small[r].second - small[r].first;
        while (w < workers && acc >= smallTotal * w / workers) cut[w++] = r + 1;
    }
    RunOnThreads(workers, [&](unsigned w) {
        for (size_t r = cut[w]; r < cut[w + 1]; ++r)
            SortMaskedLevel<Fold>(items + small[r].first, small[r].second - small[r].first, records, columns,
                                  level + 1, 1);
    });
}

}  // namespace

std::vector<uint32_t> SortOrder(const std::vector<Record>& records, const SortSpec& spec, unsigned maxThreads) {
    if (spec.columns[0] < 0 || records.size() < 2 || records.size() > UINT32_MAX) return {};
    std::vector<std::unique_ptr<TailKeys>> tails;
    for (int k = 1; k < 3 && spec.columns[k] >= 0; ++k) {
        const size_t column = static_cast<size_t>(spec.columns[k]);
        tails.push_back(DispatchKind(spec.kinds[k], [&]<int Kind>() -> std::unique_ptr<TailKeys> {
            return std::make_unique<TypedTailKeys<Kind>>(records, column, maxThreads);
        }));
    }
    const size_t column = static_cast<size_t>(spec.columns[0]);
    const bool descending = spec.descending != 0;
    return DispatchKind(spec.kinds[0], [&]<int Kind>() {
        return SortByKeys<Kind>(records, column, tails, descending, maxThreads);
    });
}

std::vector<uint32_t> MaskedSortOrder(const std::vector<Record>& records, const std::vector<int>& columns,
                                      bool caseSensitive, unsigned maxThreads) {
    const size_t n = records.size();
    if (columns.empty() || n < 2 || n > UINT32_MAX) return {};
    std::vector<TextItem> items(n);
    ParallelFor(
        n, kKeysPerThread * 4,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) items[i].index = static_cast<uint32_t>(i);
        },
        maxThreads);
    if (caseSensitive) SortMaskedLevel<false>(items.data(), n, records, columns, 0, maxThreads);
    else SortMaskedLevel<true>(items.data(), n, records, columns, 0, maxThreads);
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = items[i].index;
    return order;
}

void ApplyOrder(std::vector<Record>& records, const std::vector<uint32_t>& order) {
    if (order.size() != records.size()) return;
    std::vector<Record> moved(records.size());
    ParallelFor(order.size(), kKeysPerThread * 4, [&](size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) moved[i] = std::move(records[order[i]]);
    });
    records.swap(moved);
}

}  // namespace mirelo
