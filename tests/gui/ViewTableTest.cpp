// The table view over a real engine table: what it shows, how the selection is
// mirrored, and the key, mouse and context-menu rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>

#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "engine/edit/ColumnWidths.h"
#include "engine/table/Table.h"
#include "gui/base/TextCodec.h"
#include "gui/view/CMirelo01View.h"
#include "gui/view/TableHeader.h"
#include "gui/view/ViewMenus.h"

using namespace mirelo;

namespace {

// Drives a CMirelo01View over a real Table of 50 records and compares three things after each
// step: the engine table, the view's item model and Qt's own selection. SetUp fills the table
// before the view is built over it, then attaches a spy to commandRequested, so keys and double
// clicks are judged by the command ids they ask for. Tests send synthetic events to the view, its
// viewport or the header's viewport. A selection changed directly in the table reaches Qt only
// when events are processed, so those tests call processEvents before they look at the view. The
// last test needs no view and checks how TextCodec encodes edited text.
class ViewTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.commands = CommandsHandingOnDialogs();
        table.CreateColumns({"Name", "Town", "Code"});
        // Each field carries its record's number, so a record can be recognised after it has
        // moved: record 12 is "name12", "town12", "12".
        for (int i = 0; i < 50; ++i) {
            std::string a = "name" + std::to_string(i), b = "town" + std::to_string(i), c = std::to_string(i);
            // The views point into a, b and c, which live for this pass of the loop only, so the
            // insert has to happen in the same pass.
            std::string_view f[] = {a, b, c};
            table.InsertRecord(i, f);
        }
        table.SetTableReady(true);
        view = std::make_unique<CMirelo01View>(ctx, table);
        view->resize(600, 300);
        view->show();
        // Lets Qt finish showing and laying out the view, so that the positions CellCenter reads
        // are the real ones.
        QApplication::processEvents();
        commands = std::make_unique<QSignalSpy>(view.get(), &CMirelo01View::commandRequested);
    }
    // The point is in viewport coordinates. The view is only 300 pixels high, so tests click rows
    // near the top; a row scrolled out of sight would give a point outside the viewport.
    QPoint CellCenter(int row, int column) const {
        return view->visualRect(view->model()->index(row, column)).center();
    }
    // Takes the command id from the first argument of each recorded signal. No test empties the
    // spy, so the list holds everything asked for since SetUp.
    std::vector<int> RequestedIds() const {
        std::vector<int> ids;
        for (const QList<QVariant>& args : *commands) ids.push_back(args.at(0).toInt());
        return ids;
    }
    // Context menus run their own loop: close whichever pop-up opens.
    void CloseNextMenu(QString* title) {
        // Emptied first so that a check cannot pass on the entries of an earlier menu. The title
        // is not reset: if no pop-up opens, it keeps its previous text.
        enabled.clear();
        // Must be called before the event that opens the menu: the sender is blocked while the
        // menu runs, and the timer fires inside the menu's own loop. The QString behind title has
        // to live until then.
        QTimer::singleShot(0, [this, title] {
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                if (title) *title = m->title();
                for (QAction* a : ViewMenus::CommandActions(m)) enabled[a->data().toInt()] = a->isEnabled();
                m->close();
            }
        });
    }
    // Reading an id the menu did not contain inserts false, so a missing entry fails an
    // EXPECT_TRUE just as a disabled one does.
    std::map<int, bool> enabled;  // entries of the last menu shown

    // The order of these members matters. They are destroyed from the last to the first, so the
    // spy goes before the view it watches, and the view before the table and context it was built
    // over.
    FakeGuiContext ctx;
    Table table;
    std::unique_ptr<CMirelo01View> view;
    std::unique_ptr<QSignalSpy> commands;
};

TEST_F(ViewTableTest, CellsComeFromRecordsByColumnIndexAndAreCut) {
    std::string longField(300, 'x');
    table.SetField(3, 1, longField);
    table.NotifyRowsChanged(3, 3);
    QAbstractItemModel* m = view->model();
    EXPECT_EQ(m->rowCount(), 50);
    EXPECT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->index(7, 1).data().toString(), "town7");
    // 300 one-byte characters are cut to 254, and the tooltip below is cut at the same place.
    EXPECT_EQ(m->index(3, 1).data().toString().size(), 254);
    // A cell that does not fit has a tooltip with the shown text; one that fits has none.
    EXPECT_EQ(m->index(3, 1).data(Qt::ToolTipRole).toString().size(), 254);
    EXPECT_FALSE(m->index(7, 2).data(Qt::ToolTipRole).isValid());

    // Dragging a header changes the display order in the table, never the records.
    view->horizontalHeader()->moveSection(2, 0);
    // moveSection takes display positions: moving position 2 to 0 turns 0, 1, 2 into 2, 0, 1.
    // ColumnOrder lists the column shown at each position.
    EXPECT_EQ(table.ColumnOrder(), (std::vector<int>{2, 0, 1}));
    // Model columns stay the record's field numbers, so column 2 is still the code although it is
    // now displayed first.
    EXPECT_EQ(m->index(7, 2).data().toString(), "7");
    EXPECT_EQ(table.RecordAt(7).Field(2), "7");
    // Widths go to the table in pixels; order changes in the table reach the header.
    view->horizontalHeader()->resizeSection(1, 133);
    EXPECT_EQ(table.ColumnAt(1).width, 133);
    table.SetColumnOrder({1, 2, 0});
    // With the order 1, 2, 0, position 0 shows column 1 and position 2 shows column 0.
    EXPECT_EQ(view->horizontalHeader()->logicalIndex(0), 1);
    EXPECT_EQ(view->horizontalHeader()->logicalIndex(2), 0);
}

TEST_F(ViewTableTest, ACellPaintsItsFieldOnOneLineAndItsTooltipHoldsItWhole) {
    // The delegate paints CellText: line breaks as marks, a TAB as a blank.
    struct Case {
        const char* field;
        // CR LF gives one mark, and a lone CR or LF gives one each: "a\r\nb\rc" shows two marks,
        // not three.
        const char* shown;
    } cases[] = {
        {"said \"hi\"\nnext", "said \"hi\"\u00B6next"},
        {"a\r\nb\rc", "a\u00B6b\u00B6c"},
        {"tab\there", "tab here"},
        {"plain", "plain"},
    };
    QAbstractItemModel* m = view->model();
    for (const Case& c : cases) {
        table.SetField(4, 0, c.field);
        table.NotifyRowsChanged(4, 4);
        SCOPED_TRACE(c.field);
        EXPECT_EQ(view->tableModel()->CellText(4, 0), QString::fromUtf8(c.shown));
        EXPECT_EQ(m->index(4, 0).data().toString(), QString::fromUtf8(c.shown));
        // Only fields with a line break are checked here; their tooltip has the original breaks,
        // not the marks.
        if (std::string_view(c.field).find_first_of("\r\n") != std::string_view::npos) {
            EXPECT_EQ(m->index(4, 0).data(Qt::ToolTipRole).toString(), QString::fromUtf8(c.field));
        }
    }
}

TEST_F(ViewTableTest, SortMarksFollowTheTableState) {
    // SetSorting takes columns, kinds and direction together, so a test that changes one passes
    // the current values of the others. A column of -1 is an unused key: here column 2 is the
    // first key, column 0 the second, and there is no third.
    table.SetSorting({{2, 0, -1}, table.SortKinds(), table.SortDescending()});
    table.SetSorting({table.SortColumns(), table.SortKinds(), true});
    auto* h = view->tableHeader();
    // The first key gives 1 when descending and 2 when ascending. Later keys give 3 or 4 instead:
    // the second key is 3 here while descending, and the third is 4 below while ascending. 0 means
    // the column is no key.
    EXPECT_EQ(h->SortMark(2), 1);
    EXPECT_EQ(h->SortMark(0), 3);
    EXPECT_EQ(h->SortMark(1), 0);
    table.SetSorting({table.SortColumns(), table.SortKinds(), false});
    table.SetSorting({{-1, -1, 1}, table.SortKinds(), table.SortDescending()});
    EXPECT_EQ(h->SortMark(1), 4);
    EXPECT_EQ(h->toolTip(), "Click to sort");
}

TEST_F(ViewTableTest, ASortedColumnOfTheNameWidthShowsItsWholeNameBesideTheMark) {
    TableHeader* h = view->tableHeader();
    for (int c = 0; c < 3; ++c) table.SetColumnWidth(c, table.DefaultColumnWidth(table.ColumnAt(c).name));
    // All three columns become keys, so each header has to fit a mark beside its name.
    table.SetSorting({{0, 1, 2}, table.SortKinds(), table.SortDescending()});
    QApplication::processEvents();
    for (int c = 0; c < 3; ++c) {
        // Without a mark, the check of the name would say nothing about the room the two share.
        ASSERT_NE(h->SortMark(c), 0);
        EXPECT_EQ(h->ShownName(c), QString::fromStdString(table.ColumnAt(c).name)) << c;
    }
    // A column narrowed by hand cuts its name, not the mark.
    table.SetColumnWidth(0, table.ColumnAt(0).width - 8);
    EXPECT_TRUE(h->ShownName(0).endsWith(QChar(0x2026)));
}

TEST_F(ViewTableTest, ADoubleClickOnADividerFitsTheColumnAsOneStep) {
    table.SetField(7, 0, "a much longer name than the others");
    // History starts after the long text was stored, so the change of width is the only step it
    // can hold.
    table.EnableHistory(true);
    QHeaderView* h = view->horizontalHeader();
    const int before = table.ColumnAt(0).width;
    const int fitted = table.textWidth("a much longer name than the others") + kDataPadding;
    // Were the column already this wide, the double click would have nothing to show.
    ASSERT_LT(before, fitted);
    // The last pixel inside section 0, where the header takes the mouse as being on the divider
    // rather than on the name.
    const QPoint divider(h->sectionViewportPosition(0) + h->sectionSize(0) - 1, h->height() / 2);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, divider);
    EXPECT_EQ(table.ColumnAt(0).width, fitted);
    EXPECT_EQ(h->sectionSize(0), fitted);
    // A click on a header sorts, so the presses that make up the double click must not be taken
    // for one. -1 means there is still no first key.
    EXPECT_EQ(table.SortColumns()[0], -1) << "the double click also sorted";
    ASSERT_TRUE(table.CanUndo());
    ASSERT_TRUE(table.Undo());
    EXPECT_EQ(table.ColumnAt(0).width, before);
    EXPECT_EQ(h->sectionSize(0), before);
    // One Undo empties the history, so the fit was recorded as a single step.
    EXPECT_FALSE(table.CanUndo());
    // Texts narrower than the name ("0" to "49" under "Code"): the name width.
    table.SetColumnWidth(2, 300);
    const QPoint codeDivider(h->sectionViewportPosition(2) + h->sectionSize(2) - 1, h->height() / 2);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, codeDivider);
    EXPECT_EQ(table.ColumnAt(2).width, table.textWidth("Code") + kNamePadding);
}

TEST_F(ViewTableTest, SelectionIsMirroredBothWays) {
    // The plain click sets both mark and focus to row 2. The Shift+click then selects from the
    // mark to row 5 and moves only the focus.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCenter(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(5, 1));
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(table.FocusedIndex(), 5);
    EXPECT_EQ(table.SelectionMark(), 2);
    // Row 3 leaves the selection but takes the focus, which is why the focus is expected on an
    // unselected row further down.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCenter(3, 0));
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{2, 4, 5}));

    // A click below the last row keeps the selection and the focus.
    view->resize(600, 1400);
    QApplication::processEvents();
    QPoint below(20, view->viewport()->height() - 2);
    // Makes sure the taller viewport really has empty space at that point; otherwise the click
    // would simply select a row.
    ASSERT_LT(view->rowAt(below.y()), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(table.FocusedIndex(), 3);

    // The table changes the selection: the view follows on the next turn.
    table.DeselectAll();
    table.SelectAndShow(40, 0);
    table.SetSelected(41, true);
    QApplication::processEvents();
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 2);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(41, {}));
    // SetSelected adds row 41 without moving the focus, so Qt's current row is still 40.
    EXPECT_EQ(view->currentIndex().row(), 40);

    ASSERT_TRUE(view->HandleCommand(ID_EDIT_SELECT_ALL));
    EXPECT_EQ(table.SelectedCount(), 50);
    // Read without processing events first: the command brings Qt's selection up to date before it
    // returns.
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 50);
}

TEST_F(ViewTableTest, AScatteredSelectionStaysInTheTableAndGesturesStillWork) {
    for (int i = 50; i < 1000; ++i) {
        std::string a = "name" + std::to_string(i);
        std::string_view f[] = {a, "t", "c"};
        table.InsertRecord(i, f);
    }
    // What a search that selects every other row leaves behind.
    table.DeselectAll();
    // 500 selected rows, no two of them adjacent, would be 500 separate ranges in Qt's selection.
    // The view then leaves the selection to the table alone, which SelectionDetached reports.
    for (int i = 0; i < 1000; i += 2) table.SetSelected(i, true);
    table.SetFocus(0);
    table.SetSelectionMark(0);
    QApplication::processEvents();
    ASSERT_TRUE(view->SelectionDetached());
    EXPECT_EQ(table.SelectedCount(), 500);

    // Ctrl+click toggles one row and keeps the rest; a right click on a selected row keeps all.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCenter(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCenter(3, 0));
    EXPECT_FALSE(table.IsSelected(2));
    EXPECT_TRUE(table.IsSelected(3));
    // Row 2 was taken out and row 3 added, so 500 - 1 + 1 is still 500.
    EXPECT_EQ(table.SelectedCount(), 500);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, CellCenter(4, 0));
    EXPECT_EQ(table.SelectedCount(), 500);

    // A plain click leaves that row alone, and Qt mirrors the table again.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCenter(5, 1));
    EXPECT_EQ(table.SelectedIndices(), std::vector<int>{5});
    EXPECT_FALSE(view->SelectionDetached());
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);
    // Shift+click: from the mark to the row; with Ctrl as well the others stay.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(8, 0));
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{5, 6, 7, 8}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, CellCenter(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                      CellCenter(3, 0));
    // The Ctrl+click on row 1 set a new mark, so the range added is 1 to 3. Rows 5 to 8 stay, and
    // row 4 lies in neither range.
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 7);
}

TEST_F(ViewTableTest, KeyRules) {
    view->setFocus();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCenter(4, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(6, 0));
    // Ctrl+Down moves focus and selection together and leaves one row selected.
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{7}));
    EXPECT_EQ(table.FocusedIndex(), 7);
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{0}));
    // Shift+arrows extend from the mark, both ways.
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{0, 1, 2}));
    QTest::keyClick(view.get(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(table.FocusedIndex(), 1);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{0}));

    // Insert asks for a new record only when pressed alone; with Shift or Ctrl it requests
    // nothing.
    QTest::keyClick(view.get(), Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(RequestedIds().empty());
    // While the table is not ready, even the plain Insert key requests nothing.
    table.SetTableReady(false);
    QTest::keyClick(view.get(), Qt::Key_Insert);
    EXPECT_TRUE(RequestedIds().empty());
    table.SetTableReady(true);
    QTest::keyClick(view.get(), Qt::Key_Insert);
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    QTest::keyClick(view.get(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::AltModifier);
    // The ids come in the order of the keys above. The fixture connects no receiver but the spy,
    // so no record is added, deleted or moved here.
    EXPECT_EQ(RequestedIds(), (std::vector<int>{ID_NEW_RECORD, ID_EDIT_RECORD, ID_DELETE_RECORD,
                                                ID_NEXT_DOCUMENT, ID_MOVE_RECORD_DOWN}));
    // Alt+Down is a command, not a move of the focus.
    EXPECT_EQ(table.FocusedIndex(), 0);
}

TEST_F(ViewTableTest, HeaderClickSortsAndTheSelectionFollowsItsRecords) {
    table.SelectAndShow(12, 0);  // "name12"
    table.SetSelected(3, true);  // "name3"
    QApplication::processEvents();
    QHeaderView* h = view->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    EXPECT_EQ(table.SortColumns()[0], 2);
    EXPECT_EQ(view->tableHeader()->SortMark(2), 2);  // key 1 ascending
    // Generic text order of "0".."49": 0, 1, 10, 11, 12, ...
    QAbstractItemModel* m = view->model();
    EXPECT_EQ(m->index(2, 2).data().toString(), "10");
    EXPECT_EQ(m->index(4, 2).data().toString(), "12");
    EXPECT_TRUE(table.Modified());
    // The selected records moved and the view shows them selected where they are now.
    std::vector<int> sel = table.SelectedIndices();
    ASSERT_EQ(sel.size(), 2u);
    for (int r : sel) EXPECT_TRUE(view->selectionModel()->isRowSelected(r, {})) << r;
    EXPECT_EQ(m->index(table.FocusedIndex(), 0).data().toString(), "name12");
    // The same click again turns the direction round.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    EXPECT_TRUE(table.SortDescending());
    // Text order again: "9" is greater than "49" because the first characters decide, so it leads
    // when descending.
    EXPECT_EQ(m->index(0, 2).data().toString(), "9");
}

TEST_F(ViewTableTest, EditorOnSiteCommitsAndAClickOnEmptySpaceClosesIt) {
    view->resize(600, 1400);
    QApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCenter(5, 0));
    // The command edits the last clicked cell of the table, not the one the mouse just hit: column
    // 1 is set here, so the editor opens with "town5".
    table.SetLastClick(5, 1);
    ASSERT_TRUE(view->HandleCommand(ID_EDIT_FIELD_ON_SITE));
    ASSERT_TRUE(view->EditorOpen());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "town5");
    // setText only fills the editor. The record must receive the text from the click that closes
    // it, with the accented letter stored as two UTF-8 bytes.
    editor->setText(QString::fromUtf8("Vila Real \u00e9"));
    QPoint below(20, view->viewport()->height() - 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
    QApplication::processEvents();
    EXPECT_FALSE(view->EditorOpen());
    EXPECT_EQ(table.RecordAt(5).Field(1), "Vila Real \xc3\xa9");
    EXPECT_EQ(table.SelectedIndices(), std::vector<int>{5});
}

TEST_F(ViewTableTest, KeysOnAnEmptyTableAskForNothing) {
    table.ClearTable();
    // There is a column but no record, so Return and Delete have nothing to act on.
    table.CreateColumns({"A"});
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_TRUE(RequestedIds().empty());
}

TEST_F(ViewTableTest, ContextMenuStoresTheClickedCell) {
    QString title;
    // On a header: row -2 and the column under the point, column menu.
    QHeaderView* h = view->horizontalHeader();
    QPoint hp(h->sectionViewportPosition(1) + 5, h->height() / 2);
    CloseNextMenu(&title);
    // The event carries Ctrl, which the view keeps in sortMenuCtrl. The later event without a
    // modifier must set it back to false.
    QContextMenuEvent onHeader(QContextMenuEvent::Mouse, hp, h->viewport()->mapToGlobal(hp),
                               Qt::ControlModifier);
    // sendEvent returns only after the menu has closed, so the results can be read on the next
    // line.
    QApplication::sendEvent(h->viewport(), &onHeader);
    EXPECT_EQ(table.LastClickRow(), -2);
    EXPECT_EQ(table.LastClickColumn(), 1);
    EXPECT_TRUE(view->sortMenuCtrl);
    EXPECT_EQ(title, "&Column");
    EXPECT_TRUE(enabled[ID_RENAME_COLUMN]);
    EXPECT_TRUE(enabled[ID_SORT_NUMERIC]);

    // On a cell: that cell, cell menu.
    QPoint cp = CellCenter(3, 2);
    CloseNextMenu(&title);
    QContextMenuEvent onCell(QContextMenuEvent::Mouse, cp, view->viewport()->mapToGlobal(cp), Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &onCell);
    EXPECT_EQ(table.LastClickRow(), 3);
    EXPECT_EQ(table.LastClickColumn(), 2);
    EXPECT_FALSE(view->sortMenuCtrl);
    EXPECT_EQ(title, "&Edit");
    EXPECT_TRUE(enabled[ID_EDIT_FIELD_ON_SITE]);
    EXPECT_TRUE(enabled[ID_COPY_COLUMN]);

    // From the keyboard: the point is outside every cell, so the column menu.
    CloseNextMenu(&title);
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QApplication::sendEvent(view.get(), &byKey);
    EXPECT_EQ(table.LastClickRow(), -2);
    EXPECT_EQ(title, "&Column");

    // Shift+F10: the cell menu of the focused cell, so every cell command has a key.
    view->setFocus();
    // The menu must take its cell from the current index, as a key press has no mouse position:
    // row 4, column 1.
    view->setCurrentIndex(view->model()->index(4, 1));
    CloseNextMenu(&title);
    QTest::keyClick(view.get(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(title, "&Edit");
    EXPECT_EQ(table.LastClickRow(), 4);
    EXPECT_EQ(table.LastClickColumn(), 1);
    EXPECT_TRUE(enabled[ID_EDIT_FIELD_ON_SITE]);
}

TEST_F(ViewTableTest, DoubleClickRunsTheChosenAction) {
    // subEdit chooses the action of a plain double click and subEdit2 that of one with Alt. The
    // value 0 asks for ID_EDIT_RECORD and 3 for ID_EDIT_FIELD_IN_LIST.
    ctx.subEdit = 0;
    ctx.subEdit2 = 3;
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CellCenter(2, 1));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::AltModifier, CellCenter(4, 2));
    EXPECT_EQ(RequestedIds(), (std::vector<int>{ID_EDIT_RECORD, ID_EDIT_FIELD_IN_LIST}));
    EXPECT_EQ(table.LastClickRow(), 4);
    EXPECT_EQ(table.LastClickColumn(), 2);
    ctx.subEdit = 7;  // no action
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CellCenter(2, 1));
    // Still the two requests from before, so the third double click added none.
    EXPECT_EQ(commands->size(), 2);
}

TEST_F(ViewTableTest, AFontChangeKeepsRowsUniformAndSelectsRowZero) {
    table.SelectAndShow(30, 0);
    ctx.font.setPointSize(16);
    // The view takes up the new font from the context in this call.
    view->RefreshTable();
    int h = QFontMetrics(ctx.font).height() + 6;
    EXPECT_EQ(view->rowHeight(0), h);
    EXPECT_EQ(view->rowHeight(49), h);
    // Row 10 starts exactly ten row heights below row 0, so no row in between kept its old height.
    EXPECT_EQ(view->rowViewportPosition(10) - view->rowViewportPosition(0), 10 * h);
    EXPECT_EQ(view->font().pointSize(), 16);
    EXPECT_EQ(table.SelectedIndices(), std::vector<int>{0});
    // rowAt takes a y position: row 0 is at the top edge, so the view has also scrolled back from
    // row 30.
    EXPECT_EQ(view->rowAt(0), 0);
}

TEST_F(ViewTableTest, EditsAreEncodedInTheChosenCodePage) {
    // Neither \xe9 nor \x80 is valid UTF-8 here; they become an e with acute accent and the euro
    // sign once the encoding is changed.
    table.SetField(0, 0, "caf\xe9 \x80");
    ctx.encoding = "Windows-1252";
    view->RefreshTable();
    QAbstractItemModel* m = view->model();
    EXPECT_EQ(m->index(0, 0).data().toString(), QString::fromUtf8("caf\u00e9 \u20ac"));
    ASSERT_TRUE(m->setData(m->index(1, 1), QString::fromUtf8("\u201cx\u201d \u00fc"), Qt::EditRole));
    // Each typed character goes back as one byte of the code page: the quotes as \x93 and \x94,
    // the u with diaeresis as \xfc.
    EXPECT_EQ(table.RecordAt(1).Field(1), "\x93x\x94 \xfc");
    EXPECT_TRUE(table.Modified());
    // In UTF-8 a cut never splits a character.
    ctx.encoding = "UTF-8";
    view->RefreshTable();
    std::string wide;
    for (int i = 0; i < 200; ++i) wide += "\xc3\xa9";
    table.SetField(2, 0, wide);
    // The limit counts bytes, not characters: 200 letters of two bytes each make 400 bytes, and
    // 254 of them hold 127 letters.
    EXPECT_EQ(m->index(2, 0).data().toString(), QString(127, QChar(0xe9)));
}

// Only what was typed is encoded again: bytes around it stay, shown or not.
TEST(TextCodecEdit, KeepsTheBytesOfTheUntouchedParts) {
    const TextCodec utf8, cp1252(TextCodec::Encoding::Windows1252);
    struct Case {
        // A reference, so both codecs have to outlive the list of cases.
        const TextCodec& codec;
        std::string original;
        QString edited;
        std::string expected;
    };
    // A byte that cannot be decoded is shown as this character, so the edited text alone cannot
    // say which byte it was. EncodeEdited needs the original to put it back.
    const QString bad(QChar::ReplacementCharacter);
    // In "\xff-\xfe" with only the dash removed, both bad bytes must survive. The two emoji share
    // their first UTF-16 unit, so the changed part has to include the whole pair. The cut-off
    // sequence \xe2\x82 is shown as two replacement characters and keeps both bytes when an x is
    // added.
    const Case cases[] = {
        {utf8, "M\xfcller", "M" + bad + "ller GmbH", "M\xfcller GmbH"},
        {utf8, "\xff-\xfe", bad + "+" + bad, "\xff+\xfe"},
        {utf8, "\xff-\xfe", bad + bad, "\xff\xfe"},
        {utf8,
         "a\xf0\x9f\x98\x80"
         "b\x80",
         QString::fromUtf8("a\xf0\x9f\x98\x81"
                           "b") +
             bad,
         "a\xf0\x9f\x98\x81"
         "b\x80"},
        {utf8, "\xe2\x82", bad + bad + "x", "\xe2\x82x"},
        {utf8, "plain", "plan", "plan"},
        {cp1252, "caf\xe9 \x81", QString::fromUtf8("caf\u00e9s ") + QChar(0x81), "caf\xe9s \x81"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.original);
        EXPECT_EQ(c.codec.EncodeEdited(c.edited, c.original), c.expected);
        // Decoding and encoding without an edit must return the original bytes, even those that
        // cannot be decoded.
        EXPECT_EQ(c.codec.EncodeEdited(c.codec.Decode(c.original), c.original), c.original);
    }
}

}  // namespace
