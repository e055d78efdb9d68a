// The Extended Sort dialog on a real view: what it opens with, and the sort
// state and record order its "Sort" produces through the registered command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "OnModal.h"
#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "gui/sort/CExtSortDlg.h"
#include "gui/sort/SortDialogCommands.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

namespace {

// Puts a five-record table behind a real view and checks both directions: table state into the
// dialog's boxes, and the boxes back into sort state, record order and header marks. Two
// numberings run through it: the table stores sort keys as its own column numbers, while the key
// boxes list the columns as displayed. The modal tests register their clicks first and then issue
// the command that opens the dialog.
QStringList Items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i));
    return out;
}

// Gives each test a fresh table and view. Display positions 0, 1, 2 stand for table columns 2, 0,
// 1, so a mix-up of the two numberings shows in the results.
class SortDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.CreateColumns({"Name", "Town", "Age"});
        // Bo and Di share the age; their towns would order them the other way round.
        const char* rows[][3] = {{"Al", "Lisbon", "30"},
                                 {"Bo", "Athens", "41"},
                                 {"Cy", "Oslo", "7"},
                                 {"Di", "Zurich", "41"},
                                 {"Ed", "Rome", "100"}};
        for (auto& r : rows) {
            std::string_view f[] = {r[0], r[1], r[2]};
            table.InsertRecord(table.RecordCount(), f);
        }
        table.SetTableReady(true);
        table.SetMessages(&ctx.messages);
        table.MoveColumn(2, 0);  // shown as Age, Name, Town
        // Clears the changed state left by the setup, so Modified() later reflects only what the
        // dialog did.
        table.MarkSaved();
        view = std::make_unique<CMirelo01View>(ctx, table);
        view->resize(500, 300);
        view->show();
        QApplication::processEvents();
    }
    // Reads the names in current record order. Each is followed by a space, so the expected
    // strings end in one too.
    std::string Names() const {
        std::string s;
        for (int i = 0; i < table.RecordCount(); ++i) s += std::string(table.RecordAt(i)[0]) + " ";
        return s;
    }

    // Members are destroyed in reverse order, so the view goes before the table and context it was
    // built on.
    FakeGuiContext ctx;
    Table table;
    std::unique_ptr<CMirelo01View> view;
};

TEST_F(SortDialogTest, OpensWithTheKeysAsDisplayPositionsTheKindsAndTheDirection) {
    struct Case {
        std::array<int, 3> columns, kinds;
        bool descending;
        std::array<int, 3> positions;  // 3 = "- NONE -"
    };
    // Without any key the first box falls back to position 0, as it has no "- NONE -" entry. In
    // the second case column 0 is displayed at 1, column 2 at 0, and -1 selects entry 3.
    const Case cases[] = {
        {{-1, -1, -1}, {1, 1, 1}, false, {0, 3, 3}},
        {{0, 2, -1}, {3, 8, 1}, true, {1, 0, 3}},
    };
    for (const Case& c : cases) {
        table.SetSorting({c.columns, c.kinds, c.descending});
        CExtSortDlg dlg(table, TextCodec());
        EXPECT_EQ(dlg.windowTitle(), "Extended Sort");
        EXPECT_EQ(Items(dlg.keyBox(0)), (QStringList{"Age", "Name", "Town"}));
        EXPECT_EQ(Items(dlg.keyBox(2)), (QStringList{"Age", "Name", "Town", "- NONE -"}));
        EXPECT_EQ(dlg.kindBox(1)->count(), 9);
        EXPECT_EQ(dlg.kindBox(1)->itemText(0), "Generic");
        EXPECT_EQ(dlg.kindBox(1)->itemText(8), "Auto");
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(dlg.keyBox(k)->currentIndex(), c.positions[static_cast<size_t>(k)]) << k;
            // Kinds count from 1 and box entries from 0, so kind 3 is entry 2.
            EXPECT_EQ(dlg.kindBox(k)->currentIndex() + 1, c.kinds[static_cast<size_t>(k)]) << k;
        }
        EXPECT_EQ(dlg.reverseBox()->isChecked(), c.descending);
    }
}

TEST_F(SortDialogTest, SortWithNoneAsSecondKeyAndReverse) {
    const int updates = ctx.updates;
    // Registered before HandleCommand, which returns only after the modal dialog has closed.
    OnModal<CExtSortDlg>([](CExtSortDlg* dlg) {
        dlg->keyBox(0)->setCurrentIndex(0);   // Age
        dlg->kindBox(0)->setCurrentIndex(2);  // Numeric
        dlg->keyBox(1)->setCurrentIndex(3);   // - NONE -
        dlg->keyBox(2)->setCurrentIndex(2);   // Town
        // Clicks near the left edge, on the check mark, since the middle of a wide check box can
        // lie beyond its label, where a click has no effect.
        QTest::mouseClick(dlg->reverseBox(), Qt::LeftButton, {}, QPoint(6, dlg->reverseBox()->height() / 2));
        QTest::mouseClick(dlg->sortButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(view->HandleCommand(ID_EXTENDED_SORT));
    // Positions 0, "- NONE -" and 2 come back as table columns 2, -1 and 1.
    EXPECT_EQ(table.SortColumns(), (std::array<int, 3>{2, -1, 1}));
    EXPECT_EQ(table.SortKinds()[0], 3);
    EXPECT_TRUE(table.SortDescending());
    EXPECT_TRUE(table.Modified());
    // Numeric, descending; the third key behind an empty second one takes no part.
    EXPECT_EQ(Names(), "Ed Bo Di Al Cy ");
    EXPECT_EQ(HeaderSortImage(table, 2), 1);  // key 1, descending
    EXPECT_EQ(HeaderSortImage(table, 1), 4);  // still marked as key 3
    // The view's model must show the new order as well, not just the table.
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Ed");
    EXPECT_GT(ctx.updates, updates);
}

TEST_F(SortDialogTest, CloseChangesNothing) {
    OnModal<CExtSortDlg>([](CExtSortDlg* dlg) {
        dlg->keyBox(0)->setCurrentIndex(1);
        dlg->reverseBox()->setChecked(true);
        QTest::mouseClick(dlg->closeButton(), Qt::LeftButton);
    });
    // True means that the command was handled, not that a sort took place.
    ASSERT_TRUE(view->HandleCommand(ID_EXTENDED_SORT));
    EXPECT_EQ(table.SortColumns(), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_FALSE(table.SortDescending());
    // Holds only because the setup marked the table as saved.
    EXPECT_FALSE(table.Modified());
    EXPECT_EQ(Names(), "Al Bo Cy Di Ed ");
}

}  // namespace
