// The editing commands of a view over a loaded file: delete with its question,
// the clipboard through the system clipboard, the on-site and in-list editors and
// the table script.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "EditTestView.h"
#include "engine/app/CommandIds.h"
#include "gui/edit/CEditDateTime.h"
#include "gui/edit/CEditDlg.h"
#include "gui/edit/CEditList.h"
#include "gui/edit/EditContext.h"

using namespace mirelo;

namespace {

class EditCommandsTest : public EditViewTest {
protected:
    void Select(std::initializer_list<int> rows) {
        table.DeselectAll();
        for (int r : rows) table.SetSelected(r, true);
        table.SetFocus(*rows.begin());
    }
    QLineEdit* OpenEditor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
};

TEST_F(EditCommandsTest, DeleteAsksAndRemovesOnlyOnYes) {
    Load("N\n0\n1\n2\n3\n4\n");
    Select({3, 4});
    ctx.messages.Queue(MsgAnswer::No);
    Command(ID_DELETE_RECORD);
    ASSERT_EQ(ctx.messages.shown.size(), 1u);
    EXPECT_EQ(ctx.messages.shown[0].text, "Delete 2 Record(s) ?");
    EXPECT_EQ(ctx.messages.shown[0].caption, "Delete");
    EXPECT_EQ(table.RecordCount(), 5);
    EXPECT_FALSE(table.Modified());

    ctx.messages.Queue(MsgAnswer::Yes);
    Command(ID_DELETE_RECORD);
    ASSERT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_TRUE(table.IsSelected(2));  // the new last record
    EXPECT_TRUE(view->selectionModel()->isRowSelected(2, QModelIndex()));
    EXPECT_TRUE(table.Modified());
}

TEST_F(EditCommandsTest, CopyAndPasteThroughTheSystemClipboard) {
    Load("A;B\na;b\nc;d\nZ\xC3\xBCrich;x;y\n");
    QClipboard* cb = QGuiApplication::clipboard();
    Select({0, 1});
    Command(ID_EDIT_COPY);
    EXPECT_EQ(cb->text(), "a\tb\r\nc\td\r\n");

    // Copy as Text writes in the document's own format.
    table.fileFormat.chars.quote = '"';
    table.SetField(0, 0, "x;y");
    Command(ID_COPY_AS_TEXT);
    EXPECT_EQ(cb->text(), "\"x;y\";b\r\nc;d\r\n");

    table.SetLastClick(0, 1);
    Command(ID_COPY_COLUMN);
    EXPECT_EQ(cb->text(), "b\r\nd\r\n");

    // Three lines into two columns: three records at the end, the first focused.
    cb->setText(QString::fromUtf8("1\t2\t3\r\n4\r\n\xC3\xA9t\xC3\xA9\t5\r\n"));
    Command(ID_EDIT_PASTE);
    ASSERT_EQ(table.RecordCount(), 6);
    EXPECT_EQ(Field(3, 0), "1");
    EXPECT_EQ(Field(3, 1), "2");
    EXPECT_EQ(Field(4, 1), "");
    EXPECT_EQ(Field(5, 0), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(table.FocusedIndex(), 3);
    EXPECT_EQ(view->model()->rowCount(), 6);
    EXPECT_TRUE(table.Modified());

    // Paste Column from the second-to-last record: the lines past the end are dropped.
    cb->setText("p\r\nq\r\nr\r\n");
    table.SetLastClick(4, 0);
    Command(ID_PASTE_COLUMN);
    EXPECT_EQ(Field(4, 0), "p");
    EXPECT_EQ(Field(5, 0), "q");
    EXPECT_EQ(table.RecordCount(), 6);
}

TEST_F(EditCommandsTest, ClipboardTextIsInTheChosenEncoding) {
    ctx.encoding = QStringLiteral("Windows-1252");
    Load("A\nZ\xFCrich\n");
    Select({0});
    Command(ID_EDIT_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Z\xC3\xBCrich\r\n"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("M\xC3\xBCnchen\r\n"));
    Command(ID_PASTE_FROM_TEXT);
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(Field(1, 0), "M\xFCnchen");
}

TEST_F(EditCommandsTest, OnSiteEditorStoresMovesAndEscapes) {
    Load("A;B\na1;b1\na2;b2\n");
    table.SetLastClick(0, 0);
    Command(ID_EDIT_FIELD_ON_SITE);
    QLineEdit* edit = OpenEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(view->EditorOpen());
    EXPECT_EQ(edit->text(), "a1");
    EXPECT_EQ(edit->selectedText(), "a1");

    // While it is open, Copy Record(s) copies the editor's selection.
    Command(ID_EDIT_COPY);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a1");

    QTest::keyClicks(edit, "new");
    QTest::keyClick(edit, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Field(0, 0), "new");
    EXPECT_TRUE(table.Modified());
    edit = OpenEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "a2");  // reopened on the cell below

    // Tab on the last displayed column goes on to the first one of the row.
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    edit = OpenEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "b2");
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    edit = OpenEditor();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "a2");

    table.MarkSaved();
    QTest::keyClicks(edit, "zzz");
    QTest::keyClick(edit, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(Field(1, 0), "a2");
    EXPECT_FALSE(table.Modified());
    EXPECT_FALSE(view->EditorOpen());

    // Enter with the text unchanged stores nothing and ends editing.
    Command(ID_EDIT_FIELD_ON_SITE);
    edit = OpenEditor();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(view->EditorOpen());
    EXPECT_FALSE(table.Modified());
}

TEST_F(EditCommandsTest, InListOffersTheDistinctValuesAndStoresTheChoice) {
    Load("A;B\nx;1\nX;2\ny ;3\n;4\n");
    table.SetLastClick(3, 0);
    Command(ID_EDIT_FIELD_IN_LIST);
    auto* list = qobject_cast<CEditList*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->text(0), "x");
    EXPECT_EQ(list->text(1), "y");
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(Field(3, 0), "y");
    EXPECT_TRUE(table.Modified());

    // A column of blanks only opens nothing.
    for (int r = 0; r < 4; ++r) table.SetField(r, 1, "  ");
    table.MarkSaved();
    table.SetLastClick(table.LastClickRow(), 1);
    Command(ID_EDIT_FIELD_IN_LIST);
    QApplication::processEvents();
    EXPECT_EQ(qobject_cast<CEditList*>(QApplication::focusWidget()), nullptr);
    EXPECT_FALSE(table.Modified());
}

TEST_F(EditCommandsTest, InListEscWhileGatheringOffersTheValuesFoundSoFar) {
    std::string text = "V\n";
    for (int i = 0; i < 3000; ++i) text += "v" + std::to_string(i) + "\n";
    Load(text);
    table.SetLastClick(2000, 0);
    // Esc already on its way when the gathering starts.
    QCoreApplication::postEvent(view.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Command(ID_EDIT_FIELD_IN_LIST);
    auto* list = qobject_cast<CEditList*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 1024);    // the values of the first 1024 records
    EXPECT_EQ(list->currentRow(), 0);  // the current value is not among them
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(table.Modified());

    Command(ID_EDIT_FIELD_IN_LIST);
    list = qobject_cast<CEditList*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3000);
    EXPECT_EQ(list->text(list->currentRow()), "v2000");
    EXPECT_EQ(list->text(1), "v1");
    EXPECT_EQ(list->text(2), "v10");  // sorted as text
    // The horizontal scroll reaches the end of the widest entry.
    const QFontMetrics fm(list->font());
    int widest = 0;
    for (int i = 0; i < 3000; ++i) widest = std::max(widest, fm.horizontalAdvance("v" + QString::number(i)));
    EXPECT_EQ(list->widestText(), widest);
}

// Exact Size measures with the font's advances where they add up; the widths must
// be those of measuring every field whole.
TEST_F(EditCommandsTest, ExactSizeEqualsMeasuringEveryFieldWhole) {
    std::string text = "Id;Words;Mixed;Long\n";
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (int r = 0; r < 400; ++r) {
        std::string words, mixed;
        for (int k = next() % 30; k >= 0; --k) {
            char c = static_cast<char>(0x20 + next() % 95);
            words += c == ';' ? 'W' : c;
        }
        // Non-ASCII, a tab, and runs of letters some fonts join into one glyph.
        if (r % 7 == 0)
            mixed = "Z\xC3\xBCrich\tAV";
        else if (r % 5 == 0)
            mixed = "\xE6\x9D\xB1\xE4\xBA\xAC To";
        else if (r % 11 == 0)  // byte 254 falls inside a character: the cell shows 253 bytes
            for (mixed = "x"; mixed.size() < 300;) mixed += "\xC3\xA9";
        else if (r % 3 == 0)
            mixed = std::string(3 + r % 40, 'f') + "i office";
        else
            mixed = "ffi fl AVAWAT affluent T.V.A.";
        text += std::to_string(r * 37) + ";" + words + ";" + mixed + ";" +
                std::string(260 + r % 5, r % 2 ? 'W' : 'i') + "\n";
    }
    // Enough distinct texts outside ASCII for them to be measured on several threads.
    for (int r = 0; r < 5000; ++r)
        text += std::to_string(r) + ";\xC3\xA9t\xC3\xA9 " + std::to_string(r * 7919 % 100003) + ";" +
                (r % 2 ? "\xE2\x80\x94" : "W\xC3\x9C") + std::string(r % 23, r % 3 ? 'm' : 'i') + ";x\n";
    Load(text);
    QFont bold = view->font();
    bold.setBold(true);
    QFont italic = view->font();
    italic.setItalic(true);
    italic.setPointSize(italic.pointSize() + 5);
    // Without hinting, at a fractional size, advances fall between pixels.
    QFont unhinted = view->font();
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    unhinted.setPointSizeF(10.3);
    for (const QFont& font : {view->font(), bold, italic, unhinted}) {
        view->setFont(font);
        Command(ID_EXACT_SIZE);
        const QFontMetrics fm(font);
        const FontWidths widths = FontWidthsOf(font, TextCodec());
        for (int c = 0; c < table.ColumnCount(); ++c) {
            int widest = 0;
            for (const Record& r : table.Records()) {
                const std::string_view f = TextCodec().Cut(r.Field(static_cast<size_t>(c)), 254);
                const int whole = fm.horizontalAdvance(QString::fromUtf8(f));
                widest = std::max(widest, whole);
                // Each text alone too: a column's widest hides most faults.
                ASSERT_EQ(WidestText({f}, widths), whole) << f << " " << font.toString().toStdString();
            }
            const int name = fm.horizontalAdvance(QString::fromUtf8(table.ColumnAt(c).name)) + 20;
            EXPECT_EQ(view->horizontalHeader()->sectionSize(c), std::max(widest + 12, name))
                << c << " " << font.toString().toStdString();
        }
    }
}

TEST_F(EditCommandsTest, WidthCommandsResizeTheHeader) {
    Load("A;Longer name;C;D\n1;2;3;4\n");
    QHeaderView* header = view->horizontalHeader();
    Command(ID_JUSTIFY);
    const int share = view->viewport()->width() / 4;
    for (int c = 0; c < 4; ++c) EXPECT_EQ(header->sectionSize(c), share) << c;

    Command(ID_LEFT_ALIGN);
    const QFontMetrics fm(view->font());
    EXPECT_EQ(header->sectionSize(1), fm.horizontalAdvance("Longer name") + 20);
    EXPECT_EQ(header->sectionSize(3), fm.horizontalAdvance("D") + 20);
}

TEST_F(EditCommandsTest, ScriptRunsWithTheRecordAndReportsItsExitCode) {
    Load("A;B;C\nx;y;z\n a b ;q\"r;c\n");
    // The host is the shell; the table's script is a shell script beside it.
    ctx.settings.scriptHost = "sh";
    const auto out = dir / "args.txt";
    test::WriteBytes(dir / "data.VBS",
                     "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + out.string() + "'\nexit 3\n");
    table.SetLastClick(1, 2);
    Command(ID_EXECUTE_SCRIPT);
    EXPECT_EQ(test::ReadBytes(out), "[2][2][a b][q\"r][c]");
    EXPECT_EQ(ctx.messages.LastText(), "ERROR 3");

    table.SetFocus(0);
    Command(ID_RUN_SCRIPT_FOCUSED);
    EXPECT_EQ(test::ReadBytes(out), "[1][-1][x][y][z]");
}

}  // namespace

// Every editor of a field: a field left as it was stays byte for byte, however long,
// and an edit at its end keeps the bytes before it that the encoding cannot show.
TEST_F(EditCommandsTest, EditorsKeepTheBytesNobodyTyped) {
    const std::string longField(100000, 'x');
    enum class Way { OnSite, FormOk, FormNext };
    struct Case {
        Way way;
        int column;
        const char* typed;  // added at the end; null: nothing typed
        std::string expected;
    };
    const Case cases[] = {
        {Way::OnSite, 1, nullptr, longField},        {Way::FormOk, 1, nullptr, longField},
        {Way::FormNext, 1, nullptr, longField},      {Way::OnSite, 2, " GmbH", "M\xfcller GmbH"},
        {Way::FormOk, 2, " GmbH", "M\xfcller GmbH"}, {Way::FormNext, 2, " GmbH", "M\xfcller GmbH"},
        {Way::FormOk, 2, nullptr, "M\xfcller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way) * 10 + c.column);
        Load("Id;Long;Other\n1;" + longField + ";M\xfcller\n2;b;c\n");
        auto type = [&c](QLineEdit* edit) {
            if (!c.typed) return;
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClicks(edit, c.typed);
        };
        if (c.way == Way::OnSite) {
            table.SetLastClick(0, c.column);
            Command(ID_EDIT_FIELD_ON_SITE);
            QLineEdit* edit = OpenEditor();
            ASSERT_NE(edit, nullptr);
            type(edit);
            QTest::keyClick(edit, Qt::Key_Tab);
            QApplication::processEvents();
        } else {
            CEditDlg dlg(*view, 0);
            dlg.show();
            QApplication::processEvents();
            type(dlg.field(c.column));
            if (c.way == Way::FormOk)
                dlg.accept();
            else
                QTest::mouseClick(dlg.nextButton(), Qt::LeftButton);
        }
        // Compared without printing a 100,000-character field.
        EXPECT_TRUE(Field(0, c.column) == c.expected) << Field(0, c.column).size() << " bytes";
        EXPECT_EQ(Field(0, 1).size(), longField.size());
        EXPECT_EQ(table.Modified(), c.typed != nullptr);
        view.reset();
    }
}
