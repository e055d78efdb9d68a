#include "engine/table/WriteRecords.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Parallel.h"
#include "engine/base/Progress.h"
#include "engine/table/FormatRecord.h"

namespace mirelo {

namespace {

constexpr size_t kBlockRecords = 8192;

void FormatBlock(std::string& out, const Record* first, size_t count, bool endsFile, int columns,
                 const FormatChars& chars, const std::vector<int>& order, const LinePlan& plan) {
    for (size_t i = 0; i < count; ++i)
        AppendRecordLine(out, first[i], endsFile && i + 1 == count, plan, columns, chars, order);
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

int WriteRecords(SafeFileWriter& writer, const Table& table, const FormatChars& chars, unsigned threads) {
    Progress progress(table.ProgressSink());
    progress.Begin(table.RecordCount());
    const std::vector<int>& order = table.ColumnOrder();
    const int columns = table.ColumnCount();
    const std::vector<Record>& records = table.Records();
    const LinePlan plan = PlanLines(table, chars);
    if (threads == 0) threads = DefaultThreads();
    if (threads == 1 || records.size() < 4 * kBlockRecords) {
        // Lines go straight into the writer's buffer.
        std::string& out = writer.Buffer();
        size_t done = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            AppendRecordLine(out, records[i], i + 1 == records.size(), plan, columns, chars, order);
            writer.FlushIfFull();
            progress.Advance(1);
            if ((++done & 4095) == 0 && progress.Cancelled()) return -1;
        }
        progress.Finish();
        return 0;
    }
    // Rounds of blocks formatted side by side; while one round is written (in list
    // order, on a thread of its own) the next one is formatted.
    const size_t blocks = (records.size() + kBlockRecords - 1) / kBlockRecords;
    const size_t round = size_t{threads} * 2;
    std::vector<std::string> texts[2];
    texts[0].resize(std::min(round, blocks));
    texts[1].resize(std::min(round, blocks));
    std::thread writing;
    std::atomic<size_t> lineGuess{64};
    int side = 0;
    for (size_t start = 0; start < blocks; start += round, side ^= 1) {
        size_t count = std::min(round, blocks - start);
        std::vector<std::string>& mine = texts[side];
        ParallelTasks(
            count, threads,
            [&](size_t i) {
                size_t from = (start + i) * kBlockRecords;
                size_t n = std::min(kBlockRecords, records.size() - from);
                mine[i].clear();
                // Room for the block at once: doubling as it grows would hold twice its size.
                mine[i].reserve(n * lineGuess.load(std::memory_order_relaxed));
                FormatBlock(mine[i], records.data() + from, n, from + n == records.size(), columns, chars,
                            order, plan);
                const size_t perLine = mine[i].size() / (n ? n : 1) + 8;
                if (perLine > lineGuess.load(std::memory_order_relaxed))
                    lineGuess.store(perLine, std::memory_order_relaxed);
            },
            [&] { progress.Cancelled(); });
        if (writing.joinable()) writing.join();
        if (progress.Cancelled()) return -1;
        auto write = [&writer, &mine, count] {
            for (size_t i = 0; i < count; ++i) writer.Write(mine[i]);
        };
        try {
            writing = std::thread(write);
        } catch (...) {
            write();
        }
        progress.Advance(static_cast<int64_t>(std::min(records.size(), (start + count) * kBlockRecords) -
                                              start * kBlockRecords));
    }
    if (writing.joinable()) writing.join();
    progress.Finish();
    return 0;
}

}  // namespace mirelo
