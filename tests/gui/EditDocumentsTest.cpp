// Editing among real documents: a table and its helper file open side by side (F8
// and the "Helper" entry of the on-site editor), and a document closed while one
// of the editing dialogs is open over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "gui/doc/CChildFrame.h"
#include "gui/doc/CMirelo01Doc.h"
#include "gui/doc/DocumentManager.h"
#include "gui/edit/CEditDateTime.h"
#include "gui/edit/CHelperDlg.h"
#include "gui/edit/EditCommands.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

namespace {

// Each test works on a fresh DocumentManager, fake context and temporary directory. The members
// are destroyed in reverse order, so docs goes first, while the context it was built on still
// exists, and the directory goes last.
class EditDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        docs = std::make_unique<DocumentManager>(ctx);
        ctx.area->show();
        ctx.area->activateWindow();
        // Qt gives keyboard focus only inside an active window, and the on-site editor is driven
        // by keys.
        EXPECT_TRUE(QTest::qWaitForWindowActive(ctx.area.get()));
    }
    void TearDown() override {
        for (CMirelo01Doc* d : docs->Documents()) docs->FrameOf(d)->CloseQuietly();
        // Events posted by the closing run here, while the manager and the context are still
        // alive.
        QApplication::processEvents();
    }
    // Writes the file before opening it, so a name used again is overwritten with the new bytes.
    // The result can be null, which callers assert against.
    CMirelo01Doc* Open(const char* name, std::string_view bytes) {
        test::WriteBytes(dir / name, bytes);
        return docs->OpenDocument(QString::fromStdString((dir / name).string()));
    }
    QLineEdit* StartEditor(CMirelo01View& view, int row, int column) {
        // The command is given only the view, so the cell to edit has to be set as the last click
        // first.
        view.table().SetLastClick(row, column);
        EXPECT_TRUE(view.context().Commands().RunOnView(ID_EDIT_FIELD_ON_SITE, view));
        return view.findChild<CEditDateTime*>();
    }
    // Answers the helper list once it shows: notes its entries and picks one (-1: cancel).
    void WhenHelperShows(int pick) {
        // Call this before the key press that opens the list: the polling timer then fires from
        // whichever event loop runs next, even one inside the dialog.
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, pick] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dlg = qobject_cast<CHelperDlg*>(w);
                if (!dlg || !dlg->isVisible()) continue;
                timer->stop();
                // The timer is still emitting the signal that runs this lambda, so it is deleted
                // later and not on the spot.
                timer->deleteLater();
                offered.clear();
                for (int i = 0; i < dlg->combo()->count(); ++i) offered << dlg->combo()->itemText(i);
                // Read before the pick below changes the current entry.
                preselected = dlg->combo()->currentIndex();
                dlg->combo()->hidePopup();
                if (pick < 0) {
                    dlg->reject();
                } else {
                    dlg->combo()->setCurrentIndex(pick);
                    dlg->accept();
                }
                return;
            }
        });
        timer->start();
    }

    test::TempDir dir;
    FakeGuiContext ctx;
    std::unique_ptr<DocumentManager> docs;
    QStringList offered;
    int preselected = -1;
};

// Column 1 is edited, so the entries come from the helper's Place column. Both Milan and mid begin
// with the typed "mi"; the preselection is index 0, Milan, while the test picks index 2, so the
// stored "mid" can only come from the pick.
TEST_F(EditDocumentsTest, F8OffersTheHelperColumnAndStoresTheChoice) {
    // Opening the table opens its helper beside it.
    test::WriteBytes(dir / "STOCK_HELPER.CSV", "Item;Place\n;Milan\nx;Paris\n;mid\n;Paris\n");
    CMirelo01Doc* doc = Open("Stock.csv", "Item;Place;Price\nnut;Rome;1\nbolt;Oslo;2\n");
    ASSERT_NE(doc, nullptr);
    // Only the table was opened by the test; the second document is its helper.
    ASSERT_EQ(docs->Documents().size(), 2);
    CMirelo01View& view = *docs->ViewOf(doc);

    QLineEdit* edit = StartEditor(view, 1, 1);
    ASSERT_NE(edit, nullptr);
    auto* smart = qobject_cast<CEditDateTime*>(edit);
    ASSERT_NE(smart, nullptr);
    QStringList texts;
    {
        std::unique_ptr<QMenu> menu(smart->BuildContextMenu());  // gone before the editor
        for (QAction* a : menu->actions()) texts << a->text();
    }
    EXPECT_TRUE(texts.contains("Helper"));

    edit->setText("mi");
    WhenHelperShows(2);
    QTest::keyClick(edit, Qt::Key_F8);
    // Leaves the 10 ms timer time to find the dialog and answer it.
    QTest::qWait(100);
    // Empty helper fields are left out, duplicates stay, the first match of "mi" is preselected.
    EXPECT_EQ(offered, QStringList({"Milan", "Paris", "mid", "Paris"}));
    EXPECT_EQ(preselected, 0);
    // An editor still open after the choice holds the text uncommitted, so Return stores it; with
    // none open there is nothing left to do.
    if (auto* still = view.findChild<CEditDateTime*>()) QTest::keyClick(still, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(view.table().RecordAt(1).Field(1), "mid");
    EXPECT_TRUE(view.table().Modified());

    // A column beyond the helper's: nothing shows, nothing changes.
    offered.clear();
    // Column 2 is Price, while the helper has only columns 0 and 1.
    edit = StartEditor(view, 0, 2);
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_F8);
    QTest::qWait(50);
    EXPECT_TRUE(offered.isEmpty());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(view.table().RecordAt(0).Field(2), "1");
}

TEST_F(EditDocumentsTest, NoHelperEntryWithoutTheHelperDocument) {
    CMirelo01Doc* doc = Open("plain.csv", "A\nx\n");
    ASSERT_NE(doc, nullptr);
    CMirelo01View& view = *docs->ViewOf(doc);
    QLineEdit* edit = StartEditor(view, 0, 0);
    auto* smart = qobject_cast<CEditDateTime*>(edit);
    ASSERT_NE(smart, nullptr);
    {
        std::unique_ptr<QMenu> menu(smart->BuildContextMenu());
        for (QAction* a : menu->actions()) EXPECT_NE(a->text(), "Helper");
    }
    QTest::keyClick(edit, Qt::Key_Escape);
}

TEST_F(EditDocumentsTest, ClosingTheDocumentUnderAnOpenDialogIsSafe) {
    // Each of these commands opens a modal dialog over the view.
    const int ids[] = {ID_EDIT_HEADER, ID_EDIT_RECORD, ID_APPEND_RECORDS, ID_EDIT_FIELD_IN_WINDOW,
                       ID_RENAME_COLUMN};
    for (int id : ids) {
        // Every round closes its document, so the next one opens it anew and fetches new document
        // and view pointers.
        CMirelo01Doc* doc = Open("closing.csv", "A;B\nx;y\n");
        ASSERT_NE(doc, nullptr);
        CMirelo01View* view = docs->ViewOf(doc);
        view->table().SetLastClick(0, 0);
        bool shown = false;
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, doc, &shown] {
            // Until the dialog is up there is nothing to close over, so the timer just tries again
            // 10 ms later.
            if (!QApplication::activeModalWidget()) return;
            timer->stop();
            timer->deleteLater();
            shown = true;
            // Runs in the dialog's own event loop: the document goes while RunOnView below is
            // still on the stack.
            docs->FrameOf(doc)->CloseQuietly();
        });
        timer->start();
        // The view may be gone once this returns, so nothing after it uses view or doc.
        EXPECT_TRUE(view->context().Commands().RunOnView(id, *view));
        // Proves the dialog did open, without which the round would not have tested the closing.
        EXPECT_TRUE(shown) << id;
        QApplication::processEvents();
        EXPECT_TRUE(docs->Documents().empty()) << id;
    }
}

}  // namespace
