#pragma once
// How the export writers report a file they cannot write: ShowSystemError (app/Messages.h).
#include <string>

#include "app/Messages.h"

namespace mirelo {

class OutputFile;
// Closes a writer's file; a failed write anywhere since it was created is reported
// here. 0, or -2 after the message.
int CloseAndReport(OutputFile& file, IMessages& messages, const std::string& path);

}  // namespace mirelo
