// The Import command on a real view in a document window: the real open dialog,
// a real file appended by column index, the count message and the selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "FakeTableWindow.h"
#include "OnModal.h"
#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "engine/sort/SortState.h"
#include "gui/export/ExportCommands.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

class ExportImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        window = std::make_unique<FakeTableWindow>(Q(dir / "people.csv"));
        window->AddRows(100);      // columns a, b, c
        table().MoveColumn(2, 0);  // shown as c, a, b
        view = new CMirelo01View(ctx, table());
        QWidget* placeholder = window->widget();
        window->setWidget(view);
        delete placeholder;
        window->resize(500, 300);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }

    static QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
    Table& table() { return window->table; }

    // The command with `file` chosen in the open dialog (empty: cancel).
    void Import(const std::string& file) {
        OnModal<QFileDialog>([=, this](QFileDialog* fd) {
            title = fd->windowTitle();
            offeredName = fd->selectedFiles().value(0);
            offeredFilters = fd->nameFilters();
            if (file.empty()) {
                fd->reject();
                return;
            }
            fd->selectFile(Q(dir / file));
            static_cast<QDialog*>(fd)->accept();  // as the dialog's own button does
        });
        ASSERT_TRUE(view->HandleCommand(ID_IMPORT));
        QApplication::processEvents();
    }
    std::vector<int> ViewSelectedRows() const {
        std::vector<int> rows;
        for (const QModelIndex& i : view->selectionModel()->selectedRows()) rows.push_back(i.row());
        return rows;
    }

    TempDir dir;
    FakeGuiContext ctx;
    std::unique_ptr<FakeTableWindow> window;
    CMirelo01View* view = nullptr;
    QString title, offeredName;
    QStringList offeredFilters;
};

TEST_F(ExportImportTest, AppendsByColumnIndexUnderTheTablesNamesAndSelectsTheFirst) {
    ChangeSort(table(), SortOp::Replace, 1, 1, 1);
    table().SetSelected(0, true);
    table().MarkSaved();
    // Other names, a short line: the file's names are ignored, fields go by position.
    WriteBytes(dir / "more.csv", "X;Y;Z\r\nd1;d2;d3\r\ne1;e2\r\n");
    Import("more.csv");
    EXPECT_EQ(title, "Import");
    EXPECT_EQ(offeredName, Q(dir / "people.csv"));
    EXPECT_EQ(offeredFilters,
              (QStringList{"CSV Files (*.CSV) (*.csv *.[cC][sS][vV])", "All Files (*.*) (*)"}));

    ASSERT_EQ(table().RecordCount(), 102);
    EXPECT_EQ(table().ColumnName(1), "a");
    const Record& d = table().RecordAt(100);
    EXPECT_EQ(d[0], "d1");
    EXPECT_EQ(d[2], "d3");
    EXPECT_EQ(table().RecordAt(101)[1], "e2");
    EXPECT_EQ(table().RecordAt(101)[2], "");
    ASSERT_EQ(ctx.messages.shown.size(), 1u);
    EXPECT_EQ(ctx.messages.shown[0].text, "2 Record(s) added");
    EXPECT_EQ(ctx.messages.shown[0].caption, "Import");
    EXPECT_TRUE(table().Modified());
    EXPECT_EQ(table().SortColumns()[0], -1);  // the sort state goes: the new records stand unsorted

    // The view shows the new rows and the selection on the first of them.
    EXPECT_EQ(view->model()->rowCount(), 102);
    EXPECT_EQ(view->model()->index(100, 0).data().toString(), "d1");
    EXPECT_EQ(table().SelectedCount(), 1);
    EXPECT_EQ(table().FocusedIndex(), 100);
    EXPECT_EQ(ViewSelectedRows(), std::vector<int>{100});
    EXPECT_EQ(view->currentIndex().row(), 100);
    // Scrolled into view.
    EXPECT_LE(view->rowAt(0), 100);
    EXPECT_GE(view->rowAt(view->viewport()->height() - 1), 100);
}

TEST_F(ExportImportTest, HeaderOnlyFileAddsNothingAndCancelChangesNothing) {
    table().SetSelected(1, true);
    Import("");
    EXPECT_TRUE(ctx.messages.shown.empty());
    EXPECT_EQ(table().SelectedCount(), 1);

    WriteBytes(dir / "empty.csv", "X;Y;Z\r\n");
    Import("empty.csv");
    EXPECT_EQ(table().RecordCount(), 100);
    EXPECT_EQ(ctx.messages.LastText(), "0 Record(s) added");
    EXPECT_EQ(table().SelectedCount(), 0);
    EXPECT_TRUE(ViewSelectedRows().empty());
}

}  // namespace
