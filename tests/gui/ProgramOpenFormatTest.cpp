// File > Open with Format and Re-Open with Format as a user goes through them: the
// dialog opens with what detection finds, its preview follows each choice, bad
// characters keep OK off with the reason shown, and OK opens the table so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "ProgramTestSupport.h"
#include "engine/app/CommandIds.h"
#include "engine/table/Table.h"
#include "gui/app/CMainFrame.h"
#include "gui/doc/COpenFormatDlg.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

QStringList PreviewRow(const QTableWidget* t, int row) {
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c) out << (t->item(row, c) ? t->item(row, c)->text() : QString());
    return out;
}

QStringList PreviewHeader(const QTableWidget* t) {
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c) out << t->horizontalHeaderItem(c)->text();
    return out;
}

TEST(ProgramOpenFormat, ThePreviewFollowsTheChoiceAndOkOpensTheTableSo) {
    ProgramSession s;
    ASSERT_TRUE(s.started());
    // Comma-separated with quotes: the set ';' reads one column, detection takes ','.
    QString path = s.Write("people.csv", "name,town\nAda,\"Lyon, FR\"\nBo,Graz\n");
    bool seen = false;
    s.dialogs().File(path);
    s.dialogs().Dialog([&](QWidget* w) {
        auto* dlg = qobject_cast<COpenFormatDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        seen = true;
        QTableWidget* p = dlg->Preview();
        EXPECT_EQ(dlg->DelimiterBox()->currentText(), ",");
        EXPECT_EQ(dlg->QuoteBox()->currentText(), "\"");
        EXPECT_EQ(dlg->EncodingBox()->currentText(), "UTF-8");
        EXPECT_EQ(PreviewHeader(p), (QStringList{"name", "town"}));
        EXPECT_EQ(PreviewRow(p, 0), (QStringList{"Ada", "Lyon, FR"}));
        // A delimiter that clashes with the header delimiter: OK off, the reason shown.
        dlg->HeaderDelimiterBox()->setText(";");
        dlg->DelimiterBox()->setEditText(";");
        EXPECT_FALSE(dlg->OkButton()->isEnabled());
        EXPECT_FALSE(dlg->ProblemLabel()->text().isEmpty());
        EXPECT_EQ(p->columnCount(), 0);
        dlg->HeaderDelimiterBox()->setText(":");
        EXPECT_TRUE(dlg->OkButton()->isEnabled());
        EXPECT_TRUE(dlg->ProblemLabel()->isHidden());
        // ';' with no quote and no header line: the preview reads the file that way.
        dlg->QuoteBox()->setEditText("None");
        dlg->HeaderLineBox()->setChecked(false);
        EXPECT_EQ(PreviewHeader(p), (QStringList{"Column 1"}));
        ASSERT_EQ(p->rowCount(), 3);
        EXPECT_EQ(PreviewRow(p, 0), (QStringList{"name,town"}));
        EXPECT_EQ(PreviewRow(p, 1), (QStringList{"Ada,\"Lyon, FR\""}));
        dlg->OkButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_OPEN_WITH_FORMAT));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget() && s.ActiveTable(); });
    ASSERT_TRUE(seen) << s.dialogs().Log();
    Table* t = s.ActiveTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fileFormat.chars.delimiter, ';');
    EXPECT_EQ(t->fileFormat.chars.quote, 0);
    EXPECT_EQ(s.HeaderTexts(), (QStringList{"Column 1"}));
    EXPECT_EQ(s.Column(0), (QStringList{"name,town", "Ada,\"Lyon, FR\"", "Bo,Graz"}));

    // Re-Open with Format starts from the document's format and reads it again.
    seen = false;
    s.dialogs().Dialog([&](QWidget* w) {
        auto* dlg = qobject_cast<COpenFormatDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        seen = true;
        EXPECT_EQ(dlg->DelimiterBox()->currentText(), ";");
        EXPECT_FALSE(dlg->HeaderLineBox()->isChecked());
        dlg->DelimiterBox()->setEditText(",");
        dlg->QuoteBox()->setEditText("\"");
        dlg->HeaderLineBox()->setChecked(true);
        EXPECT_EQ(PreviewRow(dlg->Preview(), 1), (QStringList{"Bo", "Graz"}));
        dlg->OkButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_REOPEN_WITH_FORMAT));
    s.WaitFor([&] {
        return s.dialogs().Idle() && !QApplication::activeModalWidget() && s.ActiveTable() &&
               s.ActiveTable()->fileFormat.chars.delimiter == ',';
    });
    ASSERT_TRUE(seen) << s.dialogs().Log();
    EXPECT_EQ(s.Windows().size(), 1);
    EXPECT_EQ(s.HeaderTexts(), (QStringList{"name", "town"}));
    EXPECT_EQ(s.Column(1), (QStringList{"Lyon, FR", "Graz"}));

    // Without a header line, a save writes one of the column names before the records.
    s.dialogs().Dialog([&](QWidget* w) {
        auto* dlg = qobject_cast<COpenFormatDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->HeaderLineBox()->setChecked(false);
        dlg->OkButton()->click();
    });
    ASSERT_TRUE(s.Trigger(ID_REOPEN_WITH_FORMAT));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget() && s.ActiveTable(); });
    EXPECT_EQ(s.HeaderTexts(), (QStringList{"Column 1", "Column 2"}));
    ASSERT_TRUE(s.Trigger(ID_FILE_SAVE));
    s.WaitFor([&] { return s.dialogs().Idle() && !QApplication::activeModalWidget(); });
    EXPECT_EQ(ReadBytes(path.toStdString()), "Column 1,Column 2\nname,town\nAda,\"Lyon, FR\"\nBo,Graz\n")
        << s.dialogs().Log();
}

}  // namespace
