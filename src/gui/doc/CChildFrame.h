#pragma once
// The MDI child window of one document: it holds the document and its one table
// view, shows the title with the modified marker, and asks before it closes.
#include <QMdiSubWindow>
#include <QPointer>

class CMirelo01Doc;
class CMirelo01View;
class DocumentManager;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(DocumentManager& manager, CMirelo01Doc* doc, CMirelo01View* view);
    ~CChildFrame() override;

    CMirelo01Doc* Document() const { return doc_; }
    CMirelo01View* View() const { return view_; }

    // Commands for this document: the view's own first, then the document's.
    bool HandleCommand(int id);
    bool Handles(int id) const;
    bool FieldEditorOpen() const;

    // Closes without asking (the question was answered already, or the load failed).
    void CloseQuietly();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void UpdateCaption();

    DocumentManager& manager_;
    CMirelo01Doc* doc_;
    CMirelo01View* view_;
    bool quiet_ = false;
};
