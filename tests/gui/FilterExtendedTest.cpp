// The condition dialog of Extended Filter and Report over loaded files: filter
// mode with Refine, Close Extended Filter, and a report into a new document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "engine/table/LoadFile.h"
#include "gui/doc/CChildFrame.h"
#include "gui/doc/CMirelo01Doc.h"
#include "gui/doc/DocumentManager.h"
#include "gui/search/CExtendedFilterDlg.h"
#include "gui/search/SearchDialogCommands.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;
using mirelo::test::TempDir;
using mirelo::test::WriteBytes;

namespace {

// Drives the condition dialog shared by Extended Filter and Report. Most tests queue their input
// with WhenOpen and then run the command, which returns after the dialog has closed; the first one
// shows the dialog itself and works on it directly. Extended Filter changes the table in place,
// with mode 2 and hidden records, while Report leaves its source alone and can open a new
// document. These five records serve the tests that run commands. They have two columns, so field
// index 2 is the "- NONE -" entry in the dialog.
const char kPlaces[] =
    "Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\nCarla;Lisboa\r\nDora;Oporto\r\nEmil;Wien\r\n";

// Fills in the dialog once it is open and presses OK.
void WhenOpen(std::function<void(CExtendedFilterDlg&)> act) {
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<CExtendedFilterDlg*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "condition dialog not open";
            // Some other modal window is closed here, since the command would otherwise wait for
            // it without end.
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
            return;
        }
        act(*d);
        // Accepts the dialog directly and not through the OK button, so a disabled button does not
        // stop it. It also runs when a fatal check ended act early, and the command can return.
        d->accept();
    });
}

// The field index is the column number, and the operator's enum value is used as its index in the
// list. The entries therefore have to keep the order of the enum.
void SetCondition(CExtendedFilterDlg& d, int row, int field, FilterOperator op, const char* text) {
    d.row(row).field->setCurrentIndex(field);
    d.row(row).op->setCurrentIndex(static_cast<int>(op));
    d.row(row).text->setEditText(QString::fromLatin1(text));
}

std::vector<std::string> Column(const Table& t, int c) {
    std::vector<std::string> out;
    for (int i = 0; i < t.RecordCount(); ++i) out.emplace_back(t.RecordAt(i).Field(c));
    return out;
}

// Esc while the drop-down gathers offers the values found so far; once the field
// is chosen again the list is gathered anew, whole.
TEST(FilterExtendedTest, EscWhileTheDropDownFillsOffersTheValuesFoundSoFar) {
    TempDir dir;
    FakeGuiContext ctx;
    Table table;
    std::string text = "Code;Other\r\n";
    // The codes are written from the highest to the lowest, so the order in which they are found
    // differs from the sorted order in the list.
    for (int i = 2999; i >= 0; --i) text += "c" + std::to_string(i) + ";x\r\n";
    WriteBytes(dir / "codes.csv", text);
    ASSERT_GT(LoadFile(table, (dir / "codes.csv").string(), ctx.chars), 0);
    CMirelo01View view(ctx, table, ctx.area.get());
    view.show();
    ExtendedFilterSettings settings;
    CExtendedFilterDlg dlg(view, CExtendedFilterDlg::Kind::ExtendedFilter, settings);
    dlg.show();
    FilterValueCombo* combo = dlg.row(0).text;
    // Posted, not sent: the key waits in the queue until the filling started by showPopup handles
    // events. Qt takes ownership of a posted event, so it has to come from new.
    QCoreApplication::postEvent(combo, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(combo->count(), 1024);  // the first 1024 records: c2999 down to c1976
    // The list is sorted even when cut short: c1976 was the last value found but comes first. The
    // count fits, as 2999 - 1976 + 1 = 1024.
    EXPECT_EQ(combo->itemText(0), QStringLiteral("c1976"));
    EXPECT_TRUE(dlg.isVisible());  // the Esc stopped the filling, not the dialog

    // Going to the other column and back empties the list, which makes the next opening gather the
    // values again.
    dlg.row(0).field->setCurrentIndex(1);
    dlg.row(0).field->setCurrentIndex(0);
    EXPECT_EQ(combo->count(), 0);
    combo->showPopup();
    combo->hidePopup();
    ASSERT_EQ(combo->count(), 3000);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("c0"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("c1"));
    // The order is that of text, not of numbers: c10 comes before c2.
    EXPECT_EQ(combo->itemText(2), QStringLiteral("c10"));
    dlg.reject();
}

TEST(FilterExtendedTest, FilterModeRefinesAndCloseBringsBackTheSortedOrder) {
    TempDir dir;
    FakeGuiContext ctx;
    Table table;
    WriteBytes(dir / "p.csv", kPlaces);
    ASSERT_GT(LoadFile(table, (dir / "p.csv").string(), ctx.chars), 0);
    table.SetMessages(&ctx.messages);
    {
        SortingState s_ = table.Sorting();
        s_.columns[0] = 0;
        table.SetSorting(s_);
    }  // sorted by Name
    // Sorting came before this, so the Modified check at the end shows the effect of filtering and
    // closing alone.
    table.MarkSaved();
    CMirelo01View view(ctx, table, ctx.area.get());
    view.show();

    WhenOpen([](CExtendedFilterDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Extended Filter"));
        // One dialog class serves both commands: Refine belongs to the filter, New Document to the
        // report.
        EXPECT_FALSE(d.refineBox()->isHidden());
        EXPECT_TRUE(d.newDocumentBox()->isHidden());
        // The rows open one after the other: the second row's operator waits for its field, and
        // the third row's field waits for the second row to have one.
        EXPECT_EQ(d.row(1).field->currentText(), QStringLiteral("- NONE -"));
        EXPECT_FALSE(d.row(1).op->isEnabled());
        EXPECT_FALSE(d.row(2).field->isEnabled());
        SetCondition(d, 0, 1, FilterOperator::Include, "");
        // The drop-down fills from the chosen column when it opens empty; typed text stays.
        d.row(0).text->setEditText(QStringLiteral("o"));
        d.row(0).text->showPopup();
        d.row(0).text->hidePopup();
        QStringList entries;
        for (int i = 0; i < d.row(0).text->count(); ++i) entries << d.row(0).text->itemText(i);
        // The entries are sorted, though the file has Porto first, and the typed "o" does not
        // narrow them.
        EXPECT_EQ(entries, (QStringList{"Graz", "Lisboa", "Oporto", "Porto", "Wien"}));
        EXPECT_EQ(d.row(0).text->currentText(), QStringLiteral("o"));
        // What is typed is not completed from the entries: "G" stays "G", not "Graz".
        d.row(0).text->lineEdit()->clear();
        QTest::keyClicks(d.row(0).text->lineEdit(), QStringLiteral("G"));
        EXPECT_EQ(d.row(0).text->currentText(), QStringLiteral("G"));
        d.row(0).text->setEditText(QStringLiteral("o"));
        d.row(1).field->setCurrentIndex(0);
        EXPECT_TRUE(d.row(1).op->isEnabled());
        EXPECT_TRUE(d.row(2).field->isEnabled());
        d.row(1).field->setCurrentIndex(2);  // back to none
    });
    ASSERT_TRUE(RunSearchCommand(ID_EXTENDED_FILTER, view));
    EXPECT_EQ(table.FilterMode(), 2);
    // An "o" is in Porto, Lisboa and Oporto. Graz and Wien have none, so Bruno and Emil are
    // hidden.
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"Anna", "Carla", "Dora"}));
    EXPECT_EQ(table.HiddenRecords().size(), 2u);

    WhenOpen([](CExtendedFilterDlg& d) {
        EXPECT_EQ(d.row(0).text->currentText(), QStringLiteral("o"));  // kept for the view
        SetCondition(d, 0, 0, FilterOperator::StartWith, "d");
        d.row(0).negate->setChecked(true);
        // Refine tests the visible records alone. NOT "starts with d" drops Dora from Anna, Carla
        // and Dora; without Refine, Bruno and Emil would pass as well and come back.
        d.refineBox()->setChecked(true);
    });
    ASSERT_TRUE(RunSearchCommand(ID_EXTENDED_FILTER, view));
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"Anna", "Carla"}));  // narrowed
    EXPECT_EQ(table.HiddenRecords().size(), 3u);

    // Filter (the header bar) is not for an extended filter.
    ASSERT_TRUE(RunSearchCommand(ID_FILTER, view));
    EXPECT_EQ(table.FilterMode(), 2);

    ASSERT_TRUE(RunSearchCommand(ID_CLOSE_EXTENDED_FILTER, view));
    EXPECT_EQ(table.FilterMode(), 0);
    // The hidden records return to their sorted places and are not added at the end.
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"Anna", "Bruno", "Carla", "Dora", "Emil"}));
    EXPECT_TRUE(table.HiddenRecords().empty());
    EXPECT_FALSE(table.Modified());
    EXPECT_EQ(view.model()->rowCount(), 5);
}

TEST(FilterExtendedTest, ReportWithNewDocumentOpensTheFoundRecords) {
    TempDir dir;
    FakeGuiContext ctx;
    ctx.area->show();
    DocumentManager docs(ctx);
    WriteBytes(dir / "places.csv", kPlaces);
    CMirelo01Doc* doc = docs.OpenDocument(QString::fromStdString((dir / "places.csv").string()));
    ASSERT_NE(doc, nullptr);
    CMirelo01View& view = *docs.ViewOf(doc);
    // Set before the first report, as this is how the command reaches the manager that makes the
    // new document.
    ctx.program.reportDocuments = ReportDocumentsFrom(docs);

    WhenOpen([](CExtendedFilterDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Report"));
        EXPECT_TRUE(d.refineBox()->isHidden());
        // No town contains "zz", so the report ends with a message and makes no document.
        SetCondition(d, 0, 1, FilterOperator::Include, "zz");
        d.newDocumentBox()->setChecked(true);
    });
    ASSERT_TRUE(RunSearchCommand(ID_REPORT, view));
    EXPECT_EQ(ctx.messages.LastText(), "No records found.");
    EXPECT_EQ(docs.Documents().size(), 1);

    WhenOpen([](CExtendedFilterDlg& d) {
        // The choice was kept from the report before, although that one found nothing.
        EXPECT_TRUE(d.newDocumentBox()->isChecked());
        SetCondition(d, 0, 1, FilterOperator::Include, "o");
        d.row(1).field->setCurrentIndex(0);  // AND Name greater than "B"
        d.row(1).op->setCurrentIndex(static_cast<int>(FilterOperator::Greater));
        // Both conditions must hold: Anna, Carla and Dora have an "o" in the town, but "Anna"
        // sorts before "B".
        d.row(1).text->setEditText(QStringLiteral("B"));
    });
    ASSERT_TRUE(RunSearchCommand(ID_REPORT, view));
    ASSERT_EQ(docs.Documents().size(), 2);
    // A new document is added at the end of the list.
    CMirelo01Doc* made = docs.Documents().back();
    const Table& t = made->table();
    EXPECT_EQ(t.ColumnName(0), "Name");
    EXPECT_EQ(Column(t, 0), (std::vector<std::string>{"Carla", "Dora"}));
    EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"Lisboa", "Oporto"}));
    EXPECT_TRUE(made->IsModified());
    EXPECT_TRUE(made->Title().startsWith(QStringLiteral("places")));
    EXPECT_EQ(doc->table().RecordCount(), 5);  // the source keeps its records
    EXPECT_EQ(docs.ViewOf(made)->model()->rowCount(), 2);

    for (CMirelo01Doc* d : docs.Documents()) docs.FrameOf(d)->CloseQuietly();
    QApplication::processEvents();
}

// "Matches" comes after the five operators; an expression in error is shown under
// the conditions and keeps OK disabled, in a row that takes part only.
TEST(FilterExtendedTest, MatchesOperatorAndABadExpression) {
    TempDir dir;
    FakeGuiContext ctx;
    Table table;
    WriteBytes(dir / "p.csv", kPlaces);
    ASSERT_GT(LoadFile(table, (dir / "p.csv").string(), ctx.chars), 0);
    table.SetMessages(&ctx.messages);
    CMirelo01View view(ctx, table, ctx.area.get());
    view.show();

    WhenOpen([](CExtendedFilterDlg& d) {
        ASSERT_EQ(d.row(0).op->count(), 6);
        EXPECT_EQ(d.row(0).op->itemText(5), QStringLiteral("Matches"));
        SetCondition(d, 0, 1, FilterOperator::Matches, "^(Port|Lis");
        EXPECT_FALSE(d.okButton()->isEnabled());
        // The number in front is the row, counted from 1. The expression has ten characters, so
        // the missing parenthesis is reported at 11, just past the end.
        EXPECT_EQ(d.problemLabel()->text(), QStringLiteral("1: missing closing parenthesis at character 11"));
        // The same text is no error for Include, which does not read it as an expression, so OK is
        // enabled again.
        d.row(0).op->setCurrentIndex(static_cast<int>(FilterOperator::Include));  // no expression
        EXPECT_TRUE(d.okButton()->isEnabled());
        d.row(0).op->setCurrentIndex(static_cast<int>(FilterOperator::Matches));
        d.row(0).text->setEditText(QStringLiteral("^(Port|Lis)"));
        EXPECT_TRUE(d.okButton()->isEnabled());
        EXPECT_FALSE(d.problemLabel()->isVisibleTo(&d));
        // A bad expression in a row without a field does not count.
        d.row(2).text->setEditText(QStringLiteral("("));
        d.row(2).op->setCurrentIndex(static_cast<int>(FilterOperator::Matches));
        EXPECT_TRUE(d.okButton()->isEnabled());
        // NOT with kind 2 (Case Sensitive) on the Name column.
        SetCondition(d, 1, 0, FilterOperator::Matches, "^c");
        d.row(1).negate->setChecked(true);
        d.row(1).comparison->setCurrentIndex(1);
        EXPECT_TRUE(d.okButton()->isEnabled());
        d.row(2).field->setCurrentIndex(0);  // row 3 takes part now, with "("
        EXPECT_FALSE(d.okButton()->isEnabled());
        // Row 3 holds one character, so the error is at 2. Rows 1 and 2 are in order and are not
        // named.
        EXPECT_EQ(d.problemLabel()->text(), QStringLiteral("3: missing closing parenthesis at character 2"));
        d.row(2).field->setCurrentIndex(2);  // none again
        EXPECT_TRUE(d.okButton()->isEnabled());
    });
    ASSERT_TRUE(RunSearchCommand(ID_EXTENDED_FILTER, view));
    EXPECT_EQ(table.FilterMode(), 2);
    // The first condition finds Porto and Lisboa; Oporto has "port" further in and not at the
    // start. The second keeps Carla because "^c" is case sensitive and does not match her capital
    // C. Ignoring case, NOT would have dropped her.
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"Anna", "Carla"}));
}

}  // namespace
