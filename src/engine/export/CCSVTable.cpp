#include "engine/export/CCSVTable.h"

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
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.push_back(delimiter_);
        std::string_view f = fields[i];
        if (special_.Find(f.data(), f.data() + f.size()) == f.data() + f.size()) {
            out.append(f);
        } else {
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
