#pragma once
// The program's command table: every feature's entries, built once at start-up.
#include "gui/base/CommandTable.h"

CommandTable ProgramCommands();
