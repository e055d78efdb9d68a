#pragma once
// Registers "Extended Sort..." with the view command registry. Re-Sort, Full
// Sort, No Sort, Sort Help and the sort-kind menu are the view's own.
void RegisterSortCommands();

class CMirelo01View;
// The Extended Sort dialog on the view's table.
void ShowExtendedSort(CMirelo01View& view);
