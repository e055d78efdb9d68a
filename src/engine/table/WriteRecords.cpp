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
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/base/Progress.h"
#include "engine/table/AddressOrder.h"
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
    std::atomic<unsigned> left{workers};
    std::vector<std::thread> pool;
    unsigned started = 0;
    try {
        for (; started < workers; ++started)
            pool.emplace_back([&, t = started] {
                work(t);
                left.fetch_sub(1, std::memory_order_release);
            });
    } catch (...) {
        // No more threads: the calling thread takes the rest.
        for (unsigned t = started; t < workers; ++t) {
            work(t);
            left.fetch_sub(1, std::memory_order_release);
        }
    }
    const int64_t step = std::max<int64_t>(1, progress.total() / 10);
    bool cancelled = false;
    for (;;) {
        const bool finished = left.load(std::memory_order_acquire) == 0;
        for (size_t now = done.load(std::memory_order_relaxed); now > shown;) {
            const size_t piece = std::min<size_t>(now - shown, static_cast<size_t>(step));
            progress.Advance(static_cast<int64_t>(piece));
            shown += piece;
        }
        if (finished) break;
        if (!cancelled && progress.Cancelled()) {
            cancelled = true;
            stop.store(true, std::memory_order_relaxed);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (std::thread& th : pool) th.join();
    return !cancelled;
}

// The way for tables whose records are scattered over a mapped file larger than
// the page cache. Reading them in list order would fault on nearly every
// record, each fault a random read of the disk. Instead the output is cut into
// segments of whole blocks of records: for each, the segment's records are
// formatted in the order of their addresses (each thread reading its stretch
// of the file front to back, the pages behind it given back as it goes) into
// pieces of memory, and then written in list order from there. Every segment
// reads the file once; the segment's size sets how many times.
int WriteInAddressOrder(SafeFileWriter& writer, const Table& table, const FormatChars& chars,
                        unsigned threads, WrittenLines* lines, uint64_t segmentBytes, Progress& progress) {
    const std::vector<int>& order = table.ColumnOrder();
    const int columns = table.ColumnCount();
    const std::vector<Record>& records = table.Records();
    const LinePlan plan = lines ? lines->plan : PlanLines(table, chars);
    const size_t n = records.size();
    if (segmentBytes == 0)
        segmentBytes = std::clamp<uint64_t>(AvailableMemory() / 5 * 2, 64 << 20, 8ull << 30);
    const std::vector<Span> spans = MappedSpans(table);
    auto placeOf = [&](size_t i) {
        const char* p = records[i].Data();
        const auto a = reinterpret_cast<uintptr_t>(p);
        for (const Span& s : spans)
            if (a >= s.begin && a < s.end) return Place{p};
        return Place{nullptr};
    };

    // The guessed bytes of each block, to cut the segments at block ends.
    const size_t blocks = (n + kBlockRecords - 1) / kBlockRecords;
    std::vector<uint64_t> blockBytes(blocks);
    ParallelSlices(
        blocks, 16,
        [&](size_t b, size_t e) {
            for (; b < e; ++b) {
                uint64_t sum = 0;
                for (size_t i = b * kBlockRecords, end = std::min(n, i + kBlockRecords); i < end; ++i)
                    sum += LineGuess(records[i], plan, columns);
                blockBytes[b] = sum;
            }
        },
        threads);

    std::atomic<size_t> done{0};
    std::atomic<bool> stop{false};
    size_t shown = 0;
    constexpr size_t kChunk = size_t{32} << 20;
    for (size_t firstBlock = 0; firstBlock < blocks;) {
        size_t endBlock = firstBlock;
        for (uint64_t sum = 0;
             endBlock < blocks && (endBlock == firstBlock || sum + blockBytes[endBlock] <= segmentBytes);)
            sum += blockBytes[endBlock++];
        const size_t from = firstBlock * kBlockRecords;
        const size_t to = std::min(n, endBlock * kBlockRecords);
        const size_t count = to - from;

        const AddressOrder byAddress = OrderByAddress(
            count, [&](size_t k) { return placeOf(from + k); }, threads);
        if (progress.Cancelled()) return -1;
        auto recordAt = [&](size_t k) { return from + (byAddress.order.empty() ? k : byAddress.order[k]); };
        // Where each record's line went, by list index from `from`.
        PlainArray<const char*> at = UninitializedArray<const char*>(count);
        PlainArray<uint32_t> length = UninitializedArray<uint32_t>(count);
        const unsigned workers = ThreadsFor(count, 4096, threads);
        std::vector<std::vector<std::unique_ptr<char[]>>> chunks(workers);
        std::atomic<bool> failed{false};
        auto format = [&](unsigned t) {
            std::string line;
            char* room = nullptr;
            size_t left = 0;
            const size_t b = count * t / workers, e = count * (t + 1) / workers;
            size_t counted = 0;  // of this slice's records, into `done`
            try {
                for (size_t k = b; k < e; ++k) {
                    if (((k - b) & 255) == 0) {
                        if (stop.load(std::memory_order_relaxed)) return;
                        if (k > b) {
                            done.fetch_add(256, std::memory_order_relaxed);
                            counted += 256;
                        }
                        if (byAddress.frontToBack && ((k - b) & 65535) == 0) MappedFile::TrimResident();
                    }
                    const size_t i = recordAt(k);
                    line.clear();
                    AppendRecordLine(line, records[i], i + 1 == n, plan, columns, chars, order);
                    if (line.size() > left) {
                        const size_t size = std::max(kChunk, line.size());
                        chunks[t].emplace_back(new char[size]);
                        room = chunks[t].back().get();
                        left = size;
                    }
                    std::memcpy(room, line.data(), line.size());
                    at[i - from] = room;
                    length[i - from] = static_cast<uint32_t>(line.size());
                    room += line.size();
                    left -= line.size();
                }
            } catch (const std::bad_alloc&) {
                failed.store(true, std::memory_order_relaxed);
                stop.store(true, std::memory_order_relaxed);
                return;
            }
            done.fetch_add(e - b - counted, std::memory_order_relaxed);
        };
        if (!RunWatched(workers, format, progress, done, shown, stop)) return -1;
        if (failed.load()) {
            // The memory went elsewhere meanwhile: smaller segments, this one again.
            if (endBlock - firstBlock == 1) return -2;
            segmentBytes = std::max<uint64_t>(1, segmentBytes / 2);
            stop.store(false);
            continue;
        }
        firstBlock = endBlock;
        if (byAddress.frontToBack) MappedFile::TrimResident();

        // The segment in list order: the pieces are in memory, read ahead of use.
        constexpr size_t kAhead = 16;
        for (size_t k = 0; k < count; ++k) {
            if (k + kAhead < count) __builtin_prefetch(at[k + kAhead]);
            const size_t i = from + k;
            if (lines && i % kBlockRecords == 0) lines->blockStarts.push_back(writer.Offset());
            writer.Write(std::string_view(at[k], length[k]));
            if (lines) NoteLine(lines->formatted, records[i], i, length[k], plan);
            if ((k & 4095) == 4095) {
                progress.Advance(4096);
                if (progress.Cancelled()) return -1;
            }
        }
        progress.Advance(static_cast<int64_t>(count & 4095));
    }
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

void AppendOriginalLine(std::string& out, std::string_view original, bool last, const LinePlan& plan) {
    size_t body = original.size();
    if (body > 0 && original[body - 1] == '\n') {
        --body;
        if (body > 0 && original[body - 1] == '\r') --body;
    } else if (body > 0 && original[body - 1] == '\r') {
        --body;
    }
    bool hadEnd = body < original.size();
    if (last && !plan.finalLineEnd) {
        out.append(original.substr(0, body));
    } else if (hadEnd) {
        out.append(original);  // its own line end: mixed line ends stay as they were
    } else {
        out.append(original);
        out.append(plan.lineEnd);
    }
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
    // Most of the page cache is needed to read a scattered file without going to
    // the disk for each record; what the system has beside it is its share.
    if (how.way == WriteOrder::Way::ByAddress ||
        (how.way == WriteOrder::Way::Auto && records.size() >= 4 * kBlockRecords &&
         WriteByAddress(table, AvailableMemory() / 4 * 3))) {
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
