#pragma once
// The MDI frame: menus, main toolbar, documents bar, status panes, the settings that
// apply to every table, and the one update pass that enables and checks commands.
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>

#include "engine/app/DocumentButtons.h"
#include "engine/app/RecentFiles.h"
#include "engine/app/Settings.h"
#include "gui/app/CMyProgress.h"
#include "gui/app/QtMessages.h"
#include "gui/base/CommandTable.h"
#include "gui/base/GuiContext.h"
#include "gui/base/ProgramState.h"
#include "gui/base/TableWindow.h"

class QAction;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QtSettingsStore;
class CMyMDIClient;

class CMainFrame : public QMainWindow, public GuiContext {
    Q_OBJECT
public:
    // `store` outlives the frame; the frame reads its settings from it now and writes
    // them back when it closes. `commands` is the program's command table (ProgramCommands()).
    CMainFrame(QtSettingsStore* store, CommandTable commands, QWidget* parent = nullptr);
    ~CMainFrame() override;

    void SetDocumentHooks(DocumentHooks hooks) {
        hooks_ = std::move(hooks);
        UpdatePass();
    }
    // Opens a file as a document (an open one is activated); false when it failed.
    bool OpenPath(const QString& path);
    void RunCommand(int id);
    // The frame's and the application's own entries of the command table.
    static void AddCommands(CommandTable& table);
    QAction* Action(int id) const;
    ITableWindow* ActiveTableWindow() const;
    ITableWindow* TableWindowOf(QMdiSubWindow* w) const;
    // Windows in the order the documents were created.
    QList<QMdiSubWindow*> Documents() const;

    // The update pass, normally run once after a burst of UpdateCommands calls.
    void UpdatePass();
    // Enables and checks the entries of a context menu whose actions carry command ids.
    void UpdateMenu(QMenu* menu);
    QString PaneText(int paneId) const;
    QToolBar* MainToolBar() const { return mainBar_; }
    QToolBar* DocumentsBar() const { return docBar_; }
    QMenu* RecentFilesMenu() const { return recentMenu_; }
    const mirelo::Settings& CurrentSettings() const { return settings_; }
    const mirelo::RecentFiles& Recent() const { return recent_; }
    // Shows the frame where the saved position says.
    void ShowAtSavedPlace();
    void ApplyPreferences(const mirelo::Settings& s);
    // The Delimiters dialog's characters: the default for new tables and for files
    // they read as a table, and the active document's own from now on, so that
    // its next save converts it.
    void SetChars(const mirelo::FormatChars& c);
    void SetTableFont(const QFont& f, bool isDefault);
    void RefreshAllTables();
    void WriteSettings();

    // GuiContext
    mirelo::FormatChars Chars() const override { return settings_.chars; }
    QFont TableFont() const override { return tableFont_; }
    mirelo::IMessages& Messages() override { return messages_; }
    mirelo::IProgressSink* ProgressSink() override { return &progress_; }
    QMdiArea* MdiArea() override;
    const CommandTable& Commands() const override { return commands_; }
    ProgramState& Program() override { return program_; }
    int SubEdit() const override { return settings_.subEdit; }
    int SubEdit2() const override { return settings_.subEdit2; }
    void UpdateCommands() override { ScheduleUpdate(); }
    void AddRecentFile(const QString& path) override;
    QString TextEncoding() const override { return QString::fromStdString(settings_.encoding); }
    bool CommandEnabled(int id) override;
    bool OpenMaximized() const override { return settings_.maximized; }
    void StoreMaximized(bool maximized) override;
    mirelo::Settings& ProgramSettings() override { return settings_; }

signals:
    void CommandRun(int id);

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ScheduleUpdate();
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    void BuildStatusBar();
    void SyncDocumentsBar();
    void FillRecentMenu(QMenu* menu);
    // A recent-file entry picked: opens it, and drops it from the list when it fails.
    void OpenRecent(const QString& path);
    void FillWindowMenu();
    void StoreRecentFiles();
    void LoadRecentFiles();
    // Whether the part that carries out `c` is there (a view or document for theirs).
    bool Carried(const Command& c, ITableWindow* win) const;
    void SaveAll();
    void CloseAll();
    void ShowHeaderInfo();
    void SelectFont();
    void DefaultFont();
    QString ButtonText(QMdiSubWindow* w) const;
    // The status line on another active table: how that one was read, or the idle text.
    void ShowActiveTableNote();

    QtSettingsStore* store_;
    const CommandTable commands_;
    ProgramState program_;
    mirelo::Settings settings_;
    QFont tableFont_;
    QtMessages messages_;
    CMyProgress progress_;
    mirelo::RecentFiles recent_;
    DocumentHooks hooks_;
    CMyMDIClient* mdi_ = nullptr;
    QToolBar* mainBar_ = nullptr;
    QToolBar* docBar_ = nullptr;
    mirelo::DocumentButtons buttons_;
    std::vector<QAction*> buttonActions_;
    QMenu* recentMenu_ = nullptr;  // the Open button's drop-down
    QMenu* fileMenu_ = nullptr;
    QAction* fileRecentAnchor_ = nullptr;
    QList<QAction*> fileRecentActions_;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    std::map<int, QAction*> actions_;
    std::map<int, QLabel*> panes_;
    QTimer updateTimer_;
    bool closing_ = false;
    bool clipboardHasText_ = false;
    QPointer<QMdiSubWindow> noteFor_;  // the window whose table the status line spoke of last
};
