#include "engine/export/ExportDrivers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/base/Progress.h"
#include "engine/base/Strings.h"
#include "engine/export/CXLSXfile.h"
#include "engine/export/ComputeTextWidths.h"
#include "engine/table/AddressOrder.h"
#include "engine/table/MappedFile.h"

namespace mirelo {
namespace {

// The exported columns in display order: their column indexes and names.
struct ExportedColumns {
    std::vector<int> indexes;
    std::vector<std::string> names;
};

ExportedColumns CollectColumns(const Table& table) {
    ExportedColumns cols;
    int n = table.ColumnCount();
    for (int p = 0; p < n && p < MAX_COLUMNS; ++p) {
        if (!table.ExportColumnFlags()[static_cast<size_t>(p)]) continue;
        cols.indexes.push_back(table.DisplayToColumnIndex(p));
        cols.names.push_back(table.ColumnName(p));
    }
    return cols;
}

int64_t ChosenRecordCount(const ExportJob& job) {
    return job.exportSelectedOnly ? job.table.SelectedCount() : job.table.RecordCount();
}

// The kind of the sort key on a column, 0 when the column is no sort key.
int SortKindOf(const Table& table, int column) {
    for (size_t k = 0; k < table.SortColumns().size(); ++k)
        if (table.SortColumns()[k] == column) return table.SortKinds()[k];
    return 0;
}

// Calls `visit(record)` for the first `limit` chosen records in list order.
template <class Visit>
int64_t ForChosen(const ExportJob& job, int64_t limit, Visit&& visit) {
    int64_t k = 0;
    for (const Record& r : job.table.Records()) {
        if (k >= limit) break;
        if (job.exportSelectedOnly && !r.Selected()) continue;
        visit(k, r);
        ++k;
    }
    return k;
}

// The most threads that look for the columns of numbers.
constexpr unsigned kMaxScanThreads = 8;

// The index in the table's list just past the first `count` chosen records.
size_t ChosenEnd(const ExportJob& job, int64_t count) {
    const std::vector<Record>& records = job.table.Records();
    if (count <= 0) return 0;
    if (!job.exportSelectedOnly) return std::min(records.size(), static_cast<size_t>(count));
    int64_t k = 0;
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].Selected() && ++k == count) return i + 1;
    return records.size();
}

// Per exported column: whether it has a non-empty field and every one is a plain
// number, over the chosen records before `end`. Slices of the list on several
// threads; a column that one of them finds not numeric the others stop reading.
std::vector<bool> AllNumbers(const ExportJob& job, const std::vector<int>& columns, size_t end) {
    const size_t n = columns.size();
    const std::vector<Record>& records = job.table.Records();
    std::unique_ptr<std::atomic<bool>[]> notNumbers(new std::atomic<bool>[n]);
    std::unique_ptr<std::atomic<bool>[]> seen(new std::atomic<bool>[n]);
    for (size_t i = 0; i < n; ++i) notNumbers[i] = false, seen[i] = false;
    const unsigned threads = ThreadsFor(end, 65536, kMaxScanThreads);
    RunOnThreads(threads, [&](unsigned t) {
        std::vector<bool> mine(n, false);
        size_t open = n;
        for (size_t k = end * t / threads, stop = end * (t + 1) / threads; k < stop && open > 0; ++k) {
            const Record& r = records[k];
            if (job.exportSelectedOnly && !r.Selected()) continue;
            for (size_t i = 0; i < n; ++i) {
                if (notNumbers[i].load(std::memory_order_relaxed)) continue;
                std::string_view f = r.Field(static_cast<size_t>(columns[i]));
                if (f.empty()) continue;
                double v;
                if (!ParsePlainNumber(f, false, v)) {
                    notNumbers[i].store(true, std::memory_order_relaxed);
                    --open;
                } else if (!mine[i]) {
                    mine[i] = true;
                    seen[i].store(true, std::memory_order_relaxed);
                }
            }
            if ((k & 1023) == 0) {
                open = 0;
                for (size_t i = 0; i < n; ++i) open += !notNumbers[i].load(std::memory_order_relaxed);
            }
        }
    });
    std::vector<bool> numbers(n);
    for (size_t i = 0; i < n; ++i) numbers[i] = !notNumbers[i] && seen[i];
    return numbers;
}

// Records per block of the formatting threads (small: a ring of them is held,
// and a markup format's record takes several times its bytes), the fewest
// records worth a thread, and the most threads used: one core is left to the
// thread that writes the blocks.
constexpr size_t kFormatBlock = 512;
constexpr size_t kPerFormatThread = 8192;
unsigned MaxFormatThreads() {
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max(1u, cores - 1);
}

// The records an export formats: the table's own, columns by their indexes,
// the chosen ones picked out on the way.
struct TableRecords {
    const Record* records;
    size_t count;
    bool selectedOnly;
    const std::vector<int>& columns;
    // Give back the mappings' pages as the formatting goes: the records are in
    // the file's order, so each thread reads its block front to back.
    bool trim;
    size_t Count() const { return count; }
    bool Chosen(size_t i) const { return !selectedOnly || records[i].Selected(); }
    std::string_view Field(size_t i, size_t c) const {
        return records[i].Field(static_cast<size_t>(columns[c]));
    }
    void Prefetch(size_t) const {}  // read in order: the hardware sees it coming
};

// A segment's chosen records, their bytes that lie in a mapping read from
// copies: record i's bytes [from[i], from[i] + length[i]) are at copy[i].
struct GatheredRecords {
    const Record* records = nullptr;
    const uint32_t* chosen = nullptr;  // list indexes
    const char* const* from = nullptr;
    const uint32_t* length = nullptr;
    const char* const* copy = nullptr;
    const std::vector<int>* columns = nullptr;
    size_t count = 0;
    bool trim = false;
    size_t Count() const { return count; }
    bool Chosen(size_t) const { return true; }
    std::string_view Field(size_t i, size_t c) const {
        const std::string_view f = records[chosen[i]].Field(static_cast<size_t>((*columns)[c]));
        const auto at = static_cast<size_t>(f.data() - from[i]);
        if (f.data() < from[i] || at >= length[i]) return f;  // on the heap (an edited or unquoted text)
        return std::string_view(copy[i] + at, f.size());
    }
    // The records' ends lie in the order of the load: read in list order, each
    // would be a wait for the memory (the copies lie in list order).
    void Prefetch(size_t i) const { records[chosen[i]].PrefetchEnds(0); }
};

// Formats the chosen records in blocks on several threads, each with its own
// converter, while this thread writes the finished blocks in order; returns the
// number of records written. The blocks go round a ring of slots, about one per
// thread, so that memory stays small and a thread that is slow to get its turn
// holds up the others only when the ring is full.
// The ring and the threads' scratch, kept from one call to the next (a
// segmented export makes many): their memory is had once.
struct FeedRoom {
    // Each slot hands its blocks over by two numbers, so that a thread waits on
    // the slot it needs and is woken by that slot alone (one lock and wake-up
    // for all of them woke every thread at every block).
    struct Slot {
        std::string bytes;
        int64_t records = 0;
        std::atomic<uint32_t> ready{0};  // 1 + the block formatted in it
        std::atomic<uint32_t> free{0};   // the block that may take it next
    };
    struct Scratch {
        std::vector<std::string_view> fields;
        std::vector<std::string> texts;
        std::string line;
    };
    std::unique_ptr<Slot[]> ring;
    size_t ringSize = 0;
    std::vector<Scratch> scratch;
};

template <class Source>
int64_t FeedInParallel(const Source& source, IExportWriter& writer, size_t columnCount,
                       const FieldConverter& base, bool identity, unsigned threads, Progress& progress,
                       ExportTextCounts& counts, FeedRoom& room) {
    const size_t endRecord = source.Count();
    const size_t blocks = (endRecord + kFormatBlock - 1) / kFormatBlock;
    // A slot or two per thread: the writing thread is the slower one in most
    // formats, and a block of a markup format is large.
    const size_t ringSize = static_cast<size_t>(threads) + 2;
    using Slot = FeedRoom::Slot;
    if (room.ringSize != ringSize) {
        room.ring.reset(new Slot[ringSize]);
        room.ringSize = ringSize;
    }
    Slot* ring = room.ring.get();
    for (size_t s = 0; s < ringSize; ++s) {
        ring[s].ready.store(0, std::memory_order_relaxed);
        ring[s].free.store(static_cast<uint32_t>(s), std::memory_order_relaxed);
    }
    std::atomic<size_t> nextBlock{0};
    std::atomic<size_t> blockBytes{0};
    std::vector<FieldConverter> converters(threads, base);
    for (FieldConverter& c : converters) c.ResetCounts();
    int64_t total = 0;

    using Scratch = FeedRoom::Scratch;
    std::vector<Scratch>& scratch = room.scratch;
    if (scratch.size() != threads || (threads && scratch[0].fields.size() != columnCount))
        scratch.assign(
            threads,
            Scratch{std::vector<std::string_view>(columnCount), std::vector<std::string>(columnCount), {}});
    auto format = [&](size_t b, unsigned t) {
        Slot& slot = ring[b % ringSize];
        Scratch& sc = scratch[t];
        slot.bytes.clear();
        // Room for the largest block so far and a little: growing by doubling
        // would leave every slot with up to twice what it needs.
        const size_t guess = blockBytes.load(std::memory_order_relaxed);
        if (guess) slot.bytes.reserve(guess + guess / 16);
        int64_t w = 0;
        const size_t end = std::min(endRecord, (b + 1) * kFormatBlock);
        constexpr size_t kAhead = 8;
        for (size_t i = b * kFormatBlock; i < end; ++i) {
            if (i + kAhead < end) source.Prefetch(i + kAhead);
            if (!source.Chosen(i)) continue;
            for (size_t c = 0; c < columnCount; ++c) {
                std::string_view f = source.Field(i, c);
                sc.fields[c] = identity ? f : converters[t].Convert(f, sc.texts[c]);
            }
            writer.Format(slot.bytes, sc.line, sc.fields);
            ++w;
            if (source.trim && (i & 1023) == 1023) MappedFile::TrimResident();
        }
        if (slot.bytes.size() > guess) blockBytes.store(slot.bytes.size(), std::memory_order_relaxed);
        slot.records = w;
        slot.ready.store(static_cast<uint32_t>(b + 1), std::memory_order_release);
        slot.ready.notify_one();
    };
    auto work = [&](unsigned t) {
        for (size_t b; (b = nextBlock.fetch_add(1)) < blocks;) {
            // The slot is free once the block that used it last is written.
            std::atomic<uint32_t>& free = ring[b % ringSize].free;
            for (uint32_t f; (f = free.load(std::memory_order_acquire)) != b;) free.wait(f);
            format(b, t);
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        try {
            workers.emplace_back(work, t);
        } catch (...) {
            break;  // fewer threads; with none, this thread formats too
        }
    }
    // This thread writes the blocks in order, with the progress window.
    for (size_t b = 0; b < blocks; ++b) {
        Slot& slot = ring[b % ringSize];
        if (workers.empty()) {
            nextBlock = b + 1;
            format(b, 0);
        }
        for (uint32_t r; (r = slot.ready.load(std::memory_order_acquire)) != b + 1;) slot.ready.wait(r);
        writer.WriteFormatted(slot.bytes);
        progress.Advance(slot.records);
        total += slot.records;
        slot.free.store(static_cast<uint32_t>(b + ringSize), std::memory_order_release);
        slot.free.notify_all();
    }
    for (std::thread& th : workers) th.join();
    for (const FieldConverter& c : converters) counts.Add(c.Counts());
    return total;
}

// Whether records [0, end) that borrow from a mapping lie in the order of their
// addresses (as after a load, or a save that made the document its new file).
bool InAddressOrder(const std::vector<Record>& records, size_t end) {
    const unsigned threads = ThreadsFor(end, size_t{1} << 16);
    std::atomic<bool> ordered{true};
    RunOnThreads(threads, [&](unsigned t) {
        const char* previous = nullptr;
        // Each slice from the last mapped record before it on.
        for (size_t i = end * t / threads, e = end * (t + 1) / threads; i < e; ++i) {
            const char* p = records[i].Data();
            if (!MappedFile::Contains(p)) continue;
            if (previous && p < previous) {
                ordered.store(false, std::memory_order_relaxed);
                return;
            }
            previous = p;
        }
        if (!previous || t + 1 == threads) return;
        for (size_t i = end * (t + 1) / threads; i < end; ++i) {
            const char* p = records[i].Data();
            if (!MappedFile::Contains(p)) continue;
            if (p < previous) ordered.store(false, std::memory_order_relaxed);
            return;
        }
    });
    return ordered.load();
}

bool BorrowsFromMapping(const Table& table) {
    for (const auto& kept : table.Storage())
        if (MappedFile::Find(kept.get())) return true;
    return false;
}

// The way for records scattered over a mapped file (as after a sort). Read in
// list order, every page of the file would stay resident; instead the chosen
// records are taken in segments: each segment's exported fields are copied, in
// the order of their addresses on every core (each thread reading its stretch
// of the file front to back, the pages behind it given back), into a compact
// buffer, which the format's writer then reads in list order.
int64_t FeedInSegments(const ExportJob& job, IExportWriter& writer, const std::vector<int>& columns,
                       size_t endRecord, const FieldConverter& base, bool identity, unsigned threads,
                       Progress& progress, ExportTextCounts& counts) {
    const std::vector<Record>& records = job.table.Records();
    const size_t ncols = columns.size();
    uint64_t mapped = 0;
    std::vector<std::pair<const char*, const char*>> spans;
    std::vector<const MappedFile*> files;
    for (const auto& kept : job.table.Storage())
        if (const MappedFile* m = MappedFile::Find(kept.get())) {
            mapped += m->size();
            spans.emplace_back(m->data(), m->data() + m->size());
            files.push_back(m);
        }
    auto fileOf = [&](const char* p) -> const MappedFile* {
        for (size_t s = 0; s < spans.size(); ++s)
            if (p >= spans[s].first && p < spans[s].second) return files[s];
        return nullptr;
    };
    // A record's place in the address order: bytes on the heap cost no read of
    // the file, and lie too far from the mappings to be ordered with them.
    struct Place {
        const char* at;
        const char* Data() const { return at; }
    };
    // Copied bytes per segment: a pass over (the segment's part of) the file
    // each, which reads nearly all of it however few records a segment has.
    // Two segments are held: the next one is gathered while this one is
    // formatted and written.
    const uint64_t segmentBytes =
        job.segmentBytes ? job.segmentBytes : std::clamp<uint64_t>(mapped / 16, 4 << 20, 512 << 20);
    const size_t perRecord =
        std::max<size_t>(1, static_cast<size_t>(mapped / std::max<size_t>(1, records.size())));
    const size_t perSegment = std::max<size_t>(1, static_cast<size_t>(segmentBytes / perRecord));
    const unsigned copiers = ThreadsFor(std::min(endRecord, perSegment), 4096);
    std::vector<FileWindow> windows(copiers);
    MappedFile::GiveBack();  // what an earlier step left

    struct Gathered {
        size_t first = 0, to = 0;
        std::vector<uint32_t> chosen;  // list indexes of the segment's chosen records
        std::vector<const char*> from, copy;
        std::vector<uint32_t> length;
        PlainArray<char> buffer;
        size_t capacity = 0;
    };
    // Gathers the chosen records of [first, first + perSegment) on `threads` threads.
    auto gather = [&](Gathered& g, size_t first, unsigned threads) {
        g.first = first;
        g.to = std::min(endRecord, first + perSegment);
        g.chosen.clear();
        for (size_t i = first; i < g.to; ++i)
            if (!job.exportSelectedOnly || records[i].Selected())
                g.chosen.push_back(static_cast<uint32_t>(i));
        const size_t count = g.chosen.size();
        const uint32_t* chosen = g.chosen.data();
        g.from.resize(count);
        g.copy.resize(count);
        g.length.resize(count);
        const char** from = g.from.data();
        uint32_t* length = g.length.data();
        // The bytes each record reads from a mapping, in list order.
        const unsigned workers = ThreadsFor(count, 4096, threads);
        RunOnThreads(workers, [&](unsigned t) {
            constexpr size_t kAhead = 8;
            for (size_t k = count * t / workers, e = count * (t + 1) / workers; k < e; ++k) {
                if (k + kAhead < e) records[chosen[k + kAhead]].PrefetchEnds(0);
                const std::string_view bytes = records[chosen[k]].BorrowedBytes();
                const MappedFile* file = bytes.empty() ? nullptr : fileOf(bytes.data());
                const bool inFile = file && bytes.data() + bytes.size() <= file->data() + file->size();
                from[k] = bytes.data();
                length[k] = inFile ? static_cast<uint32_t>(bytes.size()) : 0;
            }
        });
        // The copies lie in list order, one after another, so that the
        // formatting reads them front to back.
        uint64_t bytes = 0;
        for (size_t k = 0; k < count; ++k) bytes += length[k];
        if (g.capacity < bytes) {
            g.buffer.reset();
            g.capacity = bytes + bytes / 32;
            g.buffer = UninitializedArray<char>(g.capacity);
        }
        bytes = 0;
        for (size_t k = 0; k < count; ++k) {
            g.copy[k] = g.buffer.get() + bytes;
            bytes += length[k];
        }
        auto placeOf = [&](size_t k) { return Place{length[k] ? from[k] : nullptr}; };
        AddressOrder byAddress = OrderByAddress(count, placeOf, workers);
        // Each thread copies pieces of the address order, front to back, by
        // plain reads of the file through a window of its own: mapping the
        // pages instead would cost a fault per few of them and pass, and giving
        // them back a signal to every core that runs the process.
        std::atomic<size_t> nextPiece{0};
        constexpr size_t kPiece = 1024;
        const size_t pieces = (count + kPiece - 1) / kPiece;
        RunOnThreads(workers, [&](unsigned t) {
            FileWindow& window = windows[t];
            std::vector<std::pair<uintptr_t, uint32_t>> sorting;
            for (size_t p; (p = nextPiece.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
                const size_t b = p * kPiece, e = std::min(count, b + kPiece);
                if (!byAddress.order.empty())
                    SortStretchByAddress(byAddress.order.data() + b, e - b, placeOf, sorting);
                for (size_t j = b; j < e; ++j) {
                    const size_t k = byAddress.order.empty() ? j : byAddress.order[j];
                    if (!length[k]) continue;
                    const MappedFile* file = fileOf(from[k]);
                    window.Read(*file, static_cast<size_t>(from[k] - file->data()),
                                const_cast<char*>(g.copy[k]), length[k]);
                }
            }
        });
    };

    FeedRoom room;
    Gathered segments[2];
    int64_t total = 0;
    gather(segments[0], 0, copiers);
    // Gathering beside the formatting takes half of the cores (the other
    // half mostly wait for the writing thread).
    const unsigned besides = std::max(1u, copiers / 2);
    for (size_t s = 0; segments[s % 2].first < endRecord; ++s) {
        Gathered& g = segments[s % 2];
        Gathered& next = segments[(s + 1) % 2];
        std::thread ahead;
        std::exception_ptr failed;  // of the gathering ahead, passed on after it
        if (g.to < endRecord) {
            try {
                ahead = std::thread([&] {
                    try {
                        gather(next, g.to, besides);
                    } catch (...) {
                        failed = std::current_exception();
                    }
                });
            } catch (...) {
                // No thread: gathered after this one is written.
            }
        }
        GatheredRecords source;
        source.records = records.data();
        source.chosen = g.chosen.data();
        source.from = g.from.data();
        source.length = g.length.data();
        source.copy = g.copy.data();
        source.columns = &columns;
        source.count = g.chosen.size();
        total += FeedInParallel(source, writer, ncols, base, identity, threads, progress, counts, room);
        if (ahead.joinable()) {
            ahead.join();
            if (failed) std::rethrow_exception(failed);
        } else if (g.to < endRecord) {
            gather(next, g.to, copiers);
        } else {
            next.first = endRecord;  // the last one
        }
    }
    return total;
}

}  // namespace

bool ExportAs(ExportJob& job, const ExportFormat& format, const std::string& path, char delimiter, char quote,
              std::time_t now) {
    job.recordsExported = 0;
    job.recordsOmitted = 0;
    job.recordLimit = 0;
    job.omittedNote = 0;
    job.declined = false;
    job.counts = {};

    ExportOptions options;
    options.delimiter = delimiter;
    options.quote = quote;
    options.now = now;
    if (format.encodingOption) {
        const std::string& name = job.fileEncoding.empty() ? job.textEncoding : job.fileEncoding;
        options.encoding = ClassifyEncoding(name);
        options.encodingName = DeclaredEncodingName(options.encoding, name);
    } else {
        options.encoding = format.fixedEncoding;
        options.encodingName = format.fixedEncodingName;
    }
    job.fileEncodingShown = options.encoding == TextEncodingKind::Windows1252 ? std::string("Windows-1252")
                                                                              : options.encodingName;
    FieldConverter converter(ClassifyEncoding(job.textEncoding), options.encoding, format.validText,
                             format.cellLimit);

    ExportedColumns cols = CollectColumns(job.table);
    int64_t count = ChosenRecordCount(job);
    if (format.maxRecords > 0 && count > format.maxRecords) {
        const int max = static_cast<int>(format.maxRecords);
        std::string q = StrFormat(Str(format.tooManyQuestion), static_cast<int>(count), max, max);
        if (job.table.Messages().Message(q, Str(S_EXPORT), MsgIcon::Warning, MsgButtons::YesNo,
                                         MsgAnswer::No) != MsgAnswer::Yes) {
            job.declined = true;
            return false;
        }
        job.recordsOmitted = count - max;
        job.recordLimit = max;
        job.omittedNote = format.recordsOmittedNote;
        count = max;
    }

    ExportColumns columns;
    columns.recordCount = count;
    std::string scratch;
    for (const std::string& n : cols.names) columns.names.emplace_back(converter.Convert(n, scratch));
    // Measuring found every text plain ASCII and within the limit: nothing to convert.
    bool plain = false;
    if (format.widths == ExportWidths::Measured) {
        std::vector<uint32_t> all;
        ComputeTextWidths(job.table, job.exportSelectedOnly, all, job.showCounter, &converter, &plain);
        for (int c : cols.indexes) {
            columns.widths.push_back(all[static_cast<size_t>(c)]);
            if (format.cellLimit && all[static_cast<size_t>(c)] > format.cellLimit) plain = false;
        }
    } else if (format.widths == ExportWidths::Screen) {
        for (int c : cols.indexes) {
            int w = job.table.ColumnAt(c).width;
            columns.widths.push_back(w > 0 ? static_cast<uint32_t>(w) : 0u);
        }
    }
    for (int c : cols.indexes) columns.sortKinds.push_back(SortKindOf(job.table, c));
    const size_t endRecord = ChosenEnd(job, count);
    if (format.typedCells) columns.allNumbers = AllNumbers(job, cols.indexes, endRecord);

    std::unique_ptr<IExportWriter> writer = format.makeWriter(job.table.Messages(), options);
    if (writer->Open(path, columns) != 0) return false;

    Progress progress(job.table.ProgressSink());
    progress.Begin(count);
    const size_t n = cols.indexes.size();
    std::vector<std::string_view> fields(n);
    std::vector<std::string> scratches(n);
    const bool identity = converter.Identity() || plain;
    const unsigned threads = writer->FormatsApart()
                                 ? ThreadsFor(static_cast<size_t>(count), kPerFormatThread,
                                              job.formatThreads ? job.formatThreads : MaxFormatThreads())
                                 : 1;
    if (threads > 1) {
        ExportTextCounts counts = converter.Counts();  // the names'
        const std::vector<Record>& records = job.table.Records();
        if (!BorrowsFromMapping(job.table) || InAddressOrder(records, endRecord)) {
            const TableRecords source{records.data(), endRecord, job.exportSelectedOnly, cols.indexes,
                                      BorrowsFromMapping(job.table)};
            FeedRoom room;
            job.recordsExported =
                FeedInParallel(source, *writer, n, converter, identity, threads, progress, counts, room);
        } else {
            job.recordsExported = FeedInSegments(job, *writer, cols.indexes, endRecord, converter, identity,
                                                 threads, progress, counts);
        }
        job.counts = counts;
    } else {
        job.recordsExported = ForChosen(job, count, [&](int64_t k, const Record& r) {
            for (size_t i = 0; i < n; ++i) {
                std::string_view f = r.Field(static_cast<size_t>(cols.indexes[i]));
                fields[i] = identity ? f : converter.Convert(f, scratches[i]);
            }
            writer->Write(k, std::span<const std::string_view>(fields));
            progress.Advance(1);
        });
        job.counts = converter.Counts();
    }
    writer->Complete();
    progress.Finish();
    return writer->Close() == 0;
}

namespace {

bool ExportByExtension(ExportJob& job, const char* extension, const std::string& path, char delimiter = ';',
                       char quote = '"', std::time_t now = std::time(nullptr)) {
    return ExportAs(job, *FindExportFormat(extension), path, delimiter, quote, now);
}

}  // namespace

bool ExportCSV(ExportJob& job, const std::string& path, char delimiter, char quote) {
    return ExportByExtension(job, "CSV", path, delimiter, quote);
}
bool ExportTXT(ExportJob& job, const std::string& path) { return ExportByExtension(job, "TXT", path); }
bool ExportDBF(ExportJob& job, const std::string& path, std::time_t now) {
    return ExportByExtension(job, "DBF", path, ';', '"', now);
}
bool ExportXLS(ExportJob& job, const std::string& path) { return ExportByExtension(job, "XLS", path); }
bool ExportXLSX(ExportJob& job, const std::string& path) { return ExportByExtension(job, "XLSX", path); }
bool ExportHTML(ExportJob& job, const std::string& path) { return ExportByExtension(job, "HTML", path); }
bool ExportXML(ExportJob& job, const std::string& path) { return ExportByExtension(job, "XML", path); }

}  // namespace mirelo
