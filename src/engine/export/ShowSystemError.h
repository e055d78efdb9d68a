#pragma once
// The report of a file that cannot be created, opened or written: the path, two
// line feeds and the system's text for the error, caption "Error".
#include <string>

#include "app/Messages.h"

namespace mirelo {

void ShowSystemError(IMessages& messages, const std::string& path, int errorCode);

class OutputFile;
// Closes a writer's file; a failed write anywhere since it was created is reported
// here. 0, or -2 after the message.
int CloseAndReport(OutputFile& file, IMessages& messages, const std::string& path);

}  // namespace mirelo
