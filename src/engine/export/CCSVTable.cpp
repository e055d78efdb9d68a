#include "export/CCSVTable.h"

#include "export/ShowSystemError.h"
#include "table/FormatRecord.h"

namespace mirelo {

int CCSVTable::Open(const std::string& path, char delimiter, char quote) {
    if (!file_.Create(path, OutputFile::Mode::Text)) {
        ShowSystemError(messages_, path, file_.Error());
        return -1;
    }
    path_ = path;
    delimiter_ = delimiter;
    quote_ = quote;
    return 0;
}

int CCSVTable::WriteRecord(std::span<const std::string_view> fields) {
    if (!file_.IsOpen()) return -1;
    std::string& out = file_.Buffer();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.push_back(delimiter_);
        AppendQuotedField(out, fields[i], delimiter_, quote_);
    }
    out.push_back('\n');
    file_.Commit();
    return 0;
}

int CCSVTable::Close() {
    if (!file_.IsOpen()) return -1;
    if (!file_.Close()) {
        ShowSystemError(messages_, path_, file_.Error());
        return -2;
    }
    return 0;
}

}  // namespace mirelo
