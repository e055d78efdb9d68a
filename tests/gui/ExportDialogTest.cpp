// The Export command on a real view in a document window: the dialog driven like
// a user, the real save dialog, and the file the export writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

#include "FakeTableWindow.h"
#include "OnModal.h"
#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "gui/base/QtSettingsStore.h"
#include "gui/export/CExportDlg.h"
#include "gui/export/CSelListBox.h"
#include "gui/export/ExportCommands.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

void ClickItem(CSelListBox* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void ClickRadio(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        QtSettingsStore(QStringLiteral("Export")).Raw().remove(QStringLiteral("Export"));
        window = std::make_unique<FakeTableWindow>(Q(dir / "people.csv"));
        Table& t = window->table;
        t.SetColumnName(0, "Name");
        t.SetColumnName(1, "Town");
        t.SetColumnName(2, "Age");
        const char* rows[][3] = {{"Al", "Lisbon", "30"}, {"Bo", "Rome", "41"}, {"Cy", "Oslo", "7"}};
        for (auto& r : rows) {
            std::string_view f[] = {r[0], r[1], r[2]};
            t.InsertRecord(t.RecordCount(), f);
        }
        t.MoveColumn(2, 0);  // shown as Age, Name, Town
        t.MarkSaved();
        view = new CMirelo01View(ctx, t);
        QWidget* placeholder = window->widget();
        window->setWidget(view);
        delete placeholder;
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }

    static QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
    Table& table() { return window->table; }

    // The whole command: `inDialog` acts on the Export dialog before "Export";
    // the save dialog then gets `filter` and `name` (nothing chosen: cancel).
    void Export(const std::function<void(CExportDlg*)>& inDialog, const QString& filter,
                const QString& name) {
        OnModal<CExportDlg>([=, this](CExportDlg* dlg) {
            if (inDialog) inDialog(dlg);
            OnModal<QFileDialog>([=, this](QFileDialog* fd) {
                offeredName = fd->selectedFiles().value(0);
                offeredFilter = fd->selectedNameFilter();
                offeredFilters = fd->nameFilters();
                if (name.isEmpty()) {
                    fd->reject();
                    return;
                }
                fd->selectNameFilter(filter);
                fd->selectFile(Q(dir / name.toStdString()));
                static_cast<QDialog*>(fd)->accept();  // as the dialog's own button does
            });
            QTest::mouseClick(dlg->exportButton(), Qt::LeftButton);
            if (dlg->isVisible()) dlg->reject();  // the save dialog was cancelled
        });
        ASSERT_TRUE(view->HandleCommand(ID_EXPORT));
    }

    TempDir dir;
    FakeGuiContext ctx;
    std::unique_ptr<FakeTableWindow> window;
    CMirelo01View* view = nullptr;
    QString offeredName, offeredFilter;
    QStringList offeredFilters;
};

const QString kCsv = QStringLiteral("CSV File (*.CSV) (*.csv *.[cC][sS][vV])");
const QString kTab = QStringLiteral("TAB File (*.TAB) (*.tab *.[tT][aA][bB])");
const QString kHtml = QStringLiteral("HTML File (*.HTML) (*.html *.[hH][tT][mM][lL])");

TEST_F(ExportDialogTest, OpensWithFieldsInDisplayOrderAndSelectedOnlyForSeveralRecords) {
    table().SetExportColumnFlag(1, false);  // Name, at display position 1
    for (int selected = 0; selected <= 3; ++selected) {
        SCOPED_TRACE(selected);
        table().DeselectAll();
        for (int i = 0; i < selected; ++i) table().SetSelected(i, true);
        QStringList names;
        std::vector<bool> ticks;
        int caret = -1;
        bool all = false, sel = false;
        OnModal<CExportDlg>([&](CExportDlg* dlg) {
            CSelListBox* list = dlg->fieldList();
            for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text());
            ticks = list->Ticked();
            caret = list->currentRow();
            all = dlg->allRecordsButton()->isChecked();
            sel = dlg->selectedRecordsButton()->isChecked();
            dlg->reject();
        });
        ASSERT_TRUE(view->HandleCommand(ID_EXPORT));
        EXPECT_EQ(names, (QStringList{"Age", "Name", "Town"}));
        EXPECT_EQ(ticks, (std::vector<bool>{true, false, true}));
        EXPECT_EQ(caret, 0);
        EXPECT_EQ(sel, selected > 1);
        EXPECT_EQ(all, selected <= 1);
    }
    EXPECT_TRUE(ctx.messages.shown.empty());
}

TEST_F(ExportDialogTest, WritesTheTickedFieldsOfTheSelectedRecordsInDisplayOrder) {
    table().SetSelected(0, true);
    table().SetSelected(2, true);
    Export([](CExportDlg* dlg) { ClickItem(dlg->fieldList(), 2); },  // untick Town
           kCsv, "out.Csv");
    // The save dialog offers the document's name without its extension and the export types.
    EXPECT_EQ(offeredName, Q(dir / "people"));
    EXPECT_EQ(offeredFilter, "CSV File (*.CSV)");  // shown by its label
    EXPECT_EQ(offeredFilters, (QStringList{kCsv, "dBase IV File (*.DBF) (*.dbf *.[dD][bB][fF])",
                                           "Excel File (*.XLS) (*.xls *.[xX][lL][sS])",
                                           "Excel Workbook (*.XLSX) (*.xlsx *.[xX][lL][sS][xX])", kTab, kHtml,
                                           "Text File (*.TXT) (*.txt *.[tT][xX][tT])",
                                           "XML File (*.XML) (*.xml *.[xX][mM][lL])"}));

    const auto path = dir / "out.Csv";
    EXPECT_EQ(ReadBytes(path), "Age;Name\r\n30;Al\r\n7;Cy\r\n");
    ASSERT_EQ(ctx.messages.shown.size(), 1u);
    EXPECT_EQ(ctx.messages.shown[0].text, path.string() + "  Exported!");
    EXPECT_EQ(ctx.messages.shown[0].icon, MsgIcon::Information);
    // The confirmed field choice stays with the table for the next export.
    EXPECT_TRUE(table().ExportColumnFlags()[0]);
    EXPECT_FALSE(table().ExportColumnFlags()[2]);
    EXPECT_FALSE(table().Modified());
}

// Another window's file: the export would leave that window on records no longer
// there, and a save from it would undo the export.
TEST_F(ExportDialogTest, AnExportOverTheFileOfAnotherWindowIsRefused) {
    WriteBytes(dir / "other.csv", "X\r\nkeep\r\n");
    auto* other = new FakeTableWindow(Q(std::filesystem::canonical(dir / "other.csv")));
    ctx.area->addSubWindow(other);
    Export(nullptr, kCsv, "other.csv");
    EXPECT_EQ(ReadBytes(dir / "other.csv"), "X\r\nkeep\r\n");
    ASSERT_EQ(ctx.messages.shown.size(), 1u);
    EXPECT_NE(ctx.messages.shown[0].text.find("open in another window"), std::string::npos)
        << ctx.messages.shown[0].text;
    // Once that window is gone, the same export goes ahead.
    delete other;
    ctx.messages.Queue(MsgAnswer::Yes);  // it exists: overwrite
    Export(nullptr, kCsv, "other.csv");
    EXPECT_EQ(ReadBytes(dir / "other.csv"), "Age;Name;Town\r\n30;Al;Lisbon\r\n41;Bo;Rome\r\n7;Cy;Oslo\r\n");
}

TEST_F(ExportDialogTest, CancelledSaveKeepsTheDialogAsLeftAndChangesNothing) {
    std::vector<bool> afterNone, afterAll;
    bool stillOpen = false;
    OnModal<CExportDlg>([&](CExportDlg* dlg) {
        QTest::mouseClick(dlg->noFieldsButton(), Qt::LeftButton);
        ClickItem(dlg->fieldList(), 1);
        OnModal<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
        QTest::mouseClick(dlg->exportButton(), Qt::LeftButton);
        stillOpen = dlg->isVisible();
        afterNone = dlg->fieldList()->Ticked();
        QTest::mouseClick(dlg->allFieldsButton(), Qt::LeftButton);
        afterAll = dlg->fieldList()->Ticked();
        dlg->reject();
    });
    table().SetExportColumnFlag(2, false);
    ASSERT_TRUE(view->HandleCommand(ID_EXPORT));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(afterNone, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(afterAll, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(table().ExportColumnFlags()[2]);  // kept: no file was confirmed
    EXPECT_TRUE(ctx.messages.shown.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ExportDialogTest, TypeFromTheNameOrTheChosenEntryAndTheOverwriteQuestion) {
    WriteBytes(dir / "old.csv", "keep");
    struct Case {
        QString filter, name;
        std::string written;  // the file that holds the export, empty: none
        std::string bytes;
        size_t messages;
    };
    const Case cases[] = {
        // No extension typed: the chosen entry's is added.
        {kTab, "plain", "plain.TAB", "Age\tName\tTown\r\n30\tAl\tLisbon\r\n41\tBo\tRome\r\n7\tCy\tOslo\r\n",
         1},
        // An extension no writer knows: nothing written, nothing shown.
        {kHtml, "page.htm", "", "", 0},
        // An existing file and the answer No (the default): kept as it was.
        {kCsv, "old.csv", "old.csv", "keep", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ctx.messages.shown.clear();
        // All records whatever is selected.
        Export([](CExportDlg* dlg) { ClickRadio(dlg->allRecordsButton()); }, c.filter, c.name);
        EXPECT_EQ(ctx.messages.shown.size(), c.messages);
        if (!c.written.empty()) {
            EXPECT_EQ(ReadBytes(dir / c.written), c.bytes);
        }
    }
    EXPECT_EQ(ctx.messages.LastText(), "File " + (dir / "old.csv").string() + " exists. Overwrite?");
    EXPECT_FALSE(std::filesystem::exists(dir / "page.htm"));

    // Yes replaces it.
    ctx.messages.Queue(MsgAnswer::Yes);
    Export({}, kCsv, "old.csv");
    EXPECT_EQ(ReadBytes(dir / "old.csv"), "Age;Name;Town\r\n30;Al;Lisbon\r\n41;Bo;Rome\r\n7;Cy;Oslo\r\n");
}

TEST_F(ExportDialogTest, XmlIsWrittenInTheProgramsTextEncoding) {
    // A Windows-1252 byte is no UTF-8: only the declared encoding makes the file well-formed.
    ctx.encoding = QStringLiteral("Windows-1252");
    table().SetField(0, 0, "Caf\xE9");
    Export({}, QStringLiteral("XML File (*.XML) (*.xml *.[xX][mM][lL])"), "t.xml");
    const auto path = dir / "t.xml";
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string cmd = "/usr/bin/xmllint --noout '" + path.string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadBytes(path);
}

TEST_F(ExportDialogTest, ItsOwnDelimiterQuoteAndEncodingShapeTheFileAndAreRemembered) {
    table().SetField(0, 1, "Caf\xC3\xA9, \"Bar\"");  // Town: Café, "Bar" in the table's UTF-8
    auto type = [](QComboBox* box, const QString& text) {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    };
    // The delimiter and quote the same: the dialog says so and stays open.
    bool stillOpen = false;
    QString warning;
    OnModal<CExportDlg>([&](CExportDlg* dlg) {
        type(dlg->delimiterBox(), QStringLiteral("'"));
        type(dlg->quoteBox(), QStringLiteral("'"));
        OnModal<QMessageBox>([&](QMessageBox* box) {
            warning = box->text();
            box->accept();
        });
        QTest::mouseClick(dlg->exportButton(), Qt::LeftButton);
        stillOpen = dlg->isVisible();
        dlg->reject();
    });
    ASSERT_TRUE(view->HandleCommand(ID_EXPORT));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(warning, QStringLiteral("The delimiter and the quote character must differ."));

    Export(
        [&](CExportDlg* dlg) {
            ClickRadio(dlg->allRecordsButton());
            type(dlg->delimiterBox(), QStringLiteral(","));
            type(dlg->quoteBox(), QStringLiteral("None"));
            dlg->encodingBox()->setCurrentIndex(dlg->encodingBox()->findText(QStringLiteral("Windows-1252")));
        },
        kCsv, "opts.csv");
    EXPECT_EQ(ReadBytes(dir / "opts.csv"),
              "Age,Name,Town\r\n30,Al,Caf\xE9, \"Bar\"\r\n41,Bo,Rome\r\n7,Cy,Oslo\r\n");
    EXPECT_EQ(ctx.Chars().delimiter, ';');  // the program's own setting is untouched

    QString delimiter, quote, encoding;
    OnModal<CExportDlg>([&](CExportDlg* dlg) {
        delimiter = dlg->delimiterBox()->currentText();
        quote = dlg->quoteBox()->currentText();
        encoding = dlg->encodingBox()->currentText();
        dlg->reject();
    });
    ASSERT_TRUE(view->HandleCommand(ID_EXPORT));
    EXPECT_EQ(delimiter, QStringLiteral(","));
    EXPECT_EQ(quote, QStringLiteral("None"));
    EXPECT_EQ(encoding, QStringLiteral("Windows-1252"));
}

}  // namespace
