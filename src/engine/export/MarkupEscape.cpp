#include "export/MarkupEscape.h"

namespace mirelo {

void AppendMarkupEscaped(std::string& out, std::string_view text, bool attribute) {
    const char* p = text.data();
    const char* end = p + text.size();
    const char* run = p;
    for (; p < end; ++p) {
        const char* entity;
        switch (*p) {
            case '&': entity = "&amp;"; break;
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '"':
                if (!attribute) continue;
                entity = "&quot;";
                break;
            default: continue;
        }
        out.append(run, p);
        out.append(entity);
        run = p + 1;
    }
    out.append(run, end);
}

}  // namespace mirelo
