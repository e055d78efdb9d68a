// A table whose rows take more pixels than Qt's int positions hold: rows a thousand
// pixels tall make two million records overflow, as 160 million ordinary rows do. The
// view shows such a table through a window of records; everything the user reaches
// must be the record it claims to be.
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <climits>
#include <string>

#include "EditTestView.h"
#include "engine/app/CommandIds.h"

using namespace mirelo;

namespace {

constexpr int kRecords = 2'000'000;

std::string Name(int record) { return "r" + std::to_string(record); }

class ViewWindowTest : public EditViewTest {
protected:
    void SetUp() override {
        ctx.font = TallFont();
        std::string csv = "Name;Mod\n";
        csv.reserve(static_cast<size_t>(kRecords) * 14);
        for (int i = 0; i < kRecords; ++i) csv += Name(i) + ';' + std::to_string(i % 7) + '\n';
        Load(csv);
        view->resize(700, 4000);  // room for two or three rows under the header
        view->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(view->tableModel()->Windowed());
    }
    static QFont TallFont() {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(1000);
        return f;
    }
    TableModel& Model() const { return *view->tableModel(); }
    // The name shown in the row at the viewport's top.
    std::string TopName() const {
        return view->indexAt(QPoint(5, 5)).siblingAtColumn(0).data().toString().toStdString();
    }
    // The record Qt's current cell stands on, and whether Qt's selection holds it.
    int QtCurrentRecord() const { return Model().RecordOf(view->currentIndex()); }
    bool QtSelected(int record) const {
        const int row = Model().RowOf(record);
        return row >= 0 && view->selectionModel()->isRowSelected(row, {});
    }
    void Wheel(int steps) {
        const QPoint at(20, 20);
        QWheelEvent e(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &e);
        QApplication::processEvents();
    }
};

TEST_F(ViewWindowTest, TheLastRecordIsDrawnReachedWithCtrlEndAndEditedInPlace) {
    // A true overflow: one row per record would need more pixels than an int holds.
    ASSERT_GT(static_cast<long long>(kRecords) * view->rowHeight(0), static_cast<long long>(INT_MAX));
    EXPECT_LT(static_cast<long long>(Model().rowCount()) * view->rowHeight(0),
              static_cast<long long>(INT_MAX));
    QScrollBar* bar = view->RecordScrollBar();
    ASSERT_NE(bar, view->verticalScrollBar());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), view->verticalScrollBar()->geometry());

    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    const int last = kRecords - 1;
    EXPECT_EQ(table.FocusedIndex(), last);
    EXPECT_EQ(table.SelectedIndices(), std::vector<int>{last});
    EXPECT_EQ(QtCurrentRecord(), last);
    EXPECT_TRUE(QtSelected(last));
    EXPECT_EQ(bar->value(), bar->maximum());
    const QModelIndex cur = view->currentIndex();
    EXPECT_EQ(cur.siblingAtColumn(0).data().toString().toStdString(), Name(last));
    const QRect cell = view->visualRect(cur);
    ASSERT_TRUE(view->viewport()->rect().intersects(cell));

    // Drawn, as a selected row: the highlight beside the text.
    const QImage shot = view->viewport()->grab().toImage();
    const QPoint inMargin(cell.right() - 2, qBound(0, cell.center().y(), shot.height() - 1));
    EXPECT_EQ(shot.pixelColor(inMargin), view->palette().color(QPalette::Active, QPalette::Highlight));

    // Typing edits that very cell (Ctrl+End went to the last column too) and no other.
    const int column = cur.column();
    ASSERT_EQ(column, 1);
    QTest::keyClicks(view.get(), "x");
    ASSERT_TRUE(view->EditorOpen());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Field(last, column), "x");
    EXPECT_EQ(Field(last, 0), Name(last));
    EXPECT_EQ(Field(last - 1, column), std::to_string((last - 1) % 7));
    const int lastRow = Model().rowCount() - 1;
    EXPECT_EQ(Field(lastRow, column), std::to_string(lastRow % 7));

    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(table.FocusedIndex(), 0);
    EXPECT_EQ(TopName(), Name(0));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ViewWindowTest, TheRecordBarSpansAllRecordsAndTheWindowFollowsQtsOwnScrolling) {
    QScrollBar* bar = view->RecordScrollBar();
    const int middle = kRecords / 2;
    bar->setValue(middle);  // the thumb dragged half way
    EXPECT_EQ(view->TopRecord(), middle);
    EXPECT_EQ(TopName(), Name(middle));

    // A click picks the record under the mouse, and PgDn moves on from it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(table.FocusedIndex(), middle);
    EXPECT_EQ(table.SelectedIndices(), std::vector<int>{middle});
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    const int paged = table.FocusedIndex();
    EXPECT_GT(paged, middle);
    EXPECT_EQ(QtCurrentRecord(), paged);
    EXPECT_EQ(view->currentIndex().siblingAtColumn(0).data().toString().toStdString(), Name(paged));

    // The wheel scrolls Qt's rows; the record bar follows.
    const int before = view->TopRecord();
    Wheel(1);
    EXPECT_GT(view->TopRecord(), before);
    EXPECT_EQ(bar->value(), view->TopRecord());

    // Qt's rows scrolled near the window's end: the window moves on once Qt is done,
    // with the same records in sight, selected and focused.
    const int base = Model().WindowBase();
    QScrollBar* rows = view->verticalScrollBar();
    rows->setValue(rows->maximum() - 1);
    const int top = view->TopRecord();
    QApplication::processEvents();
    EXPECT_NE(Model().WindowBase(), base);
    EXPECT_EQ(view->TopRecord(), top);
    EXPECT_EQ(TopName(), Name(top));
    EXPECT_EQ(bar->value(), top);
    EXPECT_EQ(table.FocusedIndex(), paged);
    EXPECT_EQ(table.SelectedIndices(), std::vector<int>{paged});
    EXPECT_EQ(QtCurrentRecord(), Model().RowOf(paged) < 0 ? -1 : paged);
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), Model().RowOf(paged) < 0 ? 0 : 1);

    // A key moves from the focused record, wherever the view was scrolled to.
    bar->setValue(10);
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(table.FocusedIndex(), paged + 1);
    EXPECT_EQ(QtCurrentRecord(), paged + 1);
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
}

TEST_F(ViewWindowTest, SelectionsJumpsAndCommandsStayOnTheirRecordsAcrossWindowMoves) {
    // What Go To and the searches do: select a record and bring it to the top.
    const int far = kRecords - 5;
    table.SelectAndShow(far, 1);
    QApplication::processEvents();
    EXPECT_EQ(view->TopRecord(), far);
    EXPECT_EQ(QtCurrentRecord(), far);
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(table.SelectedIndices(), (std::vector<int>{far, far + 1, far + 2}));
    table.SetSelected(10, true);

    // Back at the top, Qt's selection holds record 10 alone; at the end again, the three.
    view->RecordScrollBar()->setValue(0);
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(QtSelected(10));
    view->RecordScrollBar()->setValue(view->RecordScrollBar()->maximum());
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 3);
    for (int r : {far, far + 1, far + 2}) EXPECT_TRUE(QtSelected(r)) << r;

    // The menu of a right click and the command it runs act on the clicked record.
    table.DeselectAll();
    table.SelectAndShow(far + 1, 1);
    const QModelIndex cell = Model().IndexOf(far + 1, 1);
    ASSERT_TRUE(cell.isValid());
    const QPoint at = view->viewport()->mapToGlobal(view->visualRect(cell).center());
    EXPECT_FALSE(view->PrepareContextMenu(at, false, false));
    EXPECT_EQ(table.LastClickRow(), far + 1);
    EXPECT_EQ(table.LastClickColumn(), 1);
    ctx.messages.Queue(MsgAnswer::Yes);
    Command(ID_DELETE_RECORD);
    ASSERT_EQ(table.RecordCount(), kRecords - 1);
    EXPECT_EQ(Field(far + 1, 0), Name(far + 2));
    EXPECT_EQ(Field(far, 0), Name(far));
    // The rows show the records that are there now.
    const int lastRow = Model().rowCount() - 1;
    EXPECT_EQ(Model().index(lastRow, 0).data().toString().toStdString(), Name(kRecords - 1));
    EXPECT_EQ(Model().RecordOf(lastRow), kRecords - 2);
}

TEST_F(ViewWindowTest, ASortByAHeaderClickFollowsTheFocusedRecordAndCtrlEndShowsTheNewLast) {
    const int far = kRecords - 3;
    table.SelectAndShow(far, 1);
    QApplication::processEvents();
    QHeaderView* h = view->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
    ASSERT_EQ(table.SortColumns()[0], 0);
    // Names in text order: r0, r1, r10, ..., r999999.
    const int now = table.FocusedIndex();
    EXPECT_NE(now, far);
    EXPECT_EQ(Field(now, 0), Name(far));
    EXPECT_EQ(QtCurrentRecord(), now);
    EXPECT_TRUE(QtSelected(now));
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table.FocusedIndex(), kRecords - 1);
    EXPECT_EQ(view->currentIndex().siblingAtColumn(0).data().toString().toStdString(), "r999999");
    QTest::keyClick(view.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(TopName(), "r0");
    EXPECT_EQ(Model().index(2, 0).data().toString().toStdString(), "r10");
}

TEST_F(ViewWindowTest, AFontThatFitsLetsTheWindowGoAndTheFocusedRecordStaysInSight) {
    const int focus = kRecords - 100;
    table.SelectAndShow(focus, 1);
    QApplication::processEvents();
    ctx.font = QFont(QStringLiteral("DejaVu Sans"), 9);
    view->ApplyFont();
    QApplication::processEvents();
    // An ordinary table: one row per record, Qt's own bar, no record bar.
    EXPECT_FALSE(Model().Windowed());
    EXPECT_EQ(Model().rowCount(), kRecords);
    EXPECT_EQ(Model().WindowBase(), 0);
    EXPECT_EQ(view->RecordScrollBar(), view->verticalScrollBar());
    for (QScrollBar* b : view->verticalScrollBar()->parentWidget()->findChildren<QScrollBar*>())
        EXPECT_TRUE(b == view->verticalScrollBar() || b->isHidden());
    EXPECT_EQ(view->currentIndex().row(), focus);
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));

    ctx.font = TallFont();
    view->ApplyFont();
    QApplication::processEvents();
    EXPECT_TRUE(Model().Windowed());
    EXPECT_EQ(QtCurrentRecord(), focus);
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
    EXPECT_TRUE(QtSelected(focus));
}

}  // namespace
