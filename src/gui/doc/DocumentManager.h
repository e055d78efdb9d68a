#pragma once
// The life of documents: New, Open (with the helper file beside it), Re-Open, Save,
// Save As, Save All, Close, Close All, Properties and New Document from Selection.
// The frame calls these and listens to the signals for its documents bar.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "engine/base/Messages.h"
#include "gui/base/TableWindow.h"
#include "gui/doc/COpenFormatDlg.h"

class CChildFrame;
class CommandTable;
class CMirelo01Doc;
class CMirelo01View;
class GuiContext;

class DocumentManager : public QObject {
    Q_OBJECT
public:
    explicit DocumentManager(GuiContext& context, QObject* parent = nullptr);
    ~DocumentManager() override;

    CMirelo01Doc* NewDocument();
    // The document of the file, opened now or already open; null when it failed.
    CMirelo01Doc* OpenDocument(const QString& path);
    CMirelo01Doc* ReOpen(CMirelo01Doc* doc);
    // The same with the format the user chose (null: the set characters and detection).
    CMirelo01Doc* OpenDocument(const QString& path, const OpenFormat* format);
    // File > Open with Format: a file, then its format with a preview; the file is
    // read again when it is open already (asking to save first).
    CMirelo01Doc* OpenWithFormat();
    // Re-Open with Format: the active document's file in a format the user chooses.
    CMirelo01Doc* ReOpenWithFormat(CMirelo01Doc* doc);
    bool Save(CMirelo01Doc* doc);    // the Save command
    bool SaveAs(CMirelo01Doc* doc);  // the Save As command with the variant choice
    // The plain save step used by the questions: the path if it is a writable file,
    // else a save dialog; the variant stays.
    bool DoFileSave(CMirelo01Doc* doc);
    bool SaveAll();
    bool Close(CMirelo01Doc* doc);
    bool CloseAll();
    void ShowProperties(CMirelo01Doc* doc);
    CMirelo01Doc* NewFromSelection(CMirelo01Doc* source);
    // "Save changes to %1?" for a modified document: false when the user cancelled
    // or the save failed.
    bool SaveModified(CMirelo01Doc* doc);

    CMirelo01Doc* ActiveDocument() const;
    CChildFrame* FrameOf(const CMirelo01Doc* doc) const;
    CMirelo01View* ViewOf(const CMirelo01Doc* doc) const;
    QList<CMirelo01Doc*> Documents() const;  // in the order they were opened
    CMirelo01Doc* FindByPath(const QString& path) const;

    // The helper file of a table ("X.CSV" -> "X_HELPER.CSV", found without regard
    // to case in the table's folder), or empty when there is none.
    static QString HelperPathFor(const QString& path);
    // The Save As list: "[1]  Standard CSV File (*.csv)" ... "All Files (*.*)", and the
    // open dialog's: "CSV  Files (*.CSV)", "All Files (*.*)" (gui/base/NameFilters.h).
    static QStringList SaveAsFilters();
    static QStringList OpenFilters();

    // The dialogs, replaceable (tests answer them without a window).
    struct SaveAsChoice {
        QString path;
        int entry = 1;  // 1..3 the variants, 4 All Files
    };
    std::function<bool(const QString& initialPath, int preselected, SaveAsChoice& choice)> saveAsDialog;
    std::function<QString(const QString& initialPath)> fileSaveDialog;
    std::function<QStringList()> openDialog;
    // The Open with Format dialog for `path`, preset with `format`; false when cancelled.
    std::function<bool(const QString& path, OpenFormat& format)> formatDialog;
    std::function<void(const QString& path)> propertiesDialog;
    // The setting "Maximized" (by default through the program's context): read when
    // the first document opens, written by a save.
    std::function<bool()> readMaximized;
    std::function<void(bool)> writeMaximized;

    // What the frame needs to open files, make new documents and find the
    // document behind a window.
    DocumentHooks Hooks();
    // Where the views send the commands they do not carry out themselves (the frame).
    std::function<void(int id)> runCommand;

    // Called by a child frame that is closing.
    void Forget(CChildFrame* frame);

    // Whether another program changed the file a document's records borrow from
    // (checked when the program becomes active again, and on a document's
    // activation): tells the user once per change and offers Re-Open.
    void CheckChangedFiles();

signals:
    void documentAdded(CMirelo01Doc* doc);
    void documentRemoved(CMirelo01Doc* doc);
    void documentTitleChanged(CMirelo01Doc* doc);
    void documentActivated(CMirelo01Doc* doc);

private:
    CChildFrame* CreateFrame(CMirelo01Doc* doc);
    void ShowFrame(CChildFrame* frame, bool maximize);
    bool OnSaveDocument(CMirelo01Doc* doc, const QString& path);
    // True (and the user told) when another window holds the file at `path`.
    bool OpenElsewhere(const CMirelo01Doc* doc, const QString& path);
    QString NextUntitled(const QString& base);
    mirelo::MsgAnswer AskToSave(CMirelo01Doc* doc);

    GuiContext& ctx_;
    QList<QPointer<CChildFrame>> frames_;
    QList<const void*> toldChanged_;  // the storage of tables whose change was told
    bool checkingFiles_ = false;
    int untitled_ = 0;
};

// The document's entries in the program's command table: Re-Open, Save, Save As,
// Properties and New Document from Selection, carried out on the active document.
void AddDocumentCommands(CommandTable& table);
