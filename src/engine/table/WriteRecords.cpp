#include "engine/table/WriteRecords.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/base/Progress.h"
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

int WriteRecords(SafeFileWriter& writer, const Table& table, const FormatChars& chars, unsigned threads,
                 WrittenLines* lines) {
    Progress progress(table.ProgressSink());
    progress.Begin(table.RecordCount());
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
