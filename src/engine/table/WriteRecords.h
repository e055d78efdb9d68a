#pragma once
// The record lines of a saved file.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/FormatChars.h"
#include "engine/table/SafeFileWriter.h"
#include "engine/table/Table.h"

namespace mirelo {

// How the lines of a save end, and whether records may go out as they were read:
// only while the characters, the columns and their order are those of the load.
struct LinePlan {
    bool originals = false;
    std::string_view lineEnd = "\r\n";  // the document's line end
    bool finalLineEnd = true;
};
LinePlan PlanLines(const Table& table, const FormatChars& chars);

// Appends one line ended as the plan says (`last`: the file's last line): a record
// that still has its original bytes as they were, any other by FormatRecord.
void AppendRecordLine(std::string& out, const Record& record, bool last, const LinePlan& plan, int columns,
                      const FormatChars& chars, const std::vector<int>& order);

// An original line (line end included, when it had one) ended as the plan says:
// `body` (the original, or its part before the line end) followed by `end`.
struct OriginalLine {
    std::string_view body, end;
};
OriginalLine OriginalLineOf(std::string_view original, bool last, const LinePlan& plan);
void AppendOriginalLine(std::string& out, std::string_view original, bool last, const LinePlan& plan);

// Where the record lines of a save went in the new file (UTF-8 only), so that
// the records can read their bytes from it afterwards.
struct WrittenLines {
    static constexpr size_t kBlock = 8192;  // records per entry of blockStarts
    // Offset of the line of record i * kBlock.
    std::vector<uint64_t> blockStarts;
    // Lines that are not their record's original bytes as they stand (formatted
    // anew, or an original that gained or lost its line end): list index and the
    // bytes of the line, in list order. Every other line is its record's original.
    std::vector<std::pair<size_t, uint32_t>> formatted;
    bool originals = false;  // the plan let unedited records out as they were
    LinePlan plan;
};

// How WriteRecords reads the records; tests and benchmarks force a way.
struct WriteOrder {
    enum class Way {
        Auto,       // by address when WriteByAddress says so
        ListOrder,  // record after record, blocks formatted on several cores
        ByAddress,  // output segments filled by passes in the order of the records' addresses
    };
    Way way = Way::Auto;
    // Output bytes per segment of the ByAddress way; 0: from the memory available.
    uint64_t segmentBytes = 0;
};

// Whether a save of `table` reads its records in segments as large as the memory
// allows (few passes over the file): they are far from the order of the file
// they borrow their bytes from, and that file is larger than `pageCache` (what
// the system can keep of it in memory), so each pass reads the disk. Otherwise
// the segments are small, for the memory's sake.
bool WriteByAddress(const Table& table, uint64_t pageCache);

// Writes every record in list order, columns in display order, each line ending
// with the document's line end (the last one only when the file had one), with
// the progress moving in tenths of the record count. Records nobody changed are
// written as their original bytes (PlanLines). Large tables are formatted in
// blocks on several cores and written in order; a table scattered over a file
// larger than the page cache is read in address order instead (WriteOrder,
// WriteByAddress). `threads` 0: every core. Returns
// 0 (write errors are kept by the writer and reported by its Commit), -1 when
// the user cancelled in the progress window, or -2 when the memory for the
// address order's segments ran out (the caller abandons the write either way).
// `lines` (may be null) learns where each line went.
int WriteRecords(SafeFileWriter& writer, const Table& table, const FormatChars& chars, unsigned threads = 0,
                 WrittenLines* lines = nullptr, const WriteOrder& how = {});

}  // namespace mirelo
