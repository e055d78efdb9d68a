#pragma once
// The Delimiters dialog: data delimiter, header delimiter, optional quote character.
#include <QDialog>

#include "engine/base/FormatChars.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CDelimiterDlg : public QDialog {
    Q_OBJECT
public:
    CDelimiterDlg(const mirelo::FormatChars& current, QWidget* parent = nullptr);
    mirelo::FormatChars Result() const;
    bool Valid() const;
    QLineEdit* DataBox() const { return data_; }
    QLineEdit* HeaderBox() const { return header_; }
    QLineEdit* QuoteBox() const { return quote_; }
    QPushButton* OkButton() const { return ok_; }
    QLabel* ProblemLabel() const { return problem_; }  // why OK is off, hidden while it is on

public slots:
    void accept() override;

private:
    void Revalidate();
    QLineEdit* data_;
    QLineEdit* header_;
    QLineEdit* quote_;
    QPushButton* ok_;
    QLabel* problem_;
};
