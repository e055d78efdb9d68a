#include "sort/SortOrder.h"

#include <memory>
#include <utility>

#include "sort/ParallelFor.h"
#include "sort/SortKeys.h"
#include "sort/StableMergeSort.h"
#include "sort/TextChunkSort.h"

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
    TypedTailKeys(const std::vector<Record>& records, size_t column, unsigned threads) : keys(UninitializedArray<typename Traits::Key>(records.size())) {
        ParallelFor(
            records.size(), kKeysPerThread,
            [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i) keys[i] = Traits::Make(records[i].Field(column));
            },
            threads);
    }
    int Compare(uint32_t a, uint32_t b) const override { return Traits::Compare(keys[a], keys[b]); }
    std::unique_ptr<typename Traits::Key[]> keys;
};

template <int Kind>
std::vector<uint32_t> SortByKeys(const std::vector<Record>& records, size_t column,
                                 const std::vector<std::unique_ptr<TailKeys>>& tails, bool descending,
                                 unsigned threads) {
    using Traits = KindTraits<Kind>;
    using It = Item<typename Traits::Key>;
    const size_t n = records.size();
    std::unique_ptr<It[]> items = UninitializedArray<It>(n);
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
    StableMergeSort(items.get(), n, less, threads);
    std::vector<uint32_t> order(n);
    ParallelFor(
        n, kKeysPerThread * 4,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) order[i] = items[i].index;
        },
        threads);
    return order;
}

bool IsTextKind(int kind) { return kind < kSortNumeric || kind > kSortAuto; }

// Key 1 as text, chunk by chunk; runs of equal texts go on to keys 2 and 3.
template <bool Fold>
std::vector<uint32_t> SortByTextKey(const std::vector<Record>& records, size_t column,
                                    const std::vector<std::unique_ptr<TailKeys>>& tails, bool descending,
                                    unsigned threads) {
    const size_t n = records.size();
    std::unique_ptr<textsort::ChunkItem[]> items = UninitializedArray<textsort::ChunkItem>(n);
    ParallelFor(
        n, kKeysPerThread * 4,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) items[i].index = static_cast<uint32_t>(i);
        },
        threads);
    auto onEqualRun = [&](size_t b, size_t e, unsigned t) {
        if (tails.empty()) return;
        StableMergeSort(
            items.get() + b, e - b,
            [&tails, descending](const textsort::ChunkItem& x, const textsort::ChunkItem& y) {
                int c = 0;
                for (size_t k = 0; c == 0 && k < tails.size(); ++k) c = tails[k]->Compare(x.index, y.index);
                return descending ? c > 0 : c < 0;
            },
            t);
    };
    textsort::SortByText<Fold>(items.get(), n, records, column, descending, threads, onEqualRun);
    std::vector<uint32_t> order(n);
    ParallelFor(
        n, kKeysPerThread * 4,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) order[i] = items[i].index;
        },
        threads);
    return order;
}

// Full Sort: column after column, each run of equal texts sorted by the next.
template <bool Fold>
struct MaskedLevels {
    textsort::ChunkItem* items;
    const std::vector<Record>& records;
    const std::vector<int>& columns;

    void Sort(size_t b, size_t e, size_t level, unsigned threads) {
        auto next = [this, b, level](size_t rb, size_t re, unsigned t) {
            if (level + 1 < columns.size()) Sort(b + rb, b + re, level + 1, t);
        };
        textsort::SortByText<Fold>(items + b, e - b, records, static_cast<size_t>(columns[level]), false,
                                   threads, next);
    }
};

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
    if (IsTextKind(spec.kinds[0])) {
        if (spec.kinds[0] == kSortCaseSensitive) return SortByTextKey<false>(records, column, tails, descending, maxThreads);
        return SortByTextKey<true>(records, column, tails, descending, maxThreads);
    }
    return DispatchKind(spec.kinds[0], [&]<int Kind>() {
        return SortByKeys<Kind>(records, column, tails, descending, maxThreads);
    });
}

std::vector<uint32_t> MaskedSortOrder(const std::vector<Record>& records, const std::vector<int>& columns,
                                      bool caseSensitive, unsigned maxThreads) {
    const size_t n = records.size();
    if (columns.empty() || n < 2 || n > UINT32_MAX) return {};
    std::unique_ptr<textsort::ChunkItem[]> items = UninitializedArray<textsort::ChunkItem>(n);
    ParallelFor(
        n, kKeysPerThread * 4,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) items[i].index = static_cast<uint32_t>(i);
        },
        maxThreads);
    if (caseSensitive) MaskedLevels<false>{items.get(), records, columns}.Sort(0, n, 0, maxThreads);
    else MaskedLevels<true>{items.get(), records, columns}.Sort(0, n, 0, maxThreads);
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
