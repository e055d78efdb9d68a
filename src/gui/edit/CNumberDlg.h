#pragma once
// The small number dialog: a caption, a label and one edit box with OK and Cancel.
#include <QDialog>
#include <QString>

class QLineEdit;

class CNumberDlg : public QDialog {
    Q_OBJECT
public:
    CNumberDlg(const QString& caption, const QString& label, const QString& initialText,
               QWidget* parent = nullptr);
    QString text() const;
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};
