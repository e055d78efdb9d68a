/*
 * Turns records into delimited lines in one of two ways: a line without special bytes is assembled
 * in a scratch buffer and appended whole, any other goes field by field, quoting where needed.
 * Open sets the delimiter, quote and special bytes that AppendRecord only reads, so it has to come
 * first.
 */
#include "engine/export/CCSVTable.h"

#include <algorithm>
#include <cstring>

#include "engine/export/CloseAndReport.h"
#include "engine/table/FormatRecord.h"

namespace mirelo {

int CCSVTable::Open(const std::string& path, char delimiter, char quote) {
    if (!file_.Create(path)) {
        ShowSystemError(messages_, path, file_.Error());
        return -1;
    }
    path_ = path;
    delimiter_ = delimiter;
    quote_ = quote;
    special_ = ByteSet{'\n'};
    // With no quote character (0) only a line feed is special, and a delimiter inside a text goes
    // out as it is.
    if (quote) {
        special_.Add(quote);
        special_.Add(delimiter);
    }
    return 0;
}

int CCSVTable::WriteRecord(std::span<const std::string_view> fields) {
    if (!file_.IsOpen()) return -1;
    AppendRecord(file_.Buffer(), scratch_, fields);
    file_.Commit();
    return 0;
}

void CCSVTable::AppendRecord(std::string& out, std::string& scratch,
                             std::span<const std::string_view> fields) const {
    // Room for a delimiter per field and CR LF: "a" and "bc" give 2 + 2 + 3 = 7, one more than the
    // 6 bytes written.
    size_t bound = fields.size() + 2;
    bool plain = true;
    for (std::string_view f : fields) {
        bound += f.size();
        plain = plain && special_.None(f.data(), f.size());
    }
    if (plain) {
        // The usual line, no field quoted: copied in without a check of room per piece.
        if (scratch.size() < bound) scratch.resize(std::max(bound, 2 * scratch.size()));
        char* w = scratch.data();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) *w++ = delimiter_;
            if (!fields[i].empty()) std::memcpy(w, fields[i].data(), fields[i].size());
            w += fields[i].size();
        }
        *w++ = '\r';
        *w++ = '\n';
        out.append(scratch.data(), static_cast<size_t>(w - scratch.data()));
        return;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.push_back(delimiter_);
        std::string_view f = fields[i];
        if (special_.None(f.data(), f.size())) {
            out.append(f);
        } else {
            // Quoted into scratch first, so that line feeds inside the field still become CR LF on
            // their way out.
            scratch.clear();
            AppendQuotedField(scratch, f, delimiter_, quote_);
            AppendTextMode(out, scratch);
        }
    }
    out.append("\r\n", 2);
}

int CCSVTable::Close() {
    if (!file_.IsOpen()) return -1;
    return CloseAndReport(file_, messages_, path_);
}

}  // namespace mirelo
