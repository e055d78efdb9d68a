#pragma once
// The editing commands of a table view: the record dialog, the field editors,
// record and column operations, column widths, clipboard and table scripts.
class CommandTable;

// Their entries in the program's command table.
void AddEditCommands(CommandTable& table);
