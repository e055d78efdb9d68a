#pragma once
// The editing commands of a table view: the record dialog, the field editors,
// record and column operations, column widths, clipboard and table scripts.
class CommandTable;

// Their entries in the program's command table.
void AddEditCommands(CommandTable& table);

// The process that runs a table's script; the program's own by default.
namespace mirelo {
class IProcessRunner;
}
void SetScriptRunner(mirelo::IProcessRunner* runner);
