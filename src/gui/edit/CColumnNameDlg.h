#pragma once
// The column name dialog: the title and proposed name of one column operation,
// and the operation itself when OK is pressed with a name.
#include <QDialog>

#include "engine/edit/ColumnNameDialog.h"
#include "gui/base/TextCodec.h"

class QLineEdit;
class QPushButton;

class CColumnNameDlg : public QDialog {
    Q_OBJECT
public:
    CColumnNameDlg(mirelo::Table& table, mirelo::ColumnOp op, int column, const TextCodec& codec,
                   QWidget* parent = nullptr);
    // Set once OK carried out the operation.
    bool done() const { return done_; }
    QLineEdit* edit() const { return edit_; }
    void accept() override;

private:
    mirelo::Table& table_;
    mirelo::ColumnOp op_;
    int column_;
    TextCodec codec_;
    QLineEdit* edit_;
    bool done_ = false;
};

// Runs the dialog modally; its done flag (false when the parent went away meanwhile).
bool RunColumnNameDialog(QWidget* parent, mirelo::Table& table, mirelo::ColumnOp op, int column,
                         const TextCodec& codec);
