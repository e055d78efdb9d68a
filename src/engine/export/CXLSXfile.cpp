#include "engine/export/CXLSXfile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/base/Progress.h"
#include "engine/export/CloseAndReport.h"
#include "engine/sort/CompareByKind.h"
#include "engine/sort/SortKind.h"

namespace mirelo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

const char* DateFormatOf(int kind) {
    switch (kind) {
        case kSortDateMDY:
            return "mm/dd/yyyy";
        case kSortDateMY:
            return "mm/yyyy";
        default:
            return "dd/mm/yyyy";
    }
}

}  // namespace

bool ParsePlainNumber(std::string_view s, bool leadingZeros, double& value) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    size_t intStart = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    size_t intDigits = i - intStart;
    size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        size_t f = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        fracDigits = i - f;
    }
    if (intDigits + fracDigits == 0) return false;
    if (!leadingZeros && intDigits > 1 && s[intStart] == '0') return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        size_t e = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        if (i == e) return false;
    }
    if (i != s.size()) return false;
    // Significant digits: those after the leading zeros of the whole mantissa.
    size_t significant = 0;
    bool started = false;
    for (size_t k = intStart; k < s.size() && s[k] != 'e' && s[k] != 'E'; ++k) {
        if (!IsDigit(s[k])) continue;
        if (s[k] != '0') started = true;
        if (started) ++significant;
    }
    if (significant > 15) return false;
    const char* first = s.data();
    auto r = std::from_chars(first, s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(value);
}

bool ParseExportDate(std::string_view text, int kind, int& year, int& month, int& day) {
    if (text.empty() || !IsDigit(text[0])) return false;
    DateParts p = ParseDateParts(text);
    switch (kind) {
        case kSortDateMDY:
            month = p.part1, day = p.part2, year = p.part3;
            break;
        case kSortDateMY:
            month = p.part1, year = p.part2, day = 1;
            break;
        default:
            day = p.part1, month = p.part2, year = p.part3;
            break;
    }
    if (year >= 0 && year < 100) year += year < 50 ? 2000 : 1900;
    if (year < 1900 || year > 9999 || month < 1 || month > 12) return false;
    return day >= 1 && day <= DaysInMonth(year, month);
}

CXLSXfile::~CXLSXfile() {
    // A writer dropped without Close still leaves a complete file behind.
    if (workbook_ && !completed_ && workbook_close(workbook_) == LXW_NO_ERROR) PutInPlace();
}

int CXLSXfile::PutInPlace() { return written_ == path_ ? 0 : replace_.Commit(); }

int CXLSXfile::Open(const std::string& path, std::span<const ColumnSpec> columns, int64_t records) {
    path_ = path;
    written_ = path;
    // The library creates the file only when it closes the workbook: find out now
    // whether it can be created, as the other formats do. It writes under a
    // temporary name beside the target, which takes the target's name once the
    // workbook is complete: a table read from the file it replaces reads on.
    struct stat st;
    const bool special = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    if (!special) {
        if (const int e = replace_.Open(path); e != 0) {
            ShowSystemError(messages_, path, e);
            return -1;
        }
        replace_.SetSync(false);  // an export is written again at will, as the other formats
        written_ = replace_.TemporaryPath();
    } else {
        errno = 0;
        std::FILE* probe = std::fopen(path.c_str(), "wb");
        if (!probe) {
            ShowSystemError(messages_, path, errno ? errno : EIO);
            return -1;
        }
        std::fclose(probe);
    }
    columns_.assign(columns.begin(), columns.end());

    lxw_workbook_options options{};
    // Rows go to a temporary file as they are written, not into memory.
    options.constant_memory = LXW_TRUE;
    tmpdir_ = TemporaryFolderFor(path);
    options.tmpdir = tmpdir_.empty() ? nullptr : tmpdir_.data();
    // Larger sheets need the zip format's 64-bit sizes (over 4 GB of sheet XML).
    options.use_zip64 = records * static_cast<int64_t>(columns.size()) > 20000000 ? LXW_TRUE : LXW_FALSE;
    workbook_ = workbook_new_opt(written_.c_str(), &options);
    if (!workbook_) {
        replace_.Abort();
        ShowSystemError(messages_, path, ENOMEM);
        return -1;
    }
    sheet_ = workbook_add_worksheet(workbook_, nullptr);
    bold_ = workbook_add_format(workbook_);
    format_set_bold(bold_);
    dateFormats_.assign(columns_.size(), nullptr);
    for (size_t c = 0; c < columns_.size(); ++c) {
        const ColumnSpec& col = columns_[c];
        if (col.type == CellType::Date) {
            dateFormats_[c] = workbook_add_format(workbook_);
            format_set_num_format(dateFormats_[c], DateFormatOf(col.dateOrder));
        }
        if (col.pixels > 0)
            worksheet_set_column_pixels(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                        col.pixels, nullptr);
    }
    worksheet_freeze_panes(sheet_, 1, 0);
    if (!columns_.empty())
        worksheet_autofilter(sheet_, 0, 0, static_cast<lxw_row_t>(records),
                             static_cast<lxw_col_t>(columns_.size() - 1));
    for (size_t c = 0; c < columns_.size(); ++c) {
        cell_.assign(columns_[c].name);
        if (!cell_.empty())
            worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(c), cell_.c_str(), bold_);
    }
    return 0;
}

namespace {

// A prepared cell: a tag byte, then a double for numbers and dates, or the
// text's length (4 bytes), its bytes and a NUL.
enum : char { kCellEmpty, kCellNumber, kCellDate, kCellText };

void AppendDouble(std::string& out, char tag, double v) {
    char bytes[1 + sizeof v];
    bytes[0] = tag;
    std::memcpy(bytes + 1, &v, sizeof v);
    out.append(bytes, sizeof bytes);
}

}  // namespace

void CXLSXfile::PrepareRow(std::string& out, std::span<const std::string_view> fields) const {
    for (size_t c = 0; c < columns_.size(); ++c) {
        const std::string_view text = c < fields.size() ? fields[c] : std::string_view();
        if (text.empty()) {
            out += kCellEmpty;
            continue;
        }
        const ColumnSpec& spec = columns_[c];
        if (spec.type == CellType::Number) {
            double v;
            if (ParsePlainNumber(text, spec.leadingZeros, v)) {
                AppendDouble(out, kCellNumber, v);
                continue;
            }
        } else if (spec.type == CellType::Date) {
            int y, m, d;
            if (ParseExportDate(text, spec.dateOrder, y, m, d)) {
                lxw_datetime dt{y, m, d, 0, 0, 0.0};
                AppendDouble(out, kCellDate, lxw_datetime_to_excel_datetime(&dt));
                continue;
            }
        }
        const auto length = static_cast<uint32_t>(text.size());
        char head[1 + sizeof length];
        head[0] = kCellText;
        std::memcpy(head + 1, &length, sizeof length);
        out.append(head, sizeof head);
        out.append(text);
        out += '\0';
    }
}

int CXLSXfile::WritePrepared(std::string_view cells) {
    if (!workbook_) return -1;
    const size_t n = columns_.size();
    const char* p = cells.data();
    const char* const end = p + cells.size();
    while (p < end) {
        const auto r = static_cast<lxw_row_t>(nextRow_++);
        for (size_t c = 0; c < n && p < end; ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            const char tag = *p++;
            lxw_error e = LXW_NO_ERROR;
            if (tag == kCellNumber || tag == kCellDate) {
                double v;
                std::memcpy(&v, p, sizeof v);
                p += sizeof v;
                e = worksheet_write_number(sheet_, r, col, v, tag == kCellDate ? dateFormats_[c] : nullptr);
            } else if (tag == kCellText) {
                uint32_t length;
                std::memcpy(&length, p, sizeof length);
                p += sizeof length;
                e = worksheet_write_string(sheet_, r, col, p, nullptr);
                p += length + 1;
            }
            if (e != LXW_NO_ERROR && error_ == 0) error_ = static_cast<int>(e);
        }
    }
    return error_ == 0 ? 0 : -1;
}

int CXLSXfile::WriteRow(int64_t row, std::span<const std::string_view> fields) {
    if (!workbook_) return -1;
    prepared_.clear();
    PrepareRow(prepared_, fields);
    nextRow_ = row;
    return WritePrepared(prepared_);
}

std::string CXLSXfile::TemporaryFolderFor(const std::string& path) {
    // Not the system's temporary folder by default: it is often small, or held
    // in memory, and the sheet waits there uncompressed (some 530 bytes a record
    // of ten fields); the target's disk takes the file anyway.
    if (const char* env = std::getenv("TMPDIR"); env && *env) {
        std::error_code ec;
        if (std::filesystem::is_directory(env, ec)) return env;
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    // A file that may be written in a folder that may not: the library's default.
    return access(folder.c_str(), W_OK | X_OK) == 0 ? folder.string() : std::string();
}

void CXLSXfile::Complete() {
    if (!workbook_ || completed_) return;
    completed_ = true;
    lxw_workbook* const workbook = workbook_;
    Progress* const progress = CurrentProgress();
    if (!progress) {
        closeError_ = workbook_close(workbook);
        return;
    }
    std::atomic<bool> done{false};
    lxw_error result = LXW_NO_ERROR;
    std::thread worker;
    try {
        worker = std::thread([&] {
            result = workbook_close(workbook);
            done.store(true, std::memory_order_release);
        });
    } catch (...) {
        result = workbook_close(workbook);  // no thread to be had
        done = true;
    }
    // Nothing can be cancelled now: the window only repaints.
    while (!done.load(std::memory_order_acquire)) {
        progress->Cancelled();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (worker.joinable()) worker.join();
    closeError_ = result;
}

int CXLSXfile::Close() {
    if (!workbook_) return -1;
    Complete();
    const auto e = static_cast<lxw_error>(closeError_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    if (e == LXW_NO_ERROR && error_ == 0) {
        const int failed = PutInPlace();
        if (failed == 0) return 0;
        ShowSystemError(messages_, path_, failed);
        return -2;
    }
    std::string text = path_;
    text += "\n\n";
    text += lxw_strerror(e != LXW_NO_ERROR ? e : static_cast<lxw_error>(error_));
    ShowError(messages_, text);
    std::error_code ec;
    // A half-written workbook opens nowhere; the file it was to replace stays.
    if (written_ != path_)
        replace_.Abort();
    else if (e != LXW_NO_ERROR)
        std::filesystem::remove(path_, ec);
    return -2;
}

}  // namespace mirelo
