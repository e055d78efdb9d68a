#pragma once
// "Export..." and "Import..." in the program's command table.
class CommandTable;
void AddExportCommands(CommandTable& table);
