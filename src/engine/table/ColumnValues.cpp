#include "engine/table/ColumnValues.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include "engine/base/Parallel.h"
#include "engine/table/Table.h"

namespace mirelo {

namespace {

// Below this many records per thread, threads cost more than they save.
constexpr size_t kRecordsPerThread = 65536;
constexpr size_t kStopInterval = 1024;

inline unsigned char Lower(unsigned char c) {
    return static_cast<unsigned>(c - 'A') < 26u ? static_cast<unsigned char>(c + 32) : c;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimEnd(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && IsWhite(s[n - 1])) --n;
    return s.substr(0, n);
}

uint64_t FoldedHash(std::string_view s) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : s) {
        h ^= Lower(static_cast<unsigned char>(c));
        h *= 0x100000001b3ull;
    }
    return h ^ (h >> 29);
}

bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

struct Entry {
    std::string_view value;
    uint64_t hash;
};

// The values met so far, one per spelling ignoring case, in the order met; an
// open-addressed table of indexes into them, so no value costs an allocation.
class FoldedSet {
public:
    FoldedSet() : slots_(1024, 0), mask_(1023) {}

    void Insert(std::string_view v, uint64_t h) {
        size_t i = h & mask_;
        for (uint32_t s; (s = slots_[i]) != 0; i = (i + 1) & mask_) {
            const Entry& e = entries[s - 1];
            if (e.hash == h && EqualFolded(e.value, v)) return;
        }
        entries.push_back({v, h});
        slots_[i] = static_cast<uint32_t>(entries.size());
        if (entries.size() * 2 > slots_.size()) Grow();
    }

    std::vector<Entry> entries;

private:
    void Grow() {
        slots_.assign(slots_.size() * 2, 0);
        mask_ = slots_.size() - 1;
        for (size_t k = 0; k < entries.size(); ++k) {
            size_t i = entries[k].hash & mask_;
            while (slots_[i] != 0) i = (i + 1) & mask_;
            slots_[i] = static_cast<uint32_t>(k + 1);
        }
    }

    std::vector<uint32_t> slots_;
    size_t mask_;
};

// f(t) for t in [0, count) on threads of their own, while the calling thread asks
// `stopRequested` and passes a yes on through `stop`.
template <class F>
void RunWatched(unsigned count, F&& f, const std::function<bool()>& stopRequested, std::atomic<bool>& stop) {
    std::atomic<unsigned> left{count};
    auto run = [&f, &left](unsigned t) {
        f(t);
        left.fetch_sub(1, std::memory_order_release);
    };
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (unsigned t = 0; t < count; ++t) {
        try {
            threads.emplace_back(run, t);
        } catch (...) {
            run(t);  // no thread to be had: this one does the piece
        }
    }
    while (left.load(std::memory_order_acquire) != 0) {
        if (!stop.load(std::memory_order_relaxed) && stopRequested())
            stop.store(true, std::memory_order_relaxed);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (std::thread& th : threads) th.join();
}

// Eight bytes at once: every ASCII capital gets its 0x20 bit.
inline uint64_t Fold8(uint64_t x) {
    const uint64_t low7 = x & 0x7F7F7F7F7F7F7F7Full;
    const uint64_t atLeastA = low7 + 0x3F3F3F3F3F3F3F3Full;  // bit 7 set from 'A' on
    const uint64_t aboveZ = low7 + 0x2525252525252525ull;    // bit 7 set after 'Z'
    const uint64_t capital = atLeastA & ~aboveZ & ~x & 0x8080808080808080ull;
    return x | (capital >> 2);
}

inline uint64_t Load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);  // the first byte most significant, as the order wants
}

inline bool Less(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t x = Fold8(Load8(a.data() + i)), y = Fold8(Load8(b.data() + i));
        if (x != y) return x < y;
    }
    for (; i < n; ++i) {
        const unsigned char x = Lower(static_cast<unsigned char>(a[i]));
        const unsigned char y = Lower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

constexpr auto kLess = [](std::string_view a, std::string_view b) { return Less(a, b); };

// A sample sort: the values are dealt into one bucket per thread between
// splitters taken from a sorted sample, then every bucket is sorted on its own
// thread; the buckets in order are the sorted list.
void SortValues(std::vector<std::string_view>& v) {
    const size_t n = v.size();
    const unsigned count = ThreadsFor(n, 32768);
    if (count <= 1) {
        std::sort(v.begin(), v.end(), kLess);
        return;
    }
    std::vector<std::string_view> splitters;
    {
        std::vector<std::string_view> sample;
        const size_t step = std::max<size_t>(1, n / (size_t{count} * 64));
        for (size_t i = 0; i < n; i += step) sample.push_back(v[i]);
        std::sort(sample.begin(), sample.end(), kLess);
        for (unsigned b = 1; b < count; ++b) splitters.push_back(sample[sample.size() * b / count]);
    }
    std::vector<uint16_t> bucket(n);
    std::vector<std::vector<size_t>> counts(count, std::vector<size_t>(count, 0));
    auto slice = [&](unsigned t) { return std::pair{n * t / count, n * (t + 1) / count}; };
    RunOnThreads(count, [&](unsigned t) {
        const auto [begin, end] = slice(t);
        for (size_t i = begin; i < end; ++i) {
            const auto at = std::upper_bound(splitters.begin(), splitters.end(), v[i], kLess);
            bucket[i] = static_cast<uint16_t>(at - splitters.begin());
            ++counts[t][bucket[i]];
        }
    });
    // Where each thread puts its values of each bucket, and where the buckets start.
    std::vector<size_t> starts(count + 1, 0);
    std::vector<std::vector<size_t>> at(count, std::vector<size_t>(count, 0));
    size_t pos = 0;
    for (unsigned b = 0; b < count; ++b) {
        starts[b] = pos;
        for (unsigned t = 0; t < count; ++t) {
            at[t][b] = pos;
            pos += counts[t][b];
        }
    }
    starts[count] = pos;
    std::vector<std::string_view> out(n);
    RunOnThreads(count, [&](unsigned t) {
        const auto [begin, end] = slice(t);
        std::vector<size_t>& next = at[t];
        for (size_t i = begin; i < end; ++i) out[next[bucket[i]]++] = v[i];
    });
    RunOnThreads(count, [&](unsigned b) {
        std::sort(out.begin() + static_cast<ptrdiff_t>(starts[b]),
                  out.begin() + static_cast<ptrdiff_t>(starts[b + 1]), kLess);
    });
    v.swap(out);
}

}  // namespace

bool LessIgnoringAsciiCase(std::string_view a, std::string_view b) { return Less(a, b); }

DistinctValueList DistinctColumnValues(const Table& table, int column, bool trimTrailingWhiteSpace,
                                       const std::function<bool()>& stopRequested) {
    DistinctValueList out;
    if (column < 0 || column >= table.ColumnCount()) return out;
    const size_t c = static_cast<size_t>(column);
    const std::vector<Record>& records = table.Records();
    const size_t n = records.size();
    auto value = [&](size_t i) {
        std::string_view v = records[i].Field(c);
        return trimTrailingWhiteSpace ? TrimEnd(v) : v;
    };

    const unsigned count = ThreadsFor(n, kRecordsPerThread);
    if (count <= 1) {
        FoldedSet seen;
        for (size_t i = 0; i < n; ++i) {
            if (stopRequested && i % kStopInterval == 0 && i > 0 && stopRequested()) {
                out.stopped = true;
                break;
            }
            const std::string_view v = value(i);
            if (!v.empty()) seen.Insert(v, FoldedHash(v));
        }
        out.values.reserve(seen.entries.size());
        for (const Entry& e : seen.entries) out.values.push_back(e.value);
        SortValues(out.values);
        return out;
    }

    // Each slice of records finds its own first spellings...
    std::vector<FoldedSet> slices(count);
    std::atomic<bool> stop{false};
    auto gather = [&](unsigned t) {
        FoldedSet& seen = slices[t];
        const size_t end = n * (t + 1) / count;
        for (size_t i = n * t / count; i < end; ++i) {
            if (i % kStopInterval == 0 && stop.load(std::memory_order_relaxed)) break;
            const std::string_view v = value(i);
            if (!v.empty()) seen.Insert(v, FoldedHash(v));
        }
    };
    if (stopRequested)
        RunWatched(count, gather, stopRequested, stop);
    else
        RunOnThreads(count, gather);
    out.stopped = stop.load();

    // ...then each thread takes the values of its share of the hashes from the
    // slices in list order, so the spelling kept is the first one in the list.
    std::vector<FoldedSet> parts(count);
    RunOnThreads(count, [&](unsigned p) {
        for (const FoldedSet& s : slices)
            for (const Entry& e : s.entries)
                if ((e.hash >> 40) % count == p) parts[p].Insert(e.value, e.hash);
    });
    size_t total = 0;
    for (const FoldedSet& p : parts) total += p.entries.size();
    out.values.reserve(total);
    for (const FoldedSet& p : parts)
        for (const Entry& e : p.entries) out.values.push_back(e.value);
    SortValues(out.values);
    return out;
}

}  // namespace mirelo
