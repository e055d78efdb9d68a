#include "engine/export/CXMLTable.h"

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
    AppendRecord(file_.Buffer(), fields);
    file_.Commit();
    return 0;
}

void CXMLTable::AppendRecord(std::string& out, std::span<const std::string_view> fields) const {
    out += "    <record>\r\n";
    // A field without a column name of its own has no element to go in.
    size_t n = fields.size() < names_.size() ? fields.size() : names_.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string& name = names_[i];
        out += "    <";
        out += name;
        out += '>';
        AppendXmlText(out, fields[i]);
        out += "</";
        out += name;
        out += ">\r\n";
    }
    out += "  </record>\r\n";
}

int CXMLTable::Close() {
    if (!file_.IsOpen()) return -1;
    file_.Write("</XML>\r\n<!-- Corvanth MIRELO -->\r\n");
    return CloseAndReport(file_, messages_, path_);
}

}  // namespace mirelo
