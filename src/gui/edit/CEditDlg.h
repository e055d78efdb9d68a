#pragma once
// The edit record dialog: one labelled smart edit per column in display order
// over the record form, with OK, Cancel, Apply, Sorted, Previous and Next.
#include <QDialog>
#include <vector>

#include "engine/edit/EditRecordForm.h"

class CEditDateTime;
class CMirelo01View;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

class CEditDlg : public QDialog {
    Q_OBJECT
public:
    // recordIndex -1: a new record.
    CEditDlg(CMirelo01View& view, int recordIndex, QWidget* parent = nullptr);

    mirelo::EditRecordForm& form() { return form_; }
    CEditDateTime* field(int j) const { return fields_[static_cast<size_t>(j)]; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    QPushButton* okButton() const { return ok_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QCheckBox* sortedBox() const { return sorted_; }
    QScrollArea* rowsArea() const { return scroll_; }

    void accept() override;
    void Apply();
    void Next();
    void Previous();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Collect();
    void ShowForm();
    void Refresh();

    CMirelo01View& view_;
    mirelo::EditRecordForm form_;
    std::vector<QLabel*> labels_;
    std::vector<CEditDateTime*> fields_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* apply_;
    QPushButton* previous_;
    QPushButton* next_;
    QCheckBox* sorted_;
    QScrollArea* scroll_;
    bool shown_ = false;
};

// Opens the dialog modally on the view's table.
// False when the view went away meanwhile (its document was closed).
bool OpenEditRecordDialog(CMirelo01View& view, int recordIndex);
