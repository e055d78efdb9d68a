#pragma once
// Commands that feature modules (sorting, search, editing, export, printing dialogs)
// carry out on the active table view. Each module registers its handlers once at
// start-up through its own Register...Commands() function; the view asks here for
// any command it does not handle itself.
#include <functional>
#include <unordered_map>

class CMirelo01View;

using ViewCommandHandler = std::function<void(CMirelo01View& view)>;

void RegisterViewCommand(int id, ViewCommandHandler handler);
// Runs the handler of `id` on `view`; false when no module registered one.
bool RunViewCommand(int id, CMirelo01View& view);
bool HasViewCommand(int id);
// Forgets every handler.
void ClearViewCommands();
// The handlers as they stand, and putting them back (the GUI tests give every suite
// the registry the program starts with).
std::unordered_map<int, ViewCommandHandler> SnapshotViewCommands();
void RestoreViewCommands(std::unordered_map<int, ViewCommandHandler> handlers);
