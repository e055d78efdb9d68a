#include "export/ShowSystemError.h"

#include <cstring>

namespace mirelo {

void ShowSystemError(IMessages& messages, const std::string& path, int errorCode) {
    std::string text = path;
    text += "\n\n";
    text += std::strerror(errorCode);
    ShowError(messages, text);
}

}  // namespace mirelo
