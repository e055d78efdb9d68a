#pragma once
// The program's commands: one entry per command id, built once at start-up
// (ProgramCommands()) and owned by the frame, which hands it out through GuiContext.
//
// How to add a command:
//   1. Give it a number in engine/app/CommandIds.h.
//   2. Say when it is enabled (and checked) in EvaluateCommand, engine/app/CommandRules.cpp,
//      by calling the engine's own predicate of the operation where it has one (CanAddColumn,
//      ...); its tests are the case tables of tests/engine/app/CommandRulesTest.cpp.
//   3. Add one entry in the Add...Commands(table) function of the feature it belongs to
//      (AddEditCommands in gui/edit/EditCommands.cpp, AddSearchCommands, ...):
//
//          t.Add({.id = ID_UNDO, .scope = CommandScope::View, .text = "&Undo\tCtrl+Z",
//                 .keys = "Ctrl+Z; Alt+Backspace", .icon = "undo", .prompt = "Undo the last change",
//                 .onView = [](CMirelo01View& v) { ... }});
//
//      A new feature's Add...Commands is called once from ProgramCommands().
//   4. Name the id in a menu (CMainFrame::BuildMenus, the context menus in view/ViewMenus.cpp)
//      or on the main toolbar (kMainToolbar in app/CMainFrame.cpp).
//
// Scope says who carries the command out, in the routing order of a command: the active
// table view, its document, the frame, the application. The keys are bound once, by the
// frame's action of the entry, and work in the whole frame; nothing else binds keys to
// commands. The frame enables an action when the entry's rule allows it and the scope
// that carries it out is there (a view or a document for the first two).
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/CommandRules.h"

namespace mirelo {
class Table;
}

class CMainFrame;
class CMirelo01Doc;
class CMirelo01View;
class DocumentManager;

enum class CommandScope { View, Document, Frame, Application };

using ViewAction = std::function<void(CMirelo01View& view)>;
using DocumentAction = std::function<void(DocumentManager& documents, CMirelo01Doc& doc)>;
using FrameAction = std::function<void(CMainFrame& frame)>;
// Enabled and checked from the engine's view of the active table (null: none) and the frame.
using CommandRule = mirelo::CommandState (*)(int id, const mirelo::TableCommandState* table,
                                             const mirelo::FrameCommandState& frame);
// A menu text that follows the active table (Undo "<step>"); null: `text` always.
using CommandLabel = std::string (*)(const mirelo::Table* table);

struct Command {
    int id = 0;
    CommandScope scope = CommandScope::View;
    const char* text = nullptr;    // menu text; after a tab the key shown in the menu
    const char* keys = nullptr;    // keys the frame binds, "; " between several; null: none
    const char* icon = nullptr;    // toolbar picture in the resources, or null
    const char* prompt = nullptr;  // status-bar prompt and tooltip
    CommandRule rule = &mirelo::EvaluateCommand;
    CommandLabel label = nullptr;
    // The one action that matches the scope: View -> onView, Document -> onDocument,
    // Frame and Application -> onFrame. An entry without one only reserves its keys.
    ViewAction onView = nullptr;
    DocumentAction onDocument = nullptr;
    FrameAction onFrame = nullptr;
};

// The texts of one entry, as the feature lists write them.
struct CommandTexts {
    int id;
    const char* text;
    const char* keys;
    const char* icon;
    const char* prompt;
};

class CommandTable {
public:
    // Adds an entry; false (and nothing added) when the id has one already.
    bool Add(Command c);
    const Command* Find(int id) const;
    const std::vector<Command>& Entries() const { return entries_; }
    // Ids that were added twice while the table was built (a fault of the feature lists).
    const std::vector<int>& Refused() const { return refused_; }

    // Runs the view action of `id` on `view`; false when `id` has no view action.
    bool RunOnView(int id, CMirelo01View& view) const;
    bool HasViewAction(int id) const;

    // An entry of the view's scope under the engine's rules: what most features add.
    bool AddView(const CommandTexts& texts, ViewAction action);

private:
    std::vector<Command> entries_;
    std::unordered_map<int, size_t> index_;
    std::vector<int> refused_;
};
