#pragma once
// The program's command table: every feature's entries, built once at start-up.
#include "app/CommandTable.h"

CommandTable ProgramCommands();
