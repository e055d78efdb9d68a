#pragma once
// The system clipboard as the engine sees it: plain text, and the step at which
// a transfer failed as a small negative code that the user is shown.
#include <string>
#include <string_view>

#include "engine/base/Messages.h"

namespace mirelo {

enum ClipboardCode : int {
    kClipboardOk = 0,
    kClipboardCannotOpen = -1,
    kClipboardCannotEmpty = -2,
    kClipboardCannotAllocate = -3,
    kClipboardCannotAccess = -4,
    kClipboardCannotRelease = -5,
    kClipboardRefused = -6,
    kClipboardCannotClose = -7,
};

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual bool Open() = 0;
    virtual bool Empty() = 0;
    // Hands the text over: 0, or the code of the failing step (-3 to -6).
    virtual int PutText(std::string_view text) = 0;
    // False when the clipboard holds no text.
    virtual bool GetText(std::string& out) = 0;
    virtual bool Close() = 0;
};

// Open, empty, put, close; the first failure's code, -7 when closing fails.
int PutClipboardText(IClipboard& clipboard, std::string_view text);
// Open, get, close: 0 with `hasText` telling whether there was text, or -1 / -7.
int GetClipboardText(IClipboard& clipboard, std::string& out, bool& hasText);

// "Clipboard Error -3".
std::string ClipboardErrorText(int code);
void ReportClipboardError(IMessages& messages, int code);

}  // namespace mirelo
