#include "engine/export/CTXTTable.h"

#include <algorithm>
#include <cstring>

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

namespace {

// Whether a text goes out as its bytes, each one character wide: no line feed
// (which becomes CR LF) and, when `ascii` is asked, no byte of a longer UTF-8
// character. One pass with no early exit, which the compiler can widen.
bool PlainText(std::string_view text, bool ascii) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned high = ascii ? 0x80u : 0u;
    unsigned bad = 0;
    for (size_t i = 0; i < text.size(); ++i) bad |= (p[i] == '\n') | (p[i] & high);
    return bad == 0;
}

}  // namespace

void CTXTTable::AppendRecord(std::string& out, std::span<const std::string_view> fields) const {
    // Most lines: every text plain, so the line's length is known before it is
    // written, and it is written in place over spaces.
    size_t bytes = fields.empty() ? 2 : fields.size() + 1;  // the spaces between, CR LF
    bool plain = true;
    for (size_t i = 0; i < fields.size() && plain; ++i) {
        plain = PlainText(fields[i], utf8_);
        bytes += std::max<size_t>(fields[i].size(), i < widths_.size() ? widths_[i] : 0);
    }
    if (plain) {
        const size_t at = out.size();
        out.resize(at + bytes, ' ');
        char* p = out.data() + at;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i].empty()) std::memcpy(p, fields[i].data(), fields[i].size());
            p += std::max<size_t>(fields[i].size(), i < widths_.size() ? widths_[i] : 0) + 1;
        }
        out[at + bytes - 2] = '\r';
        out[at + bytes - 1] = '\n';
        return;
    }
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
