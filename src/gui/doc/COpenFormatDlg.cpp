/*
 * Lets the user pick format characters, encoding and header line for a file while a preview
 * follows. Each change of an input runs Changed, which checks the characters, switches the OK
 * button and reads the stored sample into a fresh table to fill the preview. The dialog works on
 * that sample alone and uses the path just for its title. SampleOf and Detected are static, so a
 * caller can fetch the sample and work out a preset before the dialog exists; Result gives the
 * choice back afterwards.
 */
#include "gui/doc/COpenFormatDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/app/DelimiterRules.h"
#include "engine/base/Strings.h"
#include "engine/table/CsvSource.h"
#include "engine/table/LoadFile.h"
#include "gui/base/TextCodec.h"

namespace {

// Enough lines for the preview in all but very wide files; detection looks at no more.
constexpr qint64 kSampleBytes = 64 * 1024;

// These words stand in the boxes for characters that cannot be seen there. DelimiterBytes and
// QuoteBytes compare with them before they take a first character; otherwise "Tab" would be read
// as the letter T.
const QString kTab = QStringLiteral("Tab");
const QString kSpace = QStringLiteral("Space");
const QString kNone = QStringLiteral("None");

// The first character of a box as a byte; a character beyond the 8-bit set is
// given as a line break, which the rules refuse.
std::string FirstByte(const QString& t) {
    // An empty box stays an empty string, so the rules can tell it from a character.
    if (t.isEmpty()) return {};
    QChar c = t.at(0);
    // The section sign, code 167, passes as one byte; the euro sign, code 8364, does not fit and
    // becomes the line break.
    if (c.unicode() > 255) return std::string("\n");
    return std::string(1, static_cast<char>(c.unicode()));
}

QString CharName(char c) {
    if (c == '\t') return kTab;
    if (c == ' ') return kSpace;
    return QString(QChar::fromLatin1(c));
}

// Selects a listed entry, or puts the text in the edit field when the list lacks it. The encoding
// box is not editable, so an unlisted encoding changes nothing there and the first entry, UTF-8,
// stays selected.
void SetChoice(QComboBox* box, const QString& text) {
    int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    else
        box->setEditText(text);
}

// A cell of the preview on one line, as the table shows it: a mark where a line
// breaks, a blank for a TAB.
QString OneLine(QString text) {
    // The pair goes first: replaced singly, a CR LF would leave two marks for one line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\u00B6"));
    text.replace(QLatin1Char('\n'), QChar(0x00B6));
    text.replace(QLatin1Char('\r'), QChar(0x00B6));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

mirelo::ReadOptions PreviewOptions(const OpenFormat& f) {
    mirelo::ReadOptions o;
    // The sample is small, so one thread does. Encoding and header line are passed on because the
    // preview must read the records the way the chosen format says.
    o.threads = 1;
    o.encoding = f.encoding.toStdString();
    o.headerLine = f.headerLine;
    return o;
}

}  // namespace

COpenFormatDlg::COpenFormatDlg(const QString& path, const std::string& sample, const OpenFormat& preset,
                               QWidget* parent)
    : QDialog(parent), sample_(sample) {
    setWindowTitle(QStringLiteral("Open with Format - %1").arg(QFileInfo(path).fileName()));
    delimiter_ = new QComboBox(this);
    delimiter_->setObjectName(QStringLiteral("openDelimiter"));
    delimiter_->setEditable(true);
    delimiter_->addItems({QStringLiteral(","), QStringLiteral(";"), kTab, QStringLiteral("|"), kSpace});
    SetChoice(delimiter_, CharName(preset.chars.delimiter));
    quote_ = new QComboBox(this);
    quote_->setObjectName(QStringLiteral("openQuote"));
    quote_->setEditable(true);
    quote_->addItems({QStringLiteral("\""), QStringLiteral("'"), kNone});
    // A quote of 0 means that there is none and is shown as the word; CharName would put a NUL
    // character into the box.
    SetChoice(quote_, preset.chars.quote ? CharName(preset.chars.quote) : kNone);
    headerDelimiter_ = new QLineEdit(QString(QChar::fromLatin1(preset.chars.headerDelimiter)), this);
    headerDelimiter_->setObjectName(QStringLiteral("openHeaderDelimiter"));
    headerDelimiter_->setMaxLength(1);
    headerDelimiter_->setFixedWidth(48);
    encoding_ = new QComboBox(this);
    encoding_->setObjectName(QStringLiteral("openEncoding"));
    encoding_->addItems({QStringLiteral("UTF-8"), QStringLiteral("Windows-1252"), QStringLiteral("UTF-16LE"),
                         QStringLiteral("UTF-16BE")});
    SetChoice(encoding_, preset.encoding);
    headerLine_ = new QCheckBox(QStringLiteral("First line is header"), this);
    headerLine_->setObjectName(QStringLiteral("openHeaderLine"));
    headerLine_->setChecked(preset.headerLine);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Data delimiter"), delimiter_);
    form->addRow(QStringLiteral("Quote character"), quote_);
    form->addRow(QStringLiteral("Header delimiter"), headerDelimiter_);
    form->addRow(QStringLiteral("Text encoding"), encoding_);
    form->addRow(QString(), headerLine_);

    preview_ = new QTableWidget(this);
    preview_->setObjectName(QStringLiteral("openPreview"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->setMinimumSize(560, 260);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("openProblem"));
    problem_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // The characters are checked again here, so the dialog is accepted only with a valid set,
    // whatever raised the signal.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Valid()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Preview of the first records"), this));
    layout->addWidget(preview_, 1);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // Connected only now, because Changed reads every input and writes to the preview, the label
    // and the OK button: all of them must exist and hold their presets. The call at the end fills
    // the first preview.
    connect(delimiter_, &QComboBox::editTextChanged, this, &COpenFormatDlg::Changed);
    connect(quote_, &QComboBox::editTextChanged, this, &COpenFormatDlg::Changed);
    connect(headerDelimiter_, &QLineEdit::textChanged, this, &COpenFormatDlg::Changed);
    connect(encoding_, &QComboBox::currentIndexChanged, this, &COpenFormatDlg::Changed);
    connect(headerLine_, &QCheckBox::toggled, this, &COpenFormatDlg::Changed);
    Changed();
}

// A file that cannot be opened gives the same empty sample as an empty file. A file longer than
// the limit is cut at 65536 bytes, possibly in the middle of a record.
std::string COpenFormatDlg::SampleOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(kSampleBytes).toStdString();
}

OpenFormat COpenFormatDlg::Detected(const std::string& sample, const mirelo::FormatChars& configured,
                                    const QString& defaultEncoding) {
    // Detection is a trial load of the sample into a table that is thrown away. The load notes in
    // the table's fileFormat what it used, and that becomes the preset.
    mirelo::Table t;
    t.fileFormat.encoding = defaultEncoding.toStdString();
    mirelo::CsvSource source;
    source.Assign(sample);
    mirelo::ReadOptions o;
    o.threads = 1;
    o.detect = true;
    OpenFormat f;
    // The configured values stand when the trial load fails. The header line is not detected and
    // keeps its default, true.
    f.chars = configured;
    f.encoding = defaultEncoding;
    if (mirelo::LoadFromSource(t, source, configured, o) > 0) {
        f.chars = t.fileFormat.chars;
        f.encoding = QString::fromStdString(mirelo::FileEncodingName(t.fileFormat));
    }
    return f;
}

std::string COpenFormatDlg::DelimiterBytes() const {
    QString t = delimiter_->currentText();
    if (t == kTab) return "\t";
    if (t == kSpace) return " ";
    return FirstByte(t);
}

std::string COpenFormatDlg::QuoteBytes() const {
    // No bytes means no quote character, both for the word None and for an empty box.
    QString t = quote_->currentText();
    if (t == kNone) return {};
    return FirstByte(t);
}

std::string COpenFormatDlg::HeaderDelimiterBytes() const { return FirstByte(headerDelimiter_->text()); }

bool COpenFormatDlg::Valid() const {
    return mirelo::DelimitersValid(DelimiterBytes(), HeaderDelimiterBytes(), QuoteBytes());
}

OpenFormat COpenFormatDlg::Result() const {
    // With characters that break the rules the result keeps the default ones of OpenFormat, so the
    // characters are the user's own only while Valid holds.
    OpenFormat f;
    if (Valid())
        f.chars = mirelo::DelimitersFromBoxes(DelimiterBytes(), HeaderDelimiterBytes(), QuoteBytes());
    f.encoding = encoding_->currentText();
    f.headerLine = headerLine_->isChecked();
    return f;
}

void COpenFormatDlg::Changed() {
    // The problem is the id of a message string, or 0 when the three characters can be used
    // together.
    int problem = mirelo::DelimiterProblem(DelimiterBytes(), HeaderDelimiterBytes(), QuoteBytes());
    ok_->setEnabled(problem == 0);
    problem_->setText(problem ? QString::fromUtf8(mirelo::Str(problem)) : QString());
    problem_->setVisible(problem != 0);
    // The old preview goes before the early returns below, so a refused or unreadable choice shows
    // an empty grid and not records read in an earlier format. clear() removes cells and headers
    // but keeps the dimensions, which are therefore set to 0 as well.
    preview_->clear();
    preview_->setRowCount(0);
    preview_->setColumnCount(0);
    if (problem) return;
    const OpenFormat f = Result();
    mirelo::Table t;
    mirelo::CsvSource source;
    source.Assign(sample_);
    if (mirelo::LoadFromSource(t, source, f.chars, PreviewOptions(f)) <= 0) return;
    // UTF-16 is held as UTF-8 inside.
    const TextCodec codec = TextCodec::FromName(QString::fromStdString(t.fileFormat.encoding));
    const int columns = t.ColumnCount();
    // A sample with 500 records shows kPreviewRecords = 20 rows, one with 3 records shows 3.
    const int rows = std::min(t.RecordCount(), kPreviewRecords);
    preview_->setColumnCount(columns);
    preview_->setRowCount(rows);
    QStringList names;
    for (int c = 0; c < columns; ++c) names << codec.Decode(t.ColumnAt(c).name);
    preview_->setHorizontalHeaderLabels(names);
    for (int r = 0; r < rows; ++r) {
        const auto& record = t.RecordAt(r);
        for (int c = 0; c < columns; ++c)
            preview_->setItem(
                r, c, new QTableWidgetItem(OneLine(codec.Decode(record.Field(static_cast<size_t>(c))))));
    }
}
