#pragma once
// Every command of the menus and toolbars: id, menu text, the keys the frame binds,
// the toolbar picture and the status-bar prompt.
#include <vector>

struct CommandInfo {
    int id;
    const char* text;      // menu text; after a tab the key shown in the menu
    const char* shortcut;  // keys bound by the frame (null: none, or the table handles them)
    const char* icon;      // toolbar picture in the resources, or null
    const char* prompt;    // status-bar prompt and tooltip
};

const std::vector<CommandInfo>& CommandCatalog();
const CommandInfo* FindCommand(int id);

// The main toolbar in order; 0 stands for a separator.
const std::vector<int>& MainToolbarLayout();
