#include "sort/SortOrder.h"

#include <exception>
#include <memory>
#include <utility>

#include "sort/ParallelFor.h"
#include "sort/SortKeys.h"
#include "sort/StableMergeSort.h"
#include "sort/TextChunkSort.h"

namespace mirelo {
namespace {

using namespace sortkeys;
using textsort::ChunkItem;

constexpr size_t kKeysPerThread = 32768;

template <class Key>
struct Item {
    Key key;
    uint32_t index;
};

bool IsTextKind(int kind) { return kind < kSortNumeric || kind > kSortAuto; }

// Calls f(begin, end, threads) for every run: large runs one after the other with
// all threads, the others shared out among the threads by size.
template <class F>
void ForEachRun(const std::vector<std::pair<size_t, size_t>>& runs, unsigned threads, F&& f) {
    size_t total = 0;
    for (auto [b, e] : runs) total += e - b;
    const unsigned workers = ThreadsFor(total, kKeysPerThread, threads);
    if (workers <= 1) {
        for (auto [b, e] : runs) f(b, e, 1u);
        return;
    }
    const size_t large = std::max<size_t>(total / workers, kKeysPerThread);
    std::vector<std::pair<size_t, size_t>> small;
    size_t smallTotal = 0;
    for (auto [b, e] : runs) {
        if (e - b >= large) {
            f(b, e, threads);
        } else {
            small.emplace_back(b, e);
            smallTotal += e - b;
        }
    }
    std::vector<size_t> cut(workers + 1, small.size());
    cut[0] = 0;
    for (size_t i = 0, acc = 0, w = 1; i < small.size() && w < workers; ++i) {
        acc += small[i].second - small[i].first;
        while (w < workers && acc >= smallTotal * w / workers) cut[w++] = i + 1;
    }
    RunOnThreads(workers, [&](unsigned w) {
        for (size_t i = cut[w]; i < cut[w + 1]; ++i) f(small[i].first, small[i].second, 1u);
    });
}

struct KeyPlan {
    int kind;
    size_t column;
};

// Sorts by key 1, then each run of records equal on it by key 2, and so on:
// the same order as comparing all keys at once, with every key computed once
// per record and compared without looking anything up.
class KeySorter {
public:
    KeySorter(const std::vector<Record>& records, std::vector<KeyPlan> plan, bool descending)
        : records_(records), plan_(std::move(plan)), descending_(descending) {}

    void Sort(ChunkItem* items, size_t n, size_t level, unsigned threads) {
        if (level >= plan_.size() || n < 2) return;
        const KeyPlan& key = plan_[level];
        auto next = [this, items, level](size_t b, size_t e, unsigned t) { Sort(items + b, e - b, level + 1, t); };
        if (IsTextKind(key.kind)) {
            if (key.kind == kSortCaseSensitive)
                textsort::SortByText<false>(items, n, records_, key.column, descending_, threads, next);
            else
                textsort::SortByText<true>(items, n, records_, key.column, descending_, threads, next);
            return;
        }
        DispatchKind(key.kind, [&]<int Kind>() { SortByKind<Kind>(items, n, level, threads); });
    }

private:
    template <int Kind>
    void SortByKind(ChunkItem* items, size_t n, size_t level, unsigned threads) {
        using Traits = KindTraits<Kind>;
        using It = Item<typename Traits::Key>;
        const size_t column = plan_[level].column;
        std::unique_ptr<It[]> keyed = UninitializedArray<It>(n);
        ParallelFor(
            n, kKeysPerThread,
            [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i)
                    keyed[i] = It{Traits::Make(records_[items[i].index].Field(column)), items[i].index};
            },
            threads);
        const bool descending = descending_;
        StableMergeSort(
            keyed.get(), n,
            [descending](const It& x, const It& y) {
                int c = Traits::Compare(x.key, y.key);
                return descending ? c > 0 : c < 0;
            },
            threads);
        ParallelFor(
            n, kKeysPerThread * 4,
            [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i) items[i].index = keyed[i].index;
            },
            threads);
        if (level + 1 >= plan_.size()) return;
        std::vector<std::pair<size_t, size_t>> runs;
        for (size_t s = 0; s < n;) {
            size_t e = s + 1;
            while (e < n && Traits::Compare(keyed[s].key, keyed[e].key) == 0) ++e;
            if (e - s > 1) runs.emplace_back(s, e);
            s = e;
        }
        keyed.reset();
        ForEachRun(runs, threads, [&](size_t b, size_t e, unsigned t) { Sort(items + b, e - b, level + 1, t); });
    }

    const std::vector<Record>& records_;
    std::vector<KeyPlan> plan_;
    bool descending_;
};

std::vector<uint32_t> SortByPlan(const std::vector<Record>& records, std::vector<KeyPlan> plan, bool descending,
                                 unsigned threads) {
    const size_t n = records.size();
    std::unique_ptr<ChunkItem[]> items = UninitializedArray<ChunkItem>(n);
    ParallelFor(
        n, kKeysPerThread * 4,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) items[i].index = static_cast<uint32_t>(i);
        },
        threads);
    KeySorter(records, std::move(plan), descending).Sort(items.get(), n, 0, threads);
    std::vector<uint32_t> order(n);
    ParallelFor(
        n, kKeysPerThread * 4,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) order[i] = items[i].index;
        },
        threads);
    return order;
}

}  // namespace

std::vector<uint32_t> SortOrder(const std::vector<Record>& records, const SortSpec& sortSpec, unsigned maxThreads) {
    if (sortSpec.columns[0] < 0 || records.size() < 2 || records.size() > UINT32_MAX) return {};
    std::vector<KeyPlan> plan;
    for (int k = 0; k < 3 && sortSpec.columns[k] >= 0; ++k)
        plan.push_back(KeyPlan{sortSpec.kinds[k], static_cast<size_t>(sortSpec.columns[k])});
    return SortByPlan(records, std::move(plan), sortSpec.descending != 0, maxThreads);
}

std::vector<uint32_t> MaskedSortOrder(const std::vector<Record>& records, const std::vector<int>& columns,
                                      bool caseSensitive, unsigned maxThreads) {
    if (columns.empty() || records.size() < 2 || records.size() > UINT32_MAX) return {};
    std::vector<KeyPlan> plan;
    for (int c : columns) plan.push_back(KeyPlan{caseSensitive ? kSortCaseSensitive : kSortGeneric, static_cast<size_t>(c)});
    return SortByPlan(records, std::move(plan), false, maxThreads);
}

bool ApplyOrder(std::vector<Record>& records, const std::vector<uint32_t>& order) {
    if (order.size() != records.size()) return false;
    std::vector<Record> moved;
    try {
        moved.resize(records.size());
    } catch (const std::exception&) {
        return false;  // nothing moved yet
    }
    ParallelFor(order.size(), kKeysPerThread * 4, [&](size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) moved[i] = std::move(records[order[i]]);
    });
    records.swap(moved);
    return true;
}

}  // namespace mirelo
