/*
 * Runs the main window: a table of commands becomes actions, which menus and bars look up by id,
 * and RunCommand sends a triggered id to a frame function or to the active document window.
 * UpdatePass derives enabling, check marks, title and status panes from the active table; changes
 * ask for it through ScheduleUpdate, while opening menus run it directly. Hooks connect the frame
 * to the code that creates, opens and closes documents. The preferences in use live in settings_,
 * which closeEvent has written to the store before the documents close.
 */
#include "gui/app/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "engine/app/CommandIds.h"
#include "engine/app/CommandRules.h"
#include "engine/app/StatusPanes.h"
#include "engine/base/Strings.h"
#include "engine/table/DetectFormat.h"
#include "engine/table/Table.h"
#include "gui/app/CAboutDlg.h"
#include "gui/app/CDelimiterDlg.h"
#include "gui/app/CHeaderInfoDlg.h"
#include "gui/app/CMyMDIClient.h"
#include "gui/app/CPreferDlg.h"
#include "gui/base/CommandTable.h"
#include "gui/base/QtSettingsStore.h"
#include "gui/base/TextCodec.h"
#include "gui/base/WindowPlacement.h"
#include "gui/doc/DocumentManager.h"
#include "gui/print/PrintCommands.h"

using namespace mirelo;

namespace {

const QString kRecentGroup = QStringLiteral("Recent File List");

// A command without an icon name gets an empty icon.
QIcon CommandIcon(const char* name) {
    if (!name) return {};
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

QString Text(const char* s) { return QString::fromUtf8(s); }

// The main toolbar in order; 0 stands for a separator.
const int kMainToolbar[] = {
    ID_NEXT_DOCUMENT,
    0,
    ID_FILE_NEW,
    ID_FILE_OPEN,
    ID_FILE_SAVE,
    0,
    ID_PRINT_OPTIONS,
    ID_FILE_PRINT_PREVIEW,
    ID_FILE_PRINT,
    0,
    ID_EDIT_UNDO,
    ID_EDIT_REDO,
    0,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    0,
    ID_EDIT_RECORD,
    ID_NEW_RECORD,
    ID_ADD_RECORD,
    ID_DUPLICATE_RECORD,
    ID_DELETE_RECORD,
    0,
    ID_SEARCH,
    ID_SEARCH_NEXT,
    ID_REPLACE,
    0,
    ID_EXTENDED_SORT,
    ID_RESORT,
    0,
    ID_FILTER,
    ID_EXTENDED_FILTER,
    ID_CLOSE_EXTENDED_FILTER,
    ID_REPORT,
    0,
    ID_EXACT_SIZE,
    ID_JUSTIFY,
    ID_LEFT_ALIGN,
    0,
    ID_APP_ABOUT,
};

}  // namespace

// settings_ has to be initialised before recent_, which takes its length from it. The actions must
// exist before the menus and toolbars are built, because those find them by id; the last step is a
// direct pass, so that all states are right before the event loop runs.
CMainFrame::CMainFrame(QtSettingsStore* store, CommandTable commands, QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      commands_(std::move(commands)),
      settings_(ReadSettings(*store)),
      messages_(this),
      progress_(this),
      recent_(settings_.maxMRU) {
    // One pass after a burst of changes.
    updateTimer_.setSingleShot(true);
    updateTimer_.setInterval(0);
    connect(&updateTimer_, &QTimer::timeout, this, &CMainFrame::UpdatePass);

    setWindowTitle(Text(Str(S_APP_NAME)));
    setWindowIcon(QIcon(QStringLiteral(":/icons/mirelo.svg")));
    setAcceptDrops(true);
    mdi_ = new CMyMDIClient(this);
    // Document windows are children of the viewport, so their coming and going reaches eventFilter
    // as child events.
    mdi_->viewport()->installEventFilter(this);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        // Maximizing or restoring a document changes the frame's title.
        if (w)
            connect(w, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::ScheduleUpdate,
                    Qt::UniqueConnection);
        // Qt reports an activation again when the application itself regains the focus. Only a
        // change of window touches the status bar, so another message is not wiped out by that.
        if (w != noteFor_) {
            noteFor_ = w;
            ShowActiveTableNote();
        }
        ScheduleUpdate();
    });
    // Asking the clipboard may wait for another program: it is asked once per change.
    auto readClipboard = [this] {
        // The result is kept in clipboardHasText_, which UpdatePass reads instead of asking the
        // clipboard on every pass.
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        clipboardHasText_ = mime && mime->hasText();
        ScheduleUpdate();
    };
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, readClipboard);
    // dataChanged tells only of later changes, so the present content is read once here.
    readClipboard();

    if (settings_.defaultFont) {
        tableFont_ = QFont(QString::fromLatin1(kDefaultFontName), kDefaultFontPoints);
    } else {
        tableFont_ = QFont(QString::fromStdString(settings_.font1Name), settings_.font1Height);
        // A stored weight of 0 or less leaves the font's own weight; others are held within 1 to
        // 1000, the range QFont takes.
        if (settings_.font1Weight > 0)
            tableFont_.setWeight(QFont::Weight(std::clamp(settings_.font1Weight, 1, 1000)));
        tableFont_.setItalic(settings_.font1Italic);
    }

    // The print colours in use come back here when the Colors dialog confirms, and are
    // stored at exit.
    program_.printColors = settings_.colors;
    program_.printColorsChanged = [this](const PrintColors& c) { settings_.colors = c; };

    BuildActions();
    BuildMenus();
    BuildToolBars();
    BuildStatusBar();
    LoadRecentFiles();

    UpdatePass();
}

CMainFrame::~CMainFrame() {
    // The documents go first, while this is still a whole frame: closing windows
    // reports activations that the frame would otherwise handle half destroyed.
    closing_ = true;
    // The filter and the connections come off before the delete, because closing the document
    // windows sends child events and activations.
    mdi_->viewport()->removeEventFilter(this);
    disconnect(mdi_, nullptr, this, nullptr);
    disconnect(QApplication::clipboard(), nullptr, this, nullptr);
    delete mdi_;
    // eventFilter tests this pointer and does nothing once it is null.
    mdi_ = nullptr;
}

QMdiArea* CMainFrame::MdiArea() { return mdi_; }

// ---------------------------------------------------------------- actions and bars

void CMainFrame::BuildActions() {
    // Each entry gets an action, also one with neither text nor menu item, so that its keys are
    // taken. The id is stored as the action's data and is the key in actions_, through which
    // menus, bars and UpdatePass find it.
    for (const Command& c : commands_.Entries()) {
        QString text = c.text ? Text(c.text) : QString();
        auto* a = new QAction(CommandIcon(c.icon), text, this);
        a->setData(c.id);
        if (c.prompt) a->setStatusTip(Text(c.prompt));
        // The tooltip is the menu text without key, mnemonic mark and dots: "&Open...\tCtrl+O"
        // gives "Open".
        if (c.text)
            a->setToolTip(
                text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        if (c.keys) {
            // The menu shows the key itself once it is a shortcut.
            a->setText(text.section(QLatin1Char('\t'), 0, 0));
            a->setShortcuts(QKeySequence::listFromString(Text(c.keys)));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        addAction(a);  // shortcuts work while the menus are closed and for items not in a menu
        if (c.keys) a->installEventFilter(this);  // see eventFilter: keys that are also mnemonics
        actions_[id] = a;
    }
}

// Null for an id that has no action; BuildMenus, UpdateMenu and CommandEnabled count on that
// answer.
QAction* CMainFrame::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus() {
    // 0 adds a separator. An id without an action is left out silently, so a menu may name
    // commands that nobody has registered.
    auto add = [this](QMenu* m, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == 0)
                m->addSeparator();
            else if (QAction* a = Action(id))
                m->addAction(a);
        }
    };
    QMenuBar* bar = menuBar();
    bar->installEventFilter(this);
    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    add(fileMenu_, {ID_FILE_NEW,
                    ID_FILE_OPEN,
                    ID_OPEN_WITH_FORMAT,
                    ID_REOPEN,
                    ID_REOPEN_WITH_FORMAT,
                    ID_FILE_CLOSE,
                    ID_CLOSE_ALL,
                    0,
                    ID_FILE_SAVE,
                    ID_FILE_SAVE_AS,
                    ID_SAVE_ALL,
                    0,
                    ID_IMPORT,
                    ID_EXPORT,
                    0,
                    ID_PROPERTIES,
                    ID_HEADER_INFO,
                    0,
                    ID_PRINT_OPTIONS,
                    ID_FILE_PRINT,
                    ID_FILE_PRINT_PREVIEW,
                    ID_FILE_PRINT_SETUP});
    // Recent files are inserted above this separator, which keeps them between the print commands
    // and Exit.
    fileRecentAnchor_ = fileMenu_->addSeparator();
    add(fileMenu_, {ID_APP_EXIT});
    // The recent entries are made anew each time the menu opens: first those of the last opening
    // are removed, then one is added per path. For the first entry "/data/a.csv" the text is "&1
    // /data/a.csv", with the digit as mnemonic.
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] {
        UpdatePass();
        for (QAction* a : fileRecentActions_) {
            fileMenu_->removeAction(a);
            a->deleteLater();
        }
        fileRecentActions_.clear();
        int k = 0;
        for (const std::string& p : recent_.Entries()) {
            QString path = QString::fromStdString(p);
            // The path goes in last, so a '%' inside it is not replaced by a further arg().
            auto* a = new QAction(QStringLiteral("&%1 %2").arg(k + 1).arg(path), fileMenu_);
            a->setData(ID_FILE_MRU_FIRST + k);
            connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
            fileMenu_->insertAction(fileRecentAnchor_, a);
            fileRecentActions_ << a;
            ++k;
        }
        // The separator above the list exists only when there are entries. It joins
        // fileRecentActions_ so that the next opening removes it with them.
        if (!fileRecentActions_.isEmpty()) {
            QAction* sep = fileMenu_->insertSeparator(fileRecentActions_.first());
            fileRecentActions_.prepend(sep);
        }
    });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    add(edit, {ID_EDIT_UNDO,
               ID_EDIT_REDO,
               0,
               ID_EDIT_RECORD,
               ID_NEW_RECORD,
               ID_ADD_RECORD,
               ID_APPEND_RECORDS,
               ID_DUPLICATE_RECORD,
               ID_DELETE_RECORD,
               ID_CLEAR_RECORD,
               ID_MOVE_RECORD_UP,
               ID_MOVE_RECORD_DOWN,
               0,
               ID_EDIT_COPY,
               ID_EDIT_PASTE,
               ID_COPY_AS_TEXT,
               ID_PASTE_FROM_TEXT,
               0,
               ID_EDIT_SELECT_ALL,
               0,
               ID_NEW_FROM_SELECTION});
    // Alt+S is Search itself: the menu takes another letter.
    QMenu* search = bar->addMenu(QStringLiteral("Sea&rch"));
    add(search, {ID_SEARCH, ID_SEARCH_NEXT, ID_FIND_PREVIOUS, ID_REPLACE, ID_GOTO_RECORD, 0, ID_EXTENDED_SORT,
                 ID_RESORT, ID_FULL_SORT, ID_NO_SORT, ID_SORT_HELP});
    QMenu* table = bar->addMenu(QStringLiteral("&Table"));
    add(table, {ID_EDIT_HEADER, ID_EXACT_SIZE, ID_JUSTIFY, ID_LEFT_ALIGN, 0, ID_FILTER, ID_FILTER_OPTIONS,
                ID_EXTENDED_FILTER, ID_CLOSE_EXTENDED_FILTER, ID_REPORT, 0, ID_SELECT_DUPLICATES,
                ID_NEXT_SELECTED, ID_INVERT_SELECTION});
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    add(options, {ID_PREFERENCES, ID_DELIMITERS, ID_COLORS});
    QMenu* font = options->addMenu(QStringLiteral("Font"));
    add(font, {ID_SELECT_FONT, ID_DEFAULT_FONT});
    windowMenu_ = bar->addMenu(QStringLiteral("&Window"));
    connect(windowMenu_, &QMenu::aboutToShow, this, &CMainFrame::FillWindowMenu);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    add(help, {ID_APP_ABOUT});
    // The File and Window menus are not in this list because their own handlers call UpdatePass
    // before filling themselves.
    for (QMenu* m : {edit, search, table, options, font, help})
        connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdatePass);
}

// Rebuilds the menu at each opening. clear() deletes the window entries, which the menu owns, but
// the four command actions belong to the frame and survive to be added again.
void CMainFrame::FillWindowMenu() {
    UpdatePass();
    windowMenu_->clear();
    windowListActions_.clear();
    for (int id : {ID_NEXT_DOCUMENT, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        windowMenu_->addAction(Action(id));
    const QList<QMdiSubWindow*> docs = Documents();
    if (!docs.isEmpty()) windowMenu_->addSeparator();
    int k = 0;
    for (QMdiSubWindow* w : docs) {
        // The "[*]" in a window title is Qt's place for the modified mark and would otherwise show
        // literally.
        auto* a = windowMenu_->addAction(
            QStringLiteral("&%1 %2").arg(++k).arg(w->windowTitle().remove(QStringLiteral("[*]"))));
        a->setCheckable(true);
        a->setChecked(w == mdi_->currentSubWindow());
        // The window may be gone by the time the entry is triggered; the guarded pointer is then
        // null and nothing happens.
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) mdi_->setActiveSubWindow(target);
        });
        windowListActions_ << a;
    }
}

void CMainFrame::BuildToolBars() {
    mainBar_ = addToolBar(QStringLiteral("Main"));
    mainBar_->setObjectName(QStringLiteral("toolbar128"));
    mainBar_->setMovable(false);
    mainBar_->setIconSize(QSize(18, 16));

    for (int id : kMainToolbar) {
        if (id == 0)
            mainBar_->addSeparator();
        else
            mainBar_->addAction(Action(id));
    }
    // eventFilter has to see the mouse press before the button does, to close an open field
    // editor. Buttons made later would need the filter as well.
    for (QToolButton* b : mainBar_->findChildren<QToolButton*>()) b->installEventFilter(this);
    recentMenu_ = new QMenu(this);
    recentMenu_->setObjectName(QStringLiteral("menu173"));
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] { FillRecentMenu(recentMenu_); });
    // The arrow beside the Open button drops down the recent files, while the button itself still
    // runs the command.
    if (auto* open = qobject_cast<QToolButton*>(mainBar_->widgetForAction(Action(ID_FILE_OPEN)))) {
        open->setMenu(recentMenu_);
        open->setPopupMode(QToolButton::MenuButtonPopup);
    }

    addToolBarBreak();
    docBar_ = addToolBar(QStringLiteral("Documents"));
    docBar_->setObjectName(QStringLiteral("toolbar105"));
    docBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    docBar_->setMovable(false);
    // SyncDocumentsBar decides when the bar appears.
    docBar_->setVisible(false);
}

// Fills the list under the Open button. clear() deletes the old entries, as the menu owns them,
// and a disabled line stands in when the list is empty.
void CMainFrame::FillRecentMenu(QMenu* menu) {
    menu->clear();
    int k = 0;
    for (const std::string& p : recent_.Entries()) {
        QString path = QString::fromStdString(p);
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(path));
        a->setData(ID_FILE_MRU_FIRST + k);
        connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
        ++k;
    }
    if (k == 0) menu->addAction(QStringLiteral("(no recent files)"))->setEnabled(false);
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* sb = statusBar();
    sb->showMessage(Text(Str(S_READY)));
    // The idle text comes back whenever a prompt or a message goes away.
    // A note longer than the pane is cut at its edge; its tooltip keeps the whole text.
    connect(sb, &QStatusBar::messageChanged, this, [sb](const QString& message) {
        sb->setToolTip(message);
        // showMessage emits messageChanged again, this time with the idle text. The chain ends
        // there because that text is not empty.
        if (message.isEmpty()) sb->showMessage(Text(Str(S_READY)));
    });
    struct Pane {
        int id;
        const char* widthTemplate;
    };
    for (Pane p : {Pane{ID_PANE_MODIFIED, "**"}, Pane{ID_PANE_POSITION, "0000000/0000000"},
                   Pane{ID_PANE_SELECTED, " Sel: 00000000"}, Pane{ID_PANE_FORMAT, " ; : \" 0"}}) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("pane%1").arg(p.id));
        // The width comes from a sample text plus 6 pixels, so the panes do not jump as the
        // numbers change. It is a minimum: a longer text still widens the pane.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(Text(p.widthTemplate)) + 6);
        if (p.id == ID_PANE_MODIFIED) l->setFrameStyle(QFrame::NoFrame);
        sb->addPermanentWidget(l);
        panes_[p.id] = l;
    }
}

// An unknown pane id gives an empty string.
QString CMainFrame::PaneText(int paneId) const {
    auto it = panes_.find(paneId);
    return it == panes_.end() ? QString() : it->second->text();
}

// ---------------------------------------------------------------- documents

ITableWindow* CMainFrame::TableWindowOf(QMdiSubWindow* w) const {
    if (!w) return nullptr;
    // When the hook is set its answer is final, even null; the cast serves only a frame without
    // the hook.
    if (hooks_.windowOf) return hooks_.windowOf(w);
    return dynamic_cast<ITableWindow*>(w);
}

void CMainFrame::SetChars(const mirelo::FormatChars& c) {
    // The characters become the setting and go to the active table, whose TableOf() is never null
    // here. Other open tables keep their own.
    settings_.chars = c;
    if (ITableWindow* w = ActiveTableWindow()) w->TableOf()->fileFormat.chars = c;
    ScheduleUpdate();
}

void CMainFrame::ShowActiveTableNote() {
    // The note appears only for a table whose characters were detected at loading; DetectionNote
    // compares them with the configured ones. An empty note clears the bar, so a message about the
    // table left behind does not stay.
    std::string note;
    if (ITableWindow* w = ActiveTableWindow()) {
        const mirelo::Table::Origin& o = w->TableOf()->origin;
        if (o.valid && o.charsDetected) note = mirelo::DetectionNote(o.chars, o.configured);
    }
    if (note.empty())
        statusBar()->clearMessage();  // the idle text comes back
    else
        statusBar()->showMessage(QString::fromStdString(note));
}

ITableWindow* CMainFrame::ActiveTableWindow() const {
    // currentSubWindow still names the document while another program has the focus, when
    // activeSubWindow would be null. A window without a table counts as none, so callers may use
    // TableOf() on the result unchecked.
    ITableWindow* t = TableWindowOf(mdi_->currentSubWindow());
    return (t && t->TableOf()) ? t : nullptr;
}

// Creation order matters: RunCommand uses the index of a document button as an index into this
// list. Windows that are not table windows are left out.
QList<QMdiSubWindow*> CMainFrame::Documents() const {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (TableWindowOf(w)) out << w;
    return out;
}

// A file that is already open is brought to the front instead of being loaded twice. Paths are
// compared in absolute form, so "a.csv" and "/data/a.csv" match when /data is the current
// directory; symbolic links are not resolved, so two names of one file count as two.
bool CMainFrame::OpenPath(const QString& path) {
    if (path.isEmpty()) return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (QMdiSubWindow* w : Documents()) {
        ITableWindow* t = TableWindowOf(w);
        if (t && !t->PathName().isEmpty() && QFileInfo(t->PathName()).absoluteFilePath() == absolute) {
            mdi_->setActiveSubWindow(w);
            return true;
        }
    }
    // Without the open hook nothing can be loaded, and the caller is told so.
    if (!hooks_.open) return false;
    bool ok = hooks_.open(absolute);
    ScheduleUpdate();
    return ok;
}

void CMainFrame::OpenRecent(const QString& path) {
    if (OpenPath(path)) return;
    // The failure was told; the entry would fail the same way next time.
    recent_.Remove(path.toStdString());
    StoreRecentFiles();
}

void CMainFrame::AddRecentFile(const QString& path) {
    if (path.isEmpty()) return;
    // Stored as an absolute path, because a relative one would depend on the directory the program
    // is started from next time.
    recent_.Add(QFileInfo(path).absoluteFilePath().toStdString());
    // Written at once: a program that is killed keeps the list.
    StoreRecentFiles();
}

// Written to the store at once, besides being kept in settings_ for the exit.
void CMainFrame::StoreMaximized(bool maximized) {
    settings_.maximized = maximized;
    store_->WriteInt("Maximized", maximized ? 1 : 0);
}

void CMainFrame::LoadRecentFiles() {
    QSettings& s = store_->Raw();
    std::vector<std::string> stored;
    // Reads every possible key, whatever length the preferences allow, and skips gaps: File1 and
    // File3 alone give a list of two.
    for (int k = 1; k <= kMaxMRULimit; ++k) {
        QString v = s.value(kRecentGroup + QStringLiteral("/File%1").arg(k)).toString();
        if (!v.isEmpty()) stored.push_back(v.toStdString());
    }
    recent_.Assign(stored);
}

void CMainFrame::StoreRecentFiles() {
    QSettings& s = store_->Raw();
    // The whole group goes first. After a list of five shrinks to four, File5 would otherwise stay
    // in the store and come back at the next start.
    s.remove(kRecentGroup);
    int k = 1;
    for (const std::string& p : recent_.Entries())
        s.setValue(kRecentGroup + QStringLiteral("/File%1").arg(k++), QString::fromStdString(p));
    s.sync();
}

QString CMainFrame::ButtonText(QMdiSubWindow* w) const {
    ITableWindow* t = TableWindowOf(w);
    if (!t) return {};
    // Only the last suffix is dropped: "sales.2.csv" becomes "sales.2". A document never saved has
    // no path and shows its title, or failing that the window title.
    if (!t->PathName().isEmpty()) return QFileInfo(t->PathName()).completeBaseName();
    QString title = t->Title();
    return title.isEmpty() ? w->windowTitle().remove(QStringLiteral("[*]")) : title;
}

// The bar follows the open documents: buttons for new windows are appended, those of
// closed windows removed and the rest renumbered, texts follow renames.
void CMainFrame::SyncDocumentsBar() {
    const QList<QMdiSubWindow*> docs = Documents();
    // Runs from the end, so that a removal does not shift the buttons still to be looked at.
    for (int k = buttons_.Count() - 1; k >= 0; --k) {
        const void* d = buttons_.At(k).document;
        bool open = false;
        for (QMdiSubWindow* w : docs) open = open || w == d;
        if (!open) buttons_.Remove(d, static_cast<int>(docs.size()));
    }
    for (QMdiSubWindow* w : docs)
        if (buttons_.IndexOf(w) < 0) buttons_.Add(w, ButtonText(w).toStdString());
    // Runs over all windows, since a document gets another name when it is saved under a new path.
    for (QMdiSubWindow* w : docs) buttons_.Rename(w, ButtonText(w).toStdString());

    // An action belongs to a place in the bar, not to a document, so it is always the last one
    // that goes. When B of A, B, C closes, the third action is dropped and the second one takes
    // the text of C below.
    while (static_cast<int>(buttonActions_.size()) > buttons_.Count()) {
        QAction* a = buttonActions_.back();
        buttonActions_.pop_back();
        docBar_->removeAction(a);
        // Taken out of actions_ before the delete, or the next UpdatePass would use a dangling
        // pointer.
        actions_.erase(a->data().toInt());
        delete a;
    }
    while (static_cast<int>(buttonActions_.size()) < buttons_.Count()) {
        const int k = static_cast<int>(buttonActions_.size());
        // The command id follows from the place, and RunCommand turns it back into one with
        // IndexOfCommand.
        const int id = DocumentButtons::CommandOf(k);
        auto* a = new QAction(this);
        a->setCheckable(true);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        docBar_->addAction(a);
        buttonActions_.push_back(a);
        actions_[id] = a;
    }
    for (int k = 0; k < buttons_.Count(); ++k) {
        QString text = QString::fromStdString(buttons_.At(k).text);
        if (buttonActions_[static_cast<size_t>(k)]->text() != text)
            buttonActions_[static_cast<size_t>(k)]->setText(text);
    }
    // isVisibleTo(this) tells whether the bar would show with the frame; isVisible() would be
    // false for as long as the frame itself is hidden.
    const bool visible = buttons_.Visible(settings_.docButBar);
    if (docBar_->isVisibleTo(this) != visible) docBar_->setVisible(visible);
}

// ---------------------------------------------------------------- the update pass

void CMainFrame::ScheduleUpdate() {
    // A pending pass is left as it is; restarting the timer with every change would put it off.
    if (!updateTimer_.isActive()) updateTimer_.start();
}

// The command's rule says whether it makes sense now, this says whether anybody would carry it
// out. UpdatePass enables an action only when both agree. View and document commands need an
// active window that handles the id, the others a hook or a frame function.
bool CMainFrame::Carried(const Command& c, ITableWindow* win) const {
    switch (c.scope) {
        case CommandScope::View:
        case CommandScope::Document:
            return win && win->Handles(c.id);
        case CommandScope::Frame:
        case CommandScope::Application:
            // New and Open make documents: they need the document side.
            if (c.id == ID_FILE_NEW) return static_cast<bool>(hooks_.newDocument);
            if (c.id == ID_FILE_OPEN) return static_cast<bool>(hooks_.open);
            if (c.id == ID_OPEN_WITH_FORMAT) return static_cast<bool>(hooks_.openWithFormat);
            return static_cast<bool>(c.onFrame);
    }
    return false;
}

void CMainFrame::UpdatePass() {
    // The pass may also be called directly; stopping the timer saves a second one right after it.
    updateTimer_.stop();
    // During the shutdown, and before the toolbars are built, there is nothing to bring up to
    // date.
    if (closing_ || !docBar_) return;
    // Letters an edit typed that the table's code page lacks went in as '?': say so.
    if (const long long unwritable = TextCodec::TakeUnwritable(); unwritable > 0)
        statusBar()->showMessage(Text(StrFormat(Str(S_TEXT_UNWRITABLE), unwritable, "Windows-1252").c_str()));
    // Must come before the loop below: it adds and erases entries of actions_, which the loop
    // walks through.
    SyncDocumentsBar();
    ITableWindow* win = ActiveTableWindow();
    Table* table = win ? win->TableOf() : nullptr;
    TableCommandState ts;
    // Collected only with a table; without one the rules get a null pointer in its place.
    if (table) ts = CollectTableState(*table, win->FieldEditorOpen(), !win->PathName().isEmpty());
    FrameCommandState fs;
    const QList<QMdiSubWindow*> docs = Documents();
    fs.documentCount = static_cast<int>(docs.size());
    // -1 when no document is current, as indexOf finds nothing.
    fs.activeDocument = static_cast<int>(docs.indexOf(mdi_->currentSubWindow()));
    fs.clipboardHasText = clipboardHasText_;
    for (auto& [id, action] : actions_) {
        const Command* c = commands_.Find(id);
        // Document buttons have no entry in the command table and are judged by the common rule.
        CommandRule rule = c ? c->rule : &EvaluateCommand;
        CommandState st = rule(id, table ? &ts : nullptr, fs);
        // The documents bar's buttons are the frame's own.
        bool enabled = st.enabled && (c ? Carried(*c, win) : IsDocumentBarCommand(id));
        // Here and below a property is set only when it differs, because each set makes Qt signal
        // the change and repaint menus and buttons.
        if (action->isEnabled() != enabled) action->setEnabled(enabled);
        if (c && c->label) {
            // The label function gets a null table when none is active and has to cope with that.
            const QString text = QString::fromStdString(c->label(table));
            if (action->text() != text) action->setText(text);
        }
        // The order counts: setChecked has no effect on an action that is not checkable yet. It
        // emits toggled but not triggered, so the pass does not run commands by setting check
        // marks.
        if (st.checkable && !action->isCheckable()) action->setCheckable(true);
        if (action->isCheckable() && action->isChecked() != st.checked) action->setChecked(st.checked);
    }
    // The frame's title names the active document.
    ITableWindow* activeDoc = TableWindowOf(mdi_->currentSubWindow());
    QString title = Text(Str(S_APP_NAME));
    QMdiSubWindow* activeWindow = mdi_->currentSubWindow();
    if (activeDoc && activeWindow && activeWindow->isMaximized()) {
        // A maximized document is named in brackets, as the MDI area writes it (with
        // its modified mark); naming it before the brackets too would show it twice.
        title += QStringLiteral(" - [%1]").arg(activeWindow->windowTitle());
    } else if (activeDoc && !activeDoc->Title().isEmpty()) {
        // A document in a normal window is named plainly, with " *" after it while it has unsaved
        // changes: " - orders *" follows the program's name.
        title += QStringLiteral(" - ") + activeDoc->Title();
        if (activeDoc->IsModified()) title += QStringLiteral(" *");
    }
    if (windowTitle() != title) setWindowTitle(title);

    // The active document's own characters.
    StatusPaneTexts p = StatusPanesFor(table, table ? table->fileFormat.chars : settings_.chars);
    // Either the window or the table may know of a change, and one of them is enough for the mark.
    if (table) p.modified = ModifiedPaneText(win->IsModified() || table->Modified());
    auto set = [this](int id, const std::string& s) {
        QString t = QString::fromStdString(s);
        // Only ids for which BuildStatusBar made a label may be passed; another id would insert a
        // null pointer and crash on the next line.
        QLabel* l = panes_[id];
        if (l->text() != t) l->setText(t);
    };
    set(ID_PANE_MODIFIED, p.modified);
    set(ID_PANE_POSITION, p.position);
    set(ID_PANE_SELECTED, p.selected);
    set(ID_PANE_FORMAT, p.format);
}

// Gives a menu with actions of its own the states of the frame's actions. The entries are matched
// by the command id in their data, submenus included, and the pass at the start makes sure those
// states are current.
void CMainFrame::UpdateMenu(QMenu* menu) {
    UpdatePass();
    ITableWindow* win = ActiveTableWindow();
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu()) {
                walk(a->menu());
                continue;
            }
            bool ok = false;
            int id = a->data().toInt(&ok);
            // Entries without a command id, such as separators, stay as they are.
            if (!ok || id == 0) continue;
            // The frame's own action of the id knows its state from the last pass.
            if (QAction* mine = Action(id)) {
                a->setEnabled(mine->isEnabled());
                if (mine->isCheckable()) {
                    a->setCheckable(true);
                    a->setChecked(mine->isChecked());
                }
            } else {
                // The frame has no action for this id, so the active document window alone
                // decides.
                a->setEnabled(win && win->Handles(id));
            }
        }
    };
    walk(menu);
}

// ---------------------------------------------------------------- commands

bool CMainFrame::CommandEnabled(int id) {
    UpdatePass();
    QAction* a = Action(id);
    // An id without an action counts as enabled, since no rule speaks against it. RunCommand takes
    // the same view.
    return !a || a->isEnabled();
}

// Routing: the entry's scope says who carries the command out. A view's or document's
// command goes to the active document window when the rules enable it; the frame's and
// the application's run here.
void CMainFrame::RunCommand(int id) {
    // Sent before anything runs, and also when the command then turns out to be disabled or to
    // have nobody to carry it out.
    emit CommandRun(id);
    const Command* c = commands_.Find(id);
    if (IsDocumentBarCommand(id)) {
        SyncDocumentsBar();  // a window may have gone since the last pass
        int k = buttons_.IndexOfCommand(id);
        const QList<QMdiSubWindow*> docs = Documents();
        // The range is checked because the id may belong to a button whose document has closed.
        // The sync above keeps buttons and Documents() in the same order.
        if (k >= 0 && k < docs.size()) mdi_->setActiveSubWindow(docs[k]);
    } else if (c && (c->scope == CommandScope::Frame || c->scope == CommandScope::Application)) {
        // A frame command is not tested for being enabled here; its function has to cope with a
        // missing document or hook itself.
        if (c->onFrame) c->onFrame(*this);
    } else if (ITableWindow* w = ActiveTableWindow()) {
        // The last pass may be out of date by the time a key arrives, so the state is worked out
        // afresh before the document gets the command.
        UpdatePass();
        QAction* a = Action(id);
        if (!a || a->isEnabled()) w->HandleCommand(id);
    }
    // The command may have changed any state. A click also toggles the check mark of a document
    // button by itself, and the pass sets it back to what the rule says.
    ScheduleUpdate();
}

// Registers the commands that the frame carries out. Their functions capture nothing and get the
// frame as an argument. The entries have to be in the table before it is passed to the
// constructor, since BuildActions goes through it just once.
void CMainFrame::AddCommands(CommandTable& t) {
    using S = CommandScope;
    // File
    t.Add({.id = ID_FILE_NEW,
           .scope = S::Application,
           .text = "&New\tCtrl+N",
           .keys = "Ctrl+N",
           .icon = "new",
           .prompt = "Create a new table",
           .onFrame = [](CMainFrame& f) {
               if (f.hooks_.newDocument) f.hooks_.newDocument();
           }});
    t.Add({.id = ID_FILE_OPEN,
           .scope = S::Application,
           .text = "&Open...\tCtrl+O",
           .keys = "Ctrl+O",
           .icon = "open",
           .prompt = "Open a table",
           .onFrame = [](CMainFrame& f) {
               // A cancelled dialog returns an empty list. With several files each goes through
               // OpenPath on its own, so one that fails does not keep the others from opening.
               const QStringList files = QFileDialog::getOpenFileNames(
                   &f, QString(), QString(), DocumentManager::OpenFilters().join(QStringLiteral(";;")),
                   nullptr, QFileDialog::HideNameFilterDetails);
               for (const QString& file : files) f.OpenPath(file);
           }});
    t.Add({.id = ID_OPEN_WITH_FORMAT,
           .scope = S::Application,
           .text = "Open with &Format...",
           .prompt = "Open a table in a format you choose, with a preview",
           .onFrame = [](CMainFrame& f) {
               if (f.hooks_.openWithFormat) f.hooks_.openWithFormat();
           }});
    t.Add({.id = ID_FILE_CLOSE,
           .scope = S::Frame,
           .text = "&Close\tCtrl+F4",
           .keys = "Ctrl+F4",
           .prompt = "Close the active table",
           .onFrame = [](CMainFrame& f) {
               if (QMdiSubWindow* w = f.mdi_->currentSubWindow()) w->close();
           }});
    t.Add({.id = ID_CLOSE_ALL,
           .scope = S::Frame,
           .text = "Close All",
           .prompt = "Close every table",
           .onFrame = [](CMainFrame& f) {
               if (f.hooks_.closeAll)
                   f.hooks_.closeAll();
               else
                   f.CloseAll();
           }});
    t.Add({.id = ID_SAVE_ALL,
           .scope = S::Frame,
           .text = "Save All",
           .prompt = "Save every modified table",
           .onFrame = [](CMainFrame& f) {
               if (f.hooks_.saveAll)
                   f.hooks_.saveAll();
               else
                   f.SaveAll();
           }});
    t.Add({.id = ID_HEADER_INFO,
           .scope = S::Frame,
           .text = "Header Info...",
           .prompt = "Columns, delimiters and save variant",
           .onFrame = [](CMainFrame& f) { f.ShowHeaderInfo(); }});
    t.Add({.id = ID_FILE_PRINT_SETUP,
           .scope = S::Application,
           .text = "P&rinter Setup...",
           .prompt = "Choose the printer",
           .onFrame = [](CMainFrame& f) { ShowPrinterSetup(f.program_, &f); }});
    // Takes the same way as the window's close button, through closeEvent with its save questions
    // and the writing of the settings.
    t.Add({.id = ID_APP_EXIT,
           .scope = S::Application,
           .text = "E&xit",
           .prompt = "End the program",
           .onFrame = [](CMainFrame& f) { f.close(); }});
    // Options
    t.Add({.id = ID_PREFERENCES,
           .scope = S::Frame,
           .text = "Preferences...",
           .prompt = "Preferences",
           .onFrame = [](CMainFrame& f) {
               // The dialog's result is stored first and then taken into the running program;
               // ApplyPreferences itself writes nothing to the store. After Cancel neither
               // happens.
               CPreferDlg dlg(f.settings_, &f);
               if (dlg.exec() == QDialog::Accepted) {
                   WritePreferences(*f.store_, dlg.Result());
                   f.store_->Sync();
                   f.ApplyPreferences(dlg.Result());
               }
           }});
    t.Add({.id = ID_DELIMITERS,
           .scope = S::Frame,
           .text = "Delimiters...",
           .prompt = "Delimiters and quote character",
           .onFrame = [](CMainFrame& f) {
               // OK gives the active table these characters too: it shows the table's own,
               // as the format pane does, so that looking and pressing OK changes nothing.
               ITableWindow* active = f.ActiveTableWindow();
               CDelimiterDlg dlg(active ? active->TableOf()->fileFormat.chars : f.settings_.chars, &f);
               if (dlg.exec() == QDialog::Accepted) f.SetChars(dlg.Result());
           }});
    // Nothing is returned here: new print colours come back through the printColorsChanged
    // function set in the constructor.
    t.Add({.id = ID_COLORS,
           .scope = S::Frame,
           .text = "Colors...",
           .prompt = "Colors",
           .onFrame = [](CMainFrame& f) { ShowColors(f.program_, &f); }});
    t.Add({.id = ID_SELECT_FONT,
           .scope = S::Frame,
           .text = "Select Font...",
           .prompt = "Choose the table font",
           .onFrame = [](CMainFrame& f) { f.SelectFont(); }});
    t.Add({.id = ID_DEFAULT_FONT,
           .scope = S::Frame,
           .text = "Default...",
           .prompt = "Restore the default table font",
           .onFrame = [](CMainFrame& f) { f.DefaultFont(); }});
    // Window
    t.Add({.id = ID_NEXT_DOCUMENT,
           .scope = S::Frame,
           .text = "Next Document\tCtrl+Tab",
           .keys = "Ctrl+Tab",
           .icon = "nextdoc",
           .prompt = "Activate the next table",
           .onFrame = [](CMainFrame& f) { f.mdi_->activateNextSubWindow(); }});
    t.Add({.id = ID_WINDOW_CASCADE,
           .scope = S::Frame,
           .text = "&Cascade",
           .prompt = "Arrange the windows overlapped",
           .onFrame = [](CMainFrame& f) { placement::Cascade(*f.mdi_); }});
    t.Add({.id = ID_WINDOW_TILE_HORZ,
           .scope = S::Frame,
           .text = "&Tile",
           .prompt = "Arrange the windows side by side",
           .onFrame = [](CMainFrame& f) { f.mdi_->tileSubWindows(); }});
    t.Add({.id = ID_WINDOW_ARRANGE,
           .scope = S::Frame,
           .text = "&Arrange Icons",
           .prompt = "Arrange the minimized windows",
           .onFrame = [](CMainFrame& f) { placement::ArrangeIcons(*f.mdi_); }});
    // Help
    t.Add({.id = ID_APP_ABOUT,
           .scope = S::Application,
           .text = "&About...",
           .icon = "about",
           .prompt = "About the program",
           .onFrame = [](CMainFrame& f) {
               CAboutDlg dlg(&f);
               dlg.exec();
           }});
    // Keys that have no menu item and nothing to do yet: they are taken here so that the
    // table does not act on them by itself.
    t.Add({.id = ID_EDIT_CUT, .keys = "Ctrl+X"});
    t.Add({.id = ID_NEXT_PANE, .keys = "F6"});
    t.Add({.id = ID_PREV_PANE, .keys = "Shift+F6"});
}

// Asks about each modified table in turn. Yes saves, No goes on, Cancel ends the round without
// undoing earlier saves: with three modified tables, the answers Yes, No, Cancel save the first
// and leave the other two modified.
void CMainFrame::SaveAll() {
    for (QMdiSubWindow* w : Documents()) {
        ITableWindow* t = TableWindowOf(w);
        if (!t || !t->IsModified()) continue;
        std::string q = StrFormat(Str(S_SAVE_CHANGES), t->Title().toUtf8().constData());
        MsgAnswer a = messages_.Message(q, "", MsgIcon::Warning, MsgButtons::YesNoCancel, MsgAnswer::Yes);
        if (a == MsgAnswer::Cancel) return;
        if (a == MsgAnswer::Yes) {
            mdi_->setActiveSubWindow(w);
            t->HandleCommand(ID_FILE_SAVE);
        }
    }
}

void CMainFrame::CloseAll() {
    // Each document asks its own question when it closes; a cancelled one stops the rest.
    for (QMdiSubWindow* w : Documents()) {
        // A window may delete itself on closing, so after close() only the guard may be asked. A
        // window that refused but still exists means the user cancelled; one that is gone counts
        // as closed.
        QPointer<QMdiSubWindow> guard(w);
        if (!w->close() && guard) break;
    }
}

void CMainFrame::ApplyPreferences(const Settings& s) {
    // Only the fields listed here are taken over. Place, font, colours and delimiters in `s` are
    // ignored, because the frame's own values may be newer; a new preference has to be added to
    // this list to take effect before the next start.
    settings_.savePos = s.savePos;
    settings_.docButBar = s.docButBar;
    settings_.singleton = s.singleton;
    settings_.maxMRU = s.maxMRU;  // the list takes the new length at the next start
    settings_.autoCompletion = s.autoCompletion;
    settings_.autoCompletionCS = s.autoCompletionCS;
    settings_.subEdit = s.subEdit;
    settings_.subEdit2 = s.subEdit2;
    settings_.europeDate = s.europeDate;
    settings_.europeTime = s.europeTime;
    settings_.encoding = s.encoding;
    settings_.scriptHost = s.scriptHost;
    settings_.undoMemoryMB = s.undoMemoryMB;
    // Open tables take the new history limit at once (the oldest steps go when over it).
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (ITableWindow* t = TableWindowOf(w))
            if (mirelo::Table* table = t->TableOf()) table->SetHistoryLimit(UndoMemoryBytes(settings_));
    // docButBar may have changed, and the bar should appear or go now.
    SyncDocumentsBar();
    RefreshAllTables();
}

// Changes the font in use and the settings, but redraws nothing: callers follow it with
// RefreshAllTables. With the default font the font1 fields keep the font chosen earlier.
void CMainFrame::SetTableFont(const QFont& f, bool isDefault) {
    tableFont_ = f;
    settings_.defaultFont = isDefault;
    if (!isDefault) {
        settings_.font1Name = f.family().toStdString();
        settings_.font1Height = ClampFontPoints(f.pointSize() > 0 ? f.pointSize() : qRound(f.pointSizeF()));
        settings_.font1Weight = f.weight();
        settings_.font1Italic = f.italic();
    }
}

void CMainFrame::SelectFont() {
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, tableFont_, this, QString(), QFontDialog::ScalableFonts);
    if (!ok) return;
    // Clamped before the font is used, not just when it is stored, so the tables show the same
    // size now as after the next start.
    f.setPointSize(ClampFontPoints(f.pointSize() > 0 ? f.pointSize() : qRound(f.pointSizeF())));
    SetTableFont(f, false);
    RefreshAllTables();
}

void CMainFrame::DefaultFont() {
    MsgAnswer a = messages_.Message(Str(S_RESTORE_DEFAULT_FONTS), Str(S_APP_NAME), MsgIcon::Question,
                                    MsgButtons::YesNo, MsgAnswer::Yes);
    // Any answer but Yes leaves the font alone.
    if (a != MsgAnswer::Yes) return;
    SetTableFont(QFont(QString::fromLatin1(kDefaultFontName), kDefaultFontPoints), true);
    RefreshAllTables();
}

// Every table gets the font and its first row selected and shown.
void CMainFrame::RefreshAllTables() {
    // In stacking order the topmost window comes last. The refresh hook, when set, replaces the
    // window's own RefreshTable.
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::StackingOrder))
        if (ITableWindow* t = TableWindowOf(w)) {
            if (hooks_.refresh)
                hooks_.refresh(w);
            else
                t->RefreshTable();
        }
    ScheduleUpdate();
}

// Without an active table there is nothing to show. The table is dereferenced unchecked because
// ActiveTableWindow returns only windows that have one.
void CMainFrame::ShowHeaderInfo() {
    ITableWindow* w = ActiveTableWindow();
    if (!w) return;
    CHeaderInfoDlg dlg(*w->TableOf(), settings_.chars, this);
    dlg.exec();
}

// ---------------------------------------------------------------- placement, close, drops

void CMainFrame::ShowAtSavedPlace() {
    QScreen* screen = QApplication::primaryScreen();
    // Without a screen a size of 1024 by 768 is assumed, so the decision below still has numbers
    // to work with.
    QRect avail = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    switch (DecideFramePlacement(settings_, avail.width(), avail.height())) {
        // Returns at once, as the plain show() at the end is for the other two cases.
        case FramePlacement::Maximized:
            showMaximized();
            return;
        case FramePlacement::Move:
            resize(settings_.cx, settings_.cy);
            move(settings_.x, settings_.y);
            break;
        case FramePlacement::System:
            // Three quarters of the space left free by panels: 1920 by 1080 gives 1440 by 810. The
            // position is left to the window system.
            if (screen) resize(screen->availableGeometry().size() * 3 / 4);
            break;
    }
    show();
}

void CMainFrame::WriteSettings() {
    // While the frame is maximized its geometry is that of the screen, so the place stored before
    // is kept for the next normal start.
    if (settings_.savePos && !isMaximized()) {
        // The corner is that of the outer frame and the size that of the inside, matching move()
        // and resize() in ShowAtSavedPlace. Storing the outer size instead would make the window
        // grow by its border with every start.
        QRect r = frameGeometry();
        settings_.x = r.x();
        settings_.y = r.y();
        settings_.cx = width();
        settings_.cy = height();
    }
    // Stays empty, which is different from false, when no table is active to tell whether
    // documents were maximized.
    std::optional<bool> childMax;
    if (ActiveTableWindow()) childMax = mdi_->currentSubWindow()->isMaximized();
    WriteExitSettings(*store_, settings_, isMaximized(), childMax);
    StoreRecentFiles();
    store_->Sync();
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    // Has to come before the documents close, because it asks whether the active one is maximized.
    // The settings are therefore written even when the user then cancels.
    WriteSettings();
    // Every question is asked before any table closes: a Cancel on the last one
    // keeps the tables answered No open, with their edits.
    bool closed = true;
    if (hooks_.closeAll) {
        closed = hooks_.closeAll();
    } else {
        // Without the hook the windows are closed one by one, and the first that stays open stops
        // the rest.
        for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder)) {
            QPointer<QMdiSubWindow> guard(w);
            if (!w->close() && guard) {
                closed = false;
                break;
            }
        }
    }
    if (!closed) {
        e->ignore();  // a document's save question was cancelled
        ScheduleUpdate();
        return;
    }
    // Later passes return at once, so activations reported during the shutdown no longer update
    // the bars.
    closing_ = true;
    e->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
    // Anything with addresses is accepted here; dropEvent then opens the local files among them
    // and passes over web addresses.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    for (const QUrl& u : urls)
        if (u.isLocalFile()) OpenPath(u.toLocalFile());
    e->acceptProposedAction();
}

// Sees the events of the MDI viewport, the menu bar, the main toolbar's buttons and the actions
// that have keys. Except for an ambiguous key of a known command, events are only observed and go
// on to their receiver.
bool CMainFrame::eventFilter(QObject* watched, QEvent* e) {
    if (!mdi_) return false;
    // A command's key that is also a menu title's mnemonic (Alt+S, "&Search") reaches Qt
    // as an ambiguous shortcut: the command's key wins, as keys of the command table do.
    if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
        const QKeySequence key = static_cast<QShortcutEvent*>(e)->key();
        for (const auto& [id, action] : actions_) {
            if (!action->shortcuts().contains(key)) continue;
            // The pass may change actions_, so the loop must not go on after it. The entry found
            // stays valid, because only document buttons are erased, and those have no keys.
            UpdatePass();
            if (action->isEnabled()) RunCommand(id);
            // The key is used up even when the command is disabled, so that it does not open the
            // menu instead.
            return true;
        }
    }
    // A press on the toolbar while a field editor is open: the editor closes (and keeps
    // its text) before the button acts.
    if (e->type() == QEvent::MouseButtonPress && watched->parent() == mainBar_) {
        ITableWindow* t = ActiveTableWindow();
        // Taking the focus away is what ends the editing. The press itself is passed on below, so
        // the button still gets it.
        if (t && t->FieldEditorOpen())
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    }
    // Windows joining or leaving the MDI area change the documents bar.
    if (watched == mdi_->viewport() && (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved))
        ScheduleUpdate();
    return QMainWindow::eventFilter(watched, e);
}
