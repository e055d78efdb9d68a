#include "export/CExportDlg.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/Strings.h"
#include "export/CSelListBox.h"
#include "export/FileTypeFilters.h"
#include "view/TextCodec.h"

using namespace mirelo;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

constexpr const char* kExport = "Export";
constexpr const char* kCancel = "Cancel";
constexpr const char* kFields = "Fields";
constexpr const char* kAll = "All";
constexpr const char* kNone = "None";
constexpr const char* kRecords = "Records";
constexpr const char* kSelected = "Selected";

}  // namespace

CExportDlg::CExportDlg(ExportSettings& settings, const Table& table, const TextCodec& codec,
                       const QString& initialFileName, QWidget* parent)
    : QDialog(parent), settings_(settings), initialFileName_(initialFileName) {
    setWindowTitle(Q(Str(S_EXPORT)));

    list_ = new CSelListBox(this);
    list_->setMinimumSize(280, 230);
    list_->SetColumns(table, settings_.columnFlags, codec);

    export_ = new QPushButton(Q(kExport), this);
    export_->setDefault(true);
    auto* cancel = new QPushButton(Q(kCancel), this);
    cancel->setAutoDefault(false);

    auto* fields = new QGroupBox(Q(kFields), this);
    all_ = new QPushButton(Q(kAll), fields);
    none_ = new QPushButton(Q(kNone), fields);
    auto* fieldsCol = new QVBoxLayout(fields);
    for (QPushButton* b : {all_, none_}) {
        b->setAutoDefault(false);
        fieldsCol->addWidget(b);
    }

    auto* records = new QGroupBox(Q(kRecords), this);
    allRecords_ = new QRadioButton(Q(kAll), records);
    selectedRecords_ = new QRadioButton(Q(kSelected), records);
    auto* recordsCol = new QVBoxLayout(records);
    recordsCol->addWidget(allRecords_);
    recordsCol->addWidget(selectedRecords_);
    (settings_.exportSelectedOnly ? selectedRecords_ : allRecords_)->setChecked(true);

    auto* side = new QVBoxLayout;
    side->addWidget(export_);
    side->addWidget(cancel);
    side->addStretch(1);
    side->addWidget(fields);
    side->addWidget(records);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(side);

    connect(export_, &QPushButton::clicked, this, &CExportDlg::OnExport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(all_, &QPushButton::clicked, list_, &CSelListBox::TickAll);
    connect(none_, &QPushButton::clicked, list_, &CSelListBox::TickNone);
    list_->setFocus();
}

QString CExportDlg::ChooseFile() {
    QFileDialog dlg(this, Q(Str(S_EXPORT)));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The export asks itself before it replaces a file.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const std::vector<FileType> types = FileTypesFrom(Str(S_EXPORT_FILTER));
    const QStringList filters = NameFilters(types);
    dlg.setNameFilters(filters);
    if (!filters.isEmpty()) dlg.selectNameFilter(filters.first());
    if (!initialFileName_.isEmpty()) dlg.selectFile(initialFileName_);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    QString path = dlg.selectedFiles().first();
    if (path.isEmpty()) return {};
    // A name typed without an extension takes the chosen type's.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) {
        const qsizetype t = filters.indexOf(dlg.selectedNameFilter());
        if (t >= 0 && !types[static_cast<size_t>(t)].extension.isEmpty())
            path += QLatin1Char('.') + types[static_cast<size_t>(t)].extension;
    }
    return path;
}

void CExportDlg::OnExport() {
    const QString path = ChooseFile();
    if (path.isEmpty()) return;
    SetExportPath(settings_, QFile::encodeName(path).toStdString());
    list_->StoreTicks(settings_.columnFlags);
    settings_.exportSelectedOnly = selectedRecords_->isChecked();
    accept();
}
