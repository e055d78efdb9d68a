#include "gui/search/CReplaceConfirmDlg.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>

#include "engine/search/ReplaceSettings.h"
#include "engine/search/text/SearchPatterns.h"
#include "engine/table/Table.h"
#include "gui/base/GuiContext.h"
#include "gui/base/ProgramState.h"
#include "gui/search/SearchViewData.h"
#include "gui/view/CMirelo01View.h"
#include "gui/view/ViewDocument.h"

using namespace mirelo;

namespace {

// A text of any length on one line at most `width` wide: its line breaks shown as
// the cells show them, the rest cut off; the whole text in the tooltip. A match or
// its replacement may be a long note of many lines, which stretched the dialog
// beyond the screen and its buttons out of reach.
QLabel* OneLineLabel(const QString& text, int width, QWidget* parent) {
    QString shown = text.left(4000);  // more than a screen shows; eliding all of a huge text is slow
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\u00B6"));
    shown.replace(QLatin1Char('\n'), QStringLiteral("\u00B6"));
    shown.replace(QLatin1Char('\r'), QStringLiteral("\u00B6"));
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);  // a field's "<b>" is text
    l->setText(l->fontMetrics().elidedText(shown, Qt::ElideRight, width));
    if (l->text() != text) l->setToolTip(text);
    return l;
}

}  // namespace

CReplaceConfirmDlg::CReplaceConfirmDlg(CMirelo01View& view, const ConfirmRequest& request, QWidget* parent)
    : QDialog(parent ? parent : &view), program_(view.context().Program()) {
    const Table& t = request.table;
    const ReplaceSettings& s = request.settings;
    const TextCodec codec = CodecOf(view);
    setWindowTitle(codec.Decode(ConfirmCaption(request.row)));

    // One label column for the texts and the column names, as wide as the widest.
    const QFontMetrics fm(font());
    int labelWidth = qMax(fm.horizontalAdvance(QStringLiteral("Search for:")),
                          fm.horizontalAdvance(QStringLiteral("Replace with:")));
    // An expression's match and its filled-in replacement get lines of their own.
    const bool regex = s.regex && !s.usePattern;
    if (regex)
        labelWidth = qMax(labelWidth, qMax(fm.horizontalAdvance(QStringLiteral("Match:")),
                                           fm.horizontalAdvance(QStringLiteral("Becomes:"))));
    for (int p = 0; p < t.ColumnCount(); ++p)
        labelWidth = qMax(labelWidth, fm.horizontalAdvance(codec.Decode(t.ColumnName(p))));
    labelWidth += 8;
    auto addLine = [&](QGridLayout* grid, int row, const QString& label, QWidget* value) {
        auto* l = new QLabel(label, value->parentWidget());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFixedWidth(labelWidth);
        grid->addWidget(l, row, 0);
        grid->addWidget(value, row, 1);
        return l;
    };
    auto* head = new QGridLayout;
    head->setColumnStretch(1, 1);
    const QScreen* screen = view.screen();
    const int textWidth =
        qMax(200, (screen ? screen->availableGeometry().width() * 2 / 3 : 800) - labelWidth);
    addLine(head, 0, QStringLiteral("Search for:"),
            OneLineLabel(codec.Decode(ConfirmSearchLine(s)), textWidth, this));
    addLine(head, 1, QStringLiteral("Replace with:"),
            OneLineLabel(codec.Decode(s.replacement), textWidth, this));
    if (regex) {
        const Record& r = t.RecordAt(request.row);
        const std::string_view f = static_cast<size_t>(request.column) < r.size()
                                       ? r.Field(static_cast<size_t>(request.column))
                                       : std::string_view();
        const std::string_view match =
            request.start <= f.size() ? f.substr(request.start, request.length) : std::string_view();
        auto* matchLabel = OneLineLabel(codec.Decode(match), textWidth, this);
        matchLabel->setObjectName(QStringLiteral("confirmMatch"));
        auto* becomesLabel = OneLineLabel(codec.Decode(request.becomes), textWidth, this);
        becomesLabel->setObjectName(QStringLiteral("confirmBecomes"));
        addLine(head, 2, QStringLiteral("Match:"), matchLabel);
        addLine(head, 3, QStringLiteral("Becomes:"), becomesLabel);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // The record's lines scroll when there are more than the screen can hold, so the
    // buttons always stay in reach.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lines = new QWidget(scroll);
    auto* grid = new QGridLayout(lines);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);

    const Record& rec = t.RecordAt(request.row);
    for (int p = 0; p < t.ColumnCount(); ++p) {
        const int c = t.DisplayToColumnIndex(p);
        const std::string_view field =
            static_cast<size_t>(c) < rec.size() ? rec.Field(static_cast<size_t>(c)) : std::string_view();
        auto* edit = new QLineEdit(codec.Decode(field), lines);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->installEventFilter(this);
        QLabel* label = addLine(grid, p, codec.Decode(t.ColumnName(p)), edit);
        fields_.push_back(edit);
        if (c != request.column) continue;
        current_ = edit;
        currentLabel_ = label;
        label->setFrameShape(QFrame::Box);
        // Offsets are bytes of the field; the box counts characters.
        const size_t start = std::min(request.start, field.size());
        const size_t length = std::min(request.length, field.size() - start);
        const int first = static_cast<int>(codec.Decode(field.substr(0, ConfirmFirstVisible(start))).size());
        const int from = static_cast<int>(codec.Decode(field.substr(0, start)).size());
        const int count = static_cast<int>(codec.Decode(field.substr(start, length)).size());
        // To the end first, then back to the start of the visible part: the box
        // scrolls so that this is its first character.
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
        edit->setCursorPosition(first);
        if (count > 0) edit->setSelection(from, count);
    }
    scroll->setWidget(lines);
    const int rowsHeight = lines->sizeHint().height();
    const int room = screen ? screen->availableGeometry().height() * 2 / 3 : 600;
    scroll->setMinimumHeight(qMin(rowsHeight, room));
    if (current_) scroll->ensureWidgetVisible(current_);

    auto* buttons = new QHBoxLayout;
    struct Entry {
        const char* text;
        ConfirmAnswer answer;
    };
    for (Entry e :
         {Entry{"Replace", ConfirmAnswer::Replace}, Entry{"Replace All", ConfirmAnswer::ReplaceAll},
          Entry{"Skip", ConfirmAnswer::Skip}, Entry{"Skip Field", ConfirmAnswer::SkipField},
          Entry{"Skip Record", ConfirmAnswer::SkipRecord}, Entry{"Cancel", ConfirmAnswer::Cancel}}) {
        auto* b = new QPushButton(QString::fromLatin1(e.text), this);
        b->setObjectName(QString::fromLatin1(e.text));
        if (e.answer == ConfirmAnswer::Replace) b->setDefault(true);
        const ConfirmAnswer a = e.answer;
        connect(b, &QPushButton::clicked, this, [this, a] {
            answer_ = a;
            done(a == ConfirmAnswer::Cancel ? QDialog::Rejected : QDialog::Accepted);
        });
        buttons->addWidget(b);
    }
    auto* top = new QVBoxLayout(this);
    top->addLayout(head);
    top->addWidget(line);
    top->addWidget(scroll, 1);
    top->addLayout(buttons);
    // A line box draws its selection only while it has the focus: the box of the
    // occurrence takes it (read-only; Enter still presses Replace).
    if (current_) current_->setFocus(Qt::OtherFocusReason);
    if (program_.replaceConfirmAt) {
        // The place of the client area, as stored: moving the window before it is shown
        // would place the frame there and let it creep by the title bar each time.
        adjustSize();
        setGeometry(QRect(*program_.replaceConfirmAt, size()));
    }
}

bool CReplaceConfirmDlg::eventFilter(QObject* watched, QEvent* e) {
    // The field boxes only show: a click must not move or drop the selection.
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return true;
        default:
            return QDialog::eventFilter(watched, e);
    }
}

void CReplaceConfirmDlg::done(int r) {
    program_.replaceConfirmAt = geometry().topLeft();
    QDialog::done(r);
}

ConfirmAnswer ReplaceConfirmer::Confirm(const ConfirmRequest& request) {
    CReplaceConfirmDlg dlg(view_, request);
    // Closing with the window's button or Esc leaves the answer at Cancel.
    dlg.exec();
    return dlg.answer();
}
