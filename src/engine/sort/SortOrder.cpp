#include "engine/sort/SortOrder.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/base/Parallel.h"
#include "engine/sort/AddressOrder.h"
#include "engine/sort/RadixSort.h"
#include "engine/sort/RunCuts.h"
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
// with, for a plain decimal text (below), its spelling and a flag.
struct __attribute__((packed)) NumberItem {
    uint64_t key;
    uint32_t index;
};
constexpr uint32_t kPlainText = uint32_t{1} << 31;
constexpr unsigned kSpellingShift = 29;
constexpr uint32_t kRecordMask = (uint32_t{1} << kSpellingShift) - 1;
// No number has this key in either direction (it would be a NaN): zeros take it
// so that they end up last, in their order.
constexpr uint64_t kZeroKey = ~uint64_t{0};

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

// Whether a text is a plain decimal: an optional minus, digits without a
// leading zero, optionally a point and digits, at most 15 digits in all (so
// distinct values are distinct doubles), at most two zeros at the end of the
// fraction, and nothing else. Two plain texts of one value differ only in the
// point and the zeros after the last other digit, and then the shorter is the
// start of the longer: their order is that of their spelling, 0 without a point,
// else 1 + the zeros at the end ("7" 0, "7.5" 1, "7.0" and "7.50" 2, "7.00" 3).
// -1 for any other text.
int PlainSpelling(std::string_view v) {
    size_t i = 0;
    const size_t n = v.size();
    if (i < n && v[i] == '-') ++i;
    const size_t intStart = i;
    while (i < n && v[i] >= '0' && v[i] <= '9') ++i;
    const size_t intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && v[intStart] == '0')) return -1;
    if (i == n) return intDigits <= 15 ? 0 : -1;
    if (v[i] != '.') return -1;
    const size_t fracStart = ++i;
    while (i < n && v[i] >= '0' && v[i] <= '9') ++i;
    const size_t fracDigits = i - fracStart;
    if (i != n || fracDigits == 0 || intDigits + fracDigits > 15) return -1;
    int zeros = 0;
    for (size_t k = n; k > fracStart && v[k - 1] == '0'; --k) ++zeros;
    return zeros <= 2 ? 1 + zeros : -1;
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

// The order a sort hands back, made ready on a thread of its own while the sort
// goes on: a vector clears its memory on one thread, which for a large table
// costs as much as a pass on all threads. Its memory is asked for in huge pages.
class OrderReady {
public:
    OrderReady(std::vector<uint32_t>& order, size_t n) : order_(order) {
        try {
            thread_ = std::thread([this, n] {
                try {
                    Make(order_, n);
                } catch (...) {
                    error_ = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            Make(order_, n);  // no thread to be had
        }
    }
    ~OrderReady() {
        if (thread_.joinable()) thread_.join();
    }
    OrderReady(const OrderReady&) = delete;
    OrderReady& operator=(const OrderReady&) = delete;
    // The vector holds n entries (of no meaning yet).
    void Wait() {
        if (thread_.joinable()) thread_.join();
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

private:
    static void Make(std::vector<uint32_t>& order, size_t n) {
        order.reserve(n);
#ifdef MADV_HUGEPAGE
        constexpr uintptr_t kHuge = uintptr_t{2} << 20;
        const uintptr_t b = (reinterpret_cast<uintptr_t>(order.data()) + kHuge - 1) & ~(kHuge - 1);
        const uintptr_t e = (reinterpret_cast<uintptr_t>(order.data() + n)) & ~(kHuge - 1);
        if (e > b) ::madvise(reinterpret_cast<void*>(b), e - b, MADV_HUGEPAGE);
#endif
        order.resize(n);
    }

    std::vector<uint32_t>& order_;
    std::thread thread_;
    std::exception_ptr error_;
};

// Tables from this size on have their order made ready on a thread of its own.
constexpr size_t kOrderReadyFrom = size_t{1} << 17;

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
            const bool wholeTable = level == 0 && n == records_.size();
            const std::function<void()>* onFirstSorted =
                wholeTable && onFirstSorted_ ? &onFirstSorted_ : nullptr;
            if (key.kind == kSortCaseSensitive)
                textsort::SortByText<false>(items, n, records_, key.column, descending_, wholeTable, threads,
                                            next, onFirstSorted);
            else
                textsort::SortByText<true>(items, n, records_, key.column, descending_, wholeTable, threads,
                                           next, onFirstSorted);
            return;
        }
        DispatchKind(key.kind, [&]<int Kind>() { SortByKind<Kind>(items, n, level, threads); });
    }

    bool TextFirst() const { return IsTextKind(plan_[0].kind); }

    // Key 1 alone and Numeric: the order straight from the records, without
    // items. False (nothing done) where the full keys must decide.
    bool SortNumbersOnly(std::vector<uint32_t>& order, unsigned threads) {
        if (plan_.size() != 1 || plan_[0].kind != kSortNumeric) return false;
        if (SortNumbersCompact(nullptr, records_.size(), 0, threads, &order)) return true;
        compactRefused_ = true;
        return false;
    }

private:
    // Numbers order by value and equal values by their folded text; a zero
    // compares by text with every value. One 64-bit key per record decides nearly
    // every comparison: sort by the keys, then each run of equal values by its
    // spellings or texts. That order is strict without zeros. A few zeros (large
    // tables only) are sorted by text and merged in by the same comparison, as a
    // merge sort would place a run of them. Returns false (nothing done) when
    // zeros are many or the table is small: then the full keys decide every pair.
    //
    // Without `items` (key 1, the only key): the records in their order, and the
    // order goes to `order`.
    bool SortNumbersCompact(ChunkItem* items, size_t n, size_t level, unsigned threads,
                            std::vector<uint32_t>* order = nullptr) {
        constexpr size_t kCompactWithZerosFrom = size_t{1} << 17;
        if (records_.size() > kRecordMask) return false;
        const size_t column = plan_[level].column;
        PlainArray<NumberItem> keyed = UninitializedArray<NumberItem>(n);
        // Made ready while the keys are read and sorted (beside the keys and their
        // scratch it is less than what moving the records takes later).
        std::optional<OrderReady> orderReady;
        if (!items && n >= kOrderReadyFrom) orderReady.emplace(*order, n);
        const uint64_t flip = descending_ ? ~uint64_t{0} : 0;
        auto fill = [&](size_t at, uint32_t record, std::string_view text) {
            double v;
            if (!ShortDecimal(text, v)) v = ParseLeadingNumber(text);
            if (v == 0.0) {
                keyed[at].key = kZeroKey;
                keyed[at].index = record;
                return;
            }
            uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            bits = (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
            keyed[at].key = bits ^ flip;
            const int spelling = PlainSpelling(text);
            keyed[at].index =
                record |
                (spelling >= 0 ? kPlainText | (static_cast<uint32_t>(spelling) << kSpellingShift) : 0);
        };
        if (items) {
            ParallelSlices(
                n, kKeysPerThread,
                [&](size_t b, size_t e) {
                    ForEachField(
                        records_, column, b, e, [items](size_t i) { return items[i].index; },
                        [&](size_t i, std::string_view text) { fill(i, items[i].index, text); });
                },
                threads);
        } else {
            // Every record: read in the file's order.
            const AddressOrder byAddress = OrderByAddress(records_, threads);
            // Out of the table's order, the keys are written all over the array.
            if (!byAddress.order.empty()) TouchPages(keyed.get(), n * sizeof(NumberItem), threads);
            VisitFields(
                records_, column, byAddress, threads,
                [&](size_t, uint32_t record, std::string_view text) { fill(record, record, text); },
                [&](uint32_t record) { __builtin_prefetch(&keyed[record], 1); });
        }
        // The zeros, and the bits in which the keys differ (for the radix sort).
        std::atomic<size_t> zeros{0};
        std::atomic<uint64_t> ones{0}, zeroBits{0};
        ParallelSlices(
            n, kKeysPerThread * 4,
            [&](size_t b, size_t e) {
                size_t mine = 0;
                uint64_t any = 0, all = ~uint64_t{0};
                for (size_t i = b; i < e; ++i) {
                    const uint64_t k = keyed[i].key;
                    mine += k == kZeroKey;
                    any |= k;
                    all &= k;
                }
                zeros.fetch_add(mine, std::memory_order_relaxed);
                ones.fetch_or(any, std::memory_order_relaxed);
                zeroBits.fetch_or(~all, std::memory_order_relaxed);
            },
            threads);
        CheckCancel();
        const size_t zeroCount = zeros.load();
        const uint64_t keyDiff = ones.load() & zeroBits.load();
        if (zeroCount > 0 && (zeroCount > n / 1000 || n < kCompactWithZerosFrom)) return false;
        auto indexOf = [](const NumberItem& x) { return x.index & kRecordMask; };
        auto spellingOf = [](const NumberItem& x) {
            return x.index >> kSpellingShift;
        };  // plain: 4 + spelling
        const bool descending = descending_;
        auto textOf = [&](uint32_t index) { return MakeTextKey<true>(records_[index].Field(column)); };
        auto textLess = [descending](const TextKey& x, const TextKey& y) {
            int c = CompareTextKeys<true>(x, y);
            return descending ? c > 0 : c < 0;
        };
        // The zeros go to the end in their order, then in text order.
        StableRadixSort(
            keyed.get(), n, [](const NumberItem& x) { return x.key; }, threads, keyDiff);
        CheckCancel();
        const size_t m = n - zeroCount;
        if (zeroCount > 1) {
            std::stable_sort(keyed.get() + m, keyed.get() + n, [&](const NumberItem& x, const NumberItem& y) {
                return textLess(textOf(indexOf(x)), textOf(indexOf(y)));
            });
        }
        // Runs of equal values: by spelling when all texts are plain, else by text,
        // each run on its own. The slices are cut at run boundaries first, so that no
        // thread reads items another one is moving.
        const unsigned slices = ThreadsFor(m, kKeysPerThread, threads);
        const std::vector<size_t> cuts =
            CutAtRuns(keyed.get(), m, slices, [](const NumberItem& x) { return x.key; });
        RunOnThreads(slices, [&](unsigned t) {
            size_t s = cuts[t];
            const size_t stop = cuts[t + 1];
            std::vector<std::pair<TextKey, uint32_t>> texts;
            while (s < stop) {
                size_t e = s + 1;
                while (e < stop && keyed[e].key == keyed[s].key) ++e;
                if (e - s == 1) {
                    s = e;
                    continue;
                }
                bool plain = true, oneSpelling = true;
                for (size_t i = s; i < e && plain; ++i) {
                    plain = (keyed[i].index & kPlainText) != 0;
                    oneSpelling = oneSpelling && spellingOf(keyed[i]) == spellingOf(keyed[s]);
                }
                if (plain && !oneSpelling) {
                    auto bySpelling = [descending, &spellingOf](const NumberItem& x, const NumberItem& y) {
                        return descending ? spellingOf(x) > spellingOf(y) : spellingOf(x) < spellingOf(y);
                    };
                    if (e - s <= 32)
                        mergesort_detail::InsertionSort(keyed.get() + s, e - s, bySpelling);
                    else
                        std::stable_sort(keyed.get() + s, keyed.get() + e, bySpelling);
                } else if (!plain) {
                    texts.clear();
                    for (size_t i = s; i < e; ++i) {
                        const uint32_t r = keyed[i].index;
                        texts.emplace_back(textOf(r & kRecordMask), r);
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
            if (x.key != y.key && x.key != kZeroKey && y.key != kZeroKey) return x.key < y.key ? -1 : 1;
            if (x.key == y.key && x.key != kZeroKey && (x.index & y.index & kPlainText)) {
                const uint32_t a = spellingOf(x), b = spellingOf(y);
                return a == b ? 0 : ((a < b) != descending ? -1 : 1);
            }
            int c = CompareTextKeys<true>(textOf(indexOf(x)), textOf(indexOf(y)));
            return descending ? -c : c;
        };
        if (zeroCount > 0) MergeZeros(keyed, m, n, textLess, textOf, indexOf, threads);
        if (orderReady)
            orderReady->Wait();
        else if (!items)
            order->resize(n);
        ParallelSlices(
            n, kKeysPerThread * 4,
            [&](size_t b, size_t e) {
                if (items) {
                    for (size_t i = b; i < e; ++i) items[i].index = indexOf(keyed[i]);
                } else {
                    for (size_t i = b; i < e; ++i) (*order)[i] = indexOf(keyed[i]);
                }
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

    // keyed[0, m) holds the values in order, keyed[m, n) the zeros in text order.
    // Leaves in keyed what a stable merge of the two would, where a zero goes
    // first only when its text is before the value's. Zero j goes before the
    // first value at or after zero j - 1's place whose text it is before: as the
    // zeros are in text order, that is the first value at all whose text it is
    // before, so the places can be found on all threads.
    template <class TextLess, class TextOf, class IndexOf>
    static void MergeZeros(PlainArray<NumberItem>& keyed, size_t m, size_t n, TextLess& textLess,
                           TextOf& textOf, IndexOf& indexOf, unsigned threads) {
        const size_t z = n - m;
        const NumberItem* values = keyed.get();
        const NumberItem* zeros = keyed.get() + m;
        std::vector<TextKey> zeroTexts(z);
        for (size_t j = 0; j < z; ++j) zeroTexts[j] = textOf(indexOf(zeros[j]));
        std::vector<size_t> place(z, m);  // the value each zero goes before
        // Usually the zeros' places are found within a few values.
        constexpr size_t kLookAhead = 4096;
        size_t i = 0, j = 0;
        for (; j < z && i < std::min(m, kLookAhead); ++i) {
            const TextKey vt = textOf(indexOf(values[i]));
            while (j < z && textLess(zeroTexts[j], vt)) place[j++] = i;
        }
        if (j < z && i < m) {
            // How many of the remaining zeros are before value v's text; zero q
            // goes before the first value whose count exceeds q.
            const size_t from = i, left = z - j;
            const unsigned workers = ThreadsFor(m - from, kKeysPerThread, threads);
            std::vector<std::vector<size_t>> firstOver(workers);
            RunOnThreads(workers, [&](unsigned t) {
                const size_t b = from + (m - from) * t / workers, e = from + (m - from) * (t + 1) / workers;
                std::vector<size_t>& mine = firstOver[t];
                for (size_t v = b; v < e && mine.size() < left; ++v) {
                    const TextKey vt = textOf(indexOf(values[v]));
                    size_t lo = j + mine.size(), hi = z;  // zeros before lo are known to be before
                    if (!textLess(zeroTexts[lo], vt)) continue;
                    while (hi - lo > 1) {  // zeroTexts[lo] is before vt
                        const size_t mid = lo + (hi - lo) / 2;
                        if (textLess(zeroTexts[mid], vt))
                            lo = mid;
                        else
                            hi = mid;
                    }
                    mine.resize(hi - j, v);
                }
            });
            for (size_t q = 0; q < left; ++q) {
                for (unsigned t = 0; t < workers; ++t) {
                    if (q < firstOver[t].size()) {
                        place[j + q] = firstOver[t][q];
                        break;
                    }
                }
            }
        }
        PlainArray<NumberItem> merged = UninitializedArray<NumberItem>(n);
        for (size_t q = 0; q < z; ++q) merged[place[q] + q] = zeros[q];
        ParallelSlices(
            m, kKeysPerThread * 4,
            [&](size_t b, size_t e) {
                size_t before =
                    static_cast<size_t>(std::upper_bound(place.begin(), place.end(), b) - place.begin());
                for (size_t v = b; v < e; ++v) {
                    while (before < z && place[before] <= v) ++before;
                    merged[v + before] = values[v];
                }
            },
            threads);
        keyed.swap(merged);
    }

    template <int Kind>
    void SortByKind(ChunkItem* items, size_t n, size_t level, unsigned threads) {
        if constexpr (Kind == kSortNumeric) {
            if (!(level == 0 && compactRefused_) && SortNumbersCompact(items, n, level, threads)) return;
        }
        using Traits = KindTraits<Kind>;
        using It = Item<typename Traits::Key>;
        const size_t column = plan_[level].column;
        PlainArray<It> keyed = UninitializedArray<It>(n);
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

public:
    // Runs once a text key 1 has been sorted by its first pass.
    std::function<void()> onFirstSorted_;

private:
    const std::vector<Record>& records_;
    std::vector<KeyPlan> plan_;
    bool descending_;
    bool compactRefused_ = false;  // for key 1: its keys were read and found unfit
};

std::vector<uint32_t> SortByPlan(const std::vector<Record>& records, std::vector<KeyPlan> plan,
                                 bool descending, unsigned threads) {
    const size_t n = records.size();
    KeySorter sorter(records, std::move(plan), descending);
    std::vector<uint32_t> order;
    if (sorter.SortNumbersOnly(order, threads)) return order;
    PlainArray<ChunkItem> items = UninitializedArray<ChunkItem>(n);
    // A text key 1 sets the items itself, records included.
    if (!sorter.TextFirst()) {
        ParallelSlices(
            n, kKeysPerThread * 4,
            [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i) items[i].index = static_cast<uint32_t>(i);
            },
            threads);
    }
    // The order is made ready while the sort goes on, once the first pass of a
    // text key has given its scratch back (so that it adds nothing to the peak).
    std::optional<OrderReady> orderReady;
    if (n >= kOrderReadyFrom) sorter.onFirstSorted_ = [&] { orderReady.emplace(order, n); };
    sorter.Sort(items.get(), n, 0, threads);
    CheckCancel();
    if (orderReady)
        orderReady->Wait();
    else
        order.resize(n);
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
