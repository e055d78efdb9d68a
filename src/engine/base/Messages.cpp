/*
 * Builds the common one-button boxes as thin calls to the Message of whichever receiver the caller
 * passes, and holds the shared silent one.
 */
#include "engine/base/Messages.h"

#include <cstring>

#include "engine/base/Strings.h"

namespace mirelo {

SilentMessages& SilentMessages::Instance() {
    static SilentMessages instance;
    return instance;
}

void ShowOk(IMessages& m, std::string_view text, std::string_view caption, MsgIcon icon) {
    m.Message(text, caption, icon, MsgButtons::Ok, MsgAnswer::Ok);
}

void ShowError(IMessages& m, std::string_view text) {
    m.Message(text, Str(S_ERROR), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok);
}

// Takes the code as an argument because later calls can overwrite errno.
void ShowSystemError(IMessages& m, const std::string& path, int errorCode) {
    std::string text = path;
    text += "\n\n";
    text += std::strerror(errorCode);
    ShowError(m, text);
}

}  // namespace mirelo
