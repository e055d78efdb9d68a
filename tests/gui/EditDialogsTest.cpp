// The editing dialogs on a view over a loaded file: the record dialog, the number
// dialog of Append Records, the header dialog, the in-window field editor and the
// smart edit's completion.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "EditTestView.h"
#include "engine/app/CommandIds.h"
#include "engine/edit/DateTimeText.h"
#include "gui/edit/CColumnNameDlg.h"
#include "gui/edit/CEditDateTime.h"
#include "gui/edit/CEditDlg.h"
#include "gui/edit/CEditHeader.h"
#include "gui/edit/CEditText.h"
#include "gui/edit/CNumberDlg.h"
#include "gui/edit/EditContext.h"
#include "gui/edit/EditTexts.h"

using namespace mirelo;

namespace {

// Runs the editing dialogs against a small table loaded from text, then checks the stored fields,
// the table's focus and modified state, and what the widgets show. Some dialogs are built directly
// on the view or table and driven through their buttons and keys. Others are opened by a command
// or by another dialog; that call does not return until the dialog closes, so WhenModal must be
// given its handler beforehand. Field() takes the stored column, while a dialog's field() takes
// the display position, and the two differ once a column has been moved.
class EditDialogsTest : public EditViewTest {};

TEST_F(EditDialogsTest, RecordDialogLoadsAppliesAndStopsAtTheEnds) {
    Load("Name;Town   ;Code\nAnn;Rome;1\nBob;Oslo;2\nCid;Lima;3\n");
    // Shown in display order: Code first.
    table.MoveColumn(2, 0);
    // The record index counts from 0 and the title from 1, so index 1 gives "2/3".
    CEditDlg dlg(*view, 1);
    dlg.show();
    QApplication::processEvents();
    ASSERT_EQ(dlg.fieldCount(), 3);
    EXPECT_EQ(dlg.windowTitle(), "Edit Record n. 2/3");
    EXPECT_EQ(dlg.field(0)->text(), "2");
    EXPECT_EQ(dlg.field(1)->text(), "Bob");
    EXPECT_EQ(dlg.field(2)->text(), "Oslo");
    EXPECT_EQ(dlg.findChildren<QLabel*>().at(2)->text(), "Town");  // trailing blanks dropped
    EXPECT_FALSE(dlg.sortedBox()->isEnabled());
    EXPECT_TRUE(dlg.field(0)->hasFocus());

    // Display position 2 is Town, which is still stored as column 1 because the move changed the
    // order of display alone. The new text must therefore arrive in Field(1, 1), and Code in
    // Field(1, 2) must keep its "2".
    dlg.field(2)->setText("Bergen");
    QTest::mouseClick(dlg.applyButton(), Qt::LeftButton);
    EXPECT_EQ(Field(1, 1), "Bergen");
    EXPECT_EQ(Field(1, 2), "2");
    EXPECT_TRUE(table.Modified());

    // Page Down in a field is Next; on the last record Next writes and stays.
    QTest::keyClick(dlg.field(1), Qt::Key_PageDown);
    EXPECT_EQ(dlg.windowTitle(), "Edit Record n. 3/3");
    // The table's focus follows the dialog, so the view and the form stay on the same record.
    EXPECT_EQ(table.FocusedIndex(), 2);
    dlg.field(1)->setText("Cy");
    QTest::mouseClick(dlg.nextButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.windowTitle(), "Edit Record n. 3/3");
    EXPECT_EQ(Field(2, 0), "Cy");
    EXPECT_EQ(dlg.field(1)->text(), "Cy");

    // From record 3 two clicks reach record 1; the third has nowhere to go and must leave the
    // dialog there instead of wrapping round.
    QTest::mouseClick(dlg.previousButton(), Qt::LeftButton);
    QTest::mouseClick(dlg.previousButton(), Qt::LeftButton);
    QTest::mouseClick(dlg.previousButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.windowTitle(), "Edit Record n. 1/3");
    EXPECT_EQ(dlg.field(1)->text(), "Ann");

    // Up on the first field stays, Down moves on.
    dlg.field(0)->setFocus();
    QTest::keyClick(dlg.field(0), Qt::Key_Up);
    EXPECT_TRUE(dlg.field(0)->hasFocus());
    QTest::keyClick(dlg.field(0), Qt::Key_Down);
    EXPECT_TRUE(dlg.field(1)->hasFocus());
    // Neither Next on the last record nor Previous on the first may add a record.
    EXPECT_EQ(table.RecordCount(), 3);
}

TEST_F(EditDialogsTest, NewRecordDialogAppendsOnceAndAppliesTwiceAsOne) {
    Load("Name;Town\nAnn;Rome\n");
    {
        // Index -1 asks for a new record, numbered one past the existing ones: 1 record gives "n.
        // 2".
        CEditDlg dlg(*view, -1);
        EXPECT_EQ(dlg.windowTitle(), "Edit New Record n. 2");
        dlg.accept();  // nothing typed: nothing added
    }
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_FALSE(table.Modified());

    CEditDlg dlg(*view, -1);
    dlg.field(0)->setText("Eve");
    // The first Apply appends the record and turns the form into an editor of it, as the title
    // "2/2" shows. The second Apply must then write to that same record; if the form still counted
    // as new, the table would end with three records.
    dlg.Apply();
    EXPECT_EQ(dlg.windowTitle(), "Edit Record n. 2/2");
    dlg.field(1)->setText("Kyiv");
    dlg.Apply();
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(Field(1, 0), "Eve");
    EXPECT_EQ(Field(1, 1), "Kyiv");
    EXPECT_TRUE(table.IsSelected(1));
}

TEST_F(EditDialogsTest, EnterWithoutFocusOpensTheNewRecordForm) {
    Load("Name;Town\nAnn;Rome\n");
    table.DeselectAll();
    // With no record selected and the focus at -1 there is nothing to edit, so the edit command
    // falls back to the form for a new record.
    table.SetFocus(-1);
    QString title;
    // The handler runs while Command is still waiting for the dialog, so the captured title is
    // alive when it is written and can be checked once Command returns.
    WhenModal([&title](QWidget* w) {
        auto* dlg = qobject_cast<CEditDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        dlg->field(0)->setText("Zoe");
        dlg->okButton()->click();
    });
    Command(ID_EDIT_RECORD);
    EXPECT_EQ(title, "Edit New Record n. 2");
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(Field(1, 0), "Zoe");
}

TEST_F(EditDialogsTest, AppendRecordsAsksForTheNumber) {
    Load("A;B;C\n1;2;3\n");
    // What is typed, whether the dialog is accepted, and how many records that must add. Zero, a
    // negative number and plain text add none, and Cancel adds none even with a valid number
    // typed.
    struct Case {
        const char* typed;
        bool ok;
        int added;
    } cases[] = {{"5", true, 5}, {"0", true, 0}, {"-3", true, 0}, {"abc", true, 0}, {"4", false, 0}};
    for (const Case& c : cases) {
        // The table is not reloaded between the cases, so the count is read again for each: it is
        // 1 before "5" and 6 for the ones after it.
        const int before = table.RecordCount();
        QString caption, label, initial;
        WhenModal([&, c](QWidget* w) {
            auto* dlg = qobject_cast<CNumberDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            caption = dlg->windowTitle();
            label = dlg->findChild<QLabel*>()->text();
            initial = dlg->text();
            dlg->edit()->setText(QString::fromUtf8(c.typed));
            c.ok ? dlg->accept() : dlg->reject();
        });
        Command(ID_APPEND_RECORDS);
        EXPECT_EQ(caption, "Append Records");
        EXPECT_EQ(label, "Records:");
        EXPECT_EQ(initial, "1");
        EXPECT_EQ(table.RecordCount(), before + c.added) << c.typed;
        if (c.added > 0) {
            // The focus goes to the first added record. With 1 record before and 5 added, the new
            // ones have the indexes 1 to 5: the focus is on 1, the last blank field is in record 5
            // and the model has 6 rows.
            EXPECT_EQ(table.FocusedIndex(), before);
            EXPECT_EQ(Field(before + c.added - 1, 2), "");
            EXPECT_EQ(view->model()->rowCount(), before + c.added);
        }
    }
}

TEST_F(EditDialogsTest, HeaderDialogAddsRenamesAndMovesOnlyTheOrder) {
    Load("First;Last\nAnn;Lee\n");
    // The dialog's title takes the view's title without its extension, so "data.csv" becomes
    // "[data]".
    view->setWindowTitle(QStringLiteral("data.csv"));
    CEditHeader dlg(*view);
    EXPECT_EQ(dlg.windowTitle(), "Header Edit - [data]");
    EXPECT_FALSE(dlg.button(edittexts::kMoveUp)->isEnabled());
    EXPECT_TRUE(dlg.button(edittexts::kMoveDown)->isEnabled());

    WhenModal([](QWidget* w) {
        auto* name = qobject_cast<CColumnNameDlg*>(w);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->windowTitle(), "Add Column");
        name->edit()->setText("Total");
        name->accept();
    });
    dlg.Run(ColumnOp::Add);
    ASSERT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(dlg.list()->count(), 3);
    // The added column becomes the current row. It is also the last one, which is why Move Down is
    // disabled right after.
    EXPECT_EQ(dlg.list()->currentRow(), 2);
    EXPECT_EQ(Field(0, 2), "");
    EXPECT_FALSE(dlg.button(edittexts::kMoveDown)->isEnabled());

    dlg.list()->setCurrentRow(0);
    EXPECT_FALSE(dlg.button(edittexts::kMoveUp)->isEnabled());
    // Last and First change places on display, and the current row follows the moved column to 1.
    // Display position 0 now stands for stored column 1.
    dlg.MoveDown();
    EXPECT_EQ(dlg.list()->item(0)->text(), "Last");
    EXPECT_EQ(dlg.list()->currentRow(), 1);
    EXPECT_EQ(table.DisplayToColumnIndex(0), 1);
    EXPECT_EQ(Field(0, 0), "Ann");  // the records stay as they were

    // Remove proposes the name read-only; Cancel keeps the column.
    WhenModal([](QWidget* w) {
        auto* name = qobject_cast<CColumnNameDlg*>(w);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->windowTitle(), "Remove Column");
        EXPECT_TRUE(name->edit()->isReadOnly());
        EXPECT_EQ(name->edit()->text(), "First");
        name->reject();
    });
    // The operation applies to the column in the current row. That is row 1, where First stands
    // since the move, although it is still stored as column 0.
    dlg.Run(ColumnOp::Remove);
    EXPECT_EQ(table.ColumnCount(), 3);
}

TEST_F(EditDialogsTest, JoinColumnsThroughTheColumnMenu) {
    Load("First;Last;Age\nAnn;Lee;3\n;Ray;4\n");
    // Column 0 is the one to join with the column after it; the row given here is not that of a
    // record.
    table.SetLastClick(-2, 0);
    WhenModal([](QWidget* w) {
        auto* name = qobject_cast<CColumnNameDlg*>(w);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->edit()->text(), "First Last");
        name->accept();
    });
    Command(ID_JOIN_COLUMNS);
    ASSERT_EQ(table.ColumnCount(), 2);
    EXPECT_EQ(table.ColumnName(0), "First Last");
    EXPECT_EQ(Field(0, 0), "Ann Lee");
    // The blank between the two parts is written even when the first part is empty, so "" and
    // "Ray" give " Ray".
    EXPECT_EQ(Field(1, 0), " Ray");
    EXPECT_EQ(view->model()->columnCount(), 2);
}

// A name with the header delimiter would come back cut at it from the saved file:
// every name dialog refuses it, says why and stays open.
TEST_F(EditDialogsTest, NameDialogsRefuseTheHeaderDelimiter) {
    // Remove is not among these, since its dialog shows the name read-only.
    const ColumnOp ops[] = {ColumnOp::Rename, ColumnOp::Add, ColumnOp::Duplicate, ColumnOp::Join};
    for (ColumnOp op : ops) {
        SCOPED_TRACE(static_cast<int>(op));
        // Loading again gives each operation the same two unmodified columns, and clearing the
        // messages lets the count of 1 below stand for this operation alone.
        Load("Time;Place\n10;here\n");
        ctx.messages.shown.clear();
        CColumnNameDlg dlg(table, op, 0, CodecOf(*view), view.get());
        dlg.show();
        dlg.edit()->setText("Time:HH");
        dlg.accept();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(dlg.done());
        ASSERT_EQ(ctx.messages.shown.size(), 1u);
        EXPECT_NE(ctx.messages.LastText().find("header delimiter \":\""), std::string::npos);
        EXPECT_EQ(table.ColumnName(0), "Time");
        EXPECT_FALSE(table.Modified());
        // The refused dialog must still be usable: the same one accepts a name without the colon.
        dlg.edit()->setText("Time HH");
        dlg.accept();
        EXPECT_TRUE(dlg.done());
        EXPECT_TRUE(table.Modified());
    }
}

TEST_F(EditDialogsTest, FieldWindowStoresOneLineAndSteps) {
    Load("Name;City\nAnn;Rome\nBob;Oslo\n");
    CEditText dlg(*view, 0, 1);
    EXPECT_EQ(dlg.windowTitle(), "Edit Record n. 1 - City");
    EXPECT_EQ(dlg.edit()->toPlainText(), "Rome");
    // A record is one line of the file, so the line breaks of the box are stored as blanks: three
    // lines become "a b c".
    dlg.edit()->setPlainText("a\nb\nc");
    dlg.button(edittexts::kNextField)->click();  // wraps to the first column
    EXPECT_EQ(Field(0, 1), "a b c");
    EXPECT_EQ(dlg.windowTitle(), "Edit Record n. 1 - Name");
    // Page Down goes to the next record and stays in the column Name.
    QTest::keyClick(dlg.edit(), Qt::Key_PageDown);
    EXPECT_EQ(dlg.edit()->toPlainText(), "Bob");
    EXPECT_EQ(table.FocusedIndex(), 1);
    dlg.edit()->setPlainText("Bo");
    dlg.button(edittexts::kNextRecord)->click();  // the last record: only saves
    EXPECT_EQ(Field(1, 0), "Bo");
    EXPECT_EQ(dlg.windowTitle(), "Edit Record n. 2 - Name");
    dlg.edit()->setPlainText("never");
    dlg.reject();
    EXPECT_EQ(Field(1, 0), "Bo");
}

TEST_F(EditDialogsTest, SmartEditCompletesFromTheRecordsAbove) {
    Load("City\nBerlin\nBern\nParis\n");
    Settings& s = ctx.settings;
    s.autoCompletion = true;
    s.autoCompletionCS = false;
    // Types into a new editor on each call, so no text or selection carries over from the call
    // before. It returns the whole text and the selected part, which is the completion still to be
    // confirmed or typed over.
    auto typed = [this](int record, const char* keys) {
        auto edit = std::make_unique<CEditDateTime>();
        edit->Setup(view.get(), record, 0, true);
        edit->show();
        QTest::keyClicks(edit.get(), QString::fromUtf8(keys));
        return std::make_pair(edit->text(), edit->selectedText());
    };
    // Berlin and Bern both begin with the typed letter; the value from record 0 is offered, not
    // the one from the nearer record 1.
    EXPECT_EQ(typed(2, "B"), std::make_pair(QString("Berlin"), QString("erlin")));
    EXPECT_EQ(typed(2, "Bern"), std::make_pair(QString("Bern"), QString()));
    // With case ignored, the typed "b" also takes the case of the value found.
    EXPECT_EQ(typed(2, "b"), std::make_pair(QString("Berlin"), QString("erlin")));
    EXPECT_EQ(typed(-1, "P"),
              std::make_pair(QString("Paris"), QString("aris")));             // a new record: all records
    EXPECT_EQ(typed(0, "B"), std::make_pair(QString("B"), QString()));        // record 0 never completes
    EXPECT_EQ(typed(1, "Bern"), std::make_pair(QString("Bern"), QString()));  // Bern itself is not above
    s.autoCompletionCS = true;
    EXPECT_EQ(typed(2, "b"), std::make_pair(QString("b"), QString()));
    s.autoCompletion = false;
    EXPECT_EQ(typed(2, "B"), std::make_pair(QString("B"), QString()));

    // Backspace removes the completed part and completes nothing.
    s.autoCompletion = true;
    s.autoCompletionCS = false;
    CEditDateTime edit;
    edit.Setup(view.get(), 2, 0, true);
    edit.show();
    QTest::keyClicks(&edit, "Ber");
    EXPECT_EQ(edit.text(), "Berlin");
    // After "Ber" the "lin" is selected, and Backspace deletes just that. Completing again at once
    // would bring "Berlin" back, and the text could never be shortened.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "Ber");
}

TEST_F(EditDialogsTest, SmartEditMenuInsertsTheDateAndSwitchesCompletion) {
    Load("City\nRome\n");
    Settings& s = ctx.settings;
    s.autoCompletion = false;
    s.europeDate = 1;
    CEditDateTime edit;
    edit.Setup(view.get(), 0, 0, true);
    // The caller owns the returned menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.BuildContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts,
              QStringList({"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All", "&Insert Date",
                           "Insert Ti&me", "Browse...", "Auto Completion"}));  // no helper open
    QAction* auto_ = menu->actions().last();
    EXPECT_FALSE(auto_->isChecked());
    // The menu entry switches both this editor and the shared settings, so the choice also holds
    // for editors opened later.
    auto_->trigger();
    EXPECT_TRUE(edit.autoCompletion());
    EXPECT_TRUE(s.autoCompletion);

    edit.setText("x");
    // With the old text selected, the date replaces the "x" instead of being added to it.
    edit.selectAll();
    edit.InsertDate();
    EXPECT_EQ(edit.text(), QString::fromStdString(InsertDateNow(true)));
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d{4}$").match(edit.text()).hasMatch());
}

TEST_F(EditDialogsTest, RecordDialogCutsLongNamesAndScrollsManyRows) {
    // A 254-character name: the label is cut at the label column's width.
    const std::string longName(254, 'A');
    Load(longName + ";Short\n1;2\n");
    {
        CEditDlg dlg(*view, 0);
        dlg.show();
        QApplication::processEvents();
        auto* label = dlg.findChildren<QLabel*>().at(0);
        EXPECT_LT(label->width(), 300);
        // The cut label ends in an ellipsis character; the tooltip still gives the whole name.
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
        EXPECT_EQ(label->toolTip(), QString::fromStdString(longName));
        EXPECT_LT(dlg.width(), 800);
        EXPECT_EQ(dlg.findChildren<QLabel*>().at(1)->text(), "Short");
    }
    // 60 columns: no taller than the screen; the rows scroll and follow the focus.
    std::string header, values;
    for (int c = 0; c < 60; ++c) {
        header += (c ? ";" : "") + ("Col" + std::to_string(c));
        values += (c ? ";" : "") + std::to_string(c);
    }
    // The view goes first, so that the table is not emptied beneath a view still showing it. Load
    // then makes a new view for the 60 columns.
    view.reset();
    table.ClearTable();
    Load(header + "\n" + values + "\n");
    CEditDlg dlg(*view, 0);
    dlg.show();
    QApplication::processEvents();
    ASSERT_EQ(dlg.fieldCount(), 60);
    EXPECT_LE(dlg.frameGeometry().height(), dlg.screen()->availableGeometry().height());
    EXPECT_GT(dlg.rowsArea()->verticalScrollBar()->maximum(), 0);
    dlg.field(0)->setFocus();
    // Each key goes to whichever field has the focus at that moment, so 59 steps lead from field 0
    // to field 59.
    for (int j = 0; j < 59; ++j) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(dlg.field(59)->hasFocus());
    // The visible region would be empty if the field were scrolled out of sight, so this shows
    // that the rows followed the focus.
    EXPECT_FALSE(dlg.field(59)->visibleRegion().isEmpty());
    EXPECT_EQ(dlg.field(59)->text(), "59");
}

TEST_F(EditDialogsTest, FieldWindowBoxCompletesHasTheSmartMenuAndTabLeavesIt) {
    Load("City;Name\nBerlin;Ann\nBern;Bob\nParis;Cid\n");
    ctx.settings.autoCompletion = true;
    ctx.settings.autoCompletionCS = false;
    CEditText dlg(*view, 2, 0);
    dlg.show();
    QApplication::processEvents();
    QPlainTextEdit* box = dlg.edit();
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, "b");
    EXPECT_EQ(box->toPlainText(), "Berlin");
    EXPECT_EQ(box->textCursor().selectedText(), "erlin");
    // "be" and "ber" still complete to Berlin; the final "n" rules it out and leaves Bern, written
    // with the record's capital.
    QTest::keyClicks(box, "ern");
    EXPECT_EQ(box->toPlainText(), "Bern");
    // Nothing is selected now, so Backspace takes off the last letter, and the remaining "Ber" is
    // not completed to Berlin again.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->toPlainText(), "Ber");
    // After Next Field the completion comes from the column shown.
    dlg.button(edittexts::kNextField)->click();
    box->clear();
    QTest::keyClicks(box, "A");
    EXPECT_EQ(box->toPlainText(), "Ann");

    std::unique_ptr<QMenu> menu(dlg.BuildEditMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, QStringList({"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All",
                                  "&Insert Date", "Insert Ti&me", "Browse...", "Auto Completion"}));
    EXPECT_TRUE(menu->actions().last()->isChecked());

    // Tab moves on instead of typing a tab into the field.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(box->toPlainText().contains(QLatin1Char('\t')));
    EXPECT_FALSE(box->hasFocus());
}

}  // namespace
