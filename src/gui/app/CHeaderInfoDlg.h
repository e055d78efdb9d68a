#pragma once
// Header Info: the table's columns (display position, column index, name, width,
// sort key and kind), the three format characters and the save variant.
#include <QDialog>

#include "engine/base/FormatChars.h"

class QTableWidget;
namespace mirelo {
class Table;
}

class CHeaderInfoDlg : public QDialog {
    Q_OBJECT
public:
    CHeaderInfoDlg(const mirelo::Table& table, const mirelo::FormatChars& chars, QWidget* parent = nullptr);
    QTableWidget* Columns() const { return columns_; }
    QString Summary() const;

private:
    QTableWidget* columns_;
    QString summary_;
};
