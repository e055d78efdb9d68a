#include "gui/doc/CChildFrame.h"

#include <QCloseEvent>

#include "gui/base/CommandTable.h"
#include "gui/base/GuiContext.h"
#include "gui/doc/CMirelo01Doc.h"
#include "gui/doc/DocumentManager.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

CChildFrame::CChildFrame(DocumentManager& manager, CMirelo01Doc* doc, CMirelo01View* view)
    : manager_(manager), doc_(doc), view_(view) {
    setAttribute(Qt::WA_DeleteOnClose);
    doc_->setParent(this);
    setWidget(view_);
    connect(doc_, &CMirelo01Doc::titleChanged, this, &CChildFrame::UpdateCaption);
    connect(doc_, &CMirelo01Doc::modifiedChanged, this, [this](bool m) {
        setWindowModified(m);
        // The status bar's mark and the frame's title follow at once, not at the next command.
        view_->context().UpdateCommands();
    });
    UpdateCaption();
}

CChildFrame::~CChildFrame() {
    // The view reads the document's table until it is gone: it goes first.
    QWidget* w = widget();
    setWidget(nullptr);
    delete w;
    delete doc_;
}

void CChildFrame::UpdateCaption() {
    setWindowTitle(doc_->Title() + "[*]");
    setWindowModified(doc_->IsModified());
}

// The command table says whose a command is: the view's go to the view, the document's
// are carried out on this window's document.
bool CChildFrame::Handles(int id) const {
    const Command* c = view_->context().Commands().Find(id);
    if (!c) return false;
    if (c->scope == CommandScope::View) return view_->Handles(id);
    return c->scope == CommandScope::Document && c->onDocument;
}

bool CChildFrame::HandleCommand(int id) {
    const Command* c = view_->context().Commands().Find(id);
    if (!c) return false;
    if (c->scope == CommandScope::View) return view_->HandleCommand(id);
    if (c->scope != CommandScope::Document || !c->onDocument) return false;
    // Save, Close and the other document commands see the typed text stored.
    if (!CMirelo01View::EditorOwnCommand(id)) view_->CommitEditor();
    c->onDocument(manager_, *doc_);
    return true;
}

Table* CChildFrame::TableOf() { return &doc_->table(); }

QString CChildFrame::PathName() const { return doc_->PathName(); }

QString CChildFrame::Title() const { return doc_->Title(); }

bool CChildFrame::IsModified() const { return doc_->IsModified(); }

bool CChildFrame::FieldEditorOpen() const { return view_->EditorOpen(); }

void CChildFrame::CloseQuietly() {
    quiet_ = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* e) {
    if (!quiet_ && !manager_.SaveModified(doc_)) {
        e->ignore();
        return;
    }
    manager_.Forget(this);
    QMdiSubWindow::closeEvent(e);
}
