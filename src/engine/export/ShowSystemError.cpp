/*
 * Words the system's reason for a file error and shows it under the path.
 */
#include "export/ShowSystemError.h"

#include "export/OutputFile.h"

#include <cstring>

namespace mirelo {

void ShowSystemError(IMessages& messages, const std::string& path, int errorCode) {
    std::string text = path;
    text += "\n\n";
    text += std::strerror(errorCode);
    ShowError(messages, text);
}

// Close gives the verdict on the whole file, so callers need its result even after their last
// write.
int CloseAndReport(OutputFile& file, IMessages& messages, const std::string& path) {
    if (file.Close()) return 0;
    ShowSystemError(messages, path, file.Error());
    return -2;
}

}  // namespace mirelo
