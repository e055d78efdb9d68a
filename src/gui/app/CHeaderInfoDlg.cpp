/*
 * Shows a read-only picture of a table's columns, sorting and format characters. The constructor
 * reads all of it from the table once, in display order, and keeps only the widgets and the
 * summary text, so later changes of the table do not show in an open dialog.
 */
#include "gui/app/CHeaderInfoDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/sort/SortKind.h"
#include "engine/table/Table.h"

using namespace mirelo;

namespace {

// Characters that would be invisible in the summary are named instead.
QString CharName(char c) {
    if (c == 0) return QStringLiteral("(none)");
    if (c == '\t') return QStringLiteral("Tab");
    if (c == ' ') return QStringLiteral("Space");
    return QString(QChar::fromLatin1(c));
}

// A kind without a name shows as its number. SortKindName must not return null, as its first
// character is read here.
QString KindName(int kind) {
    const char* name = SortKindName(kind);
    return *name ? QString::fromUtf8(name) : QString::number(kind);
}

// Every value other than 1 and 2 counts as the standard variant.
const char* VariantName(int v) {
    switch (v) {
        case 1:
            return "Extra (widths and sort keys in the header)";
        case 2:
            return "CSV + CSV1 (companion file)";
        default:
            return "Standard";
    }
}

}  // namespace

CHeaderInfoDlg::CHeaderInfoDlg(const Table& t, const FormatChars& chars, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Header Info"));
    const int n = t.ColumnCount();
    columns_ = new QTableWidget(n, 6, this);
    columns_->setObjectName(QStringLiteral("headerInfoColumns"));
    columns_->setHorizontalHeaderLabels({QStringLiteral("Position"), QStringLiteral("Index"),
                                         QStringLiteral("Name"), QStringLiteral("Width"),
                                         QStringLiteral("Sort key"), QStringLiteral("Kind")});
    columns_->verticalHeader()->hide();
    columns_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int pos = 0; pos < n; ++pos) {
        // Rows follow the display position, while names, widths and sort keys are looked up by
        // column index.
        const int c = t.DisplayToColumnIndex(pos);
        // Key 0 means the table is not sorted by this column. With sort columns 4, 1, 7, column 1
        // gets key 2 and its kind is SortKinds()[1].
        int key = 0;
        for (int k = 0; k < 3; ++k)
            if (t.SortColumns()[static_cast<size_t>(k)] == c) key = k + 1;
        const std::string& name = t.ColumnAt(c).name;
        // Position counts from 1 for the reader, the index from 0 as the table does.
        QStringList cells{QString::number(pos + 1),
                          QString::number(c),
                          QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                          QString::number(t.ColumnAt(c).width),
                          key ? QString::number(key) : QString(),
                          key ? KindName(t.SortKinds()[static_cast<size_t>(key - 1)]) : QString()};
        // The table has one direction flag; it is shown at the first key only.
        if (key == 1)
            cells[4] += t.SortDescending() ? QStringLiteral(" (descending)") : QStringLiteral(" (ascending)");
        for (int col = 0; col < cells.size(); ++col)
            columns_->setItem(pos, col, new QTableWidgetItem(cells[col]));
    }
    columns_->resizeColumnsToContents();
    // One arg() call fills all four places at once, so a '%' used as a delimiter is not taken for
    // a place marker by a later replacement.
    summary_ =
        QStringLiteral("Data delimiter: %1    Header delimiter: %2    Quote character: %3\nSave variant: %4")
            .arg(CharName(chars.delimiter), CharName(chars.headerDelimiter), CharName(chars.quote),
                 QString::fromLatin1(VariantName(t.SaveFormat())));
    auto* label = new QLabel(summary_, this);
    label->setObjectName(QStringLiteral("headerInfoSummary"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(columns_);
    layout->addWidget(label);
    layout->addWidget(buttons);
    resize(560, 360);
}

QString CHeaderInfoDlg::Summary() const { return summary_; }
