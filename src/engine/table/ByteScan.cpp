/*
 * Counts bytes, counts line ends and builds 64-bit match masks, with portable, SSE2 and AVX2
 * versions of the same results. The public functions at the end go through one table of function
 * pointers, filled from the processor's features on first use and only read afterwards. The
 * counting loops take whole vector blocks and hand what is left to a narrower version, down to the
 * plain byte loop, so ranges need no alignment or particular length.
 */
#include "engine/table/ByteScan.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MIRELO_X86 1
#endif

namespace mirelo {

namespace {

size_t CountPlain(const char* b, const char* e, char byte) {
    size_t n = 0;
    for (; b < e; ++b) n += *b == byte;
    return n;
}

// The comparison is widened before the shift because bits up to 63 are set, more than an int
// holds.
uint64_t MaskPlain(const char* p, char byte) {
    uint64_t m = 0;
    for (int i = 0; i < 64; ++i) m |= static_cast<uint64_t>(p[i] == byte) << i;
    return m;
}

int PopPlain(uint64_t v) { return __builtin_popcountll(v); }

// A CR as the last byte counts as a line end, since nothing past `e` is read. A caller that splits
// a buffer must therefore not cut between CR and LF, or that pair counts as two.
size_t BreaksPlain(const char* b, const char* e) {
    size_t n = 0;
    for (; b < e; ++b)
        if (*b == '\n' || (*b == '\r' && !(b + 1 < e && b[1] == '\n'))) ++n;
    return n;
}

#ifdef MIRELO_X86
// SSE2 is part of every x86-64: equal bytes are counted in byte lanes (each
// compare gives -1) and summed into 64-bit lanes before a lane can overflow.
size_t CountSse2(const char* b, const char* e, char byte) {
    const __m128i needle = _mm_set1_epi8(byte);
    const __m128i zero = _mm_setzero_si128();
    __m128i total = zero;
    while (e - b >= 16) {
        __m128i acc = zero;
        int rounds = 0;
        // A byte lane grows by at most 1 a round, so 255 rounds just fit; a 256th could wrap it to
        // 0.
        for (; rounds < 255 && e - b >= 16; ++rounds, b += 16)
            acc = _mm_sub_epi8(acc,
                               _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), needle));
        // Summing differences from zero adds up each group of eight lanes, at most 8 * 255 = 2040
        // per round of the outer loop.
        total = _mm_add_epi64(total, _mm_sad_epu8(acc, zero));
    }
    uint64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), total);
    return static_cast<size_t>(lanes[0] + lanes[1]) + CountPlain(b, e, byte);
}

uint64_t MaskSse2(const char* p, char byte) {
    const __m128i needle = _mm_set1_epi8(byte);
    uint64_t m = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        m |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, needle))))
             << (16 * i);
    }
    return m;
}

__attribute__((target("avx2"))) size_t CountAvx2(const char* b, const char* e, char byte) {
    const __m256i needle = _mm256_set1_epi8(byte);
    const __m256i zero = _mm256_setzero_si256();
    __m256i total = zero;
    while (e - b >= 32) {
        __m256i acc = zero;
        int rounds = 0;
        for (; rounds < 255 && e - b >= 32; ++rounds, b += 32)
            acc = _mm256_sub_epi8(
                acc, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)), needle));
        total = _mm256_add_epi64(total, _mm256_sad_epu8(acc, zero));
    }
    uint64_t lanes[4];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), total);
    // Up to 31 bytes remain: CountSse2 takes 16 of them if it can, and CountPlain the rest.
    return static_cast<size_t>(lanes[0] + lanes[1] + lanes[2] + lanes[3]) + CountSse2(b, e, byte);
}

__attribute__((target("avx2"))) uint64_t MaskAvx2(const char* p, char byte) {
    const __m256i needle = _mm256_set1_epi8(byte);
    __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    // The cast to 32 bits unsigned matters: with byte 31 matching, the int is negative, and
    // widening it directly would set the whole upper half.
    uint64_t a = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, needle)));
    uint64_t c = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, needle)));
    return a | (c << 32);
}

__attribute__((target("popcnt"))) int PopHw(uint64_t v) { return __builtin_popcountll(v); }

// 16 bytes at a time: the LFs, and the CRs whose next byte (in this block or the
// first of the next) is no LF.
template <int (*Pop)(uint64_t)>
size_t BreaksSse2(const char* b, const char* e) {
    const __m128i vlf = _mm_set1_epi8('\n');
    const __m128i vcr = _mm_set1_epi8('\r');
    size_t n = 0;
    for (; e - b >= 16; b += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        uint64_t ml = static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vlf)));
        uint64_t mc = static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vcr)));
        if (mc) {
            // Bit i of `next` says that byte i + 1 is LF. For "a\r\nb\rc" at the start of a block,
            // ml is 00100 and mc 10010 in binary; next is 00010, which leaves mc 10000, so two
            // line ends are counted.
            uint64_t next = ml >> 1;
            // The shift leaves the last bit empty, so the byte after the block is looked at, if
            // the range has one.
            if (e - b > 16 && b[16] == '\n') next |= uint64_t{1} << 15;
            mc &= ~next;
        }
        // The two masks sit in separate halves of one word, so a single population count covers
        // both.
        n += static_cast<size_t>(Pop(ml | (mc << 16)));
    }
    return n + BreaksPlain(b, e);
}

__attribute__((target("avx2,popcnt"))) size_t BreaksAvx2(const char* b, const char* e) {
    const __m256i vlf = _mm256_set1_epi8('\n');
    const __m256i vcr = _mm256_set1_epi8('\r');
    size_t n = 0;
    for (; e - b >= 32; b += 32) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        uint64_t ml = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, vlf)));
        uint64_t mc = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, vcr)));
        if (mc) {
            uint64_t next = ml >> 1;
            if (e - b > 32 && b[32] == '\n') next |= uint64_t{1} << 31;
            mc &= ~next;
        }
        n += static_cast<size_t>(__builtin_popcountll(ml | (mc << 32)));
    }
    return n + BreaksPlain(b, e);
}
#endif

struct Dispatch {
    size_t (*count)(const char*, const char*, char) = CountPlain;
    uint64_t (*mask)(const char*, char) = MaskPlain;
    int (*pop)(uint64_t) = PopPlain;
    size_t (*breaks)(const char*, const char*) = BreaksPlain;
    const char* level = "portable";
    Dispatch() {
#ifdef MIRELO_X86
        // Fills in the feature data the checks below read, in case this runs before the runtime's
        // own start-up code has done so.
        __builtin_cpu_init();
        count = CountSse2;
        mask = MaskSse2;
        breaks = BreaksSse2<PopPlain>;
        level = "sse2";
        if (__builtin_cpu_supports("popcnt")) {
            pop = PopHw;
            breaks = BreaksSse2<PopHw>;
            level = "sse2+popcnt";
        }
        if (__builtin_cpu_supports("avx2")) {
            count = CountAvx2;
            mask = MaskAvx2;
            // BreaksAvx2 is compiled to use POPCNT as well, so AVX2 alone is not enough; without
            // POPCNT the SSE2 version stays.
            if (pop == PopHw) breaks = BreaksAvx2;
            level = pop == PopHw ? "avx2+popcnt" : "avx2";
        }
#endif
    }
};

const Dispatch& Chosen() {
    // Built by the first call; C++ makes other threads arriving meanwhile wait until it is
    // complete.
    static const Dispatch d;
    return d;
}

}  // namespace

size_t CountByte(const char* begin, const char* end, char byte) {
    return begin < end ? Chosen().count(begin, end, byte) : 0;
}

size_t CountLineBreaks(const char* begin, const char* end) {
    return begin < end ? Chosen().breaks(begin, end) : 0;
}

// There is no length to check here: every version reads all 64 bytes.
uint64_t ByteMask64(const char* p, char byte) { return Chosen().mask(p, byte); }

int PopCount64(uint64_t v) { return Chosen().pop(v); }

const char* ByteScanLevel() { return Chosen().level; }

}  // namespace mirelo
