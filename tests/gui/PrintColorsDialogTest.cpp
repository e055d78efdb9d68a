// The Colors dialog: chosen colours go into the working copy and the samples,
// Default resets them, and only OK reaches the program's colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/base/ProgramState.h"
#include "gui/print/CColorsDlg.h"
#include "gui/print/PrintCommands.h"

using namespace mirelo;

namespace {

// Exercises CColorsDlg on its own and through ShowColors. Both tests start from this palette,
// whose six colours all differ, so a button tied to the wrong slot shows up. The first test puts a
// lambda in place of the colour chooser and clicks each slot's button; the second presses Default,
// then runs the modal command twice on a ProgramState and checks the stored palette and the number
// of callbacks.
PrintColors Custom() {
    PrintColors c;
    c.backHead = 0x112233;
    c.foreHead = 0x445566;
    c.backOdd = 0x778899;
    c.foreOdd = 0xAABBCC;
    c.backEven = 0xDDEEFF;
    c.foreEven = 0x010203;
    return c;
}

}  // namespace

TEST(PrintColorsDialogTest, ButtonsChangeTheirOwnColourAndSample) {
    CColorsDlg dlg(Custom());
    QColor offered;
    // The chooser lambda captures this by reference, so assigning it between clicks decides what
    // the next click gets; an empty value means the user cancelled.
    std::optional<QColor> answer = QColor(255, 0, 0);
    dlg.SetChooser([&](const QColor& initial, QWidget*) {
        offered = initial;
        return answer;
    });
    const struct {
        PrintColorSlot slot;
        ColorsSampleRow row;
        bool text;
    } buttons[] = {
        {PrintColorSlot::ForeHead, ColorsSampleRow::Header, true},
        {PrintColorSlot::BackHead, ColorsSampleRow::Header, false},
        {PrintColorSlot::ForeOdd, ColorsSampleRow::OddLines, true},
        {PrintColorSlot::BackOdd, ColorsSampleRow::OddLines, false},
        {PrintColorSlot::ForeEven, ColorsSampleRow::EvenLines, true},
        {PrintColorSlot::BackEven, ColorsSampleRow::EvenLines, false},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(PrintColorSettingName(b.slot));
        // Read from a fresh Custom(), not from the dialog, so a slot changed by an earlier
        // button's click fails here.
        const uint32_t before = PrintColorAt(Custom(), b.slot);
        answer = std::nullopt;  // the chooser cancelled
        QTest::mouseClick(dlg.colorButton(b.slot), Qt::LeftButton);
        EXPECT_EQ(PrintColorAt(dlg.Colors(), b.slot), before);
        // The chooser opens at the working colour (0x00BBGGRR).
        EXPECT_EQ(offered, QColor(before & 0xFF, (before >> 8) & 0xFF, (before >> 16) & 0xFF));

        answer = QColor(255, 0, 0);
        QTest::mouseClick(dlg.colorButton(b.slot), Qt::LeftButton);
        // Red sits in the low byte, so QColor(255, 0, 0) becomes 0x0000FF.
        EXPECT_EQ(PrintColorAt(dlg.Colors(), b.slot), 0x0000FFu);
        const SampleColors s = dlg.SampleShown(b.row);
        EXPECT_EQ(b.text ? s.text : s.background, 0x0000FFu);
    }
}

TEST(PrintColorsDialogTest, DefaultResetsTheWorkingCopyAndOnlyOkKeepsIt) {
    {
        CColorsDlg dlg(Custom());
        QTest::mouseClick(dlg.defaultButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.Colors(), DefaultPrintColors());
        EXPECT_EQ(dlg.SampleShown(ColorsSampleRow::OddLines).background, 0xE6E6E6u);
        EXPECT_EQ(dlg.SampleShown(ColorsSampleRow::Header).text, 0u);
    }

    // The command: Default then Cancel changes nothing; Default then OK sets
    // the defaults and tells the frame.
    ProgramState program;
    program.printColors = Custom();
    int told = 0;
    program.printColorsChanged = [&told](const PrintColors& c) {
        ++told;
        EXPECT_EQ(c, DefaultPrintColors());
    };
    // Cancel has to come first: the OK pass overwrites program.printColors, and told runs on from
    // 0 to 1 across both passes.
    for (bool ok : {false, true}) {
        // Queued before ShowColors because that call blocks in the modal dialog; the timer fires
        // inside the dialog's event loop.
        QTimer::singleShot(0, [ok] {
            auto* dlg = qobject_cast<CColorsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->defaultButton()->click();
            if (ok)
                dlg->accept();
            else
                dlg->reject();
        });
        ShowColors(program, nullptr);
        EXPECT_EQ(program.printColors, ok ? DefaultPrintColors() : Custom());
        EXPECT_EQ(told, ok ? 1 : 0);
    }
}
