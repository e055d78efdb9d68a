#include "engine/export/CXMLTable.h"

#include <algorithm>
#include <cstring>

#include "engine/export/ByteScan.h"
#include "engine/export/CloseAndReport.h"
#include "engine/export/MarkupEscape.h"
#include "engine/export/XmlName.h"

namespace mirelo {
namespace {

// An encoding name as an XML declaration may carry it.
bool IsEncName(std::string_view s) {
    if (s.empty() || !((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

}  // namespace

int CXMLTable::Open(const std::string& path, std::span<const std::string> names, std::string_view encoding) {
    if (!file_.Create(path)) {
        ShowSystemError(messages_, path, file_.Error());
        return -1;
    }
    path_ = path;
    TextEncodingKind kind = ClassifyEncoding(encoding);
    names_.clear();
    names_.reserve(names.size());
    for (const std::string& n : names) names_.push_back(XmlElementName(n, kind));
    open_.clear();
    close_.clear();
    tagBytes_ = 0;
    for (const std::string& n : names_) {
        open_.push_back("    <" + n + ">");
        close_.push_back("</" + n + ">\r\n");
        tagBytes_ += open_.back().size() + close_.back().size();
    }
    std::string& out = file_.Buffer();
    if (kind != TextEncodingKind::Utf8 && IsEncName(encoding)) {
        out += "<?xml version=\"1.0\" encoding=\"";
        out += encoding;
        out += "\"?>\r\n";
    }
    out += "<XML>\r\n";
    file_.Commit();
    return 0;
}

int CXMLTable::WriteRecord(std::span<const std::string_view> fields) {
    if (!file_.IsOpen()) return -1;
    AppendRecord(file_.Buffer(), scratch_, fields);
    file_.Commit();
    return 0;
}

namespace {
constexpr std::string_view kRecordOpen = "    <record>\r\n";
constexpr std::string_view kRecordClose = "  </record>\r\n";

char* Put(char* w, std::string_view s) {
    if (!s.empty()) std::memcpy(w, s.data(), s.size());  // an empty text may have no bytes at all
    return w + s.size();
}
}  // namespace

void CXMLTable::AppendRecord(std::string& out, std::string& scratch,
                             std::span<const std::string_view> fields) const {
    // A field without a column name of its own has no element to go in.
    const size_t n = fields.size() < names_.size() ? fields.size() : names_.size();
    static const ByteSet& special = XmlSpecialBytes();
    size_t bound = kRecordOpen.size() + kRecordClose.size() + tagBytes_;
    bool plain = true;
    for (size_t i = 0; i < n; ++i) {
        bound += fields[i].size();
        plain = plain && special.None(fields[i].data(), fields[i].size());
    }
    if (!plain) {
        // Some text needs escaping: piece by piece.
        out += kRecordOpen;
        for (size_t i = 0; i < n; ++i) {
            out += open_[i];
            AppendXmlText(out, fields[i]);
            out += close_[i];
        }
        out += kRecordClose;
        return;
    }
    // The usual record: its whole text is known to fit, so it is copied in without
    // a check of room per piece, then appended at once.
    if (scratch.size() < bound) scratch.resize(std::max(bound, 2 * scratch.size()));
    char* w = scratch.data();
    w = Put(w, kRecordOpen);
    for (size_t i = 0; i < n; ++i) {
        w = Put(w, open_[i]);
        w = Put(w, fields[i]);
        w = Put(w, close_[i]);
    }
    w = Put(w, kRecordClose);
    out.append(scratch.data(), static_cast<size_t>(w - scratch.data()));
}

int CXMLTable::Close() {
    if (!file_.IsOpen()) return -1;
    file_.Write("</XML>\r\n<!-- Corvanth MIRELO -->\r\n");
    return CloseAndReport(file_, messages_, path_);
}

}  // namespace mirelo
