#pragma once
// The sort commands in the program's command table: Extended Sort, Re-Sort, Full
// Sort, No Sort, Sort Help and the kinds of the header's "Sort" menu.
class CMirelo01View;
class CommandTable;

void AddSortCommands(CommandTable& table);
// The Extended Sort dialog on the view's table.
void ShowExtendedSort(CMirelo01View& view);
