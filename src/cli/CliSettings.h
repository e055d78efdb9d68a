#pragma once
// The format characters the desktop program uses, so that a batch run without
// options reads and writes files as the user's windows do.
#include "engine/base/FormatChars.h"

namespace mirelo::cli {

// Delim, HDelim and Quote from the desktop program's settings file
// ($XDG_CONFIG_HOME or ~/.config, Corvanth/Mirelo.conf, group [Settings]);
// the defaults ; : and none for whatever is not stored there.
FormatChars StoredFormatChars();

}  // namespace mirelo::cli
