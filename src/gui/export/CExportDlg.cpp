/*
 * Builds the export dialog over the caller's ExportSettings and writes the answers back into them.
 * The constructor fills the controls from the settings. A click on Export then runs OnExport,
 * which checks and stores the options, asks for a file, and only with a path in hand stores the
 * path, the ticked fields and the record choice and accepts. The delimiter, quote and encoding are
 * therefore already in the settings when the save dialog is cancelled, while the other fields are
 * still untouched.
 */
#include "gui/export/CExportDlg.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/base/Strings.h"
#include "engine/export/ExportFormats.h"
#include "gui/base/NameFilters.h"
#include "gui/base/TextCodec.h"
#include "gui/export/CSelListBox.h"
#include "gui/export/FileTypeFilters.h"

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
constexpr const char* kOptions = "Options";
constexpr const char* kTab = "Tab";
constexpr const char* kNoQuote = "None";
constexpr const char* kAsTable = "As the table (%1)";

// "Delimiter (CSV, TAB)": an option and the formats it serves, from the format table.
QString OptionLabel(const char* option, bool mirelo::ExportFormat::*applies) {
    // The member pointer picks which flag of a format to test, so one function can label every
    // option row and the list follows the format table.
    QStringList exts;
    for (const mirelo::ExportFormat& f : mirelo::ExportFormats())
        if (f.*applies) exts.push_back(Q(f.extension));
    return QStringLiteral("%1 (%2)").arg(Q(option), exts.join(QStringLiteral(", ")));
}

QString CharText(char c, const char* none) {
    // Zero stands for no character and is shown as the caller's word. CharFrom reads back what
    // this shows, so the two must change together.
    if (c == 0) return Q(none);
    if (c == '\t') return Q(kTab);
    return QString(QLatin1Char(c));
}

// One ASCII character, "Tab" or the `none` word; false for anything else.
bool CharFrom(const QString& text, const char* none, char& out) {
    // A null `none` means that the absence of a character is no valid answer, as for the
    // delimiter.
    if (none && text.compare(Q(none), Qt::CaseInsensitive) == 0) {
        out = 0;
        return true;
    }
    if (text.compare(Q(kTab), Qt::CaseInsensitive) == 0 || text == QLatin1String("\\t")) {
        out = '\t';
        return true;
    }
    // Control characters and anything outside ASCII are refused, leaving `out` as it was: ";"
    // gives 59, while "é" (0xE9) or ";;" gives false.
    if (text.size() != 1 || text[0].unicode() >= 0x80 || text[0].unicode() < 0x20) return false;
    out = static_cast<char>(text[0].unicode());
    return true;
}

}  // namespace

// Only a reference to `settings` is kept, so the caller's object must outlive the dialog. The
// table and codec are used just here, to fill the list.
CExportDlg::CExportDlg(ExportSettings& settings, const Table& table, const TextCodec& codec,
                       const QString& initialFileName, QWidget* parent, const QString& tableEncoding)
    : QDialog(parent), settings_(settings), initialFileName_(initialFileName) {
    setWindowTitle(Q(Str(S_EXPORT)));

    list_ = new CSelListBox(this);
    list_->setMinimumSize(280, 230);
    list_->SetColumns(table, settings_.columnFlags, codec);

    export_ = new QPushButton(Q(kExport), this);
    export_->setDefault(true);
    auto* cancel = new QPushButton(Q(kCancel), this);
    // Push buttons in a dialog are auto-default unless told otherwise. Turning that off here and
    // for All and None keeps Enter on Export when one of them has the focus.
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
    // Sharing the group box as parent makes the two radio buttons exclude each other.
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
    auto* options = new QGroupBox(Q(kOptions), this);
    delimiter_ = new QComboBox(options);
    delimiter_->setEditable(true);
    delimiter_->addItems({QStringLiteral(";"), QStringLiteral(","), Q(kTab), QStringLiteral("|")});
    // The box is editable, so a remembered character that is not among the offered ones still
    // shows.
    delimiter_->setCurrentText(CharText(settings_.delimiter, kNoQuote));
    quote_ = new QComboBox(options);
    quote_->setEditable(true);
    quote_->addItems({QStringLiteral("\""), QStringLiteral("'"), Q(kNoQuote)});
    quote_->setCurrentText(CharText(settings_.quote, kNoQuote));
    encoding_ = new QComboBox(options);
    // The data, not the label, is what StoreOptions saves. This entry carries an empty name, which
    // stands for the table's own encoding.
    encoding_->addItem(Q(kAsTable).arg(tableEncoding), QString());
    for (const char* name : {"UTF-8", "Windows-1252"}) encoding_->addItem(Q(name), Q(name));
    // A remembered name that is not in the list gives -1, and the box falls back to entry 0.
    const int chosen = encoding_->findData(QString::fromStdString(settings_.fileEncoding));
    encoding_->setCurrentIndex(chosen > 0 ? chosen : 0);
    auto* form = new QFormLayout(options);
    form->addRow(OptionLabel("Delimiter", &ExportFormat::delimiterOptions), delimiter_);
    form->addRow(OptionLabel("Quote", &ExportFormat::delimiterOptions), quote_);
    form->addRow(OptionLabel("Encoding", &ExportFormat::encodingOption), encoding_);

    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(options);

    connect(export_, &QPushButton::clicked, this, &CExportDlg::OnExport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(all_, &QPushButton::clicked, list_, &CSelListBox::TickAll);
    connect(none_, &QPushButton::clicked, list_, &CSelListBox::TickNone);
    list_->setFocus();
}

// An empty result covers both a cancelled dialog and a missing name, so the caller has a single
// case to test.
QString CExportDlg::ChooseFile() {
    QFileDialog dlg(this, Q(Str(S_EXPORT)));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The export asks itself before it replaces a file.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const std::vector<FileType> types = ExportFileTypes();
    const QStringList filters = NameFilters(types);
    SetNameFilters(dlg, filters);
    if (!filters.isEmpty()) dlg.selectNameFilter(filters.first());
    if (!initialFileName_.isEmpty()) dlg.selectFile(initialFileName_);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    QString path = dlg.selectedFiles().first();
    if (path.isEmpty()) return {};
    // A name typed without an extension takes the chosen type's.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) {
        // Only the file name is searched for a dot, not its folders, and any dot counts:
        // "sales.2024" stays as typed, while "sales" with the type "*.X" becomes "sales.X". The
        // type for all files has no extension and adds nothing.
        const FileType* t = ChosenType(types, dlg.selectedNameFilter());
        if (t && !t->extension.isEmpty()) path += QLatin1Char('.') + t->extension;
    }
    return path;
}

bool CExportDlg::StoreOptions() {
    // The checks run on a copy, so a refused entry leaves the settings as they were.
    ExportSettings s = settings_;
    // An unreadable delimiter becomes 0, which leaves the verdict and its wording to
    // ExportOptionsProblem.
    if (!CharFrom(delimiter_->currentText(), nullptr, s.delimiter)) s.delimiter = 0;
    bool quoteOk = CharFrom(quote_->currentText(), kNoQuote, s.quote);
    const char* problem = ExportOptionsProblem(s);
    // After a failed read s.quote still holds the earlier character, so ExportOptionsProblem
    // cannot notice the bad entry. It is reported here, after any other problem.
    if (!problem && !quoteOk) problem = Str(S_EXPORT_BAD_QUOTE);
    if (problem) {
        QMessageBox::warning(this, Q(Str(S_EXPORT)), Q(problem));
        return false;
    }
    s.fileEncoding = encoding_->currentData().toString().toStdString();
    settings_.delimiter = s.delimiter;
    settings_.quote = s.quote;
    settings_.fileEncoding = s.fileEncoding;
    return true;
}

// The options come first, so a bad delimiter or quote is reported before the user picks a file.
// Each early return leaves the dialog open.
void CExportDlg::OnExport() {
    if (!StoreOptions()) return;
    const QString path = ChooseFile();
    if (path.isEmpty()) return;
    // The path is kept as bytes in the file system's encoding, so readers must turn it back with
    // QFile::decodeName.
    SetExportPath(settings_, QFile::encodeName(path).toStdString());
    list_->StoreTicks(settings_.columnFlags);
    settings_.exportSelectedOnly = selectedRecords_->isChecked();
    accept();
}
