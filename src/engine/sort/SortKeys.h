#pragma once
// Precomputed sort keys: each value is parsed once per sort, and the keys then
// compare with the same sign as CompareByKind on the texts they came from.
//
// A text key carries the first eight (folded) bytes packed big-endian, so most
// comparisons never touch the text; ties on the prefix read on from the text.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/sort/CompareByKind.h"
#include "engine/table/Record.h"

namespace mirelo::sortkeys {

// f(i, text) for i in [b, e), the text being field `column` of record
// indexAt(i). The records come in any order, so each is fetched a few steps
// ahead: the record, then its field ends, then its text.
template <class IndexAt, class F>
inline void ForEachField(const std::vector<Record>& records, size_t column, size_t b, size_t e,
                         IndexAt&& indexAt, F&& f) {
    constexpr size_t kAhead = 8;
    for (size_t i = b; i < e; ++i) {
        if (i + 3 * kAhead < e) __builtin_prefetch(&records[indexAt(i + 3 * kAhead)]);
        if (i + 2 * kAhead < e) records[indexAt(i + 2 * kAhead)].PrefetchEnds(column);
        if (i + kAhead < e) records[indexAt(i + kAhead)].PrefetchField(column);
        f(i, records[indexAt(i)].Field(column));
    }
}

struct TextKey {
    uint64_t prefix;
    const char* text;
    uint32_t size;
};

template <bool Fold>
inline TextKey MakeTextKey(std::string_view v) {
    uint64_t p = 0;
    const size_t n = v.size() < 8 ? v.size() : 8;
    for (size_t i = 0; i < 8; ++i) {
        unsigned char c = i < n ? static_cast<unsigned char>(v[i]) : 0;
        if (Fold) c = FoldAscii(c);
        p = (p << 8) | c;
    }
    return TextKey{p, v.data(), static_cast<uint32_t>(v.size())};
}

template <bool Fold>
inline int CompareTextKeys(const TextKey& a, const TextKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    // Both texts within the prefix: equal bytes, so the shorter goes first.
    if (a.size <= 8 && b.size <= 8) return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    // Equal prefixes: the first min(8, sizes) bytes are equal, read on from there.
    size_t k = 8;
    if (a.size < k) k = a.size;
    if (b.size < k) k = b.size;
    std::string_view x(a.text + k, a.size - k), y(b.text + k, b.size - k);
    return Fold ? CompareGeneric(x, y) : CompareCaseSensitive(x, y);
}

// Maps a signed part to an unsigned one of the same order.
inline uint32_t Biased(int v) { return static_cast<uint32_t>(v) ^ 0x80000000u; }

struct DateKey {
    uint64_t high;
    uint32_t low;
};

inline DateKey MakeDateKey(int kind, std::string_view v) {
    DateOrder o = DateOrderFor(kind, v);
    return DateKey{(static_cast<uint64_t>(Biased(o.first)) << 32) | Biased(o.second), Biased(o.third)};
}

inline int CompareDateKeys(const DateKey& a, const DateKey& b) {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    return 0;
}

struct NumberKey {
    double value;
    TextKey text;
};

inline NumberKey MakeNumberKey(std::string_view v) {
    return NumberKey{ParseLeadingNumber(v), MakeTextKey<true>(v)};
}

inline int CompareNumberKeys(const NumberKey& a, const NumberKey& b) {
    // The parser never gives NaN, so only zero and equality fall back to text.
    if (a.value == 0.0 || b.value == 0.0 || a.value == b.value) return CompareTextKeys<true>(a.text, b.text);
    return a.value > b.value ? 1 : -1;
}

struct AutoKey {
    NumberKey number;
    DateKey date;
    bool isDate;
};

inline AutoKey MakeAutoKey(std::string_view v) {
    AutoKey k{MakeNumberKey(v), DateKey{0, 0}, LooksLikeDate(v)};
    if (k.isDate) k.date = MakeDateKey(kSortDateDMY, v);
    return k;
}

inline int CompareAutoKeys(const AutoKey& a, const AutoKey& b) {
    if (a.isDate && b.isDate) return CompareDateKeys(a.date, b.date);
    return CompareNumberKeys(a.number, b.number);
}

struct ScalarKey {
    uint64_t value;
};

inline int CompareScalarKeys(const ScalarKey& a, const ScalarKey& b) {
    return a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
}

inline ScalarKey MakeTimeKey(std::string_view v) {
    TimeParts t = ParseTimeParts(v);  // each part has at most four digits
    return ScalarKey{static_cast<uint64_t>(t.hours) * 100000000ull +
                     static_cast<uint64_t>(t.minutes) * 10000ull + static_cast<uint64_t>(t.seconds)};
}

// One traits type per kind: the key, how to make it and how to compare two.
template <int Kind>
struct KindTraits {  // Generic, and every code outside 2..9
    using Key = TextKey;
    static Key Make(std::string_view v) { return MakeTextKey<true>(v); }
    static int Compare(const Key& a, const Key& b) { return CompareTextKeys<true>(a, b); }
};
template <>
struct KindTraits<kSortCaseSensitive> {
    using Key = TextKey;
    static Key Make(std::string_view v) { return MakeTextKey<false>(v); }
    static int Compare(const Key& a, const Key& b) { return CompareTextKeys<false>(a, b); }
};
template <>
struct KindTraits<kSortNumeric> {
    using Key = NumberKey;
    static Key Make(std::string_view v) { return MakeNumberKey(v); }
    static int Compare(const Key& a, const Key& b) { return CompareNumberKeys(a, b); }
};
template <int DateKind>
struct DateTraits {
    using Key = DateKey;
    static Key Make(std::string_view v) { return MakeDateKey(DateKind, v); }
    static int Compare(const Key& a, const Key& b) { return CompareDateKeys(a, b); }
};
template <>
struct KindTraits<kSortDateDMY> : DateTraits<kSortDateDMY> {};
template <>
struct KindTraits<kSortDateMDY> : DateTraits<kSortDateMDY> {};
template <>
struct KindTraits<kSortDateMY> : DateTraits<kSortDateMY> {};
template <>
struct KindTraits<kSortTime> {
    using Key = ScalarKey;
    static Key Make(std::string_view v) { return MakeTimeKey(v); }
    static int Compare(const Key& a, const Key& b) { return CompareScalarKeys(a, b); }
};
template <>
struct KindTraits<kSortLength> {
    using Key = ScalarKey;
    static Key Make(std::string_view v) { return ScalarKey{v.size()}; }
    static int Compare(const Key& a, const Key& b) { return CompareScalarKeys(a, b); }
};
template <>
struct KindTraits<kSortAuto> {
    using Key = AutoKey;
    static Key Make(std::string_view v) { return MakeAutoKey(v); }
    static int Compare(const Key& a, const Key& b) { return CompareAutoKeys(a, b); }
};

// Calls f.template operator()<Kind>() with the kind's traits code; codes outside
// 2..9 take the Generic traits.
template <class F>
decltype(auto) DispatchKind(int kind, F&& f) {
    switch (kind) {
        case kSortCaseSensitive:
            return f.template operator()<kSortCaseSensitive>();
        case kSortNumeric:
            return f.template operator()<kSortNumeric>();
        case kSortDateDMY:
            return f.template operator()<kSortDateDMY>();
        case kSortDateMDY:
            return f.template operator()<kSortDateMDY>();
        case kSortDateMY:
            return f.template operator()<kSortDateMY>();
        case kSortTime:
            return f.template operator()<kSortTime>();
        case kSortLength:
            return f.template operator()<kSortLength>();
        case kSortAuto:
            return f.template operator()<kSortAuto>();
        default:
            return f.template operator()<kSortGeneric>();
    }
}

}  // namespace mirelo::sortkeys
