// Export throughput: builds a generated table in memory, then writes it in each
// export format through the export drivers and reports MB/s of output (for the
// workbook, which is compressed, MB/s of the table as CSV) and how much the peak
// resident memory rose while the format was written. For the workbook it also
// times the library alone on cells typed beforehand: the bound of that format.
// usage: export_bench [ROWS] [--dir DIR] [--keep] [--repeat N] [--only FORMAT]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchData.h"
#include "BenchMeasure.h"
#include "engine/export/CXLSXfile.h"
#include "engine/export/ExportDrivers.h"
#include "engine/table/Table.h"

using namespace mirelo;

namespace {

class YesMessages final : public IMessages {
public:
    MsgAnswer Message(std::string_view text, std::string_view, MsgIcon, MsgButtons buttons,
                      MsgAnswer) override {
        if (buttons == MsgButtons::Ok)
            std::fprintf(stderr, "message: %.*s\n", static_cast<int>(text.size()), text.data());
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
};

void BuildTable(Table& t, size_t rows) {
    std::string text = bench::GenerateTable(rows, 42, false);
    std::string_view all(text);
    size_t eol = all.find("\r\n");
    std::vector<std::string> names;
    std::string_view header = all.substr(0, eol);
    for (size_t p = 0;;) {
        size_t d = header.find(';', p);
        names.emplace_back(header.substr(p, d == std::string_view::npos ? std::string_view::npos : d - p));
        if (d == std::string_view::npos) break;
        p = d + 1;
    }
    t.CreateColumns(names);
    std::vector<Record> batch;
    batch.reserve(rows);
    std::vector<std::string_view> fields;
    for (size_t pos = eol + 2; pos < all.size();) {
        size_t end = all.find("\r\n", pos);
        std::string_view line = all.substr(pos, end - pos);
        fields.clear();
        for (size_t p = 0;;) {
            size_t d = line.find(';', p);
            fields.push_back(line.substr(p, d == std::string_view::npos ? std::string_view::npos : d - p));
            if (d == std::string_view::npos) break;
            p = d + 1;
        }
        batch.emplace_back(std::span<const std::string_view>(fields));
        pos = end + 2;
    }
    t.AppendRecords(std::move(batch));
}

// Every record as a row, past the sheet's rows too: measures the cell writing
// (with the texts brought into the sheet's code page) at the same volume as the
// other formats (row numbers wrap at 16 bits).
bool WriteAllRowsXls(ExportJob& job, const std::string& path) {
    ExportFormat unlimited = *FindExportFormat("XLS");
    unlimited.maxRecords = 0;
    return ExportAs(job, unlimited, path);
}

// What the workbook cannot beat: the same cells, typed beforehand, handed straight
// to the library, whose cell calls and compression (on Close) run on one thread.
void MeasureXlsxLibrary(const Table& table, const std::string& path, uintmax_t csvSize, int repeat) {
    YesMessages messages;
    std::vector<CXLSXfile::ColumnSpec> specs(static_cast<size_t>(table.ColumnCount()));
    for (size_t c = 0; c < specs.size(); ++c) {
        specs[c].name = table.ColumnName(static_cast<int>(c));
        bool numbers = true;
        double v;
        for (const Record& r : table.Records())
            if (!r.Field(c).empty() && !ParsePlainNumber(r.Field(c), false, v)) numbers = false;
        if (numbers) specs[c].type = CXLSXfile::CellType::Number;
    }
    std::string cells;
    {
        CXLSXfile typer(messages);  // only for PrepareRow
        if (typer.Open(path, specs, 0) != 0) return;
        std::vector<std::string_view> fields(specs.size());
        for (const Record& r : table.Records()) {
            for (size_t c = 0; c < specs.size(); ++c) fields[c] = r.Field(c);
            typer.PrepareRow(cells, fields);
        }
        typer.Close();
    }
    double bestCells = 1e30, bestClose = 1e30;
    for (int k = 0; k < repeat; ++k) {
        CXLSXfile writer(messages);
        auto t0 = std::chrono::steady_clock::now();
        if (writer.Open(path, specs, table.RecordCount()) != 0) return;
        writer.WritePrepared(cells);
        auto t1 = std::chrono::steady_clock::now();
        if (writer.Close() != 0) return;
        auto t2 = std::chrono::steady_clock::now();
        bestCells = std::min(bestCells, std::chrono::duration<double>(t1 - t0).count());
        bestClose = std::min(bestClose, std::chrono::duration<double>(t2 - t1).count());
    }
    std::printf("xlsx library alone: cells %.3f s + close (compression) %.3f s = %.3f s  %7.0f MB/s of CSV\n",
                bestCells, bestClose, bestCells + bestClose,
                static_cast<double>(csvSize) / 1e6 / (bestCells + bestClose));
}

// The peak resident memory is measured from here (Linux: clears the high-water mark).
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main(int argc, char** argv) {
    size_t rows = 1000000;
    std::filesystem::path dir = std::filesystem::temp_directory_path();
    bool keep = false;
    int repeat = 3;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc)
            dir = argv[++i];
        else if (std::strcmp(argv[i], "--keep") == 0)
            keep = true;
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else
            rows = std::strtoull(argv[i], nullptr, 10);
    }
    YesMessages messages;
    Table table;
    table.SetMessages(&messages);
    BuildTable(table, rows);
    std::printf("%d records, %d columns\n", table.RecordCount(), table.ColumnCount());

    ExportJob job(table);
    struct Format {
        const char* name;
        double target;
        std::function<bool(const std::string&)> run;
        bool perInput = false;  // MB/s of the table as CSV rather than of the file
    };
    const Format formats[] = {
        {"csv", 500, [&](const std::string& p) { return ExportCSV(job, p, ';', '"'); }},
        {"tab", 500, [&](const std::string& p) { return ExportCSV(job, p, '\t', '"'); }},
        {"txt", 300, [&](const std::string& p) { return ExportTXT(job, p); }},
        {"dbf", 300, [&](const std::string& p) { return ExportDBF(job, p); }},
        {"xls", 300, [&](const std::string& p) { return WriteAllRowsXls(job, p); }},
        {"xlsx", 50, [&](const std::string& p) { return ExportXLSX(job, p); }, true},
        {"html", 300, [&](const std::string& p) { return ExportHTML(job, p); }},
        {"xml", 300, [&](const std::string& p) { return ExportXML(job, p); }},
    };
    int failed = 0;
    uintmax_t csvSize = 0;
    for (const Format& f : formats) {
        if (!only.empty() && only != f.name && std::strcmp(f.name, "csv") != 0) continue;
        std::string path = (dir / (std::string("mirelo-export-bench.") + f.name)).string();
        double best = 1e30;
        uintmax_t size = 0;
        const long long before = bench::StatusBytes("VmRSS:");
        ResetPeakMemory();
        for (int k = 0; k < repeat; ++k) {
            auto t0 = std::chrono::steady_clock::now();
            if (!f.run(path)) {
                std::fprintf(stderr, "%s: export failed\n", f.name);
                return 1;
            }
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (s < best) best = s;
            size = std::filesystem::file_size(path);
        }
        const double rise = static_cast<double>(bench::StatusBytes("VmHWM:") - before) / 1e6;
        if (std::strcmp(f.name, "csv") == 0) csvSize = size;
        double mbs = static_cast<double>(f.perInput ? csvSize : size) / 1e6 / best;
        bool ok = mbs >= f.target;
        if (!ok) ++failed;
        std::printf("%-5s %10.1f MB in %7.3f s  %7.0f MB/s%s  (target %4.0f) %s  peak memory +%.0f MB\n",
                    f.name, static_cast<double>(size) / 1e6, best, mbs, f.perInput ? " of CSV" : "", f.target,
                    ok ? "ok" : "BELOW TARGET", rise);
        std::fflush(stdout);
        if (!keep) std::filesystem::remove(path);
        if (std::strcmp(f.name, "xlsx") == 0) {
            const std::string alone = (dir / "mirelo-export-bench-library.xlsx").string();
            MeasureXlsxLibrary(table, alone, csvSize, repeat);
            std::filesystem::remove(alone);
        }
    }
    return failed ? 1 : 0;
}
