// The Delimiters dialog, the About box's link and Header Info, as real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "TestSupport.h"
#include "engine/base/Strings.h"
#include "engine/table/Table.h"
#include "gui/app/CAboutDlg.h"
#include "gui/app/CDelimiterDlg.h"
#include "gui/app/CHeaderInfoDlg.h"
#include "gui/app/CHyperLink.h"

using namespace mirelo;
using mirelo::test::TempDir;
using mirelo::test::WriteBytes;

namespace {

// Drives three dialogs through their accessors and checks what the widgets show and do. The
// delimiter test moves one dialog from state to state, so each block starts from the texts the
// previous one left. The link tests observe a click through the clipboard, which the whole process
// shares, and the second of them also changes PATH until its last line. The header test only reads
// a dialog built from a table prepared beforehand.
TEST(CDelimiterDlgTest, OkFollowsTheRulesAndTakesTheFirstCharacters) {
    CDelimiterDlg dlg(FormatChars{});
    EXPECT_EQ(dlg.DataBox()->text(), ";");
    EXPECT_EQ(dlg.HeaderBox()->text(), ":");
    EXPECT_EQ(dlg.QuoteBox()->text(), "");
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
    struct Case {
        const char *data, *header, *quote;
        bool ok;
    };
    // The first three cases each repeat one character in two boxes: data and header, data and
    // quote, header and quote. The fourth leaves the data box empty, which is refused, while an
    // empty quote box is accepted, as the opening state above shows.
    for (Case c : {Case{";", ";", "", false}, Case{";", ":", ";", false}, Case{";", ":", ":", false},
                   Case{"", ":", "", false}, Case{",", "|", "\"", true}}) {
        dlg.DataBox()->setText(QString::fromLatin1(c.data));
        dlg.HeaderBox()->setText(QString::fromLatin1(c.header));
        dlg.QuoteBox()->setText(QString::fromLatin1(c.quote));
        EXPECT_EQ(dlg.OkButton()->isEnabled(), c.ok) << c.data << c.header << c.quote;
    }
    // The dialog says why OK is off.
    dlg.show();
    // isVisible() can only be true for a label whose window is shown, so the checks below depend
    // on the show() above. The three texts differ here, so it is the "-" itself that is refused.
    dlg.DataBox()->setText(";");
    dlg.HeaderBox()->setText("-");
    dlg.QuoteBox()->clear();
    EXPECT_FALSE(dlg.OkButton()->isEnabled());
    EXPECT_TRUE(dlg.ProblemLabel()->isVisible());
    EXPECT_EQ(dlg.ProblemLabel()->text().toStdString(), Str(S_DELIMITER_NUMBER_SIGN));
    dlg.HeaderBox()->setText(":");
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
    EXPECT_FALSE(dlg.ProblemLabel()->isVisible());
    dlg.DataBox()->setText(",");
    dlg.HeaderBox()->setText("|");
    dlg.QuoteBox()->setText("\"");
    // Typing into the box goes through the same check.
    dlg.show();
    dlg.HeaderBox()->clear();
    // With the box cleared first, the typed comma is its whole text and collides with the data
    // delimiter "," set above.
    QTest::keyClicks(dlg.HeaderBox(), ",");
    EXPECT_FALSE(dlg.OkButton()->isEnabled());
    // OK does nothing while the check fails.
    dlg.accept();
    // accept() is called directly because a disabled button would ignore a click; the dialog has
    // to stay open by itself.
    EXPECT_TRUE(dlg.isVisible());
    dlg.HeaderBox()->setText("|");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    FormatChars r = dlg.Result();
    EXPECT_EQ(r.delimiter, ',');
    EXPECT_EQ(r.headerDelimiter, '|');
    EXPECT_EQ(r.quote, '"');
}

TEST(CHyperLinkTest, LooksLikeALinkAndCopiesWhenNothingOpensIt) {
    CAboutDlg about;
    CHyperLink* link = about.Link();
    about.show();
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    QUrl opened;
    // The opener reports its outcome through done, not by a return value. With done(true) the link
    // counts as opened, so the clipboard must keep "before".
    link->SetOpener([&](const QUrl& u, std::function<void(bool)> done) {
        opened = u;
        done(true);
    });
    QApplication::clipboard()->setText("before");
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened.toString(), link->text());
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    // A text that is no web address is never handed to the desktop.
    CHyperLink odd("file:///bin/sh");
    bool asked = false;
    odd.SetOpener([&](const QUrl&, std::function<void(bool)> done) {
        asked = true;
        done(true);
    });
    odd.show();
    QTest::mouseClick(&odd, Qt::LeftButton);
    EXPECT_FALSE(asked);
    // The clipboard still held "before" from the first link, so finding this text proves that the
    // click copied it.
    EXPECT_EQ(QApplication::clipboard()->text(), "file:///bin/sh");
}

// The desktop's own opener, a real program: only its exit status tells whether a
// handler took the address (starting it always works).
TEST(CHyperLinkTest, TheDesktopOpenerFailingCopiesTheAddress) {
    TempDir bin;
    const QByteArray path = qgetenv("PATH");
    // The test's folder goes in front, so its xdg-open is found before an installed one. The old
    // value is kept for restoring.
    qputenv("PATH", QByteArray::fromStdString(bin.path().string()) + ":" + path);
    struct Cases {
        int exitCode;
        bool copied;
    };
    // Exit status 3 must lead to a copy, and 0 must leave the clipboard alone.
    for (Cases c : {Cases{3, true}, Cases{0, false}}) {
        WriteBytes(bin.path() / "xdg-open", "#!/bin/sh\nexit " + std::to_string(c.exitCode) + "\n");
        // A newly written file normally has no execute permission, and without it the script could
        // not be started.
        std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
        CAboutDlg about;
        about.show();
        QApplication::clipboard()->setText("before");
        // Both spies have to be connected before the click, or a signal sent early would be
        // missed.
        QSignalSpy copied(about.Link(), &CHyperLink::Copied);
        QSignalSpy opened(about.Link(), &CHyperLink::Opened);
        QTest::mouseClick(about.Link(), Qt::LeftButton);
        // The outcome arrives from another process, so events are handled until either signal
        // comes, for 10 seconds at most.
        EXPECT_TRUE(QTest::qWaitFor([&] { return copied.size() + opened.size() > 0; }, 10000));
        EXPECT_EQ(copied.size(), c.copied ? 1 : 0) << c.exitCode;
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied ? about.Link()->text() : "before")
            << c.exitCode;
    }
    // The environment belongs to the whole process. The loop uses EXPECT, not ASSERT, so a failed
    // check still reaches this line.
    qputenv("PATH", path);
}

TEST(CHeaderInfoDlgTest, ColumnsInDisplayOrderWithSortKeys) {
    Table t;
    t.CreateColumns({"Name", "Town", "Code"});
    // Set before the move, while Town is column 1 in both numberings.
    t.SetColumnWidth(1, 77);
    t.MoveColumn(2, 0);  // Code first
    // Each of the three calls replaces one part of the sorting and passes the other two back
    // unchanged. The result is Town (1) as first key with kind 2, Code (2) as second key with kind
    // 3, no third key, descending.
    t.SetSorting({{1, 2, -1}, t.SortKinds(), t.SortDescending()});
    t.SetSorting({t.SortColumns(), {2, 3, 1}, t.SortDescending()});
    t.SetSorting({t.SortColumns(), t.SortKinds(), true});
    t.SetSaveFormat(2);
    CHeaderInfoDlg dlg(t, FormatChars{'\t', ':', '"'});
    QTableWidget* c = dlg.Columns();
    ASSERT_EQ(c->rowCount(), 3);
    // Rows follow the display order Code, Name, Town, yet the cell in column 1 still gives Code's
    // own number, 2.
    EXPECT_EQ(c->item(0, 2)->text(), "Code");
    EXPECT_EQ(c->item(0, 1)->text(), "2");
    EXPECT_EQ(c->item(0, 4)->text(), "2");
    EXPECT_EQ(c->item(0, 5)->text(), "Numeric");
    EXPECT_EQ(c->item(2, 2)->text(), "Town");
    EXPECT_EQ(c->item(2, 3)->text(), "77");
    // Only the first key names the direction; Code, the second key, shows a plain "2".
    EXPECT_EQ(c->item(2, 4)->text(), "1 (descending)");
    EXPECT_EQ(c->item(2, 5)->text(), "Case Sensitive");
    // Name is in no sort key, so its cell stays empty.
    EXPECT_TRUE(c->item(1, 4)->text().isEmpty());
    EXPECT_TRUE(dlg.Summary().contains("Data delimiter: Tab"));
    EXPECT_TRUE(dlg.Summary().contains("Quote character: \""));
    EXPECT_TRUE(dlg.Summary().contains("CSV + CSV1"));
}

}  // namespace
