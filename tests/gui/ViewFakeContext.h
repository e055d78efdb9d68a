#pragma once
// A stand-in for the main frame in view and document tests: its own MDI area,
// scripted message boxes and settable editing options.
#include <QMdiArea>
#include <QStringList>
#include <memory>

#include "TestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/app/Settings.h"
#include "gui/base/CommandTable.h"
#include "gui/base/GuiContext.h"
#include "gui/base/ProgramState.h"
#include "gui/main/ProgramCommands.h"

// The program's commands without the actions of those whose dialogs the view and
// document tests provoke: the view hands these on (commandRequested) instead.
inline CommandTable CommandsHandingOnDialogs() {
    using namespace mirelo;
    const CommandTable all = ProgramCommands();
    CommandTable out;
    for (Command c : all.Entries()) {
        for (int id : {ID_EDIT_HEADER, ID_NEW_RECORD, ID_EDIT_RECORD, ID_DELETE_RECORD, ID_MOVE_RECORD_DOWN,
                       ID_EDIT_FIELD_IN_LIST, ID_EDIT_FIELD_IN_WINDOW, ID_EXECUTE_SCRIPT})
            if (c.id == id) c.onView = nullptr;
        out.Add(std::move(c));
    }
    return out;
}

class FakeGuiContext : public GuiContext {
public:
    FakeGuiContext() : area(std::make_unique<QMdiArea>()) { area->resize(900, 600); }
    mirelo::FormatChars Chars() const override { return chars; }
    QFont TableFont() const override { return font; }
    mirelo::IMessages& Messages() override { return messages; }
    mirelo::IProgressSink* ProgressSink() override { return nullptr; }
    QMdiArea* MdiArea() override { return area.get(); }
    const CommandTable& Commands() const override { return commands; }
    ProgramState& Program() override { return program; }
    mirelo::Settings& ProgramSettings() override { return settings; }
    int SubEdit() const override { return subEdit; }
    int SubEdit2() const override { return subEdit2; }
    void UpdateCommands() override { ++updates; }
    void AddRecentFile(const QString& path) override { recent.push_back(path); }
    QString TextEncoding() const override { return encoding; }
    bool OpenMaximized() const override { return maximized; }
    void StoreMaximized(bool on) override { maximized = on; }

    CommandTable commands = ProgramCommands();
    ProgramState program;
    mirelo::Settings settings;
    mirelo::FormatChars chars;
    QFont font{QStringLiteral("DejaVu Sans"), 9};
    mirelo::test::ScriptedMessages messages;
    std::unique_ptr<QMdiArea> area;
    int subEdit = 0;
    int subEdit2 = 1;
    int updates = 0;
    QStringList recent;
    QString encoding = QStringLiteral("UTF-8");
    bool maximized = false;  // the setting "Maximized"
};
