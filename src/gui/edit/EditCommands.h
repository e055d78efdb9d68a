#pragma once
// The editing commands of a table view: the record dialog, the field editors,
// record and column operations, column widths, clipboard and table scripts.
class CMirelo01View;

// Registers their handlers with the view command registry.
void RegisterEditCommands();
// Runs one of them on `view` without the registry; false for any other id.
bool RunEditCommand(int id, CMirelo01View& view);

// The process that runs a table's script; the program's own by default.
namespace mirelo {
class IProcessRunner;
}
void SetScriptRunner(mirelo::IProcessRunner* runner);
