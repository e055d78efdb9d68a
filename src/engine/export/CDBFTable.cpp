/*
 * Builds a dBase file front to back: header, field descriptors, blank-padded records, end mark.
 * Open settles the field count, the widths and the record length before the header is written, and
 * each record is then laid out from the same values, so they must not change while records are
 * being formatted. The record count goes into the header at the start and is not corrected later,
 * so the caller has to write as many records as it announced.
 */
#include "engine/export/CDBFTable.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Strings.h"
#include "engine/export/CloseAndReport.h"

namespace mirelo {
namespace {

void PutLE16(char* p, uint32_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
}

void PutLE32(char* p, uint32_t v) {
    PutLE16(p, v & 0xFFFF);
    PutLE16(p + 2, v >> 16);
}

// A byte dBase takes in a field name (Windows-1252): letters, digits, the
// underscore and the space; any other becomes an underscore.
char NameByte(char ch) {
    auto b = static_cast<unsigned char>(ch);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '_' || b == ' ')
        return ch;
    // The Windows-1252 letters beyond ASCII: 0xC0 and up without the multiplication and division
    // signs, and the few accented letters and ligatures below that.
    const bool letter1252 = (b >= 0xC0 && b != 0xD7 && b != 0xF7) || b == 0x8A || b == 0x8C || b == 0x8E ||
                            b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
    return letter1252 ? ch : '_';
}

// Folds ASCII letters only, so names that differ just in the case of an accented letter count as
// different.
std::string FoldedName(const std::string& name) {
    std::string f = name;
    for (char& c : f)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return f;
}

}  // namespace

std::vector<std::string> DbfFieldNames(std::span<const std::string> names) {
    std::vector<std::string> out;
    std::vector<std::string> taken;  // folded: dBase does not tell names apart by case
    auto isTaken = [&](const std::string& n) {
        std::string f = FoldedName(n);
        for (const std::string& t : taken)
            if (t == f) return true;
        return false;
    };
    for (const std::string& original : names) {
        std::string name = original.substr(0, std::min<size_t>(original.size(), 10));
        // Replaced before the check for duplicates, because "a-b" and "a_b" become the same name;
        // the second ends up as "a_b1".
        for (char& c : name) c = NameByte(c);
        // A name already given keeps its first bytes and ends in a number.
        for (int n = 1; isTaken(name) && n < 100000000; ++n) {
            // The digits take the place of the last bytes when the name is full: number 10 leaves
            // 8 bytes of the original. The loop's limit keeps them to 8 digits, so the subtraction
            // from 10 cannot wrap.
            std::string digits = std::to_string(n);
            std::string base = original.substr(0, std::min<size_t>(original.size(), 10 - digits.size()));
            for (char& c : base) c = NameByte(c);
            name = base + digits;
        }
        taken.push_back(FoldedName(name));
        out.push_back(name);
    }
    return out;
}

int CDBFTable::Open(const std::string& path, std::span<const std::string> names,
                    std::span<const uint32_t> widths, uint32_t recordCount, std::time_t now) {
    if (!file_.Create(path)) {
        ShowError(messages_, StrFormat(Str(S_DBF_CREATE_ERROR), path.c_str(), std::strerror(file_.Error())));
        return -1;
    }
    path_ = path;
    widths_.clear();
    for (uint32_t w : widths) widths_.push_back(std::min(w, kMaxFieldWidth));
    fieldCount_ = static_cast<int>(std::min(names.size(), widths_.size()));
    // Starts at 1 for the deletion flag in front of the fields: widths 10 and 5 make a record of
    // 16 bytes.
    recordLength_ = 1;
    for (int i = 0; i < fieldCount_; ++i) recordLength_ += static_cast<int>(widths_[static_cast<size_t>(i)]);
    WriteHeader(names, recordCount, now);
    return 0;
}

void CDBFTable::WriteHeader(std::span<const std::string> names, uint32_t recordCount, std::time_t now) {
    char header[32] = {};
    header[0] = 0x03;
    std::tm local{};
    // Without a usable time the three date bytes stay zero.
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local)) {
        header[1] = static_cast<char>(local.tm_year % 100);
        header[2] = static_cast<char>(local.tm_mon + 1);
        header[3] = static_cast<char>(local.tm_mday);
    }
    PutLE32(header + 4, recordCount);
    // The offset of the first record: 32 bytes of header, 32 per descriptor and 1 for the end
    // mark, so 129 for three fields.
    PutLE16(header + 8, static_cast<uint32_t>(32 * fieldCount_ + 33));
    PutLE16(header + 10, static_cast<uint32_t>(recordLength_));
    header[29] = kLanguageDriver1252;
    file_.Write({header, sizeof header});

    const std::vector<std::string> unique = DbfFieldNames(names.first(static_cast<size_t>(fieldCount_)));
    for (int i = 0; i < fieldCount_; ++i) {
        char d[32] = {};
        const std::string& name = unique[static_cast<size_t>(i)];
        // At most 10 bytes are copied into the zeroed descriptor, so byte 10 always ends the name.
        std::memcpy(d, name.data(), std::min<size_t>(name.size(), 10));
        d[11] = 'C';
        d[16] = static_cast<char>(widths_[static_cast<size_t>(i)]);
        d[20] = 1;
        file_.Write({d, sizeof d});
    }
    // Ends the descriptors; this is the last byte counted in the header length.
    file_.Write("\x0D");
}

int CDBFTable::WriteRecord(std::span<const std::string_view> fields) {
    if (!file_.IsOpen()) return -1;
    AppendRecord(file_.Buffer(), fields);
    file_.Commit();
    return 0;
}

void CDBFTable::AppendRecord(std::string& out, std::span<const std::string_view> fields) const {
    // The record's fixed length in spaces at once, the texts over them.
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(recordLength_), ' ');
    // Skips the deletion flag, whose space marks the record as not deleted.
    char* at = out.data() + start + 1;
    const size_t m = std::min(fields.size(), static_cast<size_t>(fieldCount_));
    for (size_t i = 0; i < static_cast<size_t>(fieldCount_); ++i) {
        const size_t w = widths_[i];
        // A longer text is cut at its width so that it cannot run into the next field; a missing
        // or empty one stays blank.
        if (i < m && !fields[i].empty()) std::memcpy(at, fields[i].data(), std::min(fields[i].size(), w));
        at += w;
    }
    // The record is blank-filled: a zero byte in a text becomes a space too.
    char* p = out.data() + start;
    // Taken after the resize, which may have moved the buffer. The search starts at this record,
    // leaving those before it in `out` alone.
    char* end = out.data() + out.size();
    while ((p = static_cast<char*>(std::memchr(p, 0, static_cast<size_t>(end - p)))) != nullptr) *p++ = ' ';
}

int CDBFTable::Close() {
    if (!file_.IsOpen()) return -1;
    // The end-of-file mark follows the last record, so no record may be written after it.
    file_.Write("\x1A");
    return CloseAndReport(file_, messages_, path_);
}

}  // namespace mirelo
