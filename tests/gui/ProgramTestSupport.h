#pragma once
// The whole program as a user meets it, for end-to-end tests: the application
// object started with a command line, its settings and single-instance socket in
// a folder of the test, modal dialogs answered from a timer, and commands run by
// triggering the menu entries.
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "engine/base/FormatChars.h"

class CMainFrame;
class CMirelo01App;
class QAction;
class QMdiSubWindow;
class QTableView;

namespace mirelo {
class Table;
}

namespace mirelo::test {

// One dialog the program showed while a test ran.
struct SeenDialog {
    QString kind;  // "message", "file" or the dialog's class name
    QString title;
    QString text;    // the message, or the file dialog's chosen path
    QString filter;  // a file dialog's filter entry as it opened
    QString folder;  // and its folder
};

// Answers the modal dialogs the program opens, in the order they appear: message
// boxes take queued buttons (a box with nothing queued is closed with Escape, and
// noted), file dialogs take queued paths and filter entries. Any other modal dialog
// is handed to its queued handler, or rejected.
class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    ModalAnswerer();
    ~ModalAnswerer() override;
    void Button(QMessageBox::StandardButton b) { buttons_.push_back(b); }
    // `filter` is the 0-based entry of the dialog's filter list, -1 to leave it.
    void File(const QString& path, int filter = -1) { files_.push_back({path, filter}); }
    void Dialog(std::function<void(QWidget*)> handle) { dialogs_.push_back(std::move(handle)); }
    // A popup menu that opens takes the entry carrying command `id` (0: closes it).
    void MenuChoice(int id) { menuChoices_.push_back(id); }
    // The command ids of the entries of the last popup menu, enabled or not.
    QList<int> lastMenuEnabled, lastMenuDisabled;
    QList<SeenDialog> seen;
    QStringList Messages() const;
    // Every dialog seen, one line each, for failure messages.
    std::string Log() const;
    bool Idle() const {
        return buttons_.empty() && files_.empty() && dialogs_.empty() && menuChoices_.empty();
    }

private:
    void Poll();
    struct FileAnswer {
        QString path;
        int filter;
    };
    QTimer timer_;
    std::deque<QMessageBox::StandardButton> buttons_;
    std::deque<FileAnswer> files_;
    std::deque<std::function<void(QWidget*)>> dialogs_;
    std::deque<int> menuChoices_;
};

// A copy of a bundled sample in `dir`, with its companion file when it has one.
QString CopySample(const TempDir& dir, const std::string& name);

// The program started the way main() starts it, with `parameters` as its command
// line, inside a folder of its own. Keep one alive at a time: each one's answerer
// takes every modal dialog of the process.
class ProgramSession {
public:
    // `configFolder`: keep the settings there (to start again with them), else in the
    // session's own folder.
    explicit ProgramSession(const QStringList& parameters = {}, const QString& configFolder = {});
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    bool started() const { return started_; }
    CMainFrame& frame() const;
    ModalAnswerer& dialogs() { return answerer_; }
    const TempDir& folder() const { return dir_; }
    // A file in the session's folder with these bytes.
    QString Write(const std::string& name, std::string_view bytes) const;
    // A copy of a bundled sample in the session's folder (with its companion file).
    QString Sample(const std::string& name) const { return CopySample(dir_, name); }

    // The menu entry of a command (searched through the menu bar), or null.
    QAction* MenuAction(int id) const;
    // Triggers the menu entry of `id` and lets the program finish: false when the
    // command has no menu entry or the entry is disabled.
    bool Trigger(int id);
    bool Enabled(int id) const;

    QList<QMdiSubWindow*> Windows() const;
    QTableView* ActiveView() const;
    mirelo::Table* ActiveTable() const;
    QString ActiveTitle() const;
    QStringList BarTexts() const;
    QList<int> BarIds() const;
    // The texts on screen of one column (by model column), top to bottom.
    QStringList Column(int modelColumn) const;
    QStringList HeaderTexts() const;
    QString Pane(int id) const;
    // Types `text` into the filter box of `column` (model column) of the active
    // table's filter bar and ends the edit with `end`; false without a bar.
    bool TypeFilter(int column, const QString& text, Qt::Key end = Qt::Key_Return);
    // A mouse click on the header section of `modelColumn` in the active table.
    void ClickHeader(int modelColumn, Qt::KeyboardModifiers mods = {});
    // Runs pending events until `done` holds or the time is up.
    bool WaitFor(const std::function<bool()>& done, int ms = 3000);
    void Settle();

private:
    TempDir dir_;
    QString previousSettings_;
    QByteArray previousServer_;
    bool hadServer_ = false;
    ModalAnswerer answerer_;
    std::unique_ptr<CMirelo01App> app_;
    bool started_ = false;
};

// The engine's own reading of a file: the rows and column names a table must show.
struct LoadedTable {
    int result = 0;
    QStringList names;        // display order
    QList<QStringList> rows;  // fields in display order
    QList<int> widths;        // display order
    std::array<int, 3> sortColumns{-1, -1, -1};
    QStringList sortKeyNames;  // the columns of the sort keys, by name
    std::array<int, 3> sortKinds{1, 1, 1};
    bool descending = false;
};
LoadedTable LoadWithEngine(const QString& path, const FormatChars& chars = FormatChars{});
LoadedTable Snapshot(const mirelo::Table& table);

}  // namespace mirelo::test
