#include "engine/export/CTXTTable.h"

#include "engine/export/ByteScan.h"
#include "engine/export/CloseAndReport.h"
#include "engine/export/ExportText.h"

namespace mirelo {

int CTXTTable::Open(const std::string& path, std::span<const uint32_t> widths) {
    if (!file_.Create(path)) {
        ShowSystemError(messages_, path, file_.Error());
        return -1;
    }
    path_ = path;
    widths_.assign(widths.begin(), widths.end());
    return 0;
}

int CTXTTable::WriteRecord(std::span<const std::string_view> fields) {
    if (!file_.IsOpen()) return -1;
    AppendRecord(file_.Buffer(), fields);
    file_.Commit();
    return 0;
}

void CTXTTable::AppendRecord(std::string& out, std::span<const std::string_view> fields) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.push_back(' ');
        AppendTextMode(out, fields[i]);
        // A field without a width of its own is written unpadded.
        const size_t w = i < widths_.size() ? widths_[i] : 0;
        if (w == 0) continue;
        const size_t length = utf8_ && !IsAscii(fields[i]) ? CharactersInUtf8(fields[i]) : fields[i].size();
        if (w > length) out.append(w - length, ' ');
    }
    out.append("\r\n", 2);
}

int CTXTTable::Close() {
    if (!file_.IsOpen()) return -1;
    return CloseAndReport(file_, messages_, path_);
}

}  // namespace mirelo
