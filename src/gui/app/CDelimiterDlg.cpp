/*
 * Edits the three format characters in one-character boxes. Every change of a box runs Revalidate,
 * which asks the delimiter rules for a problem number and switches OK and the problem text by it.
 * BoxBytes is the way from a box to the rules, so Valid, Revalidate and Result all judge the same
 * bytes.
 */
#include "gui/app/CDelimiterDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/app/DelimiterRules.h"
#include "engine/base/Strings.h"

namespace {

// A zero character means none is set and shows as an empty box; BoxBytes turns that box back into
// an empty string.
QString CharText(char c) {
    if (c == 0) return {};
    return QString(QChar::fromLatin1(c));
}

// The boxes hold one character of the 8-bit delimiter set.
std::string BoxBytes(const QLineEdit* e) {
    // Latin-1 maps codes 0 to 255 straight to bytes, so this undoes CharText. The euro sign, code
    // 8364, does not fit and becomes a line feed.
    QString t = e->text();
    if (t.isEmpty()) return {};
    QChar c = t.at(0);
    if (c.unicode() > 255) return std::string("\n");  // not a byte: refused by the rules
    return std::string(1, static_cast<char>(c.unicode()));
}

QLineEdit* CharBox(QWidget* parent, const QString& name, char c) {
    auto* e = new QLineEdit(CharText(c), parent);
    e->setObjectName(name);
    e->setMaxLength(1);
    e->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setBold(true);
    f.setPointSize(14);
    e->setFont(f);
    e->setFixedWidth(48);
    return e;
}

}  // namespace

// The boxes get their text before textChanged is connected, so Revalidate cannot run while ok_ and
// problem_ are still unset.
CDelimiterDlg::CDelimiterDlg(const mirelo::FormatChars& current, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Delimiters"));
    data_ = CharBox(this, QStringLiteral("edit1000"), current.delimiter);
    header_ = CharBox(this, QStringLiteral("edit1001"), current.headerDelimiter);
    quote_ = CharBox(this, QStringLiteral("edit1002"), current.quote);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Data delimiter (mandatory)"), data_);
    form->addRow(QStringLiteral("Header delimiter (mandatory)"), header_);
    form->addRow(QStringLiteral("Quote character (optional)"), quote_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDelimiterDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("delimiterProblem"));
    problem_->setWordWrap(true);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    connect(data_, &QLineEdit::textChanged, this, &CDelimiterDlg::Revalidate);
    connect(header_, &QLineEdit::textChanged, this, &CDelimiterDlg::Revalidate);
    // The quote box is checked on OK; checking it as it changes too keeps OK honest.
    connect(quote_, &QLineEdit::textChanged, this, &CDelimiterDlg::Revalidate);
    // The characters passed in may already break a rule, so the first state of OK is worked out
    // too.
    Revalidate();
}

bool CDelimiterDlg::Valid() const {
    return mirelo::DelimitersValid(BoxBytes(data_), BoxBytes(header_), BoxBytes(quote_));
}

// Problem 0 means the characters can be used; any other number is also the string id of the
// message shown.
void CDelimiterDlg::Revalidate() {
    int problem = mirelo::DelimiterProblem(BoxBytes(data_), BoxBytes(header_), BoxBytes(quote_));
    ok_->setEnabled(problem == 0);
    problem_->setText(problem ? QString::fromUtf8(mirelo::Str(problem)) : QString());
    problem_->setVisible(problem != 0);
}

// Reads the boxes as they are now; the characters are known to satisfy the rules only after the
// dialog was accepted.
mirelo::FormatChars CDelimiterDlg::Result() const {
    return mirelo::DelimitersFromBoxes(BoxBytes(data_), BoxBytes(header_), BoxBytes(quote_));
}

// Checks again, since accept() is a public slot and can be called without the OK button.
void CDelimiterDlg::accept() {
    if (!Valid()) return;
    QDialog::accept();
}
