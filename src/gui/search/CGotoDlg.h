#pragma once
// The number dialog ("Go to record"); other callers may give it their own caption,
// label and initial text. On OK it keeps the text and its value.
#include <QDialog>

class QLineEdit;

class CGotoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGotoDlg(QWidget* parent, const QString& caption = QStringLiteral("Go to record"),
                      const QString& label = QStringLiteral("Number :"), const QString& initial = QString());

    QString text() const;
    // The text as a signed integer, 0 when it is no number.
    int value() const;
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};
