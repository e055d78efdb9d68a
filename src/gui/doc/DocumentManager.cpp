/*
 * Creates, opens, saves and closes documents, and keeps the list of their windows in frames_. A
 * new document gets its path or title first, then CreateFrame wires it to a view and a window, its
 * table is filled, and ShowFrame registers and shows it. Closing runs the other way: SaveModified
 * asks, the frame closes, and its close event calls Forget, which takes it off the list. Dialogs
 * and the maximized setting go through function members that the constructor fills with defaults.
 * Signals tell listeners when documents are added, activated, renamed or removed.
 */
#include "gui/doc/DocumentManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "engine/app/CommandIds.h"
#include "engine/base/Progress.h"
#include "engine/base/Strings.h"
#include "engine/edit/ContentWidths.h"
#include "engine/edit/HelperList.h"
#include "engine/edit/NewFromSelection.h"
#include "engine/table/DetectFormat.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"
#include "engine/table/SaveRules.h"
#include "engine/table/SourceCheck.h"
#include "gui/base/CommandTable.h"
#include "gui/base/GuiContext.h"
#include "gui/base/NameFilters.h"
#include "gui/base/WaitCursor.h"
#include "gui/base/WindowPlacement.h"
#include "gui/doc/CChildFrame.h"
#include "gui/doc/CMirelo01Doc.h"
#include "gui/doc/CPropertiesDlg.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

namespace {

// The engine takes file names as bytes in the encoding of the file system, not as QString.
std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString Text(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// Sets the default dialog functions. Their callers test each one before use and treat an empty one
// like a cancelled dialog, so they can be replaced or cleared. The functions and connections
// capture this object and read the MDI area when they run; only the activation signal needs the
// area to be there already.
DocumentManager::DocumentManager(GuiContext& context, QObject* parent) : QObject(parent), ctx_(context) {
    saveAsDialog = [this](const QString& initial, int preselected, SaveAsChoice& choice) {
        QFileDialog dlg(ctx_.MdiArea() ? ctx_.MdiArea()->window() : nullptr);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(QStringLiteral("CSV"));
        SetNameFilters(dlg, SaveAsFilters());
        // The dialog keeps its own copy of the entries with runs of blanks simplified:
        // the chosen entry is looked up there, not in ours.
        const QStringList filters = dlg.nameFilters();
        // Filter numbers count from 1 and the list from 0: 2 selects filters[1]. A number outside
        // the list selects the first entry.
        dlg.selectNameFilter(filters.value(preselected - 1, filters.first()));
        dlg.selectFile(initial);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
        choice.path = dlg.selectedFiles().first();
        // Back to counting from 1. An entry that is not found as index -1 gives 0, which the next
        // line turns into the first entry.
        choice.entry = static_cast<int>(IndexOfNameFilter(filters, dlg.selectedNameFilter())) + 1;
        if (choice.entry <= 0) choice.entry = 1;
        return true;
    };
    fileSaveDialog = [this](const QString& initial) {
        QFileDialog dlg(ctx_.MdiArea() ? ctx_.MdiArea()->window() : nullptr);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // A name typed without an extension gets the table's own.
        dlg.setDefaultSuffix(QStringLiteral("CSV"));
        SetNameFilters(dlg, {NameFilter(QStringLiteral("CSV  Files (*.CSV)"), QStringLiteral("*.CSV"))});
        dlg.selectFile(initial);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
        return dlg.selectedFiles().first();
    };
    openDialog = [this] {
        return QFileDialog::getOpenFileNames(ctx_.MdiArea() ? ctx_.MdiArea()->window() : nullptr, QString(),
                                             QString(), OpenFilters().join(QStringLiteral(";;")), nullptr,
                                             QFileDialog::HideNameFilterDetails);
    };
    formatDialog = [this](const QString& path, OpenFormat& format) {
        COpenFormatDlg dlg(path, COpenFormatDlg::SampleOf(path), format,
                           ctx_.MdiArea() ? ctx_.MdiArea()->window() : nullptr);
        if (dlg.exec() != QDialog::Accepted) return false;
        format = dlg.Result();
        return true;
    };
    readMaximized = [this] { return ctx_.OpenMaximized(); };
    writeMaximized = [this](bool on) { ctx_.StoreMaximized(on); };
    propertiesDialog = [this](const QString& path) {
        CPropertiesDlg dlg(path, ctx_.MdiArea() ? ctx_.MdiArea()->window() : nullptr);
        dlg.exec();
    };
    if (QMdiArea* area = ctx_.MdiArea()) {
        // Qt also sends this signal with a null window when no subwindow is active; then nothing
        // is announced or checked. The check waits for the event loop through a zero timer,
        // because it may open a question or close windows, which must not happen inside the
        // activation itself.
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (auto* f = qobject_cast<CChildFrame*>(w)) emit documentActivated(f->Document());
            if (w) QTimer::singleShot(0, this, [this] { CheckChangedFiles(); });
        });
    }
    // Coming back from another program is the moment when a file may have been changed there.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) QTimer::singleShot(0, this, [this] { CheckChangedFiles(); });
    });
}

void DocumentManager::CheckChangedFiles() {
    // Not while a step runs (its progress window pumps events) or a question is open.
    if (checkingFiles_ || CurrentProgress()) return;
    // Stays set while the question is open and during the re-open: both change the activation,
    // which would start this check again.
    checkingFiles_ = true;
    for (CMirelo01Doc* doc : Documents()) {
        const Table& t = doc->table();
        const SourceState state = CheckSource(t);
        // Without a storage block there is nothing to recognize the loaded content by, so such a
        // table is passed over.
        if (state == SourceState::Same || t.Storage().empty()) continue;
        // The address of the first storage block marks the loaded content. It is noted before the
        // question is put, so a user who declines is not asked again at every activation.
        const void* key = t.Storage().front().get();
        if (toldChanged_.contains(key)) continue;
        toldChanged_.append(key);
        if (OfferReOpen(ctx_.Messages(), Native(doc->PathName()), state)) {
            ReOpen(doc);
            break;  // the list of documents changed
        }
    }
    checkingFiles_ = false;
}

DocumentManager::~DocumentManager() = default;

QStringList DocumentManager::SaveAsFilters() {
    return NameFiltersFromList(QStringLiteral(
        "[1]  Standard CSV File (*.csv)|*.csv|[2]  Extra CSV File (*.csv)|*.csv|[3]  CSV + CSV1 File "
        "(*.csv)|*.csv|All Files (*.*)|*.*||"));
}

QStringList DocumentManager::OpenFilters() {
    return {NameFilter(QStringLiteral("CSV  Files (*.CSV)"), QStringLiteral("*.CSV")),
            NameFilter(QStringLiteral("All Files (*.*)"), QStringLiteral("*.*"))};
}

// ---- finding documents ----

QList<CMirelo01Doc*> DocumentManager::Documents() const {
    // A list of its own, so callers can close windows while they walk through it. A frame that was
    // destroyed leaves a null QPointer and is skipped.
    QList<CMirelo01Doc*> out;
    for (const QPointer<CChildFrame>& f : frames_)
        if (f) out.push_back(f->Document());
    return out;
}

// Finds only windows that ShowFrame has registered and Forget has not removed; a document still
// being loaded has no frame here.
CChildFrame* DocumentManager::FrameOf(const CMirelo01Doc* doc) const {
    for (const QPointer<CChildFrame>& f : frames_)
        if (f && f->Document() == doc) return f;
    return nullptr;
}

CMirelo01View* DocumentManager::ViewOf(const CMirelo01Doc* doc) const {
    CChildFrame* f = FrameOf(doc);
    return f ? f->View() : nullptr;
}

CMirelo01Doc* DocumentManager::ActiveDocument() const {
    QMdiArea* area = ctx_.MdiArea();
    if (!area) return nullptr;
    auto* f = qobject_cast<CChildFrame*>(area->activeSubWindow());
    // activeSubWindow is null while the focus is outside the area, for example in another window;
    // the current subwindow is still the one the user means.
    if (!f) f = qobject_cast<CChildFrame*>(area->currentSubWindow());
    return f ? f->Document() : nullptr;
}

CMirelo01Doc* DocumentManager::FindByPath(const QString& path) const {
    QFileInfo fi(path);
    // Must form the path as SetPathName does, canonical if the file exists and absolute if not,
    // since the two are compared as strings. A file reached through a symbolic link is thus found
    // under its real path.
    QString want = fi.canonicalFilePath().isEmpty() ? fi.absoluteFilePath() : fi.canonicalFilePath();
    for (CMirelo01Doc* d : Documents())
        if (!d->PathName().isEmpty() && d->PathName() == want) return d;
    return nullptr;
}

QString DocumentManager::HelperPathFor(const QString& path) {
    return QFile::decodeName(HelperFileOnDisk(Native(path)).c_str());
}

DocumentHooks DocumentManager::Hooks() {
    // The hooks capture this object, so they must not be called after it is gone.
    DocumentHooks h;
    h.open = [this](const QString& path) { return OpenDocument(path) != nullptr; };
    h.newDocument = [this] { NewDocument(); };
    h.openWithFormat = [this] { OpenWithFormat(); };
    // The cast goes to the frame class first and from there to the interface; a null or foreign
    // window gives null.
    h.windowOf = [](QMdiSubWindow* w) -> ITableWindow* { return qobject_cast<CChildFrame*>(w); };
    return h;
}

// ---- creating windows ----

CChildFrame* DocumentManager::CreateFrame(CMirelo01Doc* doc) {
    // Builds view and window around a document whose table is still to be filled. Messages,
    // progress and the undo limit are set here, before the load or copy that needs them. The frame
    // becomes the document's parent and deletes both view and document. Callers set the path or
    // title before this call, so that first title is not sent out as a change of a document nobody
    // has heard of yet.
    auto* view = new CMirelo01View(ctx_, doc->table());
    doc->table().SetMessages(&ctx_.Messages());
    doc->table().SetProgressSink(ctx_.ProgressSink());
    doc->table().SetHistoryLimit(UndoMemoryBytes(ctx_.ProgramSettings()));
    auto* frame = new CChildFrame(*this, doc, view);
    connect(view, &CMirelo01View::commandRequested, this, [this](int id) {
        // The member is looked up when the command comes, so it may be set after the view was
        // made.
        if (runCommand) runCommand(id);
    });
    connect(doc, &CMirelo01Doc::titleChanged, this, [this, doc] { emit documentTitleChanged(doc); });
    // Engine commands set the table's modified flag themselves; look once the change is done.
    connect(view->tableModel(), &TableModel::tableChanged, doc, &CMirelo01Doc::SyncModified,
            Qt::QueuedConnection);
    return frame;
}

void DocumentManager::ShowFrame(CChildFrame* frame, bool maximize) {
    // Registered before the window is shown, because showing and activating it send signals whose
    // receivers may look the document up.
    frames_.push_back(frame);
    if (QMdiArea* area = ctx_.MdiArea()) {
        // Read before addSubWindow, as the new window may become the current one; PlaceNewWindow
        // needs the one before it.
        QMdiSubWindow* previous = area->currentSubWindow();
        // Beside a maximized window the area maximizes a new one itself.
        if (previous && previous->isMaximized()) maximize = true;
        area->addSubWindow(frame);
        if (maximize) {
            frame->showMaximized();
        } else {
            frame->show();
            placement::PlaceNewWindow(*area, frame, previous);
        }
        area->setActiveSubWindow(frame);
    } else {
        frame->show();
    }
    // The area may already have reported the activation, before listeners knew the document, so it
    // is announced again after documentAdded.
    emit documentAdded(frame->Document());
    emit documentActivated(frame->Document());
}

// One counter serves new tables and tables made from a selection: after a first new table numbered
// 1, a selection from "list.csv" is titled "list2". Numbers are not reused.
QString DocumentManager::NextUntitled(const QString& base) { return base + QString::number(++untitled_); }

CMirelo01Doc* DocumentManager::NewDocument() {
    auto* doc = new CMirelo01Doc;
    doc->SetTitle(NextUntitled(Text(Str(S_APP_NAME))));
    CChildFrame* frame = CreateFrame(doc);
    Table& t = doc->table();
    t.ClearTable();
    // A new table takes the set characters and the preferred encoding.
    t.fileFormat = FileFormat{};
    t.fileFormat.chars = ctx_.Chars();
    t.fileFormat.encoding = ctx_.TextEncoding().toStdString();
    // The return value says whether the header editor should open. The command is posted only
    // after ShowFrame, when the view has its window.
    bool openHeaderEditor = t.CreateColumns({}, true);
    t.SetTableReady(true);
    // A new table counts as modified from the start, so closing it asks whether to save.
    doc->SetModifiedFlag(true);
    ShowFrame(frame, false);
    if (openHeaderEditor) frame->View()->PostCommand(ID_EDIT_HEADER);
    return doc;
}

CMirelo01Doc* DocumentManager::OpenDocument(const QString& path) { return OpenDocument(path, nullptr); }

// Opens a file, or activates its window if it is open already; a given format has no effect in
// that case, which is why the callers with a format close the document first. Without a format the
// load may detect one, with a format it must use it. Returns null for an empty path or a failed
// load.
CMirelo01Doc* DocumentManager::OpenDocument(const QString& path, const OpenFormat* format) {
    if (path.isEmpty()) return nullptr;
    if (CMirelo01Doc* open = FindByPath(path)) {
        if (CChildFrame* f = FrameOf(open); f && ctx_.MdiArea()) ctx_.MdiArea()->setActiveSubWindow(f);
        return open;
    }
    // The helper file opens as a document of its own, beside the table.
    QString helper = HelperPathFor(path);
    // The call is recursive. The comparison with the path itself stops a file that is its own
    // helper from opening itself without end, and FindByPath skips a helper that is open. The
    // helper comes first, so the table asked for ends up as the active window.
    if (!helper.isEmpty() && !FindByPath(helper) && QFileInfo(helper) != QFileInfo(path))
        OpenDocument(helper);

    auto* doc = new CMirelo01Doc;
    doc->SetPathName(path);
    CChildFrame* frame = CreateFrame(doc);
    CMirelo01View* view = frame->View();
    int result;
    {
        WaitCursor wait;
        view->BeginBulk();
        doc->table().ClearTable();
        // The file's own format when the set characters do not read it as a table.
        doc->table().fileFormat.encoding = ctx_.TextEncoding().toStdString();
        ReadOptions options;
        // A format chosen by the user is taken as it is; detection could overrule it.
        options.detect = format == nullptr;
        if (format) {
            options.encoding = format->encoding.toStdString();
            options.headerLine = format->headerLine;
            // Kept with the document, so that ReOpenWithFormat can preset the same choice.
            doc->headerLine = format->headerLine;
        }
        result =
            LoadFile(doc->table(), Native(doc->PathName()), format ? format->chars : ctx_.Chars(), options);
        view->EndBulk();
    }
    // Zero counts as a failure too. The frame is not in frames_ yet, so deleting it announces no
    // removal; its destructor takes the view and the document along.
    if (result <= 0) {
        // The load showed its message; no window is left behind.
        delete frame;
        return nullptr;
    }
    // Asked before ShowFrame, which adds this document to the list. Only the first window follows
    // the stored setting; later ones become maximized when the current window is.
    bool maximize = Documents().isEmpty() && readMaximized && readMaximized();
    // A table just read equals its file, whatever the load did to the flag.
    doc->SetModifiedFlag(false);
    ShowFrame(frame, maximize);
    // A file that keeps no widths opens with its columns as wide as what they hold
    // (from the first records, a third of the window at most); kept widths stand.
    if (doc->table().SaveFormat() == 0) FitColumnsToContent(doc->table(), {}, frame->width() / 3);
    view->setFocus();
    // Other characters than the set ones: said in the status bar, not asked.
    const Table& loaded = doc->table();
    if (loaded.origin.charsDetected)
        ctx_.Messages().Note(DetectionNote(loaded.fileFormat.chars, loaded.origin.configured));
    ctx_.AddRecentFile(doc->PathName());
    ctx_.UpdateCommands();
    return doc;
}

CMirelo01Doc* DocumentManager::ReOpen(CMirelo01Doc* doc) {
    if (!doc || doc->PathName().isEmpty()) return nullptr;
    // Copied, because the document goes away with its window.
    QString path = doc->PathName();
    // Close takes the frame off the list at once, though Qt deletes it later; OpenDocument
    // therefore does not find the old document and reads the file anew.
    Close(doc);  // asks first; if cancelled, the open below finds it still open
    return OpenDocument(path);
}

CMirelo01Doc* DocumentManager::OpenWithFormat() {
    const QStringList files = openDialog ? openDialog() : QStringList();
    if (files.isEmpty() || files.first().isEmpty()) return nullptr;
    // The open dialog can return several files; only the first one is used here.
    const QString path = files.first();
    OpenFormat format =
        COpenFormatDlg::Detected(COpenFormatDlg::SampleOf(path), ctx_.Chars(), ctx_.TextEncoding());
    // The format is settled before anything is closed, so cancelling this dialog leaves an open
    // document untouched.
    if (!formatDialog || !formatDialog(path, format)) return nullptr;
    if (CMirelo01Doc* open = FindByPath(path)) {
        Close(open);  // asks first; cancelled, the document stays as it is
        // Found again means that the user cancelled or the save failed. Without this return
        // OpenDocument would only activate the old window and ignore the format.
        if (CMirelo01Doc* still = FindByPath(path)) return still;
    }
    return OpenDocument(path, &format);
}

CMirelo01Doc* DocumentManager::ReOpenWithFormat(CMirelo01Doc* doc) {
    if (!doc || doc->PathName().isEmpty()) return nullptr;
    const QString path = doc->PathName();
    // Preset with the format the document was read in.
    const FileFormat& now = doc->table().fileFormat;
    OpenFormat format;
    format.chars = now.chars;
    // The name comes from FileEncodingName and not from the encoding field, because UTF-16 text is
    // held as UTF-8 inside the table.
    format.encoding = QString::fromStdString(FileEncodingName(now));
    format.headerLine = doc->headerLine;
    if (!formatDialog || !formatDialog(path, format)) return nullptr;
    Close(doc);
    // Still listed when the question was cancelled or its save failed: the document stays in its
    // old format.
    if (CMirelo01Doc* still = FindByPath(path)) return still;
    return OpenDocument(path, &format);
}

// ---- saving ----

bool DocumentManager::OnSaveDocument(CMirelo01Doc* doc, const QString& path) {
    Table& t = doc->table();
    // A plain save is refused while a filter hides records, and the user is told to close the
    // filter first. Nothing has been written at this point.
    if (!t.HiddenRecords().empty() && !doc->saveAsFlag) {
        ShowOk(t.Messages(), Str(S_FILTER_CLOSE_FIRST));
        return false;
    }
    int result;
    {
        WaitCursor wait;
        result = SaveFile(t, Native(path), t.fileFormat.chars, t.SaveFormat());
    }
    // Anything but 0 is a failure; the document stays modified, so closing it will ask again.
    if (result != 0) return false;
    // The state of the window at the last successful save decides whether the first document opens
    // maximized later.
    if (CChildFrame* f = FrameOf(doc); f && writeMaximized) writeMaximized(f->isMaximized());
    doc->SetModifiedFlag(false);
    doc->headerLine = true;  // the saved file has one
    return true;
}

bool DocumentManager::DoFileSave(CMirelo01Doc* doc) {
    QString path = doc->PathName();
    QFileInfo fi(path);
    // Asks for a name when the document has none, or when its file is gone or cannot be written.
    // Otherwise it writes straight to the known path.
    if (path.isEmpty() || !fi.isFile() || !fi.isWritable()) {
        QString initial = path.isEmpty() ? doc->Title() : path;
        QString chosen = fileSaveDialog ? fileSaveDialog(initial) : QString();
        // Cancelling and choosing a file that is open in another window both end the save as not
        // done, and so also stop a close that depends on it.
        if (chosen.isEmpty() || OpenElsewhere(doc, chosen)) return false;
        bool ok = OnSaveDocument(doc, chosen);
        if (ok) {
            // The name changes only after a successful write, so a failure keeps the old one. The
            // file exists by then, so SetPathName can store its canonical path, which FindByPath
            // compares with.
            doc->SetPathName(chosen);
            ctx_.AddRecentFile(doc->PathName());
        }
        return ok;
    }
    return OnSaveDocument(doc, path);
}

bool DocumentManager::OpenElsewhere(const CMirelo01Doc* doc, const QString& path) {
    const CMirelo01Doc* other = FindByPath(path);
    // The document's own file is allowed: saving over it is no conflict. For another document's
    // file the user gets a message and the caller must not write.
    if (!other || other == doc) return false;
    ctx_.Messages().Message(StrFormat(Str(S_OPEN_IN_OTHER_WINDOW), other->PathName().toUtf8().constData()),
                            "", MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok);
    return true;
}

bool DocumentManager::Save(CMirelo01Doc* doc) {
    if (!doc) return false;
    // The engine decides from the table and its path whether a plain save will do, whether Save As
    // has to take over, or whether nothing is saved.
    switch (DecidePlainSave(doc->table(), Native(doc->PathName()))) {
        case PlainSaveStep::SaveAs:
            return SaveAs(doc);
        case PlainSaveStep::Refused:
            return false;
        case PlainSaveStep::Write:
            break;
    }
    return DoFileSave(doc);
}

bool DocumentManager::SaveAs(CMirelo01Doc* doc) {
    if (!doc) return false;
    Table& t = doc->table();
    // Checked before the dialog, so the user does not pick a name for a save that cannot begin.
    if (!SaveAsMayStart(t)) return false;
    QString initial = doc->PathName();
    // A table without a file starts at its title, placed in the source's folder if it came from a
    // selection: folder "/data" and title "list2" give "/data/list2".
    if (initial.isEmpty())
        initial = doc->newDocumentFolder.isEmpty() ? doc->Title()
                                                   : QDir(doc->newDocumentFolder).filePath(doc->Title());
    SaveAsChoice choice;
    if (!saveAsDialog || !saveAsDialog(initial, SaveAsFilterIndex(t.SaveFormat()), choice) ||
        choice.path.isEmpty() || OpenElsewhere(doc, choice.path)) {
        emit documentTitleChanged(doc);  // the button shows the current name again
        return false;
    }
    int result;
    // Set for the length of the write alone and cleared before the result is looked at, so no
    // return below can leave it on.
    doc->saveAsFlag = true;
    {
        WaitCursor wait;
        result = mirelo::SaveAs(t, Native(choice.path), t.fileFormat.chars,
                                SaveFormatFromFilterIndex(choice.entry));
    }
    doc->saveAsFlag = false;
    if (result == -1) return false;  // a question was answered with Cancel: nothing changed
    if (result == 0) doc->headerLine = true;
    // The document takes the chosen path whatever the write returned.
    doc->SetPathName(choice.path);
    ctx_.AddRecentFile(doc->PathName());
    // Results other than 0 and -1 reach this point as well: the path has changed, but the document
    // stays modified and the caller gets false.
    if (result == 0) {
        if (CChildFrame* f = FrameOf(doc); f && writeMaximized) writeMaximized(f->isMaximized());
        doc->SetModifiedFlag(false);
    }
    ctx_.UpdateCommands();
    return result == 0;
}

MsgAnswer DocumentManager::AskToSave(CMirelo01Doc* doc) {
    QString name = doc->PathName().isEmpty() ? doc->Title() : doc->PathName();
    std::string text = StrFormat(Str(S_SAVE_CHANGES), name.toUtf8().constData());
    return ctx_.Messages().Message(text, "", MsgIcon::Warning, MsgButtons::YesNoCancel, MsgAnswer::Yes);
}

// Returns true if the document may be closed: it was unmodified, was saved, or the user gave up
// the changes. Cancel and a failed save return false. On Yes it calls DoFileSave directly, without
// the decision made in Save.
bool DocumentManager::SaveModified(CMirelo01Doc* doc) {
    if (!doc || !doc->IsModified()) return true;
    MsgAnswer a = AskToSave(doc);
    if (a == MsgAnswer::Cancel) return false;
    if (a == MsgAnswer::No) return true;
    return DoFileSave(doc);
}

bool DocumentManager::SaveAll() {
    // Asks for one modified document after the other. Cancel or a failed save stops the round;
    // documents saved before that stay saved.
    for (CMirelo01Doc* d : Documents()) {
        if (!d->IsModified()) continue;
        MsgAnswer a = AskToSave(d);
        if (a == MsgAnswer::Cancel) return false;
        if (a == MsgAnswer::Yes && !DoFileSave(d)) return false;
    }
    return true;
}

// ---- closing ----

void DocumentManager::Forget(CChildFrame* frame) {
    // Called from the frame's close event, while the frame and its document still exist, so
    // receivers of documentRemoved can use the pointer. The entry is taken out first, and lookups
    // made by those receivers no longer find the document.
    for (qsizetype i = 0; i < frames_.size(); ++i) {
        if (frames_[i] == frame) {
            frames_.removeAt(i);
            emit documentRemoved(frame->Document());
            break;
        }
    }
    // Runs even if the frame was not listed, so the commands match the windows that are left.
    ctx_.UpdateCommands();
}

// False means that the document is still open or had no window here. The question is put at this
// point, so the frame closes quietly and does not ask a second time.
bool DocumentManager::Close(CMirelo01Doc* doc) {
    CChildFrame* f = FrameOf(doc);
    if (!f) return false;
    if (!SaveModified(doc)) return false;
    f->CloseQuietly();
    return true;
}

bool DocumentManager::CloseAll() {
    // All questions come before the first window closes: a Cancel at the third document leaves all
    // windows open.
    if (!SaveAll()) return false;
    for (CMirelo01Doc* d : Documents())
        if (CChildFrame* f = FrameOf(d)) f->CloseQuietly();
    return true;
}

void DocumentManager::ShowProperties(CMirelo01Doc* doc) {
    // A table that was never saved has no file to describe.
    if (!doc || doc->PathName().isEmpty()) return;
    if (propertiesDialog) propertiesDialog(doc->PathName());
}

// ---- a new table from the selected records ----

CMirelo01Doc* DocumentManager::NewFromSelection(CMirelo01Doc* source) {
    if (!source) return nullptr;
    const Table& src = source->table();
    // Only the last extension is dropped: "list.2.csv" gives "list.2".
    QString sourceName = QFileInfo(source->Title()).completeBaseName();
    auto* doc = new CMirelo01Doc;
    doc->SetTitle(NextUntitled(sourceName));
    QString base = source->PathName().isEmpty() ? source->Title() : source->PathName();
    // Lets Save As begin in the source's folder; a source without a file leaves it empty.
    if (!source->PathName().isEmpty()) doc->newDocumentFolder = QFileInfo(base).absolutePath();
    CChildFrame* frame = CreateFrame(doc);
    CMirelo01View* view = frame->View();
    Table& t = doc->table();
    {
        WaitCursor wait;
        view->BeginBulk();
        CopySelectionInto(src, t);
        view->EndBulk();
    }
    // The copy works on the table directly, so the document has to compare the flag itself and
    // announce a change.
    doc->SyncModified();
    ShowFrame(frame, false);
    // An empty selection gives a table without records, where there is no first cell to select.
    if (t.RecordCount() > 0) t.SelectAndShow(0, 0);
    return doc;
}

// ---- commands ----

void AddDocumentCommands(CommandTable& t) {
    // The document commands carry the Document scope and an onDocument function; CChildFrame
    // checks for both before it runs one on its own document. The window commits the open cell
    // editor first, except for commands the editor handles itself, so these functions work on the
    // stored text.
    t.Add({.id = ID_REOPEN,
           .scope = CommandScope::Document,
           .text = "Re-Open",
           .keys = nullptr,
           .icon = nullptr,
           .prompt = "Read the file of the table again",
           .onDocument = [](DocumentManager& d, CMirelo01Doc& doc) { d.ReOpen(&doc); }});
    t.Add({.id = ID_REOPEN_WITH_FORMAT,
           .scope = CommandScope::Document,
           .text = "Re-Open with Format...",
           .keys = nullptr,
           .icon = nullptr,
           .prompt = "Read the file of the table again in a format you choose",
           .onDocument = [](DocumentManager& d, CMirelo01Doc& doc) { d.ReOpenWithFormat(&doc); }});
    t.Add({.id = ID_FILE_SAVE,
           .scope = CommandScope::Document,
           .text = "&Save\tCtrl+S",
           .keys = "Ctrl+S",
           .icon = "save",
           .prompt = "Save the active table",
           .onDocument = [](DocumentManager& d, CMirelo01Doc& doc) { d.Save(&doc); }});
    t.Add({.id = ID_FILE_SAVE_AS,
           .scope = CommandScope::Document,
           .text = "Save &As...",
           .keys = nullptr,
           .icon = nullptr,
           .prompt = "Save the active table under a new name",
           .onDocument = [](DocumentManager& d, CMirelo01Doc& doc) { d.SaveAs(&doc); }});
    t.Add({.id = ID_PROPERTIES,
           .scope = CommandScope::Document,
           .text = "Properties...",
           .keys = nullptr,
           .icon = nullptr,
           .prompt = "Properties of the file",
           .onDocument = [](DocumentManager& d, CMirelo01Doc& doc) { d.ShowProperties(&doc); }});
    t.Add({.id = ID_NEW_FROM_SELECTION,
           .scope = CommandScope::Document,
           .text = "New Document from Selection",
           .keys = nullptr,
           .icon = nullptr,
           .prompt = "Start a new table from the selected records",
           .onDocument = [](DocumentManager& d, CMirelo01Doc& doc) { d.NewFromSelection(&doc); }});
}
