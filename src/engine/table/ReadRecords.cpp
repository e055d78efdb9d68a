#include "engine/table/ReadRecords.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "engine/base/Parallel.h"
#include "engine/base/Strings.h"
#include "engine/table/BigBuffer.h"
#include "engine/table/ByteScan.h"
#include "engine/table/LineSplit.h"
#include "engine/table/ReadHeader.h"

namespace mirelo {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);
constexpr size_t kLongField = 255;
constexpr size_t kShownFieldBytes = 4096;  // a message box need not show hundreds of MB
// A mapped file's records are parsed from copies of this many bytes, read by each
// thread: the parse makes none of the mapping's pages resident while the table's
// index grows beside them (a fault may map up to 2 MB of them at once).
constexpr size_t kWindowBytes = size_t{64} << 10;

// Stable blocks for the end arrays and copied texts of quoted or long lines.
struct Arena {
    std::vector<std::unique_ptr<char[]>> blocks;
    char* cur = nullptr;
    size_t left = 0;
    void* Alloc(size_t n, size_t align) {
        size_t pad = cur ? (align - reinterpret_cast<uintptr_t>(cur) % align) % align : 0;
        if (!cur || left < n + pad) {
            size_t size = std::max<size_t>(size_t{64} << 10, n + align);
            blocks.emplace_back(new char[size]);
            cur = blocks.back().get();
            left = size;
            pad = (align - reinterpret_cast<uintptr_t>(cur) % align) % align;
        }
        char* p = cur + pad;
        cur = p + n;
        left -= n + pad;
        return p;
    }
};

struct Chunk {
    const char* begin = nullptr;
    const char* end = nullptr;
    size_t firstLine = 0;
    size_t lines = 0;
    bool hasCr = false;
    // Set by the parse: where its last record ended (past `end` when a quoted field
    // ran on into the next chunk) and the line index after it.
    const char* stop = nullptr;
    size_t endLine = 0;
    bool spans = false;             // a record took several lines
    size_t longLine = kNone;        // first slot with a field above 255 characters
    size_t failedLine = kNone;      // first slot that could not be stored
    std::vector<size_t> abandoned;  // slots read as one line after a quoted field broke a limit
    std::shared_ptr<Arena> arena;
};

bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The first CR or LF in [p, e), or e; 16 bytes a step where the processor has SSE2.
const char* FindBreak(const char* p, const char* e) {
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; e - p >= 16; p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned m = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        if (m) return p + __builtin_ctz(m);
    }
#endif
    for (; p < e; ++p)
        if (*p == '\n' || *p == '\r') return p;
    return e;
}

// The line at p: [p, end) without its line end, `next` the start of the next line
// (the rules of FindLineEnd; `cr` says whether a lone CR can occur and ends a line).
inline void NextLine(const char* p, const char* e, bool cr, const char*& end, const char*& next) {
    if (cr) {
        const char* b = FindBreak(p, e);
        end = b;
        next = b == e ? e : (*b == '\r' && b + 1 < e && b[1] == '\n') ? b + 2 : b + 1;
        return;
    }
    const void* nl = std::memchr(p, '\n', static_cast<size_t>(e - p));
    if (!nl) {
        end = next = e;
        return;
    }
    const char* b = static_cast<const char*>(nl);
    end = b > p && b[-1] == '\r' ? b - 1 : b;
    next = b + 1;
}

// Line ends in [b, e): every LF, and with `loneCr` every CR not followed by LF
// (a chunk never ends between the two).
size_t CountLines(const char* b, const char* e, bool loneCr, bool& hasCr) {
    // Most files have no CR, or it cannot end a line: line feeds with the
    // processor's widest vector instructions.
    if (!std::memchr(b, '\r', static_cast<size_t>(e - b))) return CountByte(b, e, '\n');
    hasCr = true;
    if (!loneCr) return CountByte(b, e, '\n');
    return CountLineBreaks(b, e);
}

// A line whose fields are plain substrings of it: ends are offsets in the line,
// one delimiter between fields (gap 1).
template <class E>
void SplitPlain(const char* s, size_t len, E* ends, size_t n, char delim, bool quoteMode) {
    size_t pos = 0;
    for (size_t c = 0; c + 1 < n; ++c) {
        const void* d = pos < len ? std::memchr(s + pos, delim, len - pos) : nullptr;
        if (!d) {
            for (size_t k = c; k < n; ++k) ends[k] = static_cast<E>(len);
            return;
        }
        size_t at = static_cast<size_t>(static_cast<const char*>(d) - s);
        ends[c] = static_cast<E>(at);
        pos = at + 1;
    }
    size_t end = len;
    if (!quoteMode) {
        // The last column loses trailing white space, then trailing delimiters.
        while (end > pos && IsTrailingSpace(s[end - 1])) --end;
        while (end > pos && s[end - 1] == delim) --end;
    } else if (end > pos && s[end - 1] == delim) {
        // A trailing delimiter adds no field, so it adds nothing to the last column.
        --end;
    }
    ends[n - 1] = static_cast<E>(end);
}

void CopyReduced(const char* from, size_t n, char quote, char* out, size_t& w) {
    for (size_t i = 0; i < n; ++i) {
        out[w++] = from[i];
        if (from[i] == quote && i + 1 < n && from[i + 1] == quote) ++i;
    }
}

// One field of a quoted line: [b, e) of the line's bytes; `quoted` the text is
// inside quotes, `reduce` it holds doubled quotes to make single.
struct Span {
    size_t b, e;
    bool quoted, reduce;
};

bool HasLongField(const Record& r) {
    for (size_t i = 0; i < r.size(); ++i)
        if (r.Field(i).size() > kLongField) return true;
    return false;
}

// A buffer of n bytes for reading a mapped file: one per thread, kept from chunk
// to chunk when it has the usual size (a fresh one each time would cost page
// faults and, when given back, a flush of every core's address cache).
class ReadBuffer {
public:
    char* Get(size_t n) {
        if (n <= kWindowBytes) {
            thread_local std::unique_ptr<char[]> kept;
            if (!kept) kept.reset(new char[kWindowBytes]);
            return kept.get();
        }
        if (n > capacity_) {
            own_.reset();
            own_.reset(new char[n]);
            capacity_ = n;
        }
        return own_.get();
    }

private:
    std::unique_ptr<char[]> own_;  // for a record longer than the usual window
    size_t capacity_ = 0;
};

// The bytes a parse reads: the body itself, or a copy of a piece of it in a small
// buffer (a mapped file is read, not touched, so that the load makes none of its
// pages resident). [base, limit) are at hand; `at` is where base lies in the
// body; `final`: limit is the body's end.
struct View {
    const char* base;
    const char* limit;
    const char* at;
    bool final;
    const char* InBody(const char* p) const { return at + (p - base); }
};

struct Parser {
    size_t n;
    char delim;
    char quote;
    bool cr;           // lone CRs end lines and the file has CRs
    bool multi;        // records may span lines
    bool original;     // records keep their original bytes
    uint16_t* ends16;  // n + 1 per line, for every line of the body
    Record* records;
    const char* bodyEnd;
    const CsvSource* source;  // gives back the mapped pages parsed, or reads the file
    size_t window;            // the bytes read at a time from a mapped file

    // The line at p, and whether it may go on past the bytes at hand (a line that
    // ends right at their end, too: its CR may have an LF after it).
    void Line(const char* p, const View& v, const char*& end, const char*& next, bool& cut) const {
        NextLine(p, v.limit, cr, end, next);
        if (next == v.limit && !v.final) cut = true;
    }

    // The fields of a line with quotes, the rules of NextField; with `span`, a
    // quoted field may go on over the next lines (FindRecordEnd). `end`/`next`
    // come in as the first line's and go out as the record's.
    enum ScanResult { kOneLine, kLines, kGaveUp, kAbandoned };
    ScanResult Scan(const char* s, const char*& end, const char*& next, size_t& lines, bool span,
                    std::vector<Span>& spans, const View& v, bool& cut) const {
        spans.clear();
        const char* lineEnd = end;
        const char* lineNext = next;
        size_t count = 1;
        bool spanned = false;
        const char* p = s;
        while (p < lineEnd) {
            if (*p == quote) {
                const char* j = p + 1;
                bool clean = true, reduce = false;
                for (;;) {
                    if (j >= lineEnd) {
                        if (!span || !clean || lineNext >= v.limit) {
                            if (spanned) return kGaveUp;
                            // Never closed: the rest of the line, opening quote included.
                            spans.push_back(
                                {static_cast<size_t>(p - s), static_cast<size_t>(lineEnd - s), true, true});
                            p = lineEnd;
                            break;
                        }
                        if (count >= kMaxQuotedLines || static_cast<size_t>(lineNext - s) > kMaxQuotedBytes)
                            return kAbandoned;
                        j = lineNext;
                        Line(j, v, lineEnd, lineNext, cut);
                        ++count;
                        spanned = true;
                        continue;
                    }
                    if (*j == quote) {
                        if (j + 1 == lineEnd || j[1] == delim) {
                            spans.push_back(
                                {static_cast<size_t>(p + 1 - s), static_cast<size_t>(j - s), true, reduce});
                            p = j + 1 == lineEnd ? lineEnd : j + 2;
                            break;
                        }
                        if (j[1] == quote) {
                            reduce = true;
                            j += 2;
                            continue;
                        }
                        if (spanned) return kGaveUp;
                        clean = false;
                    }
                    ++j;
                }
            } else {
                const void* d = std::memchr(p, delim, static_cast<size_t>(lineEnd - p));
                const char* stop = d ? static_cast<const char*>(d) : lineEnd;
                spans.push_back({static_cast<size_t>(p - s), static_cast<size_t>(stop - s), false, false});
                p = d ? stop + 1 : lineEnd;
            }
            if (spanned && spans.size() > n) return kAbandoned;
        }
        if (!spanned) return kOneLine;
        end = lineEnd;
        next = lineNext;
        lines = count;
        return kLines;
    }

    // Stores the record of a quoted line from its spans; `s` is the line as read,
    // `at` where it lies in the body (what the record points to).
    void BuildQuoted(const char* s, const char* at, size_t rawLen, const std::vector<Span>& spans,
                     Chunk& chunk, Record& rec) const {
        const size_t count = spans.size();
        // Columns as [b, e) of the line when every text is a plain part of it.
        bool plain = true;
        for (size_t k = 0; k < count && plain; ++k)
            if (spans[k].reduce || (k >= n && spans[k].quoted) ||
                (k == n - 1 && count > n && spans[k].quoted))
                plain = false;
        if (!chunk.arena) chunk.arena = std::make_shared<Arena>();
        Arena& arena = *chunk.arena;
        if (plain) {
            auto fill = [&](auto* ends) {
                for (size_t c = 0; c < n; ++c) {
                    size_t b = 0, e = 0;
                    if (c < count) {
                        b = spans[c].b;
                        e = c + 1 == n && count > n ? spans[count - 1].e : spans[c].e;
                    }
                    ends[2 * c] = static_cast<std::remove_pointer_t<decltype(ends)>>(b);
                    ends[2 * c + 1] = static_cast<std::remove_pointer_t<decltype(ends)>>(e);
                }
                ends[2 * n] = static_cast<std::remove_pointer_t<decltype(ends)>>(rawLen);
            };
            if (rawLen <= 0xFFFF) {
                auto* ends =
                    static_cast<uint16_t*>(arena.Alloc((2 * n + 1) * sizeof(uint16_t), alignof(uint16_t)));
                fill(ends);
                rec = Record::Loaded(at, ends, false, static_cast<uint32_t>(n), Record::Layout::Pairs,
                                     original);
            } else {
                auto* ends =
                    static_cast<uint32_t*>(arena.Alloc((2 * n + 1) * sizeof(uint32_t), alignof(uint32_t)));
                fill(ends);
                rec =
                    Record::Loaded(at, ends, true, static_cast<uint32_t>(n), Record::Layout::Pairs, original);
            }
            return;
        }
        // Texts copied with their quotes reduced: a pointer to the original bytes,
        // the ends, then the texts (never longer than the line).
        char* block = static_cast<char*>(
            arena.Alloc(sizeof(char*) + (n + 1) * sizeof(uint32_t) + rawLen, alignof(char*)));
        *reinterpret_cast<const char**>(block) = at;
        auto* ends = reinterpret_cast<uint32_t*>(block + sizeof(char*));
        char* out = block + sizeof(char*) + (n + 1) * sizeof(uint32_t);
        size_t w = 0;
        for (size_t k = 0; k < count; ++k) {
            if (k >= n) out[w++] = delim;  // fields past the last column join it
            const Span& sp = spans[k];
            if (sp.reduce)
                CopyReduced(s + sp.b, sp.e - sp.b, quote, out, w);
            else {
                std::memcpy(out + w, s + sp.b, sp.e - sp.b);
                w += sp.e - sp.b;
            }
            ends[std::min(k, n - 1)] = static_cast<uint32_t>(w);
        }
        for (size_t c = count; c < n; ++c) ends[c] = static_cast<uint32_t>(w);
        ends[n] = static_cast<uint32_t>(rawLen);
        rec = Record::Loaded(out, ends, true, static_cast<uint32_t>(n), Record::Layout::Packed, original);
    }

    // Reads the record at `s`, stores it in the slot of its first line; returns
    // where the next record starts and how many lines this one took. `cut`: the
    // record may go on past the bytes at hand (what was stored is to be redone).
    const char* ParseOne(const char* s, size_t slot, size_t& lines, Chunk& chunk, std::vector<Span>& spans,
                         const View& v, bool& cut) const {
        const char* end;
        const char* next;
        Line(s, v, end, next, cut);
        const char* at = v.InBody(s);
        lines = 1;
        Record& rec = records[slot];
        size_t len = static_cast<size_t>(end - s);
        // Field ends are 32-bit offsets in their record.
        if (static_cast<size_t>(next - s) >= 0xFFFFFFFFu) throw std::bad_alloc();
        if (quote != 0 && std::memchr(s, quote, len)) {
            ScanResult kind = Scan(s, end, next, lines, multi, spans, v, cut);
            if (kind == kAbandoned) chunk.abandoned.push_back(slot);
            if (kind == kAbandoned || kind == kGaveUp)
                Scan(s, end, next, lines, false, spans, v, cut);  // the one-line rule
            if (lines > 1) {
                chunk.spans = true;
                if (static_cast<size_t>(next - s) >= 0xFFFFFFFFu) throw std::bad_alloc();
            }
            BuildQuoted(s, at, static_cast<size_t>(next - s), spans, chunk, rec);
        } else {
            size_t rawLen = static_cast<size_t>(next - s);
            if (rawLen <= 0xFFFF) {
                uint16_t* ends = ends16 + slot * (n + 1);
                SplitPlain(s, len, ends, n, delim, quote != 0);
                ends[n] = static_cast<uint16_t>(rawLen);
                rec =
                    Record::Loaded(at, ends, false, static_cast<uint32_t>(n), Record::Layout::Gap, original);
            } else {
                if (!chunk.arena) chunk.arena = std::make_shared<Arena>();
                auto* ends =
                    static_cast<uint32_t*>(chunk.arena->Alloc((n + 1) * sizeof(uint32_t), alignof(uint32_t)));
                SplitPlain(s, len, ends, n, delim, quote != 0);
                ends[n] = static_cast<uint32_t>(rawLen);
                rec = Record::Loaded(at, ends, true, static_cast<uint32_t>(n), Record::Layout::Gap, original);
            }
        }
        if (chunk.longLine == kNone && len > kLongField && HasLongField(rec)) chunk.longLine = slot;
        return next;
    }

    // Records from `from` (a record start, at line index `slot`) to the chunk's end.
    void ParseChunk(Chunk& chunk, const char* from, size_t slot) const {
        std::vector<Span> spans;
        const char* p = from;
        try {
            if (source->Mapped())
                p = ParseCopied(chunk, from, slot, spans);
            else
                for (const View v{from, bodyEnd, from, true}; p < chunk.end;) {
                    size_t lines = 1;
                    bool cut = false;
                    p = ParseOne(p, slot, lines, chunk, spans, v, cut);
                    slot += lines;
                }
        } catch (const std::bad_alloc&) {
            chunk.failedLine = slot;
        }
        chunk.stop = p;
        chunk.endLine = slot;
    }

    // The same for a mapped file, read a window at a time into a buffer of this
    // thread; a record that may go on past the window is read again at the start
    // of the next one (a record longer than the window doubles it). Returns where
    // the last record ended; `slot` goes on to the line index after it.
    const char* ParseCopied(Chunk& chunk, const char* from, size_t& slot, std::vector<Span>& spans) const {
        ReadBuffer buffer;
        size_t want = window;
        const char* p = from;
        while (p < chunk.end) {
            const size_t got = std::min(want, static_cast<size_t>(bodyEnd - p));
            char* bytes = buffer.Get(got);
            source->Copy(p, bytes, got);
            const View v{bytes, bytes + got, p, p + got == bodyEnd};
            const char* q = v.base;
            bool cut = false;
            while (v.InBody(q) < chunk.end) {
                const size_t abandoned = chunk.abandoned.size();
                const size_t longLine = chunk.longLine;
                const bool spanned = chunk.spans;
                size_t lines = 1;
                const char* next = ParseOne(q, slot, lines, chunk, spans, v, cut);
                if (cut) {
                    chunk.abandoned.resize(abandoned);
                    chunk.longLine = longLine;
                    chunk.spans = spanned;
                    break;
                }
                q = next;
                slot += lines;
            }
            if (cut && q == v.base) want *= 2;
            p = v.InBody(q);
        }
        return p;
    }
};

// Where the line after the one at p starts (NextLine's `next`); a mapped file is
// read, not touched, in pieces from `piece` bytes on.
const char* NextLineStart(const CsvSource& source, const char* p, const char* bodyEnd, bool loneCr,
                          size_t piece) {
    const char* end;
    const char* next;
    if (!source.Mapped()) {
        NextLine(p, bodyEnd, loneCr, end, next);
        return next;
    }
    std::vector<char> buf;
    for (size_t want = std::max<size_t>(piece, 1);; want *= 2) {
        const size_t got = std::min(want, static_cast<size_t>(bodyEnd - p));
        buf.resize(got);
        source.Copy(p, buf.data(), got);
        NextLine(buf.data(), buf.data() + got, loneCr, end, next);
        // A line end at the very end of the piece may be a CR with its LF after it.
        if (next < buf.data() + got || p + got == bodyEnd) return p + (next - buf.data());
    }
}

// The lines of a chunk (CountLines, and the last line of the body without a line
// end). A mapped file is read through the mapping here, and its pages given back
// at once: before the records are made, they cost nothing beside them.
size_t CountChunk(const CsvSource& source, Chunk& c, const char* bodyEnd, bool loneCr) {
    size_t lines = CountLines(c.begin, c.end, loneCr, c.hasCr);
    if (c.end == bodyEnd && c.end[-1] != '\n' && !(loneCr && c.end[-1] == '\r')) ++lines;
    source.Release(c.begin, c.end);
    return lines;
}

}  // namespace

int ReadRecords(Table& table, CsvSource& source, const FormatChars& chars, const ReadOptions& options) {
    const size_t n = static_cast<size_t>(table.ColumnCount());
    const std::string_view all = source.Bytes();
    const int firstRow = table.RecordCount() + 1;
    Progress progress(table.ProgressSink());
    progress.Begin(static_cast<int64_t>(all.size()));
    if (n == 0 || source.AtEnd()) {
        source.SetPosition(all.size());
        progress.Finish();
        return 1;
    }
    const char* bodyBegin = all.data() + source.Position();
    const char* bodyEnd = all.data() + all.size();
    const size_t bodyLen = static_cast<size_t>(bodyEnd - bodyBegin);
    const bool loneCr = source.LoneCrEnds();
    source.SetPosition(all.size());

    unsigned threads = options.threads ? options.threads : DefaultThreads();
    const size_t window = options.windowBytes ? options.windowBytes : kWindowBytes;
    size_t chunkBytes = options.chunkBytes;
    if (chunkBytes == 0)
        chunkBytes = std::max<size_t>(size_t{256} << 10, bodyLen / std::max<size_t>(threads * 8u, 20));
    // A thread pays for itself on a few MB (it must be started and scheduled, and on
    // a busy machine that takes milliseconds): small files are read on fewer.
    if (options.chunkBytes == 0)
        threads =
            std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(bodyLen / (size_t{4} << 20))));

    // Chunks of whole lines.
    std::vector<Chunk> chunks;
    for (const char* b = bodyBegin; b < bodyEnd;) {
        const char* e = bodyEnd;
        if (static_cast<size_t>(bodyEnd - b) > chunkBytes)
            e = NextLineStart(source, b + chunkBytes - 1, bodyEnd, loneCr, std::min<size_t>(window, 4096));
        Chunk c;
        c.begin = b;
        c.end = e;
        chunks.push_back(std::move(c));
        b = e;
    }
    // Cancel in the progress window: the pieces not yet begun are skipped and
    // nothing is added to the table.
    std::atomic<bool> stop{false};
    auto pollCancel = [&] {
        if (progress.Cancelled()) stop.store(true, std::memory_order_relaxed);
    };
    ParallelTasks(
        chunks.size(), threads,
        [&](size_t i) {
            if (stop.load(std::memory_order_relaxed)) return;
            chunks[i].lines = CountChunk(source, chunks[i], bodyEnd, loneCr);
        },
        pollCancel);
    if (stop.load()) {
        progress.Finish();
        return 0;
    }
    size_t total = 0;
    bool hasCr = false;
    for (Chunk& c : chunks) {
        c.firstLine = total;
        total += c.lines;
        hasCr = hasCr || c.hasCr;
    }

    std::shared_ptr<BigBuffer> endsBuffer;
    std::vector<Record> records;
    try {
        endsBuffer = std::make_shared<BigBuffer>(total * (n + 1) * sizeof(uint16_t));
        records.reserve(total);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Huge pages for the record array too: far fewer faults while it is filled.
        {
            constexpr uintptr_t kHuge = uintptr_t{2} << 20;
            uintptr_t from = (reinterpret_cast<uintptr_t>(records.data()) + kHuge - 1) & ~(kHuge - 1);
            uintptr_t to = (reinterpret_cast<uintptr_t>(records.data() + total)) & ~(kHuge - 1);
            if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
        }
#endif
        // Made aside: on 160M records it takes a second, and the window must repaint.
        RunAside(progress, [&] { records.resize(total); });
    } catch (const std::bad_alloc&) {
        ShowOk(table.Messages(),
               std::string(Str(S_MEMORY_ERROR)) + " " + StrFormat(Str(S_RECORD_D_NOT_ADDED), firstRow));
        progress.Finish();
        return 1;
    }
    Parser parser{n,
                  chars.delimiter,
                  chars.quote,
                  loneCr && hasCr,
                  n > 0 && MaySpanLines(chars.delimiter, chars.quote),
                  options.original,
                  reinterpret_cast<uint16_t*>(endsBuffer->data()),
                  records.data(),
                  bodyEnd,
                  &source,
                  window};
    std::atomic<size_t> doneBytes{0};
    size_t reported = 0;
    ParallelTasks(
        chunks.size(), threads,
        [&](size_t i) {
            if (stop.load(std::memory_order_relaxed)) return;
            parser.ParseChunk(chunks[i], chunks[i].begin, chunks[i].firstLine);
            doneBytes.fetch_add(static_cast<size_t>(chunks[i].end - chunks[i].begin),
                                std::memory_order_relaxed);
        },
        [&] {
            size_t done = doneBytes.load(std::memory_order_relaxed);
            if (done > reported) {
                progress.Advance(static_cast<int64_t>(done - reported));
                reported = done;
            }
            pollCancel();
        });
    if (stop.load()) {
        progress.Finish();
        return 0;
    }

    // A chunk whose start fell inside a quoted field of the record before: its
    // records up to where that record ended are not records. From there on its
    // own reading is right when it had a record starting at that very line;
    // otherwise it is read again from there.
    bool moved = false;
    for (size_t i = 1; i < chunks.size(); ++i) {
        const Chunk& prev = chunks[i - 1];
        Chunk& c = chunks[i];
        if (prev.failedLine != kNone) break;
        if (prev.stop == c.begin) continue;
        moved = true;
        const size_t chunkEndLine = c.firstLine + c.lines;
        const size_t skipTo = std::min(prev.endLine, chunkEndLine);
        for (size_t k = c.firstLine; k < skipTo; ++k) records[k] = Record();
        auto dropNotes = [&](size_t below) {
            c.abandoned.erase(
                std::remove_if(c.abandoned.begin(), c.abandoned.end(), [&](size_t s) { return s < below; }),
                c.abandoned.end());
            if (c.longLine != kNone && c.longLine < below) c.longLine = kNone;
        };
        if (prev.endLine >= chunkEndLine) {
            dropNotes(chunkEndLine);
            c.longLine = kNone;
            c.failedLine = kNone;
            c.stop = prev.stop;
            c.endLine = prev.endLine;
            continue;
        }
        if (records[prev.endLine].size() == n) {
            dropNotes(prev.endLine);
            continue;
        }
        for (size_t k = prev.endLine; k < chunkEndLine; ++k) records[k] = Record();
        c.abandoned.clear();
        c.longLine = kNone;
        c.failedLine = kNone;
        parser.ParseChunk(c, prev.stop, prev.endLine);
    }

    // The first failure ends the read there, as a record-by-record read would.
    size_t failedSlot = kNone;
    for (const Chunk& c : chunks) {
        if (c.failedLine != kNone) {
            failedSlot = c.failedLine;
            break;
        }
    }
    size_t limit = failedSlot == kNone ? total : failedSlot;
    // Records spanning lines leave empty slots: close the gaps.
    std::vector<size_t> rowOfSlot;  // only needed for notes when records moved
    bool compact = moved;
    for (const Chunk& c : chunks) compact = compact || c.spans;
    size_t kept = limit;
    auto rowOf = [&](size_t slot) -> size_t {
        if (!compact) return slot;
        auto it = std::lower_bound(rowOfSlot.begin(), rowOfSlot.end(), slot);
        return static_cast<size_t>(it - rowOfSlot.begin());
    };
    if (compact) {
        size_t w = 0;
        for (size_t k = 0; k < limit; ++k) {
            if (records[k].size() != n) continue;
            rowOfSlot.push_back(k);
            if (w != k) records[w] = std::move(records[k]);
            ++w;
        }
        kept = w;
    }
    // The largest row number a table can count.
    const size_t room = static_cast<size_t>(INT_MAX) - static_cast<size_t>(firstRow - 1);
    const bool failed = failedSlot != kNone || kept > room;
    if (kept > room) kept = room;

    size_t longLine = kNone;
    for (const Chunk& c : chunks) {
        if (c.longLine != kNone && c.longLine < limit) {
            longLine = rowOf(c.longLine);
            break;
        }
    }
    if (longLine != kNone && longLine < kept) {
        const Record& r = records[longLine];
        for (size_t i = 0; i < r.size(); ++i) {
            std::string_view f = r.Field(i);
            if (f.size() <= kLongField) continue;
            ShowOk(table.Messages(),
                   FormatWithText(Str(S_DATA_TOO_LONG), firstRow + static_cast<int>(longLine),
                                  f.substr(0, kShownFieldBytes)));
        }
    }
    size_t abandonedFirst = kNone, abandonedCount = 0;
    for (const Chunk& c : chunks) {
        for (size_t slot : c.abandoned) {
            if (slot >= limit) continue;
            size_t row = rowOf(slot);
            if (row >= kept) continue;
            if (abandonedFirst == kNone) abandonedFirst = row;
            ++abandonedCount;
        }
    }
    if (abandonedFirst != kNone)
        ShowOk(table.Messages(),
               StrFormat(Str(S_QUOTE_NOT_CLOSED), firstRow + static_cast<int>(abandonedFirst),
                         static_cast<int>(abandonedCount)));
    records.resize(kept);
    if (failed)
        ShowOk(table.Messages(), std::string(Str(S_MEMORY_ERROR)) + " " +
                                     StrFormat(Str(S_RECORD_D_NOT_ADDED), firstRow + static_cast<int>(kept)));
    // What the header line and the format's detection read through the mapping.
    source.Release(all.data(), bodyEnd);
    table.KeepAlive(source.Buffer());
    table.KeepAlive(endsBuffer);
    for (Chunk& c : chunks)
        if (c.arena) table.KeepAlive(c.arena);
    table.AppendRecords(std::move(records));
    progress.Finish();
    return 1;
}

}  // namespace mirelo
