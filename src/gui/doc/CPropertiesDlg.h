#pragma once
// The file properties of a document: path, size, dates and permissions.
#include <QDialog>

class QFormLayout;

class CPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPropertiesDlg(const QString& path, QWidget* parent = nullptr);
    // The value shown for a label ("Path", "Size", ...), for tests.
    QString Value(const QString& label) const;

    static QString PermissionText(const QString& path);
    static QString SizeText(qint64 bytes);

private:
    void AddRow(const QString& label, const QString& value);
    QFormLayout* form_;
};
