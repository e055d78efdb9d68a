#include "doc/CChildFrame.h"

#include <QCloseEvent>

#include "app/CommandIds.h"
#include "doc/CMirelo01Doc.h"
#include "doc/DocumentManager.h"
#include "view/CMirelo01View.h"

using namespace mirelo;

CChildFrame::CChildFrame(DocumentManager& manager, CMirelo01Doc* doc, CMirelo01View* view)
    : manager_(manager), doc_(doc), view_(view) {
    setAttribute(Qt::WA_DeleteOnClose);
    doc_->setParent(this);
    setWidget(view_);
    connect(doc_, &CMirelo01Doc::titleChanged, this, &CChildFrame::UpdateCaption);
    connect(doc_, &CMirelo01Doc::modifiedChanged, this, [this](bool m) { setWindowModified(m); });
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

bool CChildFrame::Handles(int id) const {
    if (view_->Handles(id)) return true;
    switch (id) {
    case ID_REOPEN:
    case ID_PROPERTIES:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_CLOSE:
    case ID_NEW_FROM_SELECTION:
        return true;
    default:
        return false;
    }
}

bool CChildFrame::HandleCommand(int id) {
    if (view_->HandleCommand(id)) return true;
    return manager_.HandleDocumentCommand(doc_, id);
}

Table* CChildFrame::TableOf() { return &doc_->table(); }

QString CChildFrame::PathName() const { return doc_->PathName(); }

QString CChildFrame::Title() const { return doc_->Title(); }

bool CChildFrame::IsModified() const { return doc_->IsModified(); }

bool CChildFrame::FieldEditorOpen() const {
    return view_->EditorOpen();
}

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
