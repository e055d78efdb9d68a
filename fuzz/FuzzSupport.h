#pragma once
// What the fuzz harnesses share: the format characters taken from the input's first
// bytes, a private scratch folder for runs that need real files, and a snapshot of
// a table that two loads can be compared by.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/DelimiterRules.h"
#include "engine/base/FormatChars.h"
#include "engine/table/ReadRecords.h"
#include "engine/table/Table.h"

namespace mirelo::fuzz {

// Takes delimiter, header delimiter and quote (0 = none) from the front of `input`.
// False when it is too short.
inline bool TakeFormat(std::string_view& input, FormatChars& chars) {
    if (input.size() < 3) return false;
    chars.delimiter = input[0];
    chars.headerDelimiter = input[1];
    chars.quote = input[2];
    input.remove_prefix(3);
    return true;
}

// A set the Delimiters dialog (and mirelo-cli) would accept.
// A file whose first bytes form a byte order mark is read in that encoding. A written
// table can begin so by chance (a quote of 0xFE before a name starting with 0xFF reads as
// UTF-16BE): such inputs say nothing about the round trip.
inline bool StartsWithByteOrderMark(std::string_view s) {
    return s.substr(0, 3) == "\xEF\xBB\xBF" || s.substr(0, 2) == "\xFF\xFE" || s.substr(0, 2) == "\xFE\xFF";
}

inline bool Acceptable(const FormatChars& chars) { return DelimiterProblem(chars) == 0; }

// One thread: thread start-up per run would cost more than the run (the reader's
// fuzzer covers the parallel paths).
inline ReadOptions OneThread() {
    ReadOptions o;
    o.threads = 1;
    return o;
}

// A folder of this process for files a run writes (in memory where /dev/shm is).
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        if (const char* t = getenv("TMPDIR"); t && *t && access("/dev/shm", W_OK) != 0) base = t;
        std::string pattern = base + "/mirelo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) return std::string("/tmp");
        return pattern;
    }();
    return folder;
}

inline std::string ScratchPath(const std::string& name) { return ScratchFolder() + "/" + name; }

inline void WriteWhole(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything of a table that a file carries, in display order.
struct TableSnapshot {
    std::vector<std::string> names;
    std::vector<int> widths;
    std::array<int, 3> sortColumns{-1, -1, -1};  // display positions
    std::array<int, 3> sortKinds{1, 1, 1};
    bool descending = false;
    int saveFormat = 0;
    std::vector<std::vector<std::string>> records;
    size_t hidden = 0;
};

inline TableSnapshot Snapshot(const Table& t) {
    TableSnapshot s;
    for (int p = 0; p < t.ColumnCount(); ++p) {
        s.names.push_back(t.ColumnName(p));
        s.widths.push_back(t.ColumnAt(t.DisplayToColumnIndex(p)).width);
    }
    for (size_t k = 0; k < 3; ++k) {
        int c = t.SortColumns()[k];
        s.sortColumns[k] = c < 0 ? -1 : t.ColumnIndexToDisplayPosition(c);
        s.sortKinds[k] = t.SortKinds()[k];
    }
    s.descending = t.SortDescending();
    s.saveFormat = t.SaveFormat();
    for (int i = 0; i < t.RecordCount(); ++i) {
        const Record& r = t.RecordAt(i);
        std::vector<std::string> fields;
        for (int p = 0; p < t.ColumnCount(); ++p)
            fields.emplace_back(r.Field(static_cast<size_t>(t.DisplayToColumnIndex(p))));
        s.records.push_back(std::move(fields));
    }
    s.hidden = t.HiddenRecords().size();
    return s;
}

// Reports the first failed check: the harness returns it, the fuzzer aborts on it.
#define MIRELO_FUZZ_CHECK(cond, what) \
    do {                              \
        if (!(cond)) return what;     \
    } while (0)

}  // namespace mirelo::fuzz
