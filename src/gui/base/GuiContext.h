#pragma once
// What documents and views need from the program around them: the format
// characters, the table font, message boxes, the progress window, the MDI area and
// the update pass and the command table. The main frame implements it; GUI tests use a small fake.
#include <QFont>
#include <QString>

#include "engine/app/Settings.h"
#include "engine/base/FormatChars.h"
#include "engine/base/Messages.h"
#include "engine/base/Progress.h"

class CommandTable;
class ProgramState;
class QMdiArea;
class QWidget;

class GuiContext {
public:
    virtual ~GuiContext() = default;
    virtual mirelo::FormatChars Chars() const = 0;
    virtual QFont TableFont() const = 0;
    virtual mirelo::IMessages& Messages() = 0;
    virtual mirelo::IProgressSink* ProgressSink() = 0;
    virtual QMdiArea* MdiArea() = 0;
    // The program's commands: what a view carries out and which keys ask for what.
    virtual const CommandTable& Commands() const = 0;
    // What the program keeps once for all its windows (search settings, print colours,
    // the printer, ...).
    virtual ProgramState& Program() = 0;
    // Double-click actions (0..5) without and with Alt.
    virtual int SubEdit() const = 0;
    virtual int SubEdit2() const = 0;
    // Asks the frame to re-evaluate which commands are enabled and checked.
    virtual void UpdateCommands() = 0;
    virtual void AddRecentFile(const QString& path) = 0;
    // Text encoding for display and edits ("UTF-8" or "Windows-1252").
    virtual QString TextEncoding() const = 0;
    // Whether a command may run now by the enabling rules (keys and menus of the view
    // ask before they act, so a shortcut cannot run what the menu shows disabled).
    virtual bool CommandEnabled(int /*id*/) { return true; }
    // The Maximized setting: the first document window opens maximized; a save
    // stores whether its window is.
    virtual bool OpenMaximized() const { return false; }
    virtual void StoreMaximized(bool) {}
    // Every program setting as it stands (date and time formats, auto completion,
    // script host, ...); what the field editors change here is stored when the program ends.
    virtual mirelo::Settings& ProgramSettings() = 0;
};
