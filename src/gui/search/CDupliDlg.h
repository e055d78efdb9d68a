#pragma once
// "Select duplicated records": the columns to compare (a check list in display
// order) and Case Sensitive. "Select" goes through the engine's rules, which may
// keep the dialog open.
#include <QDialog>

class CMirelo01View;
class QCheckBox;
class QListWidget;

class CDupliDlg : public QDialog {
    Q_OBJECT
public:
    CDupliDlg(CMirelo01View& view, bool& duplicateCaseSensitive, QWidget* parent = nullptr);

    QListWidget* fieldList() const { return list_; }
    QCheckBox* caseBox() const { return case_; }
    void SetAll(bool on);
    void OnSelect();

private:
    CMirelo01View& view_;
    bool& caseSensitive_;
    QListWidget* list_;
    QCheckBox* case_;
};
