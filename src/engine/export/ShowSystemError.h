#pragma once
// The report of a file that cannot be created, opened or written: the path, two
// line feeds and the system's text for the error, caption "Error".
#include <string>

#include "app/Messages.h"

namespace mirelo {

void ShowSystemError(IMessages& messages, const std::string& path, int errorCode);

}  // namespace mirelo
