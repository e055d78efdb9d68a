// The header filter bar over a loaded file: typing filters, the boxes stay under
// their columns, the filter button's options, and the Filter toggle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "engine/edit/ColumnOperations.h"
#include "engine/table/LoadFile.h"
#include "gui/doc/CChildFrame.h"
#include "gui/doc/CMirelo01Doc.h"
#include "gui/doc/DocumentManager.h"
#include "gui/search/CFilterOptionsDlg.h"
#include "gui/search/HeaderFilterBar.h"
#include "gui/search/SearchDialogCommands.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;
using mirelo::test::ReadBytes;
using mirelo::test::TempDir;
using mirelo::test::WriteBytes;

namespace {

// Drives the header filter bar through a real view over a small CSV file in a temporary folder.
// Load has to come first, since it makes the view that Run and FilterBarOf work on; Run(ID_FILTER)
// then switches the bar on. The tests type into the boxes and read the outcome from the table:
// records that fail a filter leave the visible ones for HiddenRecords, and a second ID_FILTER
// brings them back. Mode 0 means no filter, 1 the header bar and 2 the extended filter. The last
// test goes through a DocumentManager instead of the fixture, because saving needs a whole
// document.
class FilterBarTest : public ::testing::Test {
protected:
    // Returns void because a fatal ASSERT leaves its function with a bare return. The first line
    // of the bytes gives the column names, so four lines after it make four records. The width is
    // that of the view and decides whether the columns need horizontal scrolling.
    void Load(std::string_view bytes, int width = 600) {
        WriteBytes(dir / "t.csv", bytes);
        ASSERT_GT(LoadFile(table, (dir / "t.csv").string(), ctx.chars), 0);
        table.SetMessages(&ctx.messages);
        view = std::make_unique<CMirelo01View>(ctx, table, ctx.area.get());
        view->resize(width, 300);
        ctx.area->show();
        view->show();
        // Key clicks wait for an active window.
        ctx.area->activateWindow();
        // Activation is asynchronous, and Qt gives a widget the keyboard focus only in the active
        // window. Without the wait the later hasFocus and focusWidget checks could run too early.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ctx.area.get()));
    }
    // A true result says that the command was accepted, not that it changed anything: with mode 2
    // set, ID_FILTER still passes here and the mode stays 2. The events are handled afterwards so
    // that posted layout work is done before a test reads positions.
    void Run(int id) {
        ASSERT_TRUE(RunSearchCommand(id, *view));
        QApplication::processEvents();
    }
    // Reads one field of each visible record in the table's current order; hidden records do not
    // appear. The values are copied into strings, so a result stays valid when the table changes
    // afterwards.
    std::vector<std::string> Column(int c) const {
        std::vector<std::string> out;
        for (int i = 0; i < table.RecordCount(); ++i) out.emplace_back(table.RecordAt(i).Field(c));
        return out;
    }
    // The focus chain also holds widgets that Tab passes over, so it is walked until the policy
    // has the TabFocus bit. The chain is a ring: the walk ends as long as one widget in it accepts
    // Tab.
    static QWidget* NextTabStop(QWidget* w) {
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    }
    // Every box sits under its section, as wide as it.
    void ExpectBoxesUnderSections(const HeaderFilterBar& bar) {
        QHeaderView* h = view->horizontalHeader();
        // c is the logical column, which stays the same when the user moves a section.
        // sectionViewportPosition already includes moves and scrolling, so one comparison serves
        // moved columns and those with a negative position.
        for (int c = 0; c < h->count(); ++c) {
            QLineEdit* e = bar.editor(c);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->x(), h->sectionViewportPosition(c)) << c;
            // The box and its filter button share the section: in a section 120 wide, the two
            // widths must add up to 120.
            EXPECT_EQ(e->width() + bar.button(c)->width(), h->sectionSize(c)) << c;
        }
    }

    TempDir dir;
    FakeGuiContext ctx;
    Table table;
    // Declared last and so destroyed first, while the table, the context and its area that it was
    // built on still exist.
    std::unique_ptr<CMirelo01View> view;
};

TEST_F(FilterBarTest, TypingFiltersAndTheToggleBringsEverythingBack) {
    Load("Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\nCarla;porec\r\nDora;Oporto\r\n");
    Run(ID_FILTER);
    EXPECT_EQ(table.FilterMode(), 1);
    HeaderFilterBar& bar = FilterBarOf(*view);
    ASSERT_TRUE(bar.isVisible());
    // The strip lies between the header and the cells.
    QHeaderView* h = view->horizontalHeader();
    // The strip takes its room from the header itself: the header's viewport shrinks and the bar
    // starts where it ends. The next check makes sure that some height is left for the column
    // names.
    EXPECT_EQ(bar.y(), h->y() + h->viewport()->height());
    EXPECT_GT(h->viewport()->height(), 0);
    // QRect::bottom() is y + height - 1, so the first row below the bar is bottom() + 1.
    EXPECT_GE(view->viewport()->geometry().top(), bar.geometry().bottom() + 1);

    QLineEdit* town = bar.editor(1);
    town->setFocus();
    QTest::keyClicks(town, QStringLiteral("po"));
    EXPECT_EQ(table.RecordCount(), 4);  // the change waits for the delay or the end of the edit
    // Made after the typing, so that it counts just what the Enter key sets off.
    QSignalSpy requests(view.get(), &CMirelo01View::commandRequested);
    QTest::keyClick(town, Qt::Key_Return);
    // The text is compared with the start of the field, ignoring case: "po" finds Porto and porec,
    // while Oporto has it in the middle only and is hidden together with Graz.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Porto", "porec"}));
    EXPECT_EQ(requests.count(), 0);  // Enter stays with the box: no Edit Record
    EXPECT_EQ(table.HiddenRecords().size(), 2u);
    EXPECT_TRUE(table.Modified());  // the edit ended

    // With a delay of 5 ms the timer can apply the next change within the test. The box still
    // holds "po", so typing "rt" makes "port", which porec no longer matches.
    bar.SetChangeDelay(5);
    town->setFocus();
    QTest::keyClicks(town, QStringLiteral("rt"));
    // The change notice comes from the timer alone, without the end of the edit,
    // and the box keeps the keyboard for what is typed next.
    for (int i = 0; i < 200 && table.RecordCount() != 1; ++i) QTest::qWait(5);
    EXPECT_EQ(Column(1), std::vector<std::string>{"Porto"});
    EXPECT_TRUE(town->hasFocus());

    // The same command now works as the off switch: it empties the box, shows all four records and
    // hides the bar.
    Run(ID_FILTER);
    EXPECT_EQ(table.FilterMode(), 0);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_TRUE(table.HiddenRecords().empty());
    EXPECT_TRUE(town->text().isEmpty());
    // The header gets its room back: its viewport fills it again and the cells start directly
    // below it.
    EXPECT_EQ(view->viewport()->geometry().top(), h->geometry().bottom() + 1);
    EXPECT_EQ(h->viewport()->height(), h->height());
}

TEST_F(FilterBarTest, BoxesFollowMovedResizedAndScrolledColumnsAndTabInVisualOrder) {
    std::string bytes = "A;B;C;D;E;F\r\n";
    for (int i = 0; i < 30; ++i) bytes += "a;b;c;d;e;f\r\n";
    Load(bytes, 400);
    Run(ID_FILTER);
    HeaderFilterBar& bar = FilterBarOf(*view);
    QHeaderView* h = view->horizontalHeader();
    // Six sections of 120 need 720 pixels in a view 400 wide, so there is something to scroll
    // later on.
    for (int c = 0; c < 6; ++c) h->resizeSection(c, 120);
    QApplication::processEvents();
    ExpectBoxesUnderSections(bar);

    // moveSection takes visual positions, hence the lookup for logical column 4. The order on
    // screen becomes E, A, B, C, D, F, or 4, 0, 1, 2, 3, 5 in logical numbers.
    h->moveSection(h->visualIndex(4), 0);  // E first
    QApplication::processEvents();
    ExpectBoxesUnderSections(bar);
    EXPECT_EQ(bar.editor(4)->x(), 0);
    // Tab follows the order on screen: after E (4) comes A (0), and after D (3) comes F (5). In
    // logical order 4 would lead to 5.
    EXPECT_EQ(NextTabStop(bar.editor(4)), bar.editor(0));
    EXPECT_EQ(NextTabStop(bar.editor(3)), bar.editor(5));
    bar.editor(4)->setFocus();
    QTest::keyClick(bar.editor(4), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), bar.editor(0));
    QTest::keyClick(bar.editor(0), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), bar.editor(4));
    // Remembered because Tab in a table normally moves to the next cell. Leaving the last box may
    // hand over the focus but must not move the current column as well.
    const int cell = view->currentIndex().column();
    bar.editor(5)->setFocus();
    QTest::keyClick(bar.editor(5), Qt::Key_Tab);  // the last box: on to the list
    EXPECT_EQ(QApplication::focusWidget(), view.get());
    EXPECT_EQ(view->currentIndex().column(), cell);

    h->resizeSection(0, 60);
    QApplication::processEvents();
    ExpectBoxesUnderSections(bar);

    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // E stands first on screen, so a negative position proves that the view really scrolled before
    // the boxes are compared.
    ASSERT_LT(h->sectionViewportPosition(4), 0);  // scrolled out to the left
    ExpectBoxesUnderSections(bar);

    // A larger table font: the strip grows with its boxes and the cells move down.
    const int before = bar.height();
    QFont f = view->font();
    f.setPointSize(f.pointSize() * 2);
    view->setFont(f);
    QApplication::processEvents();
    EXPECT_GT(bar.height(), before);
    // The strip takes its height from what a box asks for, not from a fixed number, and so follows
    // the font.
    EXPECT_EQ(bar.height(), bar.editor(0)->sizeHint().height());
    EXPECT_EQ(bar.y(), h->y() + h->viewport()->height());
    EXPECT_GE(view->viewport()->y(), bar.geometry().bottom() + 1);
}

TEST_F(FilterBarTest, FilterButtonOptionsApplyToTheColumn) {
    Load("Name\r\nabc\r\nABX\r\nxab\r\nab\r\n");
    Run(ID_FILTER);
    HeaderFilterBar& bar = FilterBarOf(*view);
    bar.editor(0)->setFocus();
    QTest::keyClicks(bar.editor(0), QStringLiteral("ab"));
    QTest::keyClick(bar.editor(0), Qt::Key_Return);
    // xab is missing because by default the text has to stand at the start of the field.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"abc", "ABX", "ab"}));
    // The click below does not return before the modal dialog is closed, so the answer is queued
    // first and runs inside the dialog's event loop.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<CFilterOptionsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Filter Options"));
        d->anywayBox()->setChecked(true);
        d->accept();
    });
    bar.button(0)->click();
    QApplication::processEvents();
    // Accepting the dialog filters again at once with the text already in the box. "ab" may now
    // stand anywhere, so xab matches too and nothing stays hidden.
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_TRUE(table.HiddenRecords().empty());

    // With the extended filter on, Filter does nothing.
    Run(ID_FILTER);
    // The mode is set on the table directly, after the bar was switched off, because the check
    // concerns nothing but how Filter reacts to mode 2.
    table.SetFilterMode(2);
    Run(ID_FILTER);
    EXPECT_EQ(table.FilterMode(), 2);
}

// The record the user was on stays the focused one through a filter, in the view
// and in the table, so Enter edits it and clearing the filter comes back to it.
TEST_F(FilterBarTest, TheFocusedRecordStaysFocusedThroughTheFilter) {
    Load("Name;Num;Grp\r\na1;1;x\r\nb1;2;g\r\nc1;3;x\r\nd1;4;g\r\nm1;5;g\r\nf1;6;x\r\n");
    table.DeselectAll();
    // Record 4 is m1. Under the filter it becomes index 2 and afterwards index 4 again, which is
    // why the checks go by its name and not by a fixed index.
    table.SelectAndShow(4, 0);
    // The selection was made in the table, so the view has to take it over before the filter runs.
    view->SyncSelectionFromEngine();
    Run(ID_FILTER);
    HeaderFilterBar& bar = FilterBarOf(*view);
    bar.editor(2)->setFocus();
    QTest::keyClicks(bar.editor(2), QStringLiteral("g"));
    QTest::keyClick(bar.editor(2), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(Column(0), (std::vector<std::string>{"b1", "d1", "m1"}));
    // Checked before the index is used for a lookup, since a negative one names no record.
    ASSERT_GE(table.FocusedIndex(), 0);
    EXPECT_EQ(table.RecordAt(table.FocusedIndex()).Field(0), "m1");
    EXPECT_EQ(view->currentIndex().row(), table.FocusedIndex());
    Run(ID_FILTER);
    QApplication::processEvents();
    ASSERT_EQ(table.RecordCount(), 6);
    EXPECT_EQ(table.RecordAt(table.FocusedIndex()).Field(0), "m1");
}

// "Regular expression" in Filter Options: the texts are expressions that match
// anywhere; one in error turns its box red, says why and filters nothing.
TEST_F(FilterBarTest, RegularExpressionOptionAndABadExpression) {
    Load("Code;City\r\nAB1234;Rome\r\nab12;Oslo\r\nCD5678;Bern\r\nx AB1234;Graz\r\n");
    Run(ID_FILTER);
    HeaderFilterBar& bar = FilterBarOf(*view);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<CFilterOptionsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // An expression sets its own anchors and word limits, so the two options for these are
        // disabled while it is on.
        d->regexBox()->setChecked(true);
        EXPECT_FALSE(d->anywayBox()->isEnabled());
        EXPECT_FALSE(d->wholeWordBox()->isEnabled());
        d->caseBox()->setChecked(true);
        d->accept();
    });
    bar.button(0)->click();
    QApplication::processEvents();
    bar.editor(0)->setFocus();
    // Two capitals and four digits fill the whole field: AB1234 and CD5678 pass, ab12 has too few
    // digits, and "x AB1234" fails at the start.
    QTest::keyClicks(bar.editor(0), QStringLiteral("^[A-Z]{2}\\d{4}$"));
    QTest::keyClick(bar.editor(0), Qt::Key_Return);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"AB1234", "CD5678"}));
    EXPECT_TRUE(bar.editor(0)->toolTip().isEmpty());

    bar.editor(1)->setFocus();
    QTest::keyClicks(bar.editor(1), QStringLiteral("(R|B"));
    // The message is there while typing, before Enter. "(R|B" has four characters and positions
    // count from 1, so character 5 is the place just past the end. The option was chosen with
    // column 0's button, yet this box of column 1 is read as an expression too.
    EXPECT_EQ(bar.editor(1)->toolTip(), QStringLiteral("missing closing parenthesis at character 5"));
    QTest::keyClick(bar.editor(1), Qt::Key_Return);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"AB1234", "CD5678"}));  // the bad text filters nothing
    QTest::keyClicks(bar.editor(1), QStringLiteral(")"));
    EXPECT_TRUE(bar.editor(1)->toolTip().isEmpty());
    QTest::keyClick(bar.editor(1), Qt::Key_Return);
    // Filters in several boxes must all match: column 0 leaves Rome and Bern, and both begin with
    // R or B.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Rome", "Bern"}));
    QTest::keyClicks(bar.editor(1), QStringLiteral("e"));  // "(R|B)e": Bern only
    QTest::keyClick(bar.editor(1), Qt::Key_Return);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"CD5678"}));
}

// Column work under a filter keeps it: the same records stay visible, the hidden
// ones took part in the operation, and each text stays under its column.
TEST_F(FilterBarTest, ColumnOperationsKeepTheFilter) {
    // One column operation with what it should leave behind. The operation returns a bool so that
    // the loop can assert its success.
    struct Case {
        const char* name;
        std::function<bool(Table&)> op;
        int townColumn;                        // where the filtered column is afterwards
        std::vector<std::string> hiddenFirst;  // the first hidden record afterwards
    };
    // A new or duplicated column goes to the end, so Town keeps index 1. Removing Name moves Town
    // to 0. Joining Name and Code puts the result first, with a blank between the values ("Bruno
    // 2"), and Town stays at 1.
    const Case cases[] = {
        {"add", [](Table& t) { return AddColumn(t, "New") >= 0; }, 1, {"Bruno", "Graz", "2", ""}},
        {"duplicate",
         [](Table& t) { return DuplicateColumn(t, 0, "Again") >= 0; },
         1,
         {"Bruno", "Graz", "2", "Bruno"}},
        {"remove", [](Table& t) { return RemoveColumn(t, 0); }, 0, {"Graz", "2"}},
        {"join", [](Table& t) { return JoinColumns(t, 0, 2, "Name Code"); }, 1, {"Bruno 2", "Graz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old view goes before Load fills the table it was showing. Each round then has its
        // own view and its own bar.
        view.reset();
        Load("Name;Town;Code\r\nAnna;Porto;1\r\nBruno;Graz;2\r\nCarla;Porec;3\r\nDora;Split;4\r\n");
        // This command toggles, so the mode has to be back at 0 when a new round gets here.
        Run(ID_FILTER);
        HeaderFilterBar& bar = FilterBarOf(*view);
        bar.editor(1)->setFocus();
        QTest::keyClicks(bar.editor(1), QStringLiteral("po"));
        QTest::keyClick(bar.editor(1), Qt::Key_Return);
        ASSERT_EQ(table.RecordCount(), 2);
        ASSERT_TRUE(c.op(table));
        QApplication::processEvents();
        EXPECT_EQ(Column(c.townColumn), (std::vector<std::string>{"Porto", "Porec"}));
        ASSERT_EQ(table.HiddenRecords().size(), 2u);
        std::vector<std::string> hidden;
        // The whole hidden record is compared, so an operation that left out hidden records would
        // show as a wrong number of fields or as old values.
        for (size_t f = 0; f < table.HiddenRecords()[0].size(); ++f)
            hidden.emplace_back(table.HiddenRecords()[0].Field(f));
        EXPECT_EQ(hidden, c.hiddenFirst);
        ASSERT_NE(bar.editor(c.townColumn), nullptr);
        EXPECT_EQ(bar.editor(c.townColumn)->text(), "po");
        for (int k = 0; k < table.ColumnCount(); ++k) {
            // The text may stand above the filtered column alone; a copy in another box would
            // filter a second column.
            if (k == c.townColumn) continue;
            EXPECT_TRUE(bar.editor(k)->text().isEmpty()) << k;
        }
        ExpectBoxesUnderSections(bar);
    }
}

TEST_F(FilterBarTest, AColumnRemovedUnderTheFilterTakesTheTextsAway) {
    Load("Name;Town;Code\r\nAnna;Porto;1\r\nBruno;Graz;2\r\nCarla;Porec;3\r\n");
    Run(ID_FILTER);
    HeaderFilterBar& bar = FilterBarOf(*view);
    bar.editor(1)->setFocus();
    QTest::keyClicks(bar.editor(1), QStringLiteral("po"));
    QTest::keyClick(bar.editor(1), Qt::Key_Return);
    ASSERT_EQ(table.RecordCount(), 2);
    // Left in place, "po" would now filter Code, which took index 1.
    ASSERT_TRUE(RemoveColumn(table, 1));
    QApplication::processEvents();
    // With the text gone nothing filters any more, so Graz is visible again beside Porto and
    // Porec.
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_TRUE(table.HiddenRecords().empty());
    ASSERT_NE(bar.editor(1), nullptr);
    // An index past the last column gives a null pointer; two columns are left, 0 and 1.
    EXPECT_EQ(bar.editor(2), nullptr);
    EXPECT_TRUE(bar.editor(1)->text().isEmpty());
    ExpectBoxesUnderSections(bar);
}

TEST(FilterBarSaveAsTest, SaveAsOfTheVisibleRecordsTakesTheBarAway) {
    TempDir dir;
    FakeGuiContext ctx;
    ctx.area->show();
    DocumentManager docs(ctx);
    const QString saved = QString::fromStdString((dir / "visible.csv").string());
    // Takes the place of the file dialog: it fills in the choice and returns true as if the user
    // had accepted.
    docs.saveAsDialog = [saved](const QString&, int, DocumentManager::SaveAsChoice& c) {
        c.path = saved;
        c.entry = 1;
        return true;
    };
    WriteBytes(dir / "p.csv", "Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\nCarla;porec\r\n");
    CMirelo01Doc* doc = docs.OpenDocument(QString::fromStdString((dir / "p.csv").string()));
    ASSERT_NE(doc, nullptr);
    CMirelo01View& view = *docs.ViewOf(doc);
    Table& table = doc->table();
    ASSERT_TRUE(RunSearchCommand(ID_FILTER, view));
    HeaderFilterBar& bar = FilterBarOf(view);
    bar.editor(1)->setText(QStringLiteral("po"));
    // setText does not emit textEdited, which Qt keeps for changes by the user, so the signals of
    // typing and of ending the edit are sent by hand.
    emit bar.editor(1)->textEdited(QStringLiteral("po"));
    emit bar.editor(1)->editingFinished();
    ASSERT_EQ(table.RecordCount(), 2);

    // Queued before SaveAs, which asks its question during the call.
    ctx.messages.Queue(MsgAnswer::Yes);  // "Filtered data will be lost. Save anyway?"
    ASSERT_TRUE(docs.SaveAs(doc));
    QApplication::processEvents();
    EXPECT_EQ(table.FilterMode(), 0);
    EXPECT_TRUE(table.HiddenRecords().empty());
    // isHidden looks at the widget's own state, whereas isVisible would also depend on whether its
    // parents are shown.
    EXPECT_TRUE(bar.isHidden());
    EXPECT_TRUE(bar.editor(1)->text().isEmpty());
    // The file holds the visible records alone: Bruno's town is Graz, which "po" had hidden.
    EXPECT_EQ(ReadBytes(dir / "visible.csv").find("Bruno"), std::string::npos);
    // The bar comes back empty with the next Filter.
    ASSERT_TRUE(RunSearchCommand(ID_FILTER, view));
    EXPECT_EQ(table.FilterMode(), 1);
    EXPECT_FALSE(bar.isHidden());
    // The frames are closed while the manager and the context still exist.
    for (CMirelo01Doc* d : docs.Documents()) docs.FrameOf(d)->CloseQuietly();
    QApplication::processEvents();
}

}  // namespace
