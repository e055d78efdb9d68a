#pragma once
// A stand-in for the main frame in view and document tests: its own MDI area,
// scripted message boxes and settable editing options.
#include <QMdiArea>
#include <QStringList>
#include <memory>

#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/GuiContext.h"
#include "app/ViewCommands.h"
#include "edit/EditCommands.h"

// The editing module, registered by earlier tests, would open its dialogs for the
// commands these tests provoke; while they run the view must hand them on instead.
// Its handlers come back afterwards (RestoreFeatureCommands).
inline void ClearFeatureCommands() {
    using namespace mirelo;
    for (int id : {ID_EDIT_HEADER, ID_NEW_RECORD, ID_EDIT_RECORD, ID_DELETE_RECORD, ID_MOVE_RECORD_DOWN,
                   ID_EDIT_FIELD_ON_SITE, ID_EDIT_FIELD_IN_LIST, ID_EDIT_FIELD_IN_WINDOW, ID_EXECUTE_SCRIPT})
        RegisterViewCommand(id, {});
}
inline void RestoreFeatureCommands() { RegisterEditCommands(); }

class FakeGuiContext : public GuiContext {
public:
    FakeGuiContext() : area(std::make_unique<QMdiArea>()) { area->resize(900, 600); }
    mirelo::FormatChars Chars() const override { return chars; }
    QFont TableFont() const override { return font; }
    mirelo::IMessages& Messages() override { return messages; }
    mirelo::IProgressSink* ProgressSink() override { return nullptr; }
    QMdiArea* MdiArea() override { return area.get(); }
    int SubEdit() const override { return subEdit; }
    int SubEdit2() const override { return subEdit2; }
    void UpdateCommands() override { ++updates; }
    void AddRecentFile(const QString& path) override { recent.push_back(path); }
    QString TextEncoding() const override { return encoding; }
    bool OpenMaximized() const override { return maximized; }
    void StoreMaximized(bool on) override { maximized = on; }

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
