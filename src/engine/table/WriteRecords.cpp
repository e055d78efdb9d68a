#include "engine/table/WriteRecords.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/base/Progress.h"
#include "engine/table/AddressOrder.h"
#include "engine/table/ChunkArena.h"
#include "engine/table/FormatRecord.h"
#include "engine/table/MappedFile.h"

namespace mirelo {

namespace {

constexpr size_t kBlockRecords = WrittenLines::kBlock;

using Formatted = std::vector<std::pair<size_t, uint32_t>>;

// A line that is not the record's original bytes as they stand: formatted anew,
// or an original that gained or lost its line end.
void NoteLine(Formatted& formatted, const Record& r, size_t index, size_t bytes, const LinePlan& plan) {
    if (plan.originals && r.HasOriginal() && r.Original().size() == bytes) return;
    formatted.emplace_back(index, static_cast<uint32_t>(bytes));
}

// `formatted` (may be null) gets the lines NoteLine picks, numbered from `index`.
// `stop` (may be null) ends the block early: a block of records scattered over a
// file larger than memory can take many seconds, and a Cancel must not wait for it.
void FormatBlock(std::string& out, const Record* first, size_t count, bool endsFile, int columns,
                 const FormatChars& chars, const std::vector<int>& order, const LinePlan& plan, size_t index,
                 Formatted* formatted, const std::atomic<bool>* stop = nullptr) {
    for (size_t i = 0; i < count; ++i) {
        if (stop && (i & 255) == 0 && stop->load(std::memory_order_relaxed)) return;
        const size_t before = out.size();
        AppendRecordLine(out, first[i], endsFile && i + 1 == count, plan, columns, chars, order);
        if (formatted) NoteLine(*formatted, first[i], index + i, out.size() - before, plan);
    }
}

// What the system could give this process without swapping: free memory and
// the page cache it can drop. 0 when it does not say.
uint64_t AvailableMemory() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char line[256];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) break;
    std::fclose(f);
    return static_cast<uint64_t>(kb) * 1024;
}

struct Span {
    uintptr_t begin, end;
};

// The mappings the table's records borrow from.
std::vector<Span> MappedSpans(const Table& table) {
    std::vector<Span> spans;
    for (const auto& kept : table.Storage())
        if (const MappedFile* m = MappedFile::Find(kept.get()))
            spans.push_back(
                {reinterpret_cast<uintptr_t>(m->data()), reinterpret_cast<uintptr_t>(m->data()) + m->size()});
    return spans;
}

// A record's place for the address order: its bytes' address inside a mapping,
// null for bytes on the heap (they cost no disk read, and their addresses are
// too far from the mapping's to be ordered with them).
struct Place {
    const char* at;
    const char* Data() const { return at; }
};

// What a record's line takes, roughly, before it is formatted (only lengths are
// read, never the record's bytes): where the segments are cut.
size_t LineGuess(const Record& r, const LinePlan& plan, int columns) {
    if (plan.originals && r.HasOriginal()) return r.Original().size() + plan.lineEnd.size();
    return r.TextBytes() + 2 * static_cast<size_t>(columns) + plan.lineEnd.size();
}

// Whether reading the records in list order would cost more than the passes of
// the address order. The distance the reading moves over the file, in whole
// files, is how many times it sweeps the file (after a sort by a column of few
// values, once per value); reading backwards gets no help from the system's
// read-ahead at all. Every pair of neighbours counts: one long jump in a
// hundred million records can be what costs the sweep.
bool ScatteredBeyond(const std::vector<Record>& records, const std::vector<Span>& spans, uint64_t mapped,
                     double passes) {
    const size_t n = records.size();
    if (n < 2 || mapped == 0) return false;
    auto spanOf = [&](const char* p) -> const Span* {
        const auto a = reinterpret_cast<uintptr_t>(p);
        for (const Span& s : spans)
            if (a >= s.begin && a < s.end) return &s;
        return nullptr;
    };
    struct Sum {
        double moved = 0;
        size_t pairs = 0, backwards = 0;
    };
    const unsigned workers = ThreadsFor(n - 1, 1 << 16);
    std::vector<Sum> sums(workers);
    RunOnThreads(workers, [&](unsigned t) {
        Sum sum;
        const Span* previous = spanOf(records[(n - 1) * t / workers].Data());
        for (size_t i = (n - 1) * t / workers, e = (n - 1) * (t + 1) / workers; i < e; ++i) {
            const Span* next = spanOf(records[i + 1].Data());
            if (previous && previous == next) {  // heap bytes cost no read
                const auto a = reinterpret_cast<uintptr_t>(records[i].Data());
                const auto b = reinterpret_cast<uintptr_t>(records[i + 1].Data());
                ++sum.pairs;
                if (b < a) ++sum.backwards;
                sum.moved += static_cast<double>(b < a ? a - b : b - a);
            }
            previous = next;
        }
        sums[t] = sum;
    });
    Sum all;
    for (const Sum& s : sums) all.moved += s.moved, all.pairs += s.pairs, all.backwards += s.backwards;
    return all.moved / static_cast<double>(mapped) > passes + 1 || all.backwards * 2 > all.pairs;
}

// Runs work(t) for t < workers on threads of their own while the calling thread
// moves the bar by `done` and passes a Cancel on through `stop`. False when
// cancelled (the work has stopped when it returns).
template <class Work>
bool RunWatched(unsigned workers, Work&& work, Progress& progress, std::atomic<size_t>& done, size_t& shown,
                std::atomic<bool>& stop) {
    std::mutex mutex;
    std::condition_variable finished;
    unsigned left = workers;  // under mutex
    auto one = [&](unsigned t) {
        work(t);
        std::lock_guard<std::mutex> lock(mutex);
        if (--left == 0) finished.notify_one();
    };
    std::vector<std::thread> pool;
    unsigned started = 0;
    try {
        for (; started < workers; ++started) pool.emplace_back(one, started);
    } catch (...) {
        // No more threads: the calling thread takes the rest.
        for (unsigned t = started; t < workers; ++t) one(t);
    }
    const int64_t step = std::max<int64_t>(1, progress.total() / 10);
    bool cancelled = false;
    for (;;) {
        bool all;
        {
            // Woken at once when the work ends (a segment's work can take
            // milliseconds only), else now and then for the bar and a Cancel.
            std::unique_lock<std::mutex> lock(mutex);
            all = finished.wait_for(lock, std::chrono::milliseconds(10), [&] { return left == 0; });
        }
        for (size_t now = done.load(std::memory_order_relaxed); now > shown;) {
            const size_t piece = std::min<size_t>(now - shown, static_cast<size_t>(step));
            progress.Advance(static_cast<int64_t>(piece));
            shown += piece;
        }
        if (all) break;
        if (!cancelled && progress.Cancelled()) {
            cancelled = true;
            stop.store(true, std::memory_order_relaxed);
        }
    }
    for (std::thread& th : pool) th.join();
    return !cancelled;
}

// The mapped files the records borrow from.
struct Mappings {
    std::vector<Span> spans;
    std::vector<const MappedFile*> files;

    explicit Mappings(const Table& table) {
        for (const auto& kept : table.Storage())
            if (const MappedFile* m = MappedFile::Find(kept.get())) {
                const auto b = reinterpret_cast<uintptr_t>(m->data());
                spans.push_back({b, b + m->size()});
                files.push_back(m);
            }
    }
    int IndexOf(const char* p) const {
        const auto a = reinterpret_cast<uintptr_t>(p);
        for (size_t s = 0; s < spans.size(); ++s)
            if (a >= spans[s].begin && a < spans[s].end) return static_cast<int>(s);
        return -1;
    }
};

// One thread's place in its stretch, for the ResidentTrimmer.
class Reader {
public:
    Reader(const Mappings& m, ResidentTrimmer& trimmer) : m_(m), trimmer_(trimmer) {}
    void At(const char* p) {
        const int s = m_.IndexOf(p);
        if (s < 0) return;
        const auto a = reinterpret_cast<uintptr_t>(p);
        if (s == span_ && a > at_) trimmer_.Moved(a - at_);
        span_ = s;
        at_ = a;
    }

private:
    const Mappings& m_;
    ResidentTrimmer& trimmer_;
    int span_ = -1;
    uintptr_t at_ = 0;
};

// Output bytes per segment. A file the page cache holds costs a read of (the
// segment's part of) it from memory per pass, so the segments are small, for
// the memory's sake (two are held: one being written while the next is
// formatted). Records
// scattered over a file larger than the cache cost a pass over the disk per
// segment: as large as the memory allows.
// `ramp`: whether the first segments may be smaller, so that the writing
// starts early (each costs a pass over the file only in memory).
uint64_t SegmentBytes(const Table& table, uint64_t mapped, bool& ramp) {
    const uint64_t available = AvailableMemory();
    ramp = false;
    if (mapped > 0 && WriteByAddress(table, available / 4 * 3))
        return std::clamp<uint64_t>(available / 5, 64 << 20, 4ull << 30);
    ramp = true;
    uint64_t bytes = std::clamp<uint64_t>(mapped / 12, 4 << 20, 512 << 20);
    if (available > 0) bytes = std::min<uint64_t>(bytes, std::max<uint64_t>(available / 8, 1 << 20));
    return bytes;
}

// A line's length with this bit: it lies apart (in a chunk), not in the
// segment's buffer.
constexpr uint32_t kApart = uint32_t{1} << 31;
// And this one: NoteLine takes it.
constexpr uint32_t kNoted = uint32_t{1} << 30;
constexpr uint32_t kLength = kNoted - 1;

// One segment's lines. Those whose length the index tells (an original
// with its line end, as it stands) go straight to their place in `bytes`, in
// list order; the others are formatted into chunks and written from there.
struct Segment {
    size_t from = 0, count = 0;
    PlainArray<char> bytes;
    size_t capacity = 0, used = 0;
    PlainArray<uint64_t> start;     // of each line in `bytes`
    PlainArray<uint32_t> length;    // with kApart, kNoted
    PlainArray<const char*> apart;  // where a line apart lies
    size_t lines = 0;
    std::vector<ChunkArena> chunks;  // one per thread
};

// The way for tables whose records borrow their bytes from a mapped file. The
// output is cut into segments of whole blocks of records: for each, the
// segment's records are formatted in the order of their addresses (each thread
// reading its stretch of the file front to back, giving back the pages behind
// it) into their places in the segment's buffer, which is written in list
// order while the next segment is formatted. Every segment reads (its part of)
// the file once; the segment's size sets how many times.
int WriteInAddressOrder(SafeFileWriter& writer, const Table& table, const FormatChars& chars,
                        unsigned threads, WrittenLines* lines, uint64_t segmentBytes, Progress& progress) {
    const std::vector<int>& order = table.ColumnOrder();
    const int columns = table.ColumnCount();
    const std::vector<Record>& records = table.Records();
    const LinePlan plan = lines ? lines->plan : PlanLines(table, chars);
    const size_t n = records.size();
    const Mappings mappings(table);
    uint64_t mapped = 0;
    for (const Span& s : mappings.spans) mapped += s.end - s.begin;
    bool ramp = false;
    if (segmentBytes == 0) segmentBytes = SegmentBytes(table, mapped, ramp);
    auto placeOf = [&](size_t i) {
        const char* p = records[i].Data();
        return Place{mappings.IndexOf(p) >= 0 ? p : nullptr};
    };
    MappedFile::GiveBack();  // what an earlier step left

    // The guessed bytes of each block, to cut the segments at block ends, and
    // the length of each line the index knows: an original that ends with a
    // line end is written as it stands (the file's last line may lack it).
    const size_t blocks = (n + kBlockRecords - 1) / kBlockRecords;
    std::vector<uint64_t> blockBytes(blocks);
    PlainArray<uint32_t> known = UninitializedArray<uint32_t>(n);
    ParallelSlices(
        blocks, 16,
        [&](size_t b, size_t e) {
            for (; b < e; ++b) {
                uint64_t sum = 0;
                for (size_t i = b * kBlockRecords, end = std::min(n, i + kBlockRecords); i < end; ++i) {
                    // After a sort the records' ends lie in the order of the load.
                    if (i + 8 < end) records[i + 8].PrefetchEnds(records[i + 8].size() - 1);
                    const Record& r = records[i];
                    sum += LineGuess(r, plan, columns);
                    known[i] = plan.originals && r.HasOriginal() && i + 1 < n
                                   ? static_cast<uint32_t>(std::min<size_t>(r.Original().size(), kLength))
                                   : 0;
                }
                blockBytes[b] = sum;
            }
        },
        threads);

    const unsigned workers = std::max(1u, threads);
    std::vector<FileWindow> windows(workers);
    Segment segments[2];
    for (Segment& s : segments) {
        s.chunks.resize(workers);
        for (ChunkArena& c : s.chunks) c.SetChunkBytes(size_t{256} << 10);
    }
    std::atomic<size_t> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    size_t shown = 0;
    uint64_t offset = writer.Offset();

    // Writes a formatted segment in list order: the buffer's runs between the
    // lines apart in one piece each.
    auto writeSegment = [&](const Segment& seg) {
        uint64_t run = 0;  // of the buffer, not written yet
        for (size_t k = 0; k < seg.count; ++k) {
            const size_t i = seg.from + k;
            const uint32_t w = seg.length[k] & kLength;
            if (lines) {
                if (i % kBlockRecords == 0) lines->blockStarts.push_back(offset);
                if (seg.length[k] & kNoted) lines->formatted.emplace_back(i, w);
            }
            offset += w;
            if (seg.length[k] & kApart) {
                if (seg.start[k] > run)
                    writer.Write(std::string_view(seg.bytes.get() + run, seg.start[k] - run));
                writer.Write(std::string_view(seg.apart[k], w));
                run = k + 1 < seg.count ? seg.start[k + 1] : seg.used;
            }
            if ((k & 65535) == 65535) {
                done.fetch_add(65536, std::memory_order_relaxed);
                if (stop.load(std::memory_order_relaxed)) return;
            }
        }
        if (seg.used > run) writer.Write(std::string_view(seg.bytes.get() + run, seg.used - run));
        done.fetch_add(seg.count & 65535, std::memory_order_relaxed);
    };

    // One thread writes the segments in turn while the others format the next:
    // segment j goes in segments[j % 2], handed over by `ready` and given back
    // by `written`.
    std::mutex mutex;
    std::condition_variable changed;
    size_t ready = 0, written = 0;  // under mutex
    bool last = false;              // no more segments after `ready`
    std::thread writing;
    auto writeLoop = [&] {
        for (size_t j = 0;; ++j) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return ready > j || last || stop.load(); });
                if (ready <= j || stop.load()) return;
            }
            writeSegment(segments[j % 2]);
            std::lock_guard<std::mutex> lock(mutex);
            written = j + 1;
            changed.notify_all();
        }
    };
    try {
        writing = std::thread(writeLoop);
    } catch (...) {
        // No thread: each segment is written as soon as it is formatted.
    }
    struct Join {
        std::thread& thread;
        std::atomic<bool>& stop;
        std::mutex& mutex;
        std::condition_variable& changed;
        ~Join() {
            if (!thread.joinable()) return;
            {
                std::lock_guard<std::mutex> lock(mutex);
                stop.store(true);
                changed.notify_all();
            }
            thread.join();
        }
    } join{writing, stop, mutex, changed};
    // Waits for the writer to have written `segments` segments, with the bar
    // moving and a Cancel passed on. False when cancelled.
    const int64_t step = std::max<int64_t>(1, progress.total() / 10);
    auto waitWritten = [&](size_t segmentsDone) {
        for (;;) {
            bool all;
            {
                std::unique_lock<std::mutex> lock(mutex);
                all = changed.wait_for(lock, std::chrono::milliseconds(10),
                                       [&] { return written >= segmentsDone || stop.load(); });
                all = all && written >= segmentsDone;
            }
            for (size_t now = done.load(std::memory_order_relaxed); now > shown;) {
                const size_t piece = std::min<size_t>(now - shown, static_cast<size_t>(step));
                progress.Advance(static_cast<int64_t>(piece));
                shown += piece;
            }
            if (all) return true;
            if (progress.Cancelled() || stop.load()) return false;
        }
    };
    size_t j = 0;  // the segment being formatted
    for (size_t firstBlock = 0; firstBlock < blocks;) {
        // The first segments from 4 MB, doubling: the writer starts on the first
        // while the others are formatted.
        const uint64_t budget =
            ramp ? std::min(segmentBytes, (uint64_t{4} << 20) << std::min<size_t>(j, 16)) : segmentBytes;
        size_t endBlock = firstBlock;
        for (uint64_t sum = 0;
             endBlock < blocks && (endBlock == firstBlock || sum + blockBytes[endBlock] <= budget);)
            sum += blockBytes[endBlock++];
        // Its buffer is free once the segment two before is written.
        if (writing.joinable() && j >= 2 && !waitWritten(j - 1)) return -1;
        Segment& seg = segments[j % 2];
        seg.from = firstBlock * kBlockRecords;
        seg.count = std::min(n, endBlock * kBlockRecords) - seg.from;
        const size_t from = seg.from, count = seg.count;
        if (seg.lines < count) {
            seg.start.reset();
            seg.length.reset();
            seg.apart.reset();
            seg.start = UninitializedArray<uint64_t>(count);
            seg.length = UninitializedArray<uint32_t>(count);
            seg.apart = UninitializedArray<const char*>(count);
            seg.lines = count;
        }
        uint64_t bytes = 0;
        for (size_t k = 0; k < count; ++k) {
            seg.start[k] = bytes;
            bytes += seg.length[k] = known[from + k];
        }
        if (seg.capacity < bytes) {
            seg.bytes.reset();
            seg.bytes = UninitializedArray<char>(bytes);
            seg.capacity = bytes;
        }
        seg.used = bytes;

        AddressOrder byAddress = OrderByAddress(
            count, [&](size_t k) { return placeOf(from + k); }, threads);
        if (progress.Cancelled()) return -1;
        auto slotAt = [&](size_t k) { return byAddress.order.empty() ? k : byAddress.order[k]; };
        // Pieces of the address order handed to whichever thread is free, so
        // that a thread the system holds up does not hold up the segment.
        const unsigned formatters = ThreadsFor(count, 4096, workers > 2 ? workers - 1 : workers);
        const size_t piece = std::max<size_t>(1024, count / (8 * size_t{formatters}) + 1);
        const size_t pieces = (count + piece - 1) / piece;
        std::atomic<size_t> nextPiece{0};
        ResidentTrimmer trimmer(mapped);
        auto format = [&](unsigned t) {
            ChunkArena& mine = seg.chunks[t];
            mine.Rewind();
            std::string line;
            std::vector<std::pair<uintptr_t, uint32_t>> sorting;
            try {
                for (size_t p; (p = nextPiece.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
                    if (stop.load(std::memory_order_relaxed) || failed.load(std::memory_order_relaxed))
                        return;
                    Reader reader(mappings, trimmer);
                    FileWindow& window = windows[t];
                    const size_t b = p * piece, e = std::min(count, b + piece);
                    if (!byAddress.order.empty())
                        SortStretchByAddress(
                            byAddress.order.data() + b, e - b, [&](uint32_t k) { return placeOf(from + k); },
                            sorting);
                    for (size_t j = b; j < e; ++j) {
                        // The records lie in list order, their ends in the order of the load.
                        constexpr size_t kAhead = 8;
                        if (j + 2 * kAhead < e) __builtin_prefetch(&records[from + slotAt(j + 2 * kAhead)]);
                        if (j + kAhead < e) records[from + slotAt(j + kAhead)].PrefetchEnds(0);
                        const size_t k = slotAt(j);
                        const size_t i = from + k;
                        const Record& r = records[i];
                        if (byAddress.frontToBack && ((j - b) & 63) == 0) reader.At(r.Data());
                        const uint32_t room = seg.length[k];
                        if (room) {
                            // Read, or copied from the heap; kept when it ends with its line end.
                            const std::string_view original = r.Original();
                            char* to = seg.bytes.get() + seg.start[k];
                            const int m = mappings.IndexOf(original.data());
                            if (m >= 0 && original.data() + room <=
                                              mappings.files[m]->data() + mappings.files[m]->size())
                                window.Read(*mappings.files[m],
                                            static_cast<size_t>(original.data() - mappings.files[m]->data()),
                                            to, room);
                            else
                                std::memcpy(to, original.data(), room);
                            if (to[room - 1] == '\n' || to[room - 1] == '\r') continue;
                            // Without its line end: written apart, with one.
                        }
                        line.clear();
                        AppendRecordLine(line, r, i + 1 == n, plan, columns, chars, order);
                        if (line.size() > kLength)
                            throw std::bad_alloc();  // a line of 1 GB: no room to be had
                        char* to = mine.Take(line.size());
                        std::memcpy(to, line.data(), line.size());
                        const bool same =
                            plan.originals && r.HasOriginal() && r.Original().size() == line.size();
                        seg.apart[k] = to;
                        // The buffer's room for it, if any, is not written.
                        seg.length[k] = static_cast<uint32_t>(line.size()) | kApart | (same ? 0 : kNoted);
                    }
                    done.fetch_add(e - b, std::memory_order_relaxed);
                }
            } catch (const std::bad_alloc&) {
                failed.store(true, std::memory_order_relaxed);  // the writer goes on
            }
        };
        if (!RunWatched(formatters, format, progress, done, shown, stop)) return -1;
        MappedFile::GiveBack();
        if (failed.load()) {
            // The memory went elsewhere meanwhile: smaller segments, this one again.
            if (endBlock - firstBlock == 1) return -2;
            segmentBytes = std::max<uint64_t>(1, segmentBytes / 2);
            failed.store(false);
            continue;
        }
        if (writing.joinable()) {
            std::lock_guard<std::mutex> lock(mutex);
            ready = j + 1;
            changed.notify_all();
        } else {
            writeSegment(seg);
        }
        ++j;
        firstBlock = endBlock;
    }
    if (writing.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            last = true;
            changed.notify_all();
        }
        if (!waitWritten(j)) return -1;
    }
    for (size_t now = done.load(); now > shown; shown = now)
        progress.Advance(static_cast<int64_t>(now - shown));
    return 0;
}

}  // namespace

LinePlan PlanLines(const Table& table, const FormatChars& chars) {
    LinePlan plan;
    plan.lineEnd = LineEndBytes(table.fileFormat.lineEnd);
    plan.finalLineEnd = table.fileFormat.finalLineEnd;
    const Table::Origin& o = table.origin;
    bool same = o.valid && o.chars.delimiter == chars.delimiter && o.chars.quote == chars.quote &&
                o.chars.headerDelimiter == chars.headerDelimiter && o.columns == table.ColumnCount();
    const std::vector<int>& order = table.ColumnOrder();
    for (size_t p = 0; same && p < order.size(); ++p) same = order[p] == static_cast<int>(p);
    plan.originals = same;
    return plan;
}

OriginalLine OriginalLineOf(std::string_view original, bool last, const LinePlan& plan) {
    size_t body = original.size();
    if (body > 0 && original[body - 1] == '\n') {
        --body;
        if (body > 0 && original[body - 1] == '\r') --body;
    } else if (body > 0 && original[body - 1] == '\r') {
        --body;
    }
    const bool hadEnd = body < original.size();
    if (last && !plan.finalLineEnd) return {original.substr(0, body), {}};
    if (hadEnd) return {original, {}};  // its own line end: mixed line ends stay as they were
    return {original, plan.lineEnd};
}

void AppendOriginalLine(std::string& out, std::string_view original, bool last, const LinePlan& plan) {
    const OriginalLine line = OriginalLineOf(original, last, plan);
    out.append(line.body);
    out.append(line.end);
}

void AppendRecordLine(std::string& out, const Record& record, bool last, const LinePlan& plan, int columns,
                      const FormatChars& chars, const std::vector<int>& order) {
    if (plan.originals && record.HasOriginal()) {
        AppendOriginalLine(out, record.Original(), last, plan);
        return;
    }
    FormatRecord(out, record, columns, chars.delimiter, chars.quote, &order);
    if (!last || plan.finalLineEnd) out.append(plan.lineEnd);
}

bool WriteByAddress(const Table& table, uint64_t pageCache) {
    const std::vector<Span> spans = MappedSpans(table);
    uint64_t mapped = 0;
    for (const Span& s : spans) mapped += s.end - s.begin;
    if (mapped <= pageCache) return false;  // read at random, but from memory
    // A segment takes some half of that memory (see WriteInAddressOrder).
    const double passes =
        std::ceil(static_cast<double>(mapped) / static_cast<double>(std::max<uint64_t>(pageCache / 2, 1)));
    return ScatteredBeyond(table.Records(), spans, mapped, passes);
}

int WriteRecords(SafeFileWriter& writer, const Table& table, const FormatChars& chars, unsigned threads,
                 WrittenLines* lines, const WriteOrder& how) {
    Progress progress(table.ProgressSink());
    const std::vector<int>& order = table.ColumnOrder();
    const int columns = table.ColumnCount();
    const std::vector<Record>& records = table.Records();
    const LinePlan plan = PlanLines(table, chars);
    if (lines) {
        lines->blockStarts.clear();
        lines->formatted.clear();
        lines->originals = plan.originals;
        lines->plan = plan;
    }
    if (threads == 0) threads = DefaultThreads();
    // Records that borrow from a mapping are read in address order whatever their
    // order: read in list order, all of the mapping would stay resident.
    if (how.way == WriteOrder::Way::ByAddress ||
        (how.way == WriteOrder::Way::Auto && records.size() >= 4 * kBlockRecords &&
         !MappedSpans(table).empty())) {
        // Formatting and writing each count once.
        progress.Begin(2 * static_cast<int64_t>(records.size()));
        int result;
        try {
            result = WriteInAddressOrder(writer, table, chars, threads, lines, how.segmentBytes, progress);
        } catch (const std::bad_alloc&) {
            result = -2;
        }
        if (result != 0) return result;
        progress.Finish();
        return 0;
    }
    progress.Begin(table.RecordCount());
    if (threads == 1 || records.size() < 4 * kBlockRecords) {
        // Lines go straight into the writer's buffer.
        std::string& out = writer.Buffer();
        size_t done = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            if (lines && i % kBlockRecords == 0) lines->blockStarts.push_back(writer.Offset());
            const size_t before = out.size();
            AppendRecordLine(out, records[i], i + 1 == records.size(), plan, columns, chars, order);
            if (lines) NoteLine(lines->formatted, records[i], i, out.size() - before, plan);
            writer.FlushIfFull();
            progress.Advance(1);
            if ((++done & 4095) == 0 && progress.Cancelled()) return -1;
        }
        progress.Finish();
        return 0;
    }
    // Blocks are formatted on every core into a ring of buffers; one thread writes
    // them out in list order as each is ready, so formatting, copying into the page
    // cache and the disk's own writing (started early by the writer) overlap. The
    // calling thread keeps the progress window alive and passes on a Cancel.
    const size_t blocks = (records.size() + kBlockRecords - 1) / kBlockRecords;
    const size_t ring = std::min(blocks, size_t{threads} * 2);
    MappedFile::KeepResident resident;
    struct Slot {
        std::string text;
        Formatted formatted;
        size_t block = SIZE_MAX;  // the block it holds, ready to be written
    };
    std::vector<Slot> slots(ring);
    std::mutex mutex;
    std::condition_variable changed;
    size_t written = 0;                // blocks handed to the writer so far
    bool stop = false;                 // cancelled, or a thread could not be had
    std::atomic<bool> stopNow{false};  // the same, seen inside a block
    std::atomic<size_t> next{0};
    std::atomic<size_t> lineGuess{64};
    auto format = [&] {
        for (size_t b; (b = next.fetch_add(1, std::memory_order_relaxed)) < blocks;) {
            Slot& slot = slots[b % ring];
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stop || b < written + ring; });
                if (stop) return;
            }
            const size_t from = b * kBlockRecords;
            const size_t n = std::min(kBlockRecords, records.size() - from);
            slot.text.clear();
            slot.formatted.clear();
            // Room for the block at once: doubling as it grows would hold twice its size.
            slot.text.reserve(n * lineGuess.load(std::memory_order_relaxed));
            FormatBlock(slot.text, records.data() + from, n, from + n == records.size(), columns, chars,
                        order, plan, from, lines ? &slot.formatted : nullptr, &stopNow);
            const size_t perLine = slot.text.size() / (n ? n : 1) + 8;
            if (perLine > lineGuess.load(std::memory_order_relaxed))
                lineGuess.store(perLine, std::memory_order_relaxed);
            std::lock_guard<std::mutex> lock(mutex);
            slot.block = b;
            changed.notify_all();
        }
    };
    auto write = [&] {
        for (size_t b = 0; b < blocks; ++b) {
            Slot& slot = slots[b % ring];
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stop || slot.block == b; });
                if (stop) return;
            }
            if (lines) {
                lines->blockStarts.push_back(writer.Offset());
                lines->formatted.insert(lines->formatted.end(), slot.formatted.begin(), slot.formatted.end());
            }
            writer.Write(slot.text);
            std::lock_guard<std::mutex> lock(mutex);
            slot.block = SIZE_MAX;
            written = b + 1;
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    try {
        pool.emplace_back(write);
        for (unsigned t = 0; t < threads && t < blocks; ++t) pool.emplace_back(format);
    } catch (...) {
        // The writer and one formatter make a pipeline; without them nothing was
        // written yet and the lines go out on this thread.
        if (pool.size() < 2) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                stop = true;
                changed.notify_all();
            }
            for (std::thread& th : pool) th.join();
            return WriteRecords(writer, table, chars, 1, lines);
        }
    }
    bool cancelled = false;
    size_t shown = 0;
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::milliseconds(20));
        const size_t done = written;
        lock.unlock();
        if (done > shown) {
            progress.Advance(
                static_cast<int64_t>(std::min(records.size(), done * kBlockRecords) - shown * kBlockRecords));
            shown = done;
        }
        if (done == blocks) break;
        if (progress.Cancelled()) {
            cancelled = true;
            stopNow.store(true, std::memory_order_relaxed);
            lock.lock();
            stop = true;
            changed.notify_all();
            break;
        }
    }
    for (std::thread& th : pool) th.join();
    if (cancelled) return -1;
    progress.Finish();
    return 0;
}

}  // namespace mirelo
