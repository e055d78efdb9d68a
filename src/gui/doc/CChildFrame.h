#pragma once
// The MDI child window of one document: it holds the document and its one table
// view, shows the title with the modified marker, and asks before it closes.
#include <QMdiSubWindow>

#include "gui/base/TableWindow.h"

class CMirelo01Doc;
class CMirelo01View;
class DocumentManager;

class CChildFrame : public QMdiSubWindow, public ITableWindow {
    Q_OBJECT
public:
    CChildFrame(DocumentManager& manager, CMirelo01Doc* doc, CMirelo01View* view);
    ~CChildFrame() override;

    CMirelo01Doc* Document() const { return doc_; }
    CMirelo01View* View() const { return view_; }

    // ITableWindow. Commands go to the view or the document, as the command table says.
    mirelo::Table* TableOf() override;
    bool HandleCommand(int id) override;
    bool Handles(int id) const override;
    bool FieldEditorOpen() const override;
    QString PathName() const override;
    QString Title() const override;
    bool IsModified() const override;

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
