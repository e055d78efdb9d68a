// Search, Replace with its confirm dialog, Goto Record and the selection commands,
// run through the registered commands with the real dialogs on a loaded file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "engine/table/LoadFile.h"
#include "gui/search/CDupliDlg.h"
#include "gui/search/CGotoDlg.h"
#include "gui/search/CReplaceConfirmDlg.h"
#include "gui/search/CReplaceDlg.h"
#include "gui/search/CSearchDlg.h"
#include "gui/search/SearchDialogCommands.h"
#include "gui/search/SearchViewData.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;
using mirelo::test::TempDir;
using mirelo::test::WriteBytes;

namespace {

// Runs `act` on the modal dialog of type D once it is open (the command's exec()
// is running then); closes whatever else opened so that a failure cannot hang.
template <class D>
void WhenOpen(std::function<void(D&)> act) {
    // The zero timer fires on the first pass of an event loop, which is the one inside the
    // dialog's exec(). WhenOpen must therefore be called before the command that opens the dialog.
    // `act` is copied into the lambda because WhenOpen has returned long before it runs.
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "expected dialog not open";
            // Closing the dialog that did open lets its exec() return, so the test fails here
            // instead of waiting forever for input.
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
            return;
        }
        act(*d);
    });
}

// Each test calls Load first, which builds the view, then Run for a command. Run blocks while a
// dialog is open, so the dialog's script is set up with WhenOpen beforehand. Results are read back
// from the table, the view and the messages kept in ctx.
class SearchDialogsTest : public ::testing::Test {
protected:
    // Takes the file through the real loader instead of filling the table by hand. It returns void
    // because the ASSERT macros leave the function with a plain return.
    void Load(std::string_view bytes) {
        WriteBytes(dir / "t.csv", bytes);
        ASSERT_GT(LoadFile(table, (dir / "t.csv").string(), ctx.chars), 0);
        table.SetMessages(&ctx.messages);
        view = std::make_unique<CMirelo01View>(ctx, table, ctx.area.get());
        view->resize(600, 300);
        // A child widget becomes visible only when its parent is shown too, so the area is shown
        // as well. The events are then processed to have the layout settled before a test asks for
        // rows or positions.
        ctx.area->show();
        view->show();
        QApplication::processEvents();
    }
    // Returns only when the command has ended, including any dialog it ran. The events are
    // processed afterwards so that changes still queued for the view are done before the checks.
    void Run(int id) {
        ASSERT_TRUE(RunSearchCommand(id, *view));
        QApplication::processEvents();
    }
    // Zero-based row indices, while the texts shown to the user count records from 1.
    std::vector<int> Selected() const { return table.SelectedIndices(); }
    std::string Field(int row, int column) const { return std::string(table.RecordAt(row).Field(column)); }

    // The order matters for teardown: members are destroyed in reverse, so the view goes before
    // the table and the context it was built on, and the directory goes last.
    TempDir dir;
    FakeGuiContext ctx;
    Table table;
    std::unique_ptr<CMirelo01View> view;
};

TEST_F(SearchDialogsTest, SearchSelectsEachMatchThenEndOfFile) {
    Load("Town;Code\r\nCromer;1\r\nRome;2\r\nLeeds;3\r\nromania;4\r\n");
    WhenOpen<CSearchDlg>([](CSearchDlg& d) {
        // Two columns plus the entry for all fields, which comes last and so has the index equal
        // to the column count.
        EXPECT_EQ(d.fieldList()->count(), 3);
        EXPECT_EQ(d.fieldList()->itemText(2), QStringLiteral("- ALL FIELDS -"));
        QTest::keyClicks(d.textEdit(), QStringLiteral("Rom"));
        d.searchButton()->click();
    });
    Run(ID_SEARCH);
    // "Cromer" in row 0 contains "rom" but does not begin with it, so the first match is "Rome" in
    // row 1.
    EXPECT_EQ(Selected(), std::vector<int>{1});
    EXPECT_EQ(table.FocusedIndex(), 1);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(1, QModelIndex()));

    Run(ID_SEARCH_NEXT);  // case-insensitive prefix: 'romania'
    EXPECT_EQ(Selected(), std::vector<int>{3});
    EXPECT_TRUE(ctx.messages.shown.empty());

    Run(ID_SEARCH_NEXT);  // the focus is on the last record: it is examined again
    EXPECT_EQ(Selected(), std::vector<int>{3});
    WhenOpen<CSearchDlg>([](CSearchDlg& d) {
        EXPECT_EQ(d.textEdit()->text(), QStringLiteral("Rom"));  // kept for the view
        // "Leeds" is in row 2, above the focus on row 3. The search runs downwards and does not
        // wrap, so it ends with the message although the file holds the text.
        d.textEdit()->setText(QStringLiteral("Leeds"));
        d.searchButton()->click();
    });
    Run(ID_SEARCH);
    ASSERT_EQ(ctx.messages.shown.size(), 1u);
    EXPECT_EQ(ctx.messages.shown[0].text, "End of File");
    EXPECT_EQ(ctx.messages.shown[0].caption, "Search");
    EXPECT_EQ(Selected(), std::vector<int>{3});  // unchanged when nothing is found
}

TEST_F(SearchDialogsTest, LongScanWritesTheRunningRecordNumberIntoThePane) {
    std::string bytes = "Name\r\n";
    // The only match is at row 2500, far enough down for the running number to be written on the
    // way.
    for (int i = 0; i < 3000; ++i) bytes += (i == 2500 ? "target" : "n" + std::to_string(i)) + "\r\n";
    Load(bytes);
    auto* pane = new QLabel(ctx.area.get());
    // The pane is not handed to the command: it is found as a child of the area by this object
    // name, built from the command id.
    pane->setObjectName(QStringLiteral("pane%1").arg(ID_PANE_POSITION));
    // Setting the text in the view's search state stands in for an earlier dialog, since Search
    // Next takes its settings from there.
    SearchDataOf(*view).state.search.text = "target";
    Run(ID_SEARCH_NEXT);
    EXPECT_EQ(Selected(), std::vector<int>{2500});
    // Row 2048 is record 2049. The number is written at intervals, not for each record, and the
    // match at row 2500 does not write its own.
    EXPECT_EQ(pane->text(), QStringLiteral("2049"));
}

TEST_F(SearchDialogsTest, DialogMirrorsTheEnablingRulesAndColumnPreset) {
    Load("Town;Code\r\nLeeds;1\r\nRome;2\r\n");
    {
        SortingState s_ = table.Sorting();
        s_.columns[0] = 1;
        table.SetSorting(s_);
    }  // sort key 1 on "Code"
    // Puts the last click in column 1 and keeps its row. ID_SEARCH_IN_COLUMN presets the dialog's
    // field from that column.
    table.SetLastClick(table.LastClickRow(), 1);
    WhenOpen<CSearchDlg>([](CSearchDlg& d) {
        EXPECT_EQ(d.fieldList()->currentIndex(), 1);  // the column under the pointer
        EXPECT_TRUE(d.sortedBox()->isEnabled());
        EXPECT_FALSE(d.wholeWordsBox()->isEnabled());
        // click() emits clicked() as a user's press does, which setChecked() would not. Sorted
        // Search then rules out both the anywhere box and the mode list.
        d.sortedBox()->click();
        EXPECT_FALSE(d.anywayBox()->isEnabled());
        EXPECT_FALSE(d.modeList()->isEnabled());
        d.fieldList()->setCurrentIndex(0);  // not the key column: Sorted Search goes
        EXPECT_FALSE(d.sortedBox()->isEnabled());
        EXPECT_FALSE(d.sortedBox()->isChecked());
        // Whole words can be chosen only for a match anywhere in the field, so this click must
        // come before the one on the whole words box.
        d.anywayBox()->click();
        EXPECT_TRUE(d.wholeWordsBox()->isEnabled());
        d.wholeWordsBox()->click();
        d.textEdit()->setText(QStringLiteral("typed"));  // after the last read
        d.reject();
    });
    Run(ID_SEARCH_IN_COLUMN);
    const SearchSettings& s = SearchDataOf(*view).state.search;
    EXPECT_EQ(s.text, "");          // read at the last click, before it was typed
    EXPECT_EQ(s.fieldPosition, 0);  // Close keeps the field it had
    EXPECT_TRUE(s.anyway);
    // Leaving with reject() runs no search, so the record selected after loading stays selected.
    EXPECT_TRUE(table.SelectedIndices() == std::vector<int>{0});
}

// Answers the confirm dialogs in turn and notes what each showed.
struct ConfirmScript {
    std::deque<const char*> answers;  // button names
    std::vector<std::string> seen;    // "caption|label|selected text"
    std::vector<std::string> filled;  // "match -> becomes" of a regular expression
    QTimer timer;
    void Start() {
        // The lambda holds `this`, so a script must stay where it was created while its timer
        // runs. The timer is a member and stops with it.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<CReplaceConfirmDlg*>(QApplication::activeModalWidget());
            // The timer also ticks while the Replace dialog is the active one, or none is, and
            // while an answered dialog is already hidden. Those ticks are skipped and the next one
            // looks again.
            if (!d || !d->isVisible()) return;
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected confirm dialog";
                // Rejecting ends the dialog's exec(); without an answer the run would wait
                // forever.
                d->reject();
                return;
            }
            seen.push_back(d->windowTitle().toStdString() + "|" + d->currentLabel()->text().toStdString() +
                           "|" + d->currentField()->selectedText().toStdString());
            // A regular expression's match and what it becomes.
            if (auto* becomes = d->findChild<QLabel*>(QStringLiteral("confirmBecomes")))
                filled.push_back(d->findChild<QLabel*>(QStringLiteral("confirmMatch"))->text().toStdString() +
                                 " -> " + becomes->text().toStdString());
            EXPECT_EQ(d->currentLabel()->frameShape(), QFrame::Box);
            // The buttons are found by object name. The answer is removed only after the click,
            // since its name is read for it, and one tick gives one answer.
            d->findChild<QPushButton*>(QString::fromLatin1(answers.front()))->click();
            answers.pop_front();
        });
        // With a zero interval the timer fires whenever the running event loop is idle, including
        // the nested loop of each confirm dialog.
        timer.start(0);
    }
};

TEST_F(SearchDialogsTest, ADialogOpensOnItsLastSearchTextSelectedSoThatTypingReplacesIt) {
    Load("Town;Code\r\nCromer;1\r\nRome;2\r\nLeeds;3\r\n");
    // Typing into the box with the focus, as the user's keys go.
    auto typeInto = [](QDialog& d, const QString& keys) {
        // A dialog just opened may get the focus a little later, so this runs the event loop until
        // the focus is inside it. With no focus widget at all isAncestorOf() gives false and the
        // wait goes on.
        EXPECT_TRUE(QTest::qWaitFor([&d] { return d.isAncestorOf(QApplication::focusWidget()); }));
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClicks(focus, keys);
        else
            ADD_FAILURE() << "no focus in the dialog";
    };
    // The second round is the real check: if the kept "Rom" were not selected, typing "Lee" would
    // add to it instead of replacing it.
    for (int round = 0; round < 2; ++round) {
        WhenOpen<CSearchDlg>([&, round](CSearchDlg& d) {
            typeInto(d, round == 0 ? QStringLiteral("Rom") : QStringLiteral("Lee"));
            EXPECT_EQ(d.textEdit()->text(), round == 0 ? QStringLiteral("Rom") : QStringLiteral("Lee"));
            d.searchButton()->click();
        });
        Run(ID_SEARCH);
    }
    EXPECT_EQ(Selected(), std::vector<int>{2});

    for (int round = 0; round < 2; ++round) {
        WhenOpen<CReplaceDlg>([&, round](CReplaceDlg& d) {
            typeInto(d, round == 0 ? QStringLiteral("zz") : QStringLiteral("e"));
            EXPECT_EQ(d.searchEdit()->text(), round == 0 ? QStringLiteral("zz") : QStringLiteral("e"));
            if (round == 0)
                d.searchButton()->click();  // no occurrence: End of File, the text is kept
            else
                d.reject();
        });
        Run(ID_REPLACE);
    }
}

TEST_F(SearchDialogsTest, ReplaceAsksForEachOccurrenceUntilReplaceAll) {
    Load("Name;Note\r\nbanana;a\r\ncat;xa\r\nsofa;a b\r\nkiwi;za\r\n");
    ConfirmScript script;
    // In "banana" the three occurrences are at offsets 1, 3 and 5: the first is skipped, the
    // second replaced, and at the third the field is left, which gives "banAna". The note "a" is
    // skipped with its record, and from "cat" on nothing more is asked.
    script.answers = {"Skip", "Replace", "Skip Field", "Skip Record", "Replace All"};
    WhenOpen<CReplaceDlg>([&script](CReplaceDlg& d) {
        EXPECT_FALSE(d.markedBox()->isChecked());  // one record selected
        d.searchEdit()->setText(QStringLiteral("a"));
        d.replaceEdit()->setText(QStringLiteral("A"));
        d.fieldList()->setCurrentIndex(2);  // all fields
        // Started before the click, because from that click on the confirm dialogs open and need
        // someone to answer them.
        script.Start();
        d.searchButton()->click();
    });
    Run(ID_REPLACE);
    const std::vector<std::string> seen = {
        "Replace - Record n. 1|Name|a",  // Skip: the next 'a' of the same field
        "Replace - Record n. 1|Name|a",  // Replace
        "Replace - Record n. 1|Name|a",  // Skip Field: on to column Note
        "Replace - Record n. 1|Note|a",  // Skip Record
        "Replace - Record n. 2|Name|a",  // Replace All from here on
    };
    EXPECT_EQ(script.seen, seen);
    EXPECT_EQ(Field(0, 0), "banAna");
    EXPECT_EQ(Field(0, 1), "a");
    EXPECT_EQ(Field(1, 0), "cAt");
    EXPECT_EQ(Field(1, 1), "xA");
    EXPECT_EQ(Field(2, 0), "sofA");
    EXPECT_EQ(Field(2, 1), "A b");
    EXPECT_EQ(Field(3, 1), "zA");
    EXPECT_TRUE(table.Modified());
    // One message for the whole run, shown after Replace All has gone through the remaining
    // records.
    ASSERT_EQ(ctx.messages.shown.size(), 1u);
    EXPECT_EQ(ctx.messages.shown[0].text, "End of File");
    EXPECT_EQ(ctx.messages.shown[0].caption, "Replace");
}

TEST_F(SearchDialogsTest, ReplacePatternIsCheckedAndCancelEndsTheRun) {
    Load("Name\r\nab\r\ncd\r\nef\r\n");
    ConfirmScript script;
    script.answers = {"Replace", "Cancel"};
    WhenOpen<CReplaceDlg>([this, &script](CReplaceDlg& d) {
        d.patternBox()->setChecked(true);
        d.searchEdit()->setText(QStringLiteral("^^"));
        d.replaceEdit()->setText(QStringLiteral("X-"));
        d.searchButton()->click();  // not a pattern: the dialog stays
        EXPECT_TRUE(d.isVisible());
        // The fake messages record the text and return at once, so the lambda can go on using the
        // same dialog.
        EXPECT_EQ(ctx.messages.LastText(), "Pattern not valid.");
        QTest::keyClick(&d, Qt::Key_F1);
        EXPECT_EQ(ctx.messages.shown.back().caption, "Search Pattern Help");
        d.searchEdit()->setText(QStringLiteral("^"));
        script.Start();
        d.searchButton()->click();
    });
    Run(ID_REPLACE);
    EXPECT_EQ(script.seen,
              (std::vector<std::string>{"Replace - Record n. 1|Name|a", "Replace - Record n. 2|Name|c"}));
    // The pattern "^" takes no character away: "ab" becomes "X-ab", although the confirm dialog
    // shows the "a" as selected.
    EXPECT_EQ(Field(0, 0), "X-ab");
    // Cancel at record 2 leaves that field as it was and ends the run before record 3, while the
    // replacement already made in record 1 stays.
    EXPECT_EQ(Field(1, 0), "cd");
    EXPECT_EQ(Field(2, 0), "ef");
    EXPECT_NE(ctx.messages.LastText(), "End of File");  // no box after Cancel
}

TEST_F(SearchDialogsTest, RegularExpressionSearchAndItsProblemUnderTheBox) {
    Load("Name;Phone\r\nAnn;none\r\nBob;call 555-1234\r\nCy;555-9876 home\r\n");
    WhenOpen<CSearchDlg>([](CSearchDlg& d) {
        d.fieldList()->setCurrentIndex(2);  // all fields
        d.regexBox()->click();
        EXPECT_FALSE(d.anywayBox()->isEnabled());
        EXPECT_FALSE(d.sortedBox()->isEnabled());
        EXPECT_FALSE(d.modeList()->isEnabled());
        // Typed key by key, so the expression is checked as it grows, as it is for a user.
        QTest::keyClicks(d.textEdit(), QStringLiteral("(\\d{3}-\\d{4}"));
        EXPECT_TRUE(d.problemLabel()->isVisibleTo(&d));
        // The expression has 12 characters, and positions count from 1. The parenthesis is missed
        // at the end of the text, so the position given is 13, one past the last character.
        EXPECT_EQ(d.problemLabel()->text(), QStringLiteral("missing closing parenthesis at character 13"));
        EXPECT_FALSE(d.searchButton()->isEnabled());
        QTest::keyClick(d.textEdit(), Qt::Key_Return);  // no search while it is in error
        EXPECT_TRUE(d.isVisible());
        d.textEdit()->setText(QStringLiteral("\\b\\d{3}-\\d{4}\\b"));  // longer than a plain text may be
        EXPECT_FALSE(d.problemLabel()->isVisibleTo(&d));
        EXPECT_TRUE(d.searchButton()->isEnabled());
        d.searchButton()->click();
    });
    Run(ID_SEARCH);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    Run(ID_SEARCH_NEXT);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_TRUE(ctx.messages.shown.empty());
    // Find Previous goes back up, and says so at the first record.
    Run(ID_FIND_PREVIOUS);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    // Row 0 holds "none", so there is no match above row 1. The selection stays there and only the
    // message is added.
    Run(ID_FIND_PREVIOUS);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    ASSERT_EQ(ctx.messages.shown.size(), 1u);
    EXPECT_EQ(ctx.messages.shown[0].text, "Beginning of File");
    WhenOpen<CSearchDlg>([](CSearchDlg& d) {
        EXPECT_TRUE(d.regexBox()->isChecked());  // kept for the view
        EXPECT_EQ(d.textEdit()->text(), QStringLiteral("\\b\\d{3}-\\d{4}\\b"));
        d.reject();
    });
    Run(ID_SEARCH);
}

TEST_F(SearchDialogsTest, RegularExpressionReplaceShowsTheMatchAndWhatItBecomes) {
    Load("Name;City\r\nDoe, John;Rome\r\nRoe, Jane;Oslo\r\nPoe, Ed;Bern\r\n");
    ConfirmScript script;
    // Record 1 is skipped and keeps its text. Replace All at record 2 covers it and record 3, so
    // "Poe, Ed" is changed without a dialog.
    script.answers = {"Skip", "Replace All"};
    WhenOpen<CReplaceDlg>([&script](CReplaceDlg& d) {
        d.regexBox()->setChecked(true);
        EXPECT_FALSE(d.wholeWordBox()->isEnabled());
        // Checked in both directions: setting either box must clear the other, whichever was set
        // first.
        d.patternBox()->setChecked(true);  // the two exclude each other
        EXPECT_FALSE(d.regexBox()->isChecked());
        d.regexBox()->setChecked(true);
        EXPECT_FALSE(d.patternBox()->isChecked());
        d.searchEdit()->setText(QStringLiteral("^(\\w+), (?<first>\\w+)$"));
        // The expression itself is valid here. The error is in the replacement, and its position
        // counts within the replacement text, where "${given}" begins at character 1.
        d.replaceEdit()->setText(QStringLiteral("${given} $1"));
        EXPECT_EQ(d.problemLabel()->text(),
                  QStringLiteral("The expression has no group named given at character 1"));
        EXPECT_FALSE(d.searchButton()->isEnabled());
        // For "Doe, John" the named group holds "John" and $1 holds "Doe", so the result is "John
        // Doe".
        d.replaceEdit()->setText(QStringLiteral("${first} $1"));
        EXPECT_TRUE(d.searchButton()->isEnabled());
        EXPECT_FALSE(d.problemLabel()->isVisibleTo(&d));
        d.fieldList()->setCurrentIndex(0);
        script.Start();
        d.searchButton()->click();
    });
    Run(ID_REPLACE);
    EXPECT_EQ(script.seen, (std::vector<std::string>{"Replace - Record n. 1|Name|Doe, John",
                                                     "Replace - Record n. 2|Name|Roe, Jane"}));
    EXPECT_EQ(script.filled, (std::vector<std::string>{"Doe, John -> John Doe", "Roe, Jane -> Jane Roe"}));
    EXPECT_EQ(Field(0, 0), "Doe, John");
    EXPECT_EQ(Field(1, 0), "Jane Roe");
    EXPECT_EQ(Field(2, 0), "Ed Poe");
    EXPECT_EQ(Field(2, 1), "Bern");
}

// A search that takes long shows the progress window; its Cancel ends the scan at
// once and leaves the selection as it was, with no "End of File".
TEST_F(SearchDialogsTest, ALongSearchShowsTheProgressWindowAndCancels) {
    std::string bytes = "Name\r\n";
    const std::string slow = std::string(28, 'a') + "!\r\n";  // every field backtracks to the limit
    for (int i = 0; i < 250000; ++i) bytes += slow;
    Load(bytes);
    // Starts the scan at the top, so that nearly all 250000 slow fields lie ahead of it.
    table.SetFocus(0);
    SearchSettings& s = SearchDataOf(*view).state.search;
    s.regex = true;
    // The nested + can divide 28 letters into groups in 2^27 ways, and the "!" at the end makes
    // each of them fail, so a single field already costs much time.
    s.text = "^(a+)+$";
    bool sawWindow = false;
    QTimer poll;
    // A repeating timer is needed because the window comes up only after the search has run for a
    // while, so a single shot at the start would miss it. It can fire only because the scan lets
    // events through.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible() && !p->wasCanceled()) {
                sawWindow = true;
                p->cancel();
            }
    });
    poll.start(50);
    Run(ID_SEARCH_NEXT);
    poll.stop();
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(ctx.messages.shown.empty());
    EXPECT_EQ(Selected(), std::vector<int>{0});
}

TEST_F(SearchDialogsTest, ConfirmDialogOfAWideRecordFitsTheScreenAndShowsTheField) {
    std::string header, row;
    for (int c = 0; c < 200; ++c) {
        header += (c ? ";" : "") + std::string("Column") + std::to_string(c);
        row += (c ? ";" : "") + std::string(c == 150 ? "0123456789abcdefghijXYZ" : "v");
    }
    Load(header + "\r\n" + row + "\r\n");
    ReplaceSettings s;
    s.search = "XYZ";
    // Row 0, column 150, offset 20, length 3: the field has 20 characters before "XYZ".
    const ConfirmRequest request{table, 0, 150, 20, 3, s};
    CReplaceConfirmDlg d(*view, request);
    // show() instead of exec(), so that the test goes on and can measure the open dialog itself.
    d.show();
    QApplication::processEvents();
    EXPECT_LE(d.frameGeometry().height(), d.screen()->availableGeometry().height());
    EXPECT_EQ(d.fields().size(), 200u);
    ASSERT_NE(d.currentField(), nullptr);
    EXPECT_EQ(d.currentField()->selectedText(), QStringLiteral("XYZ"));
    // A line box draws its selection only while focused: the occurrence is seen.
    EXPECT_TRUE(d.currentField()->hasFocus());
    EXPECT_EQ(d.currentLabel()->text(), QStringLiteral("Column150"));
    // The visible region is empty for a widget scrolled out of its area, even though isVisible()
    // would still be true.
    EXPECT_FALSE(d.currentField()->visibleRegion().isEmpty());  // scrolled into view
    // A click in a field box leaves the selection alone.
    QTest::mouseClick(d.currentField(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(d.currentField()->selectedText(), QStringLiteral("XYZ"));
}

// A long match (a whole note of many lines) used to stretch the dialog past the
// screen on both sides, taking its buttons out of reach.
TEST_F(SearchDialogsTest, ConfirmDialogOfALongMatchStaysOnTheScreen) {
    std::string note;
    for (int i = 0; i < 400; ++i) note += "line " + std::to_string(i) + " of a long note\n";
    note += "end";
    std::string file = "Name;Note\r\nAnna;\"";
    file += note + "\"\r\n";
    // Must be set before Load, which passes ctx.chars to LoadFile. The quote character keeps the
    // note's line breaks inside one field.
    ctx.chars = FormatChars{';', ':', '"'};
    Load(file);
    // Makes sure the whole note arrived as one field, since the length given to the request below
    // relies on it.
    ASSERT_EQ(table.RecordAt(0).Field(1), note);
    ReplaceSettings s;
    // (?s) lets the dot match line breaks too, so the match is the whole note, from offset 0 over
    // its full length. $0 puts that match between the brackets.
    s.search = "(?s).+";
    s.replacement = "[$0]";
    s.regex = true;
    const std::string becomes = "[" + note + "]";
    const ConfirmRequest request{table, 0, 1, 0, note.size(), s, becomes};
    CReplaceConfirmDlg d(*view, request);
    d.show();
    QApplication::processEvents();
    // The screen's available area leaves out taskbars and the like, and frameGeometry() counts the
    // window frame, so the dialog is measured with its title bar.
    const QRect screen = d.screen()->availableGeometry();
    EXPECT_LE(d.frameGeometry().width(), screen.width());
    EXPECT_LE(d.frameGeometry().height(), screen.height());
    for (const char* name : {"confirmMatch", "confirmBecomes"}) {
        SCOPED_TRACE(name);
        auto* label = d.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->text().contains('\n'));  // one line, its breaks shown as marks
        EXPECT_TRUE(label->text().startsWith(name == std::string("confirmMatch")
                                                 ? "line 0 of a long note\u00B6line 1"
                                                 : "[line 0 of a long note\u00B6line 1"))
            << label->text().left(40).toStdString();
        // The whole text stays at hand.
        EXPECT_EQ(label->toolTip(),
                  QString::fromStdString(name == std::string("confirmMatch") ? note : becomes));
    }
    for (const char* button : {"Replace All", "Cancel"}) {
        auto* b = d.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        // The button's rectangle is turned into screen coordinates and must lie wholly inside: a
        // dialog of the right size but badly placed would still fail here.
        EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << button;
    }
}

TEST_F(SearchDialogsTest, GotoRecordMovesOnlyForANumberInRange) {
    Load("Name\r\na\r\nb\r\nc\r\nd\r\n");
    struct Case {
        const char* text;
        int selected;
    } cases[] = {{"3", 2}, {" 4 ", 3}, {"0", 3}, {"5", 3}, {"x1", 3}, {"-1", 3}, {"1", 0}};
    // The cases build on each other. " 4 " is accepted with its blanks and moves to row 3, the
    // next four are refused and must leave that row selected, and "1" shows that the command still
    // moves after them.
    for (const Case& c : cases) {
        WhenOpen<CGotoDlg>([&c](CGotoDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Go to record"));
            d.edit()->setText(QString::fromLatin1(c.text));
            d.accept();
        });
        Run(ID_GOTO_RECORD);
        EXPECT_EQ(Selected(), std::vector<int>{c.selected}) << c.text;
        EXPECT_EQ(table.FocusedIndex(), c.selected) << c.text;
    }
}

TEST_F(SearchDialogsTest, NextSelectedWrapsAndInvertFocusesTheFirst) {
    Load("Name\r\na\r\nb\r\nc\r\nd\r\ne\r\n");
    // Loading leaves record 0 selected, which would otherwise count as a third selected record.
    table.DeselectAll();
    table.SetSelected(1, true);
    table.SetSelected(3, true);
    table.SetFocus(3);
    Run(ID_NEXT_SELECTED);
    // The focus is on the last selected row, 3, so the next one is found by starting again from
    // the top, at row 1.
    EXPECT_EQ(table.FocusedIndex(), 1);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    Run(ID_INVERT_SELECTION);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(table.FocusedIndex(), 0);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(4, QModelIndex()));
    EXPECT_FALSE(view->selectionModel()->isRowSelected(1, QModelIndex()));
}

TEST_F(SearchDialogsTest, SelectDuplicatesSortsAndSelectsLaterMembers) {
    Load("Name;N\r\nb;1\r\na;2\r\nA;3\r\nc;4\r\na;5\r\n");
    ctx.messages.Queue(MsgAnswer::No);  // "Perform a Re-Sort?" No: the dialog stays
    ctx.messages.Queue(MsgAnswer::Yes);
    WhenOpen<CDupliDlg>([this](CDupliDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Select duplicated records"));
        // Only Name is compared. The numbers in N all differ, so with that column checked too
        // there would be no duplicates.
        d.SetAll(false);
        d.fieldList()->item(0)->setCheckState(Qt::Checked);
        // Takes the queued No, so nothing is sorted and the dialog stays open; the second call
        // takes the Yes. The order of the two queued answers matters.
        d.OnSelect();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ctx.messages.LastText(), "Perform a Re-Sort?");
        d.OnSelect();
    });
    Run(ID_SELECT_DUPLICATES);
    ASSERT_EQ(table.RecordCount(), 5);
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) names.push_back(Field(i, 0));
    EXPECT_EQ(names[3], "b");
    EXPECT_EQ(names[4], "c");
    // Sorting without regard to case puts "a", "A" and "a" in rows 0 to 2. The first of a group is
    // left out, so rows 1 and 2 are selected.
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    // The choice of columns made in the dialog is kept in the table's flags.
    EXPECT_TRUE(table.ExportColumnFlags()[0]);
    EXPECT_FALSE(table.ExportColumnFlags()[1]);
}

TEST_F(SearchDialogsTest, FullSortAndDuplicatesRunFromTheBottomShowTheFirstRecord) {
    // "a" sorts first and is repeated: the first duplicate is the second record.
    std::string bytes = "Name;N\r\n";
    for (int i = 0; i < 200; ++i) bytes += "z" + std::to_string(1000 + i) + ";" + std::to_string(i) + "\r\n";
    bytes += "a;1\r\na;1\r\n";
    Load(bytes);
    for (int id : {ID_FULL_SORT, ID_SELECT_DUPLICATES}) {
        // Each round starts from the last record, so that the view is scrolled to the bottom. The
        // check after it proves this, as the test would otherwise pass without any scrolling back.
        table.SelectAndShow(table.RecordCount() - 1, 0);
        QApplication::processEvents();
        ASSERT_GT(view->rowAt(0), 100) << id;
        if (id == ID_SELECT_DUPLICATES) {
            ctx.messages.Queue(MsgAnswer::Yes);  // "Perform a Re-Sort?"
            WhenOpen<CDupliDlg>([](CDupliDlg& d) { d.OnSelect(); });
        }
        // Goes through the context's command table instead of Run(), which calls RunSearchCommand
        // directly.
        ASSERT_TRUE(ctx.Commands().RunOnView(id, *view)) << id;
        QApplication::processEvents();
        ASSERT_EQ(Field(0, 0), "a");
        EXPECT_EQ(view->rowAt(0), 0) << id;  // the first record is in view, not just above it
        // Row 1, the selected duplicate, must be in view as well as row 0.
        EXPECT_GE(view->rowAt(view->viewport()->height() - 1), 1) << id;
    }
    EXPECT_EQ(Selected(), std::vector<int>{1});
}

}  // namespace
