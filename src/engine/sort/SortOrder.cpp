#include "engine/sort/SortOrder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/Parallel.h"
#include "engine/sort/SortKeys.h"
#include "engine/sort/StableMergeSort.h"
#include "engine/sort/TextChunkSort.h"
#include "engine/table/BigBuffer.h"

namespace mirelo {
namespace {

using namespace sortkeys;
using textsort::ChunkItem;

constexpr size_t kKeysPerThread = 32768;

// Twelve bytes: the order of a number as an unsigned integer, and its record
// (the top bit of `index`: the text is a plain decimal, below).
struct __attribute__((packed)) NumberItem {
    uint64_t key;
    uint32_t index;
};
constexpr uint32_t kPlainText = uint32_t{1} << 31;

// Whether a text is the plain decimal form of its number: an optional minus,
// digits without a leading zero, optionally a point and digits not ending in
// zero, at most 15 digits in all (so distinct texts are distinct doubles), and
// nothing else. Two plain texts of the same value are the same text, so their
// tie needs no look at the texts.
// The value of a text that is only an optional minus, digits and optionally a
// point and digits, with at most 15 digits: the digits as an integer divided
// by a power of ten, both exact in a double, so the one rounding of the
// division gives what the full parser gives. False for any other text.
bool ShortDecimal(std::string_view v, double& value) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = 0;
    const size_t n = v.size();
    const bool negative = n > 0 && v[0] == '-';
    if (negative) ++i;
    uint64_t digits = 0;
    size_t count = 0, frac = 0;
    bool point = false, any = false;
    for (; i < n; ++i) {
        const char c = v[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            any = true;
            if (++count > 15) return false;
            if (point) ++frac;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!any || (point && frac == 0)) return false;
    double d = static_cast<double>(digits) / kPow10[frac];
    value = negative ? -d : d;
    return true;
}

bool PlainDecimal(std::string_view v) {
    size_t i = 0;
    const size_t n = v.size();
    if (i < n && v[i] == '-') ++i;
    const size_t intStart = i;
    while (i < n && v[i] >= '0' && v[i] <= '9') ++i;
    const size_t intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && v[intStart] == '0')) return false;
    size_t fracDigits = 0;
    if (i < n && v[i] == '.') {
        const size_t fracStart = ++i;
        while (i < n && v[i] >= '0' && v[i] <= '9') ++i;
        fracDigits = i - fracStart;
        if (fracDigits == 0 || v[i - 1] == '0') return false;
    }
    return i == n && intDigits + fracDigits <= 15;
}

template <class Key>
struct Item {
    Key key;
    uint32_t index;
};

// Between the phases of a sort: the user may have cancelled (only the thread
// that opened the progress window sees it, so only that thread throws).
void CheckCancel() {
    if (Progress* p = CurrentProgress(); p && p->Cancelled()) throw SortCancelled{};
}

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
        auto next = [this, items, level](size_t b, size_t e, unsigned t) {
            Sort(items + b, e - b, level + 1, t);
        };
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
    // Numbers order by value and equal values by their folded text; a zero
    // compares by text with every value. One 64-bit key per record decides nearly
    // every comparison: sort by the keys, then each run of equal values by its
    // texts. That order is strict without zeros. A few zeros (large tables only)
    // are sorted by text and merged in by the same comparison, as a merge sort
    // would place a run of them. Returns false (nothing done) when zeros are many
    // or the table is small: then the full keys decide every pair.
    bool SortNumbersCompact(ChunkItem* items, size_t n, size_t level, unsigned threads) {
        constexpr size_t kCompactWithZerosFrom = size_t{1} << 17;
        if (n >= kPlainText) return false;
        const size_t column = plan_[level].column;
        std::unique_ptr<NumberItem[]> keyed = UninitializedArray<NumberItem>(n);
        std::atomic<size_t> zeros{0};
        const uint64_t flip = descending_ ? ~uint64_t{0} : 0;
        const uint64_t zeroKey = (uint64_t{1} << 63) ^ flip;
        ParallelSlices(
            n, kKeysPerThread,
            [&](size_t b, size_t e) {
                size_t mine = 0;
                for (size_t i = b; i < e; ++i) {
                    const std::string_view text = records_[items[i].index].Field(column);
                    double v;
                    if (!ShortDecimal(text, v)) v = ParseLeadingNumber(text);
                    if (v == 0.0) {
                        v = 0.0;  // -0 too
                        ++mine;
                    }
                    uint64_t bits;
                    std::memcpy(&bits, &v, sizeof bits);
                    bits = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
                    keyed[i].key = bits ^ flip;
                    keyed[i].index = items[i].index | (PlainDecimal(text) ? kPlainText : 0);
                }
                zeros.fetch_add(mine, std::memory_order_relaxed);
            },
            threads);
        CheckCancel();
        const size_t zeroCount = zeros.load();
        if (zeroCount > 0 && (zeroCount > n / 1000 || n < kCompactWithZerosFrom)) return false;
        auto indexOf = [](const NumberItem& x) { return x.index & ~kPlainText; };
        const bool descending = descending_;
        auto textOf = [&](uint32_t index) { return MakeTextKey<true>(records_[index].Field(column)); };
        auto textLess = [descending](const TextKey& x, const TextKey& y) {
            int c = CompareTextKeys<true>(x, y);
            return descending ? c > 0 : c < 0;
        };
        // The zeros go to the end, in their order.
        size_t m = n;
        if (zeroCount > 0) {
            std::vector<NumberItem> zeroItems;
            zeroItems.reserve(zeroCount);
            m = 0;
            for (size_t i = 0; i < n; ++i) {
                if (keyed[i].key == zeroKey)
                    zeroItems.push_back(keyed[i]);
                else
                    keyed[m++] = keyed[i];
            }
            std::stable_sort(zeroItems.begin(), zeroItems.end(),
                             [&](const NumberItem& x, const NumberItem& y) {
                                 return textLess(textOf(indexOf(x)), textOf(indexOf(y)));
                             });
            std::copy(zeroItems.begin(), zeroItems.end(), keyed.get() + m);
        }
        StableMergeSort(
            keyed.get(), m, [](const NumberItem& x, const NumberItem& y) { return x.key < y.key; }, threads);
        CheckCancel();
        // Runs of equal values: by text, each run on its own (runs never cross a slice start).
        const unsigned slices = ThreadsFor(m, kKeysPerThread, threads);
        RunOnThreads(slices, [&](unsigned t) {
            size_t s = m * t / slices, stop = m * (t + 1) / slices;
            while (s > 0 && s < stop && keyed[s].key == keyed[s - 1].key) ++s;
            std::vector<std::pair<TextKey, uint32_t>> texts;
            while (s < stop) {
                size_t e = s + 1;
                while (e < m && keyed[e].key == keyed[s].key) ++e;
                bool plain = true;
                for (size_t i = s; i < e && plain; ++i) plain = (keyed[i].index & kPlainText) != 0;
                if (e - s > 1 && !plain) {
                    texts.clear();
                    for (size_t i = s; i < e; ++i) {
                        const uint32_t r = keyed[i].index;
                        texts.emplace_back(textOf(r & ~kPlainText), r);
                    }
                    auto less = [&](const auto& x, const auto& y) { return textLess(x.first, y.first); };
                    if (texts.size() <= 32) {
                        mergesort_detail::InsertionSort(texts.data(), texts.size(), less);  // no allocation
                    } else {
                        std::stable_sort(texts.begin(), texts.end(), less);
                    }
                    for (size_t i = s; i < e; ++i) keyed[i].index = texts[i - s].second;
                }
                s = e;
            }
        });
        // A zero goes before the first value whose text it is before.
        auto compare = [&](const NumberItem& x, const NumberItem& y) {
            if (x.key != y.key && x.key != zeroKey && y.key != zeroKey) return x.key < y.key ? -1 : 1;
            if (x.key == y.key && (x.index & y.index & kPlainText)) return 0;
            int c = CompareTextKeys<true>(textOf(indexOf(x)), textOf(indexOf(y)));
            return descending ? -c : c;
        };
        std::unique_ptr<NumberItem[]> merged;
        if (zeroCount > 0) {
            merged = UninitializedArray<NumberItem>(n);
            auto less = [&](const NumberItem& x, const NumberItem& y) { return compare(x, y) < 0; };
            mergesort_detail::Merge(keyed.get(), m, keyed.get() + m, n - m, merged.get(), less);
            keyed.swap(merged);
            merged.reset();
        }
        ParallelSlices(
            n, kKeysPerThread * 4,
            [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i) items[i].index = indexOf(keyed[i]);
            },
            threads);
        if (level + 1 >= plan_.size()) return true;
        std::vector<std::pair<size_t, size_t>> runs;
        for (size_t a = 0; a < n;) {
            size_t z = a + 1;
            while (z < n && compare(keyed[a], keyed[z]) == 0) ++z;
            if (z - a > 1) runs.emplace_back(a, z);
            a = z;
        }
        keyed.reset();
        ForEachRun(runs, threads,
                   [&](size_t b, size_t e, unsigned t) { Sort(items + b, e - b, level + 1, t); });
        return true;
    }

    template <int Kind>
    void SortByKind(ChunkItem* items, size_t n, size_t level, unsigned threads) {
        if constexpr (Kind == kSortNumeric) {
            if (SortNumbersCompact(items, n, level, threads)) return;
        }
        using Traits = KindTraits<Kind>;
        using It = Item<typename Traits::Key>;
        const size_t column = plan_[level].column;
        std::unique_ptr<It[]> keyed = UninitializedArray<It>(n);
        ParallelSlices(
            n, kKeysPerThread,
            [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i) {
                    keyed[i] = It{Traits::Make(records_[items[i].index].Field(column)), items[i].index};
                }
            },
            threads);
        CheckCancel();
        const bool descending = descending_;
        StableMergeSort(
            keyed.get(), n,
            [descending](const It& x, const It& y) {
                int c = Traits::Compare(x.key, y.key);
                return descending ? c > 0 : c < 0;
            },
            threads);
        CheckCancel();
        ParallelSlices(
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
        ForEachRun(runs, threads,
                   [&](size_t b, size_t e, unsigned t) { Sort(items + b, e - b, level + 1, t); });
    }

    const std::vector<Record>& records_;
    std::vector<KeyPlan> plan_;
    bool descending_;
};

std::vector<uint32_t> SortByPlan(const std::vector<Record>& records, std::vector<KeyPlan> plan,
                                 bool descending, unsigned threads) {
    const size_t n = records.size();
    std::unique_ptr<ChunkItem[]> items = UninitializedArray<ChunkItem>(n);
    ParallelSlices(
        n, kKeysPerThread * 4,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) items[i].index = static_cast<uint32_t>(i);
        },
        threads);
    KeySorter(records, std::move(plan), descending).Sort(items.get(), n, 0, threads);
    CheckCancel();
    std::vector<uint32_t> order(n);
    ParallelSlices(
        n, kKeysPerThread * 4,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i) order[i] = items[i].index;
        },
        threads);
    return order;
}

}  // namespace

std::vector<uint32_t> SortOrder(const std::vector<Record>& records, const SortSpec& sortSpec,
                                unsigned maxThreads) {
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
    for (int c : columns)
        plan.push_back(KeyPlan{caseSensitive ? kSortCaseSensitive : kSortGeneric, static_cast<size_t>(c)});
    return SortByPlan(records, std::move(plan), false, maxThreads);
}

}  // namespace mirelo
