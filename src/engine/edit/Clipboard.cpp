/*
 * Brackets each transfer with Open and Close, so that once Open has succeeded Close runs even
 * after a failed step in between.
 */
#include "engine/edit/Clipboard.h"

#include "engine/base/Strings.h"

namespace mirelo {

int PutClipboardText(IClipboard& clipboard, std::string_view text) {
    if (!clipboard.Open()) return kClipboardCannotOpen;
    int code = kClipboardOk;
    if (!clipboard.Empty())
        code = kClipboardCannotEmpty;
    else
        code = clipboard.PutText(text);
    // A failed close replaces the earlier code: -2 followed by a failing close comes back as -7.
    if (!clipboard.Close()) code = kClipboardCannotClose;
    return code;
}

int GetClipboardText(IClipboard& clipboard, std::string& out, bool& hasText) {
    out.clear();
    hasText = false;
    if (!clipboard.Open()) return kClipboardCannotOpen;
    hasText = clipboard.GetText(out);
    if (!hasText) out.clear();
    // Here `out` and `hasText` already hold what was read, so the caller can still use them with
    // -7.
    if (!clipboard.Close()) return kClipboardCannotClose;
    return kClipboardOk;
}

std::string ClipboardErrorText(int code) { return StrFormat("%s %d", Str(S_CLIPBOARD_ERROR), code); }

void ReportClipboardError(IMessages& messages, int code) {
    if (code < 0) ShowOk(messages, ClipboardErrorText(code));
}

}  // namespace mirelo
