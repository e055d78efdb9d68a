/*
 * Edits a copy of the print colours held in state_. A colour button sends its slot to Choose,
 * which asks the chooser for a colour and writes the answer into the copy, while the Default
 * button resets the whole copy. Both then call UpdateSamples, which passes the row colours to the
 * three sample widgets. The caller reads Colors() once the dialog has been accepted.
 */
#include "gui/print/CColorsDlg.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/print/PrintTexts.h"
#include "gui/print/QtPrintCanvas.h"

using namespace mirelo;
namespace T = printtexts;

// A centred sample text whose own background shows the row's background colour;
// the rest of the control keeps the dialog's.
class ColorSample : public QWidget {
public:
    explicit ColorSample(QWidget* parent) : QWidget(parent) {
        // The minimum follows the font: a sample text 60 pixels wide in a font 16 pixels high asks
        // for 68 by 20.
        setMinimumSize(fontMetrics().horizontalAdvance(Text()) + 8, fontMetrics().height() + 4);
    }
    void SetColors(SampleColors c) {
        colors_ = c;
        update();
    }
    SampleColors Colors() const { return colors_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Measured with the same rectangle and alignment flags as the drawText call below, so the
        // filled background lies right behind the text.
        const QRect r = p.fontMetrics().boundingRect(rect(), Qt::AlignCenter | Qt::TextSingleLine, Text());
        p.fillRect(r, QtPrintCanvas::ToQColor(colors_.background));
        p.setPen(QtPrintCanvas::ToQColor(colors_.text));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, Text());
    }

private:
    static QString Text() { return QString::fromUtf8(T::kSample); }
    SampleColors colors_;
};

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

std::optional<QColor> SystemChooser(const QColor& initial, QWidget* parent) {
    const QColor c = QColorDialog::getColor(initial, parent);
    // QColorDialog returns an invalid colour when the user cancels. The empty result makes Choose
    // leave the slot as it was.
    if (!c.isValid()) return std::nullopt;
    return c;
}

// The slot's enum value is used directly as the index into buttons_, so the slot values must stay
// within 0 to 5.
int SlotIndex(PrintColorSlot s) { return static_cast<int>(s); }

}  // namespace

CColorsDlg::CColorsDlg(const PrintColors& current, QWidget* parent)
    : QDialog(parent), state_(current), chooser_(SystemChooser) {
    setWindowTitle(Q(T::kColors));

    auto* group = new QGroupBox(Q(T::kPrintColors), this);
    auto* grid = new QGridLayout(group);
    struct Row {
        const char* label;
        PrintColorSlot text;
        PrintColorSlot back;
    };
    // The position in this array is both the grid row and the index into samples_. UpdateSamples
    // fills the samples in the same order, and SampleShown indexes them by the ColorsSampleRow
    // value, so all three must agree.
    const Row rows[3] = {{T::kHeader, PrintColorSlot::ForeHead, PrintColorSlot::BackHead},
                         {T::kOddLines, PrintColorSlot::ForeOdd, PrintColorSlot::BackOdd},
                         {T::kEvenLines, PrintColorSlot::ForeEven, PrintColorSlot::BackEven}};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(new QLabel(Q(rows[r].label), group), r, 0);
        auto* text = new QPushButton(Q(T::kText), group);
        auto* back = new QPushButton(Q(T::kColor), group);
        // Push buttons in a QDialog are auto-default. Left so, Enter on a focused colour button
        // would open the chooser instead of confirming with OK.
        for (QPushButton* b : {text, back}) b->setAutoDefault(false);
        buttons_[SlotIndex(rows[r].text)] = text;
        buttons_[SlotIndex(rows[r].back)] = back;
        samples_[r] = new ColorSample(group);
        grid->addWidget(text, r, 1);
        grid->addWidget(back, r, 2);
        grid->addWidget(samples_[r], r, 3);
        // Copied into locals for the lambdas to capture by value, since rows is gone by the time a
        // button is clicked.
        const PrintColorSlot ts = rows[r].text;
        const PrintColorSlot bs = rows[r].back;
        connect(text, &QPushButton::clicked, this, [this, ts] { Choose(ts); });
        connect(back, &QPushButton::clicked, this, [this, bs] { Choose(bs); });
    }
    default_ = new QPushButton(Q(T::kDefault), group);
    default_->setAutoDefault(false);
    grid->addWidget(default_, 3, 3);

    auto* ok = new QPushButton(Q(T::kOk), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(Q(T::kCancel), this);
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(group);
    top->addLayout(buttons);

    // Resets only the working copy, so Cancel still drops the change.
    connect(default_, &QPushButton::clicked, this, [this] {
        state_.Default();
        UpdateSamples();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateSamples();
}

QPushButton* CColorsDlg::colorButton(PrintColorSlot slot) const { return buttons_[SlotIndex(slot)]; }

SampleColors CColorsDlg::SampleShown(ColorsSampleRow row) const {
    return samples_[static_cast<int>(row)]->Colors();
}

void CColorsDlg::Choose(PrintColorSlot slot) {
    // SetChooser accepts an empty function, and calling one would throw std::bad_function_call.
    if (!chooser_) return;
    if (std::optional<QColor> c = chooser_(QtPrintCanvas::ToQColor(state_.Get(slot)), this)) {
        state_.Set(slot, QtPrintCanvas::FromQColor(*c));
        UpdateSamples();
    }
}

void CColorsDlg::UpdateSamples() {
    const ColorsSampleRow rows[3] = {ColorsSampleRow::Header, ColorsSampleRow::OddLines,
                                     ColorsSampleRow::EvenLines};
    for (int r = 0; r < 3; ++r) samples_[r]->SetColors(state_.Sample(rows[r]));
}
