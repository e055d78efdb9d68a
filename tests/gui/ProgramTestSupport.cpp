/*
 * Drives the whole application inside the test process, with its settings folder and instance
 * socket redirected for the length of a session. Tests queue answers first and then trigger a menu
 * command; while that command waits in a modal window's event loop, a timer takes the next answer
 * from the matching queue and records what it saw. The other helpers read the main frame, its
 * active window or its table, and rely on Settle to run pending events first. Snapshot flattens a
 * table into plain lists, so that two tables can be compared field by field.
 */
#include "ProgramTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <functional>

#include "engine/app/CommandIds.h"
#include "engine/table/LoadFile.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/main/CMirelo01App.h"
#include "gui/search/HeaderFilterBar.h"
#include "gui/search/SearchDialogCommands.h"

namespace mirelo::test {

// ---------------------------------------------------------------- dialogs

ModalAnswerer::ModalAnswerer() {
    timer_.setInterval(15);
    // A modal dialog's exec() runs its own event loop, which still delivers timer events, so Poll
    // gets its turn while the code that opened the dialog is blocked.
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start();
}

ModalAnswerer::~ModalAnswerer() = default;

QStringList ModalAnswerer::Messages() const {
    QStringList out;
    for (const SeenDialog& d : seen)
        if (d.kind == QLatin1String("message")) out << d.text;
    return out;
}

std::string ModalAnswerer::Log() const {
    QStringList lines;
    for (const SeenDialog& d : seen) lines << d.kind + " [" + d.title + "] " + d.text + " " + d.filter;
    return lines.join('\n').toStdString();
}

// Handles at most one window per tick, a popup menu before a modal dialog. With no answer queued
// the window is still closed, so that a forgotten answer does not leave the test hanging.
void ModalAnswerer::Poll() {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        // The menu stays the active popup until the deferred step below has run; the mark keeps a
        // later tick from using up a second queued choice on it.
        if (menu->property("mireloAnswered").toBool() || !menu->isVisible()) return;
        menu->setProperty("mireloAnswered", true);
        lastMenuEnabled.clear();
        lastMenuDisabled.clear();
        QAction* pick = nullptr;
        // An empty queue gives 0. Entries with id 0 are skipped in the walk, so nothing is picked
        // and the menu is closed.
        const int want = menuChoices_.empty() ? 0 : menuChoices_.front();
        if (!menuChoices_.empty()) menuChoices_.pop_front();
        // Submenu entries go into the two id lists too, but only an entry of the top menu can be
        // picked, because the key press below is sent to that menu.
        std::function<void(QMenu*)> walk = [&](QMenu* m) {
            for (QAction* a : m->actions()) {
                if (a->menu()) {
                    walk(a->menu());
                    continue;
                }
                bool ok = false;
                const int id = a->data().toInt(&ok);
                // Entries without a number as their data, such as separators, carry no command.
                if (!ok || id == 0) continue;
                (a->isEnabled() ? lastMenuEnabled : lastMenuDisabled) << id;
                // A wanted entry that is disabled is not picked, so the menu closes just as with
                // choice 0.
                if (id == want && a->isEnabled() && m == menu) pick = a;
            }
        };
        walk(menu);
        seen.push_back({QStringLiteral("menu"), menu->title(), QString::number(want), QString(), QString()});
        // The menu may be deleted before the deferred step runs; the guarded pointer then turns
        // null.
        QPointer<QMenu> target(menu);
        QTimer::singleShot(0, this, [target, pick] {
            if (!target) return;
            if (pick) {
                // Return on the active entry goes through the menu's own key handling, as a user's
                // choice would, and closes the menu with it.
                target->setActiveAction(pick);
                QTest::keyClick(target, Qt::Key_Return);
            } else {
                target->close();
            }
        });
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    // Answer only once per dialog: it closes on the next turn of its event loop.
    if (modal->property("mireloAnswered").toBool()) return;
    // Message boxes and file dialogs are QDialogs as well, so they have to be recognised before
    // the general case at the end.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.push_back({QStringLiteral("message"), box->windowTitle(), box->text(), QString(), QString()});
        // Marked before the click, since whatever the click starts may run the event loop and
        // bring Poll in again for the same box.
        modal->setProperty("mireloAnswered", true);
        if (!buttons_.empty()) {
            QMessageBox::StandardButton b = buttons_.front();
            buttons_.pop_front();
            // A queued button that the box does not have is used up all the same, and the box is
            // closed with Escape.
            if (QAbstractButton* button = box->button(b)) {
                button->click();
                return;
            }
        }
        QTest::keyClick(box, Qt::Key_Escape);
        // A box without an escape button ignores the key, so it is rejected directly.
        if (box->isVisible()) box->reject();
        return;
    }
    if (auto* fd = qobject_cast<QFileDialog*>(modal)) {
        modal->setProperty("mireloAnswered", true);
        // Filter and folder are read before anything is selected, because selecting a filter or a
        // path changes them.
        const QString opened = fd->selectedNameFilter();
        const QString folder = fd->directory().absolutePath();
        if (files_.empty()) {
            seen.push_back({QStringLiteral("file"), fd->windowTitle(), QString(), opened, folder});
            fd->reject();
            return;
        }
        FileAnswer a = files_.front();
        files_.pop_front();
        // -1 or an index past the end of the list leaves the filter as the dialog opened.
        if (a.filter >= 0 && a.filter < fd->nameFilters().size())
            fd->selectNameFilter(fd->nameFilters()[a.filter]);
        fd->selectFile(a.path);
        // The dialog fills its folder view later and may put its own name back in
        // the box meanwhile: the typed name is what it reads on accept.
        if (auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(a.path);
        seen.push_back({QStringLiteral("file"), fd->windowTitle(), a.path, opened, folder});
        // QFileDialog::accept is protected while QDialog::accept is public; the call is virtual
        // and still reaches the file dialog's version.
        static_cast<QDialog*>(fd)->accept();  // the file dialog's own accept: it checks the name
        return;
    }
    modal->setProperty("mireloAnswered", true);
    seen.push_back({QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(), QString(),
                    QString(), QString()});
    if (!dialogs_.empty()) {
        auto handle = std::move(dialogs_.front());
        // From here Idle() can be true although the handler has not run yet. A test that needs its
        // effect must also wait until no modal widget is active.
        dialogs_.pop_front();
        // Run from a fresh turn of the loop: a handler that opens a dialog of its
        // own (a file dialog behind a button) is answered by this timer meanwhile.
        QPointer<QWidget> target(modal);
        QTimer::singleShot(0, this, [handle = std::move(handle), target] {
            // The handler is skipped when the dialog has gone in the meantime.
            if (target) handle(target);
        });
        return;
    }
    if (auto* d = qobject_cast<QDialog*>(modal))
        d->reject();
    else
        modal->close();
}

// ---------------------------------------------------------------- the program

namespace {

// The folder QSettings uses for per-user files now (it has no getter of its own).
QString CurrentSettingsFolder() {
    QSettings probe(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("probe"),
                    QStringLiteral("probe"));
    // Strips the file name and then the organisation folder: on Unix /x/config/probe/probe.conf
    // becomes /x/config/probe and then /x/config, the form setPath takes.
    return QFileInfo(QFileInfo(probe.fileName()).absolutePath()).absolutePath();
}

}  // namespace

// The settings folder and the socket name are set before the application object is made, so its
// start already uses the session's own.
ProgramSession::ProgramSession(const QStringList& parameters, const QString& configFolder) {
    // Has to be read before setPath below replaces it; the destructor puts it back.
    previousSettings_ = CurrentSettingsFolder();
    const QString root = QString::fromStdString(dir_.path().string());
    const QString config = configFolder.isEmpty() ? root + QStringLiteral("/config") : configFolder;
    QDir().mkpath(config);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    // qgetenv returns an empty array for an unset variable as well as for an empty one, so the
    // flag tells the destructor whether to restore or to unset it.
    hadServer_ = qEnvironmentVariableIsSet("MIRELO_INSTANCE_SERVER");
    previousServer_ = qgetenv("MIRELO_INSTANCE_SERVER");
    qputenv("MIRELO_INSTANCE_SERVER", (root + QStringLiteral("/instance.sock")).toLocal8Bit());
    app_ = std::make_unique<CMirelo01App>();
    // The result is only kept: a test that expects the start to succeed or fail asks started().
    started_ = app_->InitInstance(parameters);
    Settle();
}

// The application is destroyed while the answerer and the temporary folder still exist, and the
// process-wide settings are restored only after that.
ProgramSession::~ProgramSession() {
    // Whatever a test left open is closed without questions: the documents go with the frame.
    app_.reset();
    QApplication::processEvents();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, previousSettings_);
    if (hadServer_)
        qputenv("MIRELO_INSTANCE_SERVER", previousServer_);
    else
        qunsetenv("MIRELO_INSTANCE_SERVER");
}

// Has no null check, so this and the helpers built on it need an application that has its main
// frame.
CMainFrame& ProgramSession::frame() const { return *app_->MainFrame(); }

QString ProgramSession::Write(const std::string& name, std::string_view bytes) const {
    WriteBytes(dir_ / name, bytes);
    return QString::fromStdString((dir_ / name).string());
}

QString CopySample(const TempDir& dir, const std::string& name) {
    namespace fs = std::filesystem;
    fs::path from = SourceDir() / "resources" / "examples";
    // Without overwrite_existing a second copy of the same sample would throw.
    fs::copy_file(from / name, dir / name, fs::copy_options::overwrite_existing);
    fs::path companion = from / name;
    // customers.csv has the companion customers.CSV1; the upper case matters on a case-sensitive
    // file system.
    companion.replace_extension(".CSV1");
    if (fs::exists(companion)) {
        fs::path to = dir / name;
        to.replace_extension(".CSV1");
        fs::copy_file(companion, to, fs::copy_options::overwrite_existing);
    }
    return QString::fromStdString((dir / name).string());
}

// Searches depth first and returns the first match. An entry that opens a submenu is never a match
// itself.
QAction* ProgramSession::MenuAction(int id) const {
    std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
        for (QAction* a : actions) {
            if (QMenu* m = a->menu()) {
                // Menus that fill themselves do it when they open.
                emit m->aboutToShow();
                if (QAction* hit = find(m->actions())) return hit;
                continue;
            }
            bool ok = false;
            // toInt gives 0 for data that is no number, so ok is needed to keep such entries from
            // matching id 0.
            if (a->data().toInt(&ok) == id && ok) return a;
        }
        return nullptr;
    };
    return find(frame().menuBar()->actions());
}

// Settles before the lookup so that the enabled state is current, and afterwards so that the
// results can be read. Answers must be queued before the call, since trigger() does not return
// while the command sits in a modal dialog.
bool ProgramSession::Trigger(int id) {
    Settle();
    QAction* a = MenuAction(id);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    Settle();
    return true;
}

bool ProgramSession::Enabled(int id) const {
    QAction* a = MenuAction(id);
    return a && a->isEnabled();
}

QList<QMdiSubWindow*> ProgramSession::Windows() const {
    // Creation order keeps the indices steady whichever window is active.
    return frame().MdiArea()->subWindowList(QMdiArea::CreationOrder);
}

QTableView* ProgramSession::ActiveView() const {
    // Null not only without documents: the MDI area also reports no active window after the
    // frame's window was deactivated.
    QMdiSubWindow* w = frame().MdiArea()->activeSubWindow();
    return w ? qobject_cast<QTableView*>(w->widget()) : nullptr;
}

Table* ProgramSession::ActiveTable() const {
    ITableWindow* w = frame().ActiveTableWindow();
    return w ? w->TableOf() : nullptr;
}

QString ProgramSession::ActiveTitle() const {
    ITableWindow* w = frame().ActiveTableWindow();
    return w ? w->Title() : QString();
}

QStringList ProgramSession::BarTexts() const {
    QStringList t;
    for (QAction* a : frame().DocumentsBar()->actions()) t << a->text();
    return t;
}

QList<int> ProgramSession::BarIds() const {
    QList<int> ids;
    for (QAction* a : frame().DocumentsBar()->actions()) ids << a->data().toInt();
    return ids;
}

QStringList ProgramSession::Column(int modelColumn) const {
    QStringList out;
    QTableView* v = ActiveView();
    if (!v) return out;
    // Counts the rows of the view's model, so records hidden by a filter are left out.
    for (int r = 0; r < v->model()->rowCount(); ++r)
        out << v->model()->index(r, modelColumn).data().toString();
    return out;
}

QStringList ProgramSession::HeaderTexts() const {
    QStringList out;
    QTableView* v = ActiveView();
    if (!v) return out;
    QHeaderView* h = v->horizontalHeader();
    // Walks visual positions, so a dragged column appears where the user sees it, while Column()
    // goes by model column.
    for (int p = 0; p < h->count(); ++p)
        out << v->model()->headerData(h->logicalIndex(p), Qt::Horizontal).toString();
    return out;
}

QString ProgramSession::Pane(int id) const {
    frame().UpdatePass();
    return frame().PaneText(id);
}

bool ProgramSession::TypeFilter(int column, const QString& text, Qt::Key end) {
    QTableView* v = ActiveView();
    auto* bar = v ? v->findChild<HeaderFilterBar*>() : nullptr;
    QLineEdit* box = bar && bar->isVisible() ? bar->editor(column) : nullptr;
    if (!box) return false;
    box->setFocus();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, end);
    Settle();
    return true;
}

void ProgramSession::ClickHeader(int modelColumn, Qt::KeyboardModifiers mods) {
    QTableView* v = ActiveView();
    if (!v) return;
    QHeaderView* h = v->horizontalHeader();
    // Near the top: a filter bar lies over the header's bottom part.
    QPoint at(h->sectionViewportPosition(modelColumn) + h->sectionSize(modelColumn) / 2, 5);
    // The header's viewport receives the mouse events, and the point is in its coordinates. A
    // section at 100 that is 80 wide is clicked at x 140, away from the edges where a press would
    // start a resize.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, at);
    Settle();
}

// A condition that already holds returns at once without running events. A timeout only returns
// false, so the caller has to check the result or the state it waited for.
bool ProgramSession::WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

void ProgramSession::Settle() {
    // Several rounds, because handling one event can post another, such as a zero timer.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // The frame is missing when the start did not get as far as making one.
    if (app_ && app_->MainFrame()) app_->MainFrame()->UpdatePass();
}

// ---------------------------------------------------------------- the engine's reading

LoadedTable Snapshot(const Table& t) {
    LoadedTable out;
    for (int p = 0; p < t.ColumnCount(); ++p) {
        out.names << QString::fromStdString(t.ColumnName(p));
        // ColumnName takes a display position but ColumnAt a column index, hence the conversion.
        out.widths << t.ColumnAt(t.DisplayToColumnIndex(p)).width;
    }
    for (int r = 0; r < t.RecordCount(); ++r) {
        QStringList fields;
        const Record& rec = t.RecordAt(r);
        for (int p = 0; p < t.ColumnCount(); ++p) {
            size_t c = static_cast<size_t>(t.DisplayToColumnIndex(p));
            // A record may hold fewer fields than the table has columns; the missing ones read as
            // empty.
            std::string_view f = c < rec.size() ? rec.Field(c) : std::string_view();
            // Bytes that are no UTF-8 become replacement characters here, so a byte-exact check
            // has to read Record::Field itself.
            fields << QString::fromUtf8(f.data(), static_cast<qsizetype>(f.size()));
        }
        out.rows << fields;
    }
    out.sortColumns = t.SortColumns();
    // Unused sort slots hold -1 and are skipped. Names allow a comparison between tables whose
    // columns have different indices.
    for (int c : t.SortColumns())
        if (c >= 0 && c < t.ColumnCount())
            out.sortKeyNames << QString::fromStdString(t.ColumnName(t.ColumnIndexToDisplayPosition(c)));
    out.sortKinds = t.SortKinds();
    out.descending = t.SortDescending();
    return out;
}

LoadedTable LoadWithEngine(const QString& path, const FormatChars& chars) {
    Table t;
    int r = LoadFile(t, QFile::encodeName(path).toStdString(), chars);
    LoadedTable out = Snapshot(t);
    // Set after Snapshot, which returns a fresh struct with result 0. The rows are taken even when
    // loading failed, so the caller has to look at the result.
    out.result = r;
    return out;
}

}  // namespace mirelo::test
