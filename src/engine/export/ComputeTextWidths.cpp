#include "engine/export/ComputeTextWidths.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/base/Parallel.h"
#include "engine/export/ExportText.h"
#include "engine/table/MappedFile.h"

namespace mirelo {

void ComputeTextWidths(const Table& table, bool exportSelectedOnly, std::vector<uint32_t>& widths,
                       const std::function<void(int)>& showCounter, const FieldConverter* converter,
                       bool* allAscii) {
    // A text in a mapped file is read by a plain read: touched in the mapping
    // at random (after a sort), its pages would stay resident in this process.
    auto length = [converter](std::string_view text, bool& ascii) {
        if (!converter) return text.size();
        thread_local std::string copy;
        const MappedFile* file = MappedFile::Containing(text.data());
        if (file && text.data() + text.size() <= file->data() + file->size()) {
            copy.resize(text.size());
            file->Copy(static_cast<size_t>(text.data() - file->data()), copy.data(), text.size());
            text = copy;
        }
        if (IsAscii(text)) return text.size();
        ascii = false;
        return converter->ConvertedChars(text);
    };
    // A text never has more characters than bytes, so where nothing is converted
    // (or nothing grows: a single-byte file) only a text whose bytes outgrow the
    // width so far is measured: the others are not read at all.
    const bool shrinks = converter && (converter->NeverLonger() || converter->Identity());
    const int n = table.ColumnCount();
    bool ascii = true;
    widths.assign(static_cast<size_t>(n), 0);
    std::vector<size_t> measured;
    for (int p = 0; p < n; ++p) {
        int c = table.DisplayToColumnIndex(p);
        widths[static_cast<size_t>(c)] = static_cast<uint32_t>(length(table.ColumnName(p), ascii));
        if (p < MAX_COLUMNS && table.ExportColumnFlags()[static_cast<size_t>(p)])
            measured.push_back(static_cast<size_t>(c));
    }
    const std::vector<Record>& records = table.Records();
    // Records [begin, end) into `w` and `flag`; `counter` is called on the caller's thread only.
    auto measure = [&](size_t begin, size_t end, std::vector<uint32_t>& w, bool& flag,
                       const std::function<void(int)>* counter) {
        int k = 0;
        for (size_t i = begin; i < end; ++i) {
            // After a sort the records' ends lie in the order of the load, not the list's.
            if (i + 16 < end) records[i + 16].PrefetchEnds(0);
            const Record& r = records[i];
            if (exportSelectedOnly && !r.Selected()) continue;
            for (size_t c : measured) {
                std::string_view f = r.Field(c);
                if (shrinks && f.size() <= w[c]) {
                    flag = false;  // not looked at
                    continue;
                }
                size_t len = length(f, flag);
                if (len > w[c]) w[c] = static_cast<uint32_t>(std::min<size_t>(len, UINT32_MAX));
            }
            if (counter && *counter && k % 1024 == 0) (*counter)(k);
            ++k;
        }
    };
    // A million records take a core tens of milliseconds: slices go to threads, each
    // with widths of its own, and the widest of each column wins.
    const unsigned threads = ThreadsFor(records.size(), size_t{1} << 16);
    if (threads <= 1) {
        measure(0, records.size(), widths, ascii, &showCounter);
    } else {
        if (showCounter) showCounter(0);
        std::vector<std::vector<uint32_t>> part(threads, widths);
        std::unique_ptr<bool[]> partAscii(new bool[threads]);
        for (unsigned t = 0; t < threads; ++t) partAscii[t] = ascii;
        RunOnThreads(threads, [&](unsigned t) {
            measure(records.size() * t / threads, records.size() * (t + 1) / threads, part[t], partAscii[t],
                    nullptr);
        });
        for (unsigned t = 0; t < threads; ++t) {
            for (size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], part[t][c]);
            ascii = ascii && partAscii[t];
        }
    }
    if (allAscii) *allAscii = converter ? ascii : false;
}

}  // namespace mirelo
