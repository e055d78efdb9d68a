#pragma once
// The confirm dialog of a replace run: the whole record, one read-only line per
// column in display order, with the occurrence to replace selected. ReplaceConfirmer
// is the engine's confirm interface over it.
#include <QDialog>
#include <QPoint>
#include <vector>

#include "engine/search/ReplaceConfirm.h"

class CMirelo01View;
class ProgramState;
class QLabel;
class QLineEdit;

class CReplaceConfirmDlg : public QDialog {
    Q_OBJECT
public:
    CReplaceConfirmDlg(CMirelo01View& view, const mirelo::ConfirmRequest& request, QWidget* parent = nullptr);

    mirelo::ConfirmAnswer answer() const { return answer_; }
    // The box of the field being replaced and the label beside it.
    QLineEdit* currentField() const { return current_; }
    QLabel* currentLabel() const { return currentLabel_; }
    const std::vector<QLineEdit*>& fields() const { return fields_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    ProgramState& program_;  // keeps where the dialog was last closed
    mirelo::ConfirmAnswer answer_ = mirelo::ConfirmAnswer::Cancel;
    std::vector<QLineEdit*> fields_;
    QLineEdit* current_ = nullptr;
    QLabel* currentLabel_ = nullptr;
};

class ReplaceConfirmer : public mirelo::IReplaceConfirm {
public:
    explicit ReplaceConfirmer(CMirelo01View& view) : view_(view) {}
    mirelo::ConfirmAnswer Confirm(const mirelo::ConfirmRequest& request) override;

private:
    CMirelo01View& view_;
};
