#include "table/ReadRecords.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "app/Strings.h"
#include "table/BigBuffer.h"
#include "table/ByteScan.h"
#include "table/ParallelFor.h"
#include "table/ReadHeader.h"

namespace mirelo {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);
constexpr size_t kLongField = 255;
constexpr size_t kShownFieldBytes = 4096;  // a message box need not show hundreds of MB

// Stable blocks for the 32-bit end arrays of long lines.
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
    size_t longLine = kNone;    // first line (in the chunk) with a field above 255 characters
    size_t failedLine = kNone;  // first line that could not be stored
    std::shared_ptr<Arena> arena;
};

bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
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

// One field from `pos`, written at out[w...] (the rules of NextField).
void NextFieldTo(const char* s, size_t len, size_t& pos, char delim, char quote, char* out, size_t& w) {
    if (s[pos] == quote) {
        size_t j = pos + 1;
        while (j < len) {
            if (s[j] == quote) {
                if (j + 1 == len || s[j + 1] == delim) {
                    CopyReduced(s + pos + 1, j - pos - 1, quote, out, w);
                    pos = j + 2 > len ? len : j + 2;
                    return;
                }
                if (s[j + 1] == quote) {
                    j += 2;
                    continue;
                }
            }
            ++j;
        }
        CopyReduced(s + pos, len - pos, quote, out, w);
        pos = len;
        return;
    }
    const void* d = std::memchr(s + pos, delim, len - pos);
    size_t stop = d ? static_cast<size_t>(static_cast<const char*>(d) - s) : len;
    std::memmove(out + w, s + pos, stop - pos);
    w += stop - pos;
    pos = d ? stop + 1 : len;
}

// A line with quotes to remove: fields packed into `out` (at most `len` bytes),
// ends relative to `out`, no gap. Returns the packed length. `out` may be `s`
// itself: what is written never passes what has been read, since removing
// quotes only shrinks a field and every joined delimiter replaces a consumed one.
size_t SplitQuoted(const char* s, size_t len, char* out, uint32_t* ends, size_t n, char delim, char quote) {
    size_t pos = 0, w = 0, col = 0;
    while (pos < len) {
        if (col < n) {
            NextFieldTo(s, len, pos, delim, quote, out, w);
            ends[col++] = static_cast<uint32_t>(w);
        } else {
            // Fields past the last column join it after one delimiter.
            out[w++] = delim;
            NextFieldTo(s, len, pos, delim, quote, out, w);
            ends[n - 1] = static_cast<uint32_t>(w);
        }
    }
    for (; col < n; ++col) ends[col] = static_cast<uint32_t>(w);
    return w;
}

// Line feeds in [b, e), with the processor's vector instructions.
size_t CountLineFeeds(const char* b, const char* e) { return CountByte(b, e, '\n'); }

bool HasLongField(const Record& r) {
    for (size_t i = 0; i < r.size(); ++i)
        if (r.Field(i).size() > kLongField) return true;
    return false;
}

struct Parser {
    size_t n;
    char delim;
    char quote;
    uint16_t* ends16;  // n per line, for every line of the body
    Record* records;
    const char* base;  // the source's bytes, and the same bytes writable
    char* writable;

    void ParseChunk(Chunk& chunk) const {
        const char* p = chunk.begin;
        const char* stop = chunk.end;
        std::vector<uint32_t> scratch;
        for (size_t i = 0; i < chunk.lines; ++i) {
            const char* s = p;
            const void* nl = std::memchr(p, '\n', static_cast<size_t>(stop - p));
            const char* e = nl ? static_cast<const char*>(nl) : stop;
            p = nl ? e + 1 : stop;
            if (nl && e > s && e[-1] == '\r') --e;
            size_t len = static_cast<size_t>(e - s);
            size_t line = chunk.firstLine + i;
            uint16_t* slot = ends16 + line * n;
            Record& rec = records[line];
            try {
                // Field ends are 32-bit offsets in their line.
                if (len >= 0xFFFFFFFFu) throw std::bad_alloc();
                if (quote != 0 && std::memchr(s, quote, len)) {
                    // Unquoted in place: the line's raw bytes are needed by no one else.
                    // A mapped file is read-only: its quoted lines are unquoted into the arena.
                    char* out;
                    if (writable) {
                        out = writable + (s - base);
                    } else {
                        if (!chunk.arena) chunk.arena = std::make_shared<Arena>();
                        out = static_cast<char*>(chunk.arena->Alloc(len ? len : 1, 1));
                    }
                    scratch.resize(n);
                    size_t packed = SplitQuoted(s, len, out, scratch.data(), n, delim, quote);
                    if (packed <= 0xFFFF) {
                        for (size_t k = 0; k < n; ++k) slot[k] = static_cast<uint16_t>(scratch[k]);
                        rec = Record::Borrowed(out, slot, static_cast<uint32_t>(n), false);
                    } else {
                        if (!chunk.arena) chunk.arena = std::make_shared<Arena>();
                        auto* wide = static_cast<uint32_t*>(chunk.arena->Alloc(n * sizeof(uint32_t), alignof(uint32_t)));
                        std::memcpy(wide, scratch.data(), n * sizeof(uint32_t));
                        rec = Record::Borrowed(out, wide, static_cast<uint32_t>(n), false);
                    }
                } else if (len <= 0xFFFF) {
                    SplitPlain(s, len, slot, n, delim, quote != 0);
                    rec = Record::Borrowed(s, slot, static_cast<uint32_t>(n), true);
                } else {
                    if (!chunk.arena) chunk.arena = std::make_shared<Arena>();
                    auto* wide = static_cast<uint32_t*>(chunk.arena->Alloc(n * sizeof(uint32_t), alignof(uint32_t)));
                    SplitPlain(s, len, wide, n, delim, quote != 0);
                    rec = Record::Borrowed(s, wide, static_cast<uint32_t>(n), true);
                }
            } catch (const std::bad_alloc&) {
                chunk.failedLine = i;
                return;
            }
            if (chunk.longLine == kNone && len > kLongField && HasLongField(rec)) chunk.longLine = i;
        }
    }
};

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
    source.SetPosition(all.size());

    unsigned threads = options.threads ? options.threads : DefaultThreads();
    size_t chunkBytes = options.chunkBytes;
    if (chunkBytes == 0) chunkBytes = std::max<size_t>(size_t{256} << 10, bodyLen / std::max<size_t>(threads * 8u, 20));
    if (bodyLen < (size_t{1} << 20) && options.chunkBytes == 0) threads = 1;

    // Chunks of whole lines.
    std::vector<Chunk> chunks;
    for (const char* b = bodyBegin; b < bodyEnd;) {
        const char* e = bodyEnd;
        if (static_cast<size_t>(bodyEnd - b) > chunkBytes) {
            const char* from = b + chunkBytes - 1;
            const void* nl = std::memchr(from, '\n', static_cast<size_t>(bodyEnd - from));
            if (nl) e = static_cast<const char*>(nl) + 1;
        }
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
    ParallelFor(chunks.size(), threads, [&](size_t i) {
        if (stop.load(std::memory_order_relaxed)) return;
        Chunk& c = chunks[i];
        size_t lines = CountLineFeeds(c.begin, c.end);
        if (c.end == bodyEnd && c.end[-1] != '\n') ++lines;  // the last line needs no line end
        c.lines = lines;
        source.Release(c.begin, c.end);
    }, pollCancel);
    if (stop.load()) {
        progress.Finish();
        return 0;
    }
    size_t total = 0;
    for (Chunk& c : chunks) {
        c.firstLine = total;
        total += c.lines;
    }

    std::shared_ptr<BigBuffer> endsBuffer;
    std::vector<Record> records;
    try {
        endsBuffer = std::make_shared<BigBuffer>(total * n * sizeof(uint16_t));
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
        records.resize(total);
    } catch (const std::bad_alloc&) {
        ShowOk(table.Messages(), std::string(Str(S_MEMORY_ERROR)) + " " + StrFormat(Str(S_RECORD_D_NOT_ADDED), firstRow));
        progress.Finish();
        return 1;
    }
    Parser parser{n,
                  chars.delimiter,
                  chars.quote,
                  reinterpret_cast<uint16_t*>(endsBuffer->data()),
                  records.data(),
                  all.data(),
                  source.MutableData()};
    std::atomic<size_t> doneBytes{0};
    size_t reported = 0;
    ParallelFor(chunks.size(), threads, [&](size_t i) {
        if (stop.load(std::memory_order_relaxed)) return;
        parser.ParseChunk(chunks[i]);
        source.Release(chunks[i].begin, chunks[i].end);
        doneBytes.fetch_add(static_cast<size_t>(chunks[i].end - chunks[i].begin), std::memory_order_relaxed);
    }, [&] {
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

    // The first failure ends the read there, as a line-by-line read would; so does
    // the largest row number a table can count.
    size_t keep = total;
    const size_t room = static_cast<size_t>(INT_MAX) - static_cast<size_t>(firstRow - 1);
    if (keep > room) keep = room;
    for (const Chunk& c : chunks) {
        if (c.failedLine != kNone) {
            keep = std::min(keep, c.firstLine + c.failedLine);
            break;
        }
    }
    size_t longLine = kNone;
    for (const Chunk& c : chunks) {
        if (c.longLine != kNone && c.firstLine + c.longLine < keep) {
            longLine = c.firstLine + c.longLine;
            break;
        }
    }
    if (longLine != kNone) {
        const Record& r = records[longLine];
        for (size_t i = 0; i < r.size(); ++i) {
            std::string_view f = r.Field(i);
            if (f.size() <= kLongField) continue;
            ShowOk(table.Messages(), FormatWithText(Str(S_DATA_TOO_LONG), firstRow + static_cast<int>(longLine),
                                                    f.substr(0, kShownFieldBytes)));
        }
    }
    if (keep < total) {
        records.resize(keep);
        ShowOk(table.Messages(), std::string(Str(S_MEMORY_ERROR)) + " " +
                                     StrFormat(Str(S_RECORD_D_NOT_ADDED), firstRow + static_cast<int>(keep)));
    }
    table.KeepAlive(source.Buffer());
    table.KeepAlive(endsBuffer);
    for (Chunk& c : chunks)
        if (c.arena) table.KeepAlive(c.arena);
    table.AppendRecords(std::move(records));
    progress.Finish();
    return 1;
}

}  // namespace mirelo
