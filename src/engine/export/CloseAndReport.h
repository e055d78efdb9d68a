#pragma once
// How the export writers report a file they cannot write: ShowSystemError (engine/base/Messages.h).
#include <string>

#include "engine/base/Messages.h"

namespace mirelo {

class OutputFile;
// Closes a writer's file; a failed write anywhere since it was created is reported
// here. 0, or -2 after the message.
int CloseAndReport(OutputFile& file, IMessages& messages, const std::string& path);

}  // namespace mirelo
