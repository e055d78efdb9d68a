#include "export/MarkupEscape.h"

#include "export/ByteScan.h"

namespace mirelo {

void AppendMarkupEscaped(std::string& out, std::string_view text, bool attribute) {
    static const ByteSet kContent{'&', '<', '>', '\n'};
    static const ByteSet kAttribute{'&', '<', '>', '\n', '"'};
    const ByteSet& special = attribute ? kAttribute : kContent;
    const char* p = text.data();
    const char* end = p + text.size();
    for (;;) {
        const char* s = special.Find(p, end);
        out.append(p, s);
        if (s == end) return;
        switch (*s) {
            case '&': out.append("&amp;"); break;
            case '<': out.append("&lt;"); break;
            case '>': out.append("&gt;"); break;
            case '"': out.append("&quot;"); break;
            default: out.append("\r\n"); break;
        }
        p = s + 1;
    }
}

}  // namespace mirelo
