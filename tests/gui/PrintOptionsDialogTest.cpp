// The Print Options dialog driven like a user: it opens from the engine's form,
// follows the enabling rule and hands back what was clicked and typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "ViewFakeContext.h"
#include "engine/table/Table.h"
#include "gui/print/PrintCommands.h"
#include "gui/print/PrintFieldList.h"
#include "gui/print/PrintOptionsDialog.h"
#include "gui/print/ViewPrintState.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

namespace {

// Drives PrintOptionsDialog through the form that carries its data: OpenPrintOptionsForm fills it
// from the table and options, the dialog edits it, and StorePrintOptionsForm writes it back. The
// fixture moves the last column to the front and leaves Town unmarked, so a mix-up between
// creation and display order shows in the list. The last test goes through ShowPrintOptions on a
// real view instead, with the dialog answered from a timer.
class PrintOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.CreateColumns({"Name", "Town", "Code", "Caf\xC3\xA9"});
        table.MoveColumn(3, 0);  // display order: Café, Name, Town, Code
        {
            // Flags are indexed by display position, so this has to follow the move: Town was
            // created at index 1 but now stands at 2.
            ColumnFlags f_ = table.PrintColumnFlags();
            f_[2] = false;
            table.SetPrintColumnFlags(f_);
        }  // Town
    }
    // Clicks an item of the list as the user would.
    static void ClickItem(PrintFieldList* list, int row) {
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list widget. The row must be scrolled into view for its centre to be hit.
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    // On the box or the circle itself: a wide button only takes clicks on its
    // indicator and text.
    static void ClickButton(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    Table table;
    PrintOptions options;
};

TEST_F(PrintOptionsDialogTest, OpensWithTheColumnsInDisplayOrderAndTheOptions) {
    options.printLineNumbers = true;
    options.printMarginTop = -1;
    PrintOptionsDialog dlg(OpenPrintOptionsForm(table, options), TextCodec());
    PrintFieldList* list = dlg.fieldList();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Town"));
    EXPECT_EQ(list->Selection(), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(dlg.singleRecordBox()->isChecked());
    EXPECT_TRUE(dlg.lineNumbersBox()->isChecked());
    EXPECT_TRUE(dlg.dateBox()->isChecked());
    EXPECT_FALSE(dlg.vertSeparatorsBox()->isChecked());
    EXPECT_TRUE(dlg.outlineButton(kOutlineFilled)->isChecked());
    EXPECT_EQ(dlg.marginEdit(kMarginTop)->text(), QStringLiteral("-1"));
    // Left, bottom and right were not set above, so they show the PrintOptions defaults 4, 2 and
    // 4.
    EXPECT_EQ(dlg.marginEdit(kMarginLeft)->text(), QStringLiteral("4"));
    EXPECT_EQ(dlg.marginEdit(kMarginBottom)->text(), QStringLiteral("2"));
    EXPECT_EQ(dlg.marginEdit(kMarginRight)->text(), QStringLiteral("4"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Print Options"));
}

TEST_F(PrintOptionsDialogTest, ClicksAndTypedMarginsComeBackThroughTheForm) {
    // Kept for comparison: storing the form may change the table's print flags but not its export
    // flags.
    const auto exportBefore = table.ExportColumnFlags();
    PrintOptionsDialog dlg(OpenPrintOptionsForm(table, options), TextCodec());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ClickItem(dlg.fieldList(), 0);  // Café off
    ClickItem(dlg.fieldList(), 2);  // Town on
    ClickButton(dlg.dateBox());
    ClickButton(dlg.outlineButton(kOutlineLines));
    const struct {
        PrintMargin m;
        const char* typed;
    } margins[] = {{kMarginTop, "-1"}, {kMarginLeft, "abc"}, {kMarginBottom, " 7 "}, {kMarginRight, "3x"}};
    for (const auto& t : margins) {
        // Typed keys are inserted into the existing text, so the old margin has to go first.
        dlg.marginEdit(t.m)->clear();
        QTest::keyClicks(dlg.marginEdit(t.m), QString::fromUtf8(t.typed));
    }

    StorePrintOptionsForm(dlg.Form(), table, options);
    // Rows 0 and 2 were clicked and have flipped; rows 1 and 3 keep the marks they opened with.
    EXPECT_FALSE(table.PrintColumnFlags()[0]);
    EXPECT_TRUE(table.PrintColumnFlags()[1]);
    EXPECT_TRUE(table.PrintColumnFlags()[2]);
    EXPECT_TRUE(table.PrintColumnFlags()[3]);
    EXPECT_EQ(table.ExportColumnFlags(), exportBefore);
    EXPECT_FALSE(options.printDate);
    EXPECT_EQ(options.printOutline, kOutlineLines);
    // A margin counts only if the whole text is a number once outer blanks are dropped: "-1" gives
    // -1 and " 7 " gives 7, but "abc" and "3x" both give 0, not 3 for the latter.
    EXPECT_EQ(options.printMarginTop, -1);
    EXPECT_EQ(options.printMarginLeft, 0);
    EXPECT_EQ(options.printMarginBottom, 7);
    EXPECT_EQ(options.printMarginRight, 0);

    QTest::mouseClick(dlg.noneButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.Form().checked, (std::vector<bool>(4, false)));
    QTest::mouseClick(dlg.allButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.Form().checked, (std::vector<bool>(4, true)));
}

TEST_F(PrintOptionsDialogTest, EnablingFollowsSingleRecordAndOutlineKeepingMarks) {
    options.printLineNumbers = true;
    options.printVertSeparators = true;
    options.printOutline = kOutlineLines;
    PrintOptionsDialog dlg(OpenPrintOptionsForm(table, options), TextCodec());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(dlg.lineNumbersBox()->isEnabled());
    EXPECT_FALSE(dlg.vertSeparatorsBox()->isEnabled());  // Lines, table layout

    ClickButton(dlg.outlineButton(kOutlineFilled));
    EXPECT_TRUE(dlg.vertSeparatorsBox()->isEnabled());
    ClickButton(dlg.outlineButton(kOutlineNone));
    EXPECT_FALSE(dlg.vertSeparatorsBox()->isEnabled());

    // Single record disables the line numbers box but leaves its mark, and it enables the
    // separators box even though the outline is None at this point.
    ClickButton(dlg.singleRecordBox());
    EXPECT_FALSE(dlg.lineNumbersBox()->isEnabled());
    EXPECT_TRUE(dlg.lineNumbersBox()->isChecked());
    EXPECT_TRUE(dlg.vertSeparatorsBox()->isEnabled());
    ClickButton(dlg.singleRecordBox());
    EXPECT_TRUE(dlg.lineNumbersBox()->isEnabled());
    EXPECT_TRUE(dlg.lineNumbersBox()->isChecked());
    // The separators mark set at the start has survived each spell of being disabled.
    EXPECT_TRUE(dlg.vertSeparatorsBox()->isChecked());

    int setups = 0;
    dlg.SetPrinterSetup([&setups] { ++setups; });
    QTest::mouseClick(dlg.printerSetupButton(), Qt::LeftButton);
    EXPECT_EQ(setups, 1);
    // Printer setup runs its callback without closing the dialog.
    EXPECT_TRUE(dlg.isVisible());
}

// The command on a real view: OK stores into the view's options and the
// table's print flags, Cancel stores nothing, and the options go with the view.
TEST_F(PrintOptionsDialogTest, CommandStoresOnOkOnlyAndOptionsLiveWithTheView) {
    FakeGuiContext ctx;
    auto view = std::make_unique<CMirelo01View>(ctx, table);
    // Call this before ShowPrintOptions, which blocks until the dialog closes. The inner lambda
    // copies ok and top because it runs after this one has returned; top must point to text that
    // lives that long, as the literals below do.
    auto answer = [](bool ok, const char* top) {
        QTimer::singleShot(0, [ok, top] {
            auto* dlg = qobject_cast<PrintOptionsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->marginEdit(kMarginTop)->setText(QString::fromUtf8(top));
            dlg->fieldList()->ClearAllItems();
            if (ok)
                dlg->accept();
            else
                dlg->reject();
        });
    };
    answer(false, "9");
    ShowPrintOptions(*view);
    // The cancelled dialog had 9 typed and its list cleared, yet the margin is still the default 2
    // and the first column is still marked.
    EXPECT_EQ(PrintStateFor(*view).options.printMarginTop, 2);
    EXPECT_TRUE(table.PrintColumnFlags()[0]);

    answer(true, "5");
    ShowPrintOptions(*view);
    EXPECT_EQ(PrintStateFor(*view).options.printMarginTop, 5);
    EXPECT_FALSE(table.PrintColumnFlags()[0]);

    // The options are the view's own: another view of the same table starts afresh.
    CMirelo01View other(ctx, table);
    // Only the options are per view. The print flags sit in the table, so views of the same table
    // share them.
    EXPECT_EQ(PrintStateFor(other).options.printMarginTop, PrintOptions{}.printMarginTop);
    EXPECT_NE(PrintStateFor(other).options.printMarginTop, 5);
}

}  // namespace
