/*
 * Shows what the file system reports about one path as rows of label and value. The constructor
 * reads everything once through QFileInfo, so the values do not follow later changes. AddRow
 * builds each row and names its value label, which is how Value finds it again.
 */
#include "gui/doc/CPropertiesDlg.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

CPropertiesDlg::CPropertiesDlg(const QString& path, QWidget* parent) : QDialog(parent) {
    QFileInfo fi(path);
    setWindowTitle(tr("Properties of %1").arg(fi.fileName()));
    auto* top = new QVBoxLayout(this);
    form_ = new QFormLayout;
    top->addLayout(form_);
    AddRow(tr("Name"), fi.fileName());
    AddRow(tr("Folder"), fi.absolutePath());
    AddRow(tr("Path"), fi.absoluteFilePath());
    // For a missing file the name and path rows remain, and one Size row says that it does not
    // exist.
    if (fi.exists()) {
        AddRow(tr("Size"), SizeText(fi.size()));
        QLocale loc;
        auto when = [&](const QDateTime& t) {
            // Not every file system records each of these times; a missing one comes back invalid.
            return t.isValid() ? loc.toString(t, QLocale::LongFormat) : tr("unknown");
        };
        AddRow(tr("Created"), when(fi.birthTime()));
        AddRow(tr("Modified"), when(fi.lastModified()));
        AddRow(tr("Accessed"), when(fi.lastRead()));
        AddRow(tr("Owner"), fi.owner());
        AddRow(tr("Permissions"), PermissionText(path));
    } else {
        AddRow(tr("Size"), tr("the file does not exist"));
    }
    // The Close button has the reject role, so it arrives as rejected.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    top->addWidget(buttons);
}

void CPropertiesDlg::AddRow(const QString& label, const QString& value) {
    auto* v = new QLabel(value, this);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The name is the label without the colon added below; Value must be asked for exactly this
    // text.
    v->setObjectName(label);
    form_->addRow(label + ":", v);
}

QString CPropertiesDlg::Value(const QString& label) const {
    auto* l = findChild<QLabel*>(label);
    return l ? l->text() : QString();
}

QString CPropertiesDlg::SizeText(qint64 bytes) {
    QLocale loc;
    QString exact = tr("%1 bytes").arg(loc.toString(bytes));
    // 500 gives just "500 bytes"; 2048 gives the short form with the exact count in brackets.
    if (bytes < 1024) return exact;
    return loc.formattedDataSize(bytes) + " (" + exact + ")";
}

QString CPropertiesDlg::PermissionText(const QString& path) {
    QFileInfo fi(path);
    QFile::Permissions p = fi.permissions();
    // Nine places in the Unix order, such as "rw-r--r--" for a file that its owner may write and
    // others may read.
    auto bit = [&](QFile::Permission f, char c) { return (p & f) ? c : '-'; };
    QString s;
    s += bit(QFile::ReadOwner, 'r');
    s += bit(QFile::WriteOwner, 'w');
    s += bit(QFile::ExeOwner, 'x');
    s += bit(QFile::ReadGroup, 'r');
    s += bit(QFile::WriteGroup, 'w');
    s += bit(QFile::ExeGroup, 'x');
    s += bit(QFile::ReadOther, 'r');
    s += bit(QFile::WriteOther, 'w');
    s += bit(QFile::ExeOther, 'x');
    // The words tell what the current user may do, which the nine letters alone do not show.
    QString access =
        fi.isWritable() ? tr("read and write") : (fi.isReadable() ? tr("read only") : tr("no access"));
    return s + "  (" + access + ")";
}
