// Documents on real files: open, failed loads, new documents, the modified marker,
// saving in the three variants, the save questions, re-open and a new table from
// the selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>

#include "OnModal.h"
#include "TestSupport.h"
#include "ViewFakeContext.h"
#include "engine/app/CommandIds.h"
#include "engine/edit/ColumnWidths.h"
#include "gui/doc/CChildFrame.h"
#include "gui/doc/CMirelo01Doc.h"
#include "gui/doc/CPropertiesDlg.h"
#include "gui/doc/DocumentManager.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;
using mirelo::test::ReadBytes;
using mirelo::test::TempDir;
using mirelo::test::WriteBytes;

namespace {

// Drives DocumentManager over real files in a temporary folder, from opening through editing and
// saving to closing. A fake context supplies the window area, the settings and the queued answers
// to message boxes, while the save dialogs are replaced by functions that return prepared choices.
// A test therefore sets nextSaveAs, nextPlainSave or the answer queue before the call that will
// ask. Results are checked on the document's table, on its view or window, and in the bytes on
// disk.
class DocLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.commands = CommandsHandingOnDialogs();
        docs = std::make_unique<DocumentManager>(ctx);
        docs->saveAsDialog = [this](const QString& initial, int preselected,
                                    DocumentManager::SaveAsChoice& c) {
            dialogInitial = initial;
            dialogPreselected = preselected;
            // An empty path plays the user pressing Cancel. A prepared choice is not used up, so
            // it answers later calls too until a test replaces it.
            if (nextSaveAs.path.isEmpty()) return false;
            c = nextSaveAs;
            return true;
        };
        // The original function has to be kept before the next line overwrites it, because one
        // test puts it back to run the real dialog.
        programFileSave = docs->fileSaveDialog;
        docs->fileSaveDialog = [this](const QString&) { return nextPlainSave; };
        ctx.area->show();
    }
    // Windows a test left open are closed here, changed documents included, and pending events run
    // while the manager and the context still exist.
    void TearDown() override {
        for (CMirelo01Doc* d : docs->Documents()) docs->FrameOf(d)->CloseQuietly();
        QApplication::processEvents();
    }
    QString Path(const char* name) const { return QString::fromStdString((dir / name).string()); }
    // The bytes go to disk unchanged, so line ends and header marks are exactly what the test
    // wrote. The result is null when the load fails.
    CMirelo01Doc* OpenBytes(const char* name, std::string_view bytes) {
        WriteBytes(dir / name, bytes);
        return docs->OpenDocument(Path(name));
    }
    // Counts the windows in the area itself rather than the manager's list, so a window left
    // behind by a failed load would show.
    int Windows() const { return static_cast<int>(ctx.area->subWindowList().size()); }

    TempDir dir;
    FakeGuiContext ctx;
    // Declared after ctx because it is built on it: members are destroyed in reverse order, so the
    // manager goes first.
    std::unique_ptr<DocumentManager> docs;
    // The number in a choice counts variants from 1, while the table's SaveFormat counts from 0:
    // choosing 2 leaves SaveFormat at 1.
    DocumentManager::SaveAsChoice nextSaveAs;
    QString nextPlainSave;
    std::function<QString(const QString&)> programFileSave;  // the program's own dialog
    QString dialogInitial;
    int dialogPreselected = 0;
};

TEST_F(DocLifecycleTest, OpenShowsTheRowsAndTheHelperFileBesideIt) {
    WriteBytes(dir / "PLACES_HELPER.CSV", "Town\r\nLisbon\r\n");
    CMirelo01Doc* doc = OpenBytes("places.csv", "Name;Town\r\nAnna;Porto\r\nBruno;Graz\r\n");
    ASSERT_NE(doc, nullptr);
    // The lower-case name still finds the upper-case helper file.
    ASSERT_EQ(docs->Documents().size(), 2);
    // The helper stands first in the list although the user asked for places.csv, yet the active
    // document is the one asked for.
    EXPECT_EQ(docs->Documents().front()->Title(), "PLACES_HELPER.CSV");
    EXPECT_EQ(doc->Title(), "places.csv");
    EXPECT_EQ(doc->ButtonText(), "places");
    EXPECT_EQ(docs->ActiveDocument(), doc);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ctx.recent.back(), Path("places.csv"));
    QAbstractItemModel* m = docs->ViewOf(doc)->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Town");
    EXPECT_EQ(m->index(1, 1).data().toString(), "Graz");
    // Row 0 is selected and focused in the table and in the view.
    EXPECT_EQ(doc->table().SelectedIndices(), std::vector<int>{0});
    EXPECT_TRUE(docs->ViewOf(doc)->selectionModel()->isRowSelected(0, {}));
    // Opening the same file again activates the open document.
    EXPECT_EQ(docs->OpenDocument(Path("places.csv")), doc);
    EXPECT_EQ(docs->Documents().size(), 2);
}

TEST_F(DocLifecycleTest, FirstDocumentOpensMaximizedWhenTheSettingSaysSo) {
    // The setting has to be in place before the first document opens, since that is when it is
    // read.
    ctx.maximized = true;
    CMirelo01Doc* a = OpenBytes("a.csv", "A\r\n1\r\n");
    ASSERT_TRUE(a);
    EXPECT_TRUE(docs->FrameOf(a)->isMaximized());
    ctx.maximized = false;
    CMirelo01Doc* b = OpenBytes("b.csv", "B\r\n2\r\n");
    ASSERT_TRUE(b);
    // Saving stores the window's state as the setting.
    b->SetModifiedFlag(true);
    ASSERT_TRUE(docs->Save(b));
    // The second window may itself be maximized beside a maximized one, so the setting is compared
    // with the window's real state and not with a fixed value.
    EXPECT_EQ(ctx.maximized, docs->FrameOf(b)->isMaximized());
}

TEST_F(DocLifecycleTest, ColumnsOpenAsWideAsTheirTextsUnlessTheFileKeepsWidths) {
    const std::string longText(200, 'm');
    // Two hundred wide letters are meant to exceed a third of the window, so the third column
    // meets the upper limit.
    CMirelo01Doc* plain = OpenBytes(
        "plain.csv", "Id;Description;Notes\r\n1;a long description text;" + longText + "\r\n22;short;\r\n");
    ASSERT_NE(plain, nullptr);
    const Table& t = plain->table();
    ASSERT_TRUE(t.textWidth);
    // Reads the width the view really shows, to prove that the header follows the width held in
    // the table.
    auto sectionOf = [this](CMirelo01Doc* d, int c) {
        return docs->ViewOf(d)->horizontalHeader()->sectionSize(c);
    };
    // Narrower texts than the name: the name width; wider: the texts; a third of the
    // window at most.
    EXPECT_EQ(t.ColumnAt(0).width, t.textWidth("Id") + kNamePadding);
    // This text is wider than the name Description, so the data decides the width, with the data
    // padding instead of the name padding.
    EXPECT_EQ(t.ColumnAt(1).width, t.textWidth("a long description text") + kDataPadding);
    EXPECT_EQ(t.ColumnAt(2).width, docs->FrameOf(plain)->width() / 3);
    EXPECT_LT(t.ColumnAt(2).width, t.textWidth(longText));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(sectionOf(plain, c), t.ColumnAt(c).width) << c;
    // Fitting the widths on opening is not an edit: it neither marks the document nor leaves an
    // undo step.
    EXPECT_FALSE(plain->IsModified());
    EXPECT_FALSE(t.CanUndo());

    // Kept widths stand as they are; one of 10 or less leaves the name width.
    CMirelo01Doc* extra = OpenBytes("extra.csv", "Id:80;Description:7\r\n1;a long description text\r\n");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->table().ColumnAt(0).width, 80);
    // The stored 7 is too small to keep, and the column falls back to its name. The longer text in
    // the row is not measured, unlike in the plain file above.
    EXPECT_EQ(extra->table().ColumnAt(1).width, t.textWidth("Description") + kNamePadding);
    EXPECT_EQ(sectionOf(extra, 0), 80);
}

TEST_F(DocLifecycleTest, AFileThatFailsToLoadLeavesNoWindow) {
    struct Case {
        const char* name;
        const char* bytes;  // null: the file does not exist
        const char* message;
    } cases[] = {
        {"empty.csv", "", "Empty file!"},
        {"nocolumns.csv", "\r\nx\r\n", "No columns defined!"},
        {"missing.csv", nullptr, "missing.csv"},
    };
    // Connected before the first load, so it would catch even a document that was announced and
    // then withdrawn.
    QSignalSpy added(docs.get(), &DocumentManager::documentAdded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old messages are dropped so that the count of one below belongs to this case alone.
        ctx.messages.shown.clear();
        if (c.bytes) WriteBytes(dir / c.name, c.bytes);
        EXPECT_EQ(docs->OpenDocument(Path(c.name)), nullptr);
        // Gives a window that is on its way out the chance to go before the windows are counted.
        QApplication::processEvents();
        EXPECT_EQ(Windows(), 0);
        EXPECT_TRUE(docs->Documents().isEmpty());
        ASSERT_EQ(ctx.messages.shown.size(), 1u);
        EXPECT_NE(ctx.messages.LastText().find(c.message), std::string::npos) << ctx.messages.LastText();
    }
    EXPECT_EQ(added.size(), 0);
}

TEST_F(DocLifecycleTest, NewDocumentsAreNumberedAndOpenTheHeaderEditor) {
    CMirelo01Doc* a = docs->NewDocument();
    // The spy is attached after NewDocument has returned and still receives the request, so the
    // request is not sent while the document is being created. It watches only the first view,
    // hence the count of one.
    QSignalSpy commands(docs->ViewOf(a), &CMirelo01View::commandRequested);
    CMirelo01Doc* b = docs->NewDocument();
    EXPECT_EQ(a->Title(), "Mirelo1");
    EXPECT_EQ(b->Title(), "Mirelo2");
    for (CMirelo01Doc* d : {a, b}) {
        EXPECT_EQ(d->table().ColumnCount(), 1);
        EXPECT_EQ(d->table().ColumnName(0), "New");
        EXPECT_EQ(d->table().RecordCount(), 0);
        EXPECT_TRUE(d->table().TableReady());
        EXPECT_TRUE(d->IsModified());
        EXPECT_TRUE(docs->FrameOf(d)->isWindowModified());
    }
    QApplication::processEvents();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), ID_EDIT_HEADER);
    // Properties needs a path.
    int shown = 0;
    // Counts calls in place of the dialog. A new document has no path yet, so the count must stay
    // at 0.
    docs->propertiesDialog = [&](const QString&) { ++shown; };
    docs->ShowProperties(a);
    EXPECT_EQ(shown, 0);
}

TEST_F(DocLifecycleTest, EditsMarkTheDocumentAndSaveClearsTheMark) {
    CMirelo01Doc* doc = OpenBytes("t.csv", "A;B\r\nx;y\r\n");
    ASSERT_NE(doc, nullptr);
    CChildFrame* f = docs->FrameOf(doc);
    // Qt replaces [*] in a window title with an asterisk while the window is marked modified, so
    // the title text itself stays the same.
    EXPECT_EQ(f->windowTitle(), "t.csv[*]");
    EXPECT_FALSE(f->isWindowModified());
    QAbstractItemModel* m = docs->ViewOf(doc)->model();
    // The edit goes in through the view's model, as typing in a cell would, so the mark has to
    // travel from the table to the document and its window.
    ASSERT_TRUE(m->setData(m->index(0, 1), "z", Qt::EditRole));
    QApplication::processEvents();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(f->isWindowModified());
    ASSERT_TRUE(f->HandleCommand(ID_FILE_SAVE));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(f->isWindowModified());
    EXPECT_EQ(ReadBytes(dir / "t.csv"), "A;B\r\nx;z\r\n");
}

TEST_F(DocLifecycleTest, SaveVariantsRoundTripThroughTheFile) {
    CMirelo01Doc* doc = OpenBytes("v.csv", "Name;Price\r\nPen;3\r\nInk;12\r\n");
    ASSERT_NE(doc, nullptr);
    Table& t = doc->table();
    t.SetColumnWidth(0, 120);
    t.SetColumnWidth(1, 80);
    // Each SetSorting call passes the current values for the parts it leaves alone. Together they
    // make column 1 the first key, with kind 3, descending; -1 marks an unused key place.
    t.SetSorting({{1, -1, -1}, t.SortKinds(), t.SortDescending()});
    t.SetSorting({t.SortColumns(), {3, 1, 1}, t.SortDescending()});
    t.SetSorting({t.SortColumns(), t.SortKinds(), true});
    // A Standard file with a sort key goes through Save As; the dialog offers the variant.
    nextSaveAs = {Path("v.csv"), 2};
    ASSERT_TRUE(docs->Save(doc));
    // The offer is the table's current variant counted from 1: SaveFormat 0 gives 1 here, and
    // after this save SaveFormat 1 gives 2 below.
    EXPECT_EQ(dialogPreselected, 1);
    // Each name is followed by its width, and a sort column also by its key place and kind,
    // negative when descending: Price:80:1:-3. Setting the key moves no records, so Pen still
    // comes before Ink.
    EXPECT_EQ(ReadBytes(dir / "v.csv"), "Name:120;Price:80:1:-3\r\nPen;3\r\nInk;12\r\n");
    EXPECT_EQ(t.SaveFormat(), 1);

    nextSaveAs = {Path("w.csv"), 3};
    ASSERT_TRUE(docs->SaveAs(doc));
    EXPECT_EQ(dialogPreselected, 2);
    EXPECT_EQ(doc->Title(), "w.csv");
    EXPECT_EQ(ReadBytes(dir / "w.csv"), "Name;Price\r\nPen;3\r\nInk;12\r\n");
    // In this variant the CSV keeps bare names and the companion holds the rest, widths on one
    // line and sort marks on the next. Name is no key, so its part before the semicolon is empty.
    EXPECT_EQ(ReadBytes(dir / "w.CSV1"), "120;80\r\r\n;1:-3\r\r\n");

    // Reopened, each file brings back its variant, widths and sort state.
    docs->FrameOf(doc)->CloseQuietly();
    // The old window must be gone first: asking for a file that is still open returns the open
    // document and reads nothing from disk.
    QApplication::processEvents();
    CMirelo01Doc* w = docs->OpenDocument(Path("w.csv"));
    ASSERT_NE(w, nullptr);
    // The header of w.csv holds only names, so the variant, the width of 120 and the sort key can
    // only have come from w.CSV1.
    EXPECT_EQ(w->table().SaveFormat(), 2);
    EXPECT_EQ(w->table().ColumnAt(0).width, 120);
    EXPECT_EQ(w->table().SortColumns()[0], 1);
    EXPECT_EQ(docs->ViewOf(w)->horizontalHeader()->sectionSize(0), 120);
    CMirelo01Doc* v = docs->OpenDocument(Path("v.csv"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->table().SaveFormat(), 1);
    EXPECT_TRUE(v->table().SortDescending());

    // Saving w as Standard asks about its companion file: Cancel writes nothing.
    nextSaveAs = {Path("w.csv"), 1};
    ctx.messages.Queue(MsgAnswer::Cancel);
    EXPECT_FALSE(docs->SaveAs(w));
    // The variant changes only when the save goes through, so a cancelled Save As leaves the table
    // still matching its two files.
    EXPECT_EQ(w->table().SaveFormat(), 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "w.CSV1"));
    ctx.messages.Queue(MsgAnswer::Ok);
    ctx.messages.Queue(MsgAnswer::Yes);  // a sort key on a Standard file is fine for Save As
    ASSERT_TRUE(docs->SaveAs(w));
    EXPECT_NE(ctx.messages.shown.back().text.find("will be deleted!"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "w.CSV1"));
    EXPECT_EQ(ReadBytes(dir / "w.csv"), "Name;Price\r\nPen;3\r\nInk;12\r\n");
    EXPECT_EQ(w->table().SaveFormat(), 0);
}

TEST_F(DocLifecycleTest, PlainSaveIsRefusedWhileTheFilterHidesRecords) {
    CMirelo01Doc* doc = OpenBytes("f.csv", "A\r\n1\r\n2\r\n");
    ASSERT_NE(doc, nullptr);
    Table& t = doc->table();
    // Hides the record holding 2. The filter mode is set separately, and the table is marked
    // changed so that there is something to save.
    mirelo::test::HideRow(t, 1);
    t.SetFilterMode(1);
    t.MarkModified();
    EXPECT_FALSE(docs->Save(doc));
    EXPECT_EQ(ctx.messages.LastText(), "WARNING! Filter active. Close the filter!");
    EXPECT_EQ(ReadBytes(dir / "f.csv"), "A\r\n1\r\n2\r\n");
    // Save As asks, and when told Yes saves the visible rows and ends the filter.
    nextSaveAs = {Path("g.csv"), 1};
    ctx.messages.Queue(MsgAnswer::Yes);
    ASSERT_TRUE(docs->SaveAs(doc));
    // Only the record holding 1 was visible, so it is the only one written. The earlier f.csv
    // still holds both.
    EXPECT_EQ(ReadBytes(dir / "g.csv"), "A\r\n1\r\n");
    EXPECT_TRUE(t.HiddenRecords().empty());
    EXPECT_EQ(t.FilterMode(), 0);
}

// Saving one table over the file another window holds would leave that window on
// text no longer there, and its next save would undo this one: both saves refuse.
TEST_F(DocLifecycleTest, NoSaveWritesOverAFileOpenInAnotherWindow) {
    CMirelo01Doc* a = OpenBytes("a.csv", "Name\r\nAnna\r\n");
    CMirelo01Doc* b = OpenBytes("b.csv", "Name\r\nBruno\r\n");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // With a changed in memory but not on disk, the check that a.csv still reads Anna shows that
    // neither table was written to it.
    a->table().SetField(0, 0, "Anne");  // edits nobody saved yet
    nextSaveAs = {Path("a.csv"), 1};
    EXPECT_FALSE(docs->SaveAs(b));
    EXPECT_NE(ctx.messages.LastText().find("open in another window"), std::string::npos)
        << ctx.messages.LastText();
    EXPECT_EQ(ReadBytes(dir / "a.csv"), "Name\r\nAnna\r\n");
    // The refused save must not tie b to the other path either.
    EXPECT_EQ(b->Title(), "b.csv");
    // A new table's first save chooses its file in the plain dialog.
    CMirelo01Doc* fresh = docs->NewDocument();
    ASSERT_NE(fresh, nullptr);
    nextPlainSave = Path("a.csv");
    // Messages have piled up since the start of the test, so the new one is counted against this
    // mark.
    const size_t told = ctx.messages.shown.size();
    EXPECT_FALSE(docs->DoFileSave(fresh));
    EXPECT_EQ(ctx.messages.shown.size(), told + 1);
    EXPECT_EQ(ReadBytes(dir / "a.csv"), "Name\r\nAnna\r\n");
    // Its own file, or one no window holds, saves as before.
    nextSaveAs = {Path("c.csv"), 1};
    EXPECT_TRUE(docs->SaveAs(b));
    EXPECT_EQ(ReadBytes(dir / "c.csv"), "Name\r\nBruno\r\n");
    // The save before made c.csv b's own file, so the same choice now tests writing over a file
    // that only b holds.
    nextSaveAs = {Path("c.csv"), 1};
    EXPECT_TRUE(docs->SaveAs(b));
}

TEST_F(DocLifecycleTest, ClosingAModifiedDocumentAsksFirst) {
    CMirelo01Doc* doc = OpenBytes("c.csv", "A\r\n1\r\n");
    ASSERT_NE(doc, nullptr);
    QSignalSpy removed(docs.get(), &DocumentManager::documentRemoved);
    // Only the flag is set and no field changes, which is enough to bring up the question.
    doc->SetModifiedFlag(true);
    ctx.messages.Queue(MsgAnswer::Cancel);
    docs->FrameOf(doc)->close();  // the window's own close button
    QApplication::processEvents();
    EXPECT_EQ(ctx.messages.LastText(), "Save changes to " + Path("c.csv").toStdString() + "?");
    ASSERT_EQ(docs->Documents().size(), 1);
    ctx.messages.Queue(MsgAnswer::No);
    // Close returns true when the document may go, and No counts as such an answer: the window
    // closes and the file stays as it was.
    EXPECT_TRUE(docs->Close(doc));
    QApplication::processEvents();
    EXPECT_TRUE(docs->Documents().isEmpty());
    EXPECT_EQ(Windows(), 0);
    // One removal for two attempts: the cancelled close must not have announced anything.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(ReadBytes(dir / "c.csv"), "A\r\n1\r\n");
}

TEST_F(DocLifecycleTest, CloseAllSavesWhatTheUserWantsAndStopsOnCancel) {
    CMirelo01Doc* a = OpenBytes("a.csv", "A\r\n1\r\n");
    CMirelo01Doc* b = docs->NewDocument();
    CMirelo01Doc* c = OpenBytes("c.csv", "C\r\n3\r\n");
    ASSERT_TRUE(a && b && c);
    a->table().SetField(0, 0, "9");
    a->SetModifiedFlag(true);
    c->SetModifiedFlag(true);
    // a: Yes (saved), b: Cancel: nothing closes.
    ctx.messages.Queue(MsgAnswer::Yes);
    ctx.messages.Queue(MsgAnswer::Cancel);
    EXPECT_FALSE(docs->CloseAll());
    EXPECT_EQ(docs->Documents().size(), 3);
    // Documents are asked about in the order they were opened, and a Yes saves at once. The later
    // Cancel keeps all windows open but does not take back the 9 already written.
    EXPECT_EQ(ReadBytes(dir / "a.csv"), "A\r\n9\r\n");
    // b: No, c: No: all close, nothing more is written.
    ctx.messages.Queue(MsgAnswer::No);
    ctx.messages.Queue(MsgAnswer::No);
    // Two answers are enough this time, since saving a cleared its mark and it is not asked about
    // again.
    EXPECT_TRUE(docs->CloseAll());
    QApplication::processEvents();
    EXPECT_TRUE(docs->Documents().isEmpty());
    EXPECT_EQ(ReadBytes(dir / "c.csv"), "C\r\n3\r\n");
}

TEST_F(DocLifecycleTest, ReOpenAfterNoReloadsTheFileFromDisk) {
    CMirelo01Doc* doc = OpenBytes("r.csv", "A\r\nold\r\n");
    ASSERT_NE(doc, nullptr);
    doc->table().SetField(0, 0, "changed");
    doc->SetModifiedFlag(true);
    ctx.messages.Queue(MsgAnswer::No);
    // The test goes on with the returned document only, since the old pointer may no longer be
    // valid after a reload.
    CMirelo01Doc* again = docs->ReOpen(doc);
    QApplication::processEvents();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(docs->Documents().size(), 1);
    EXPECT_EQ(again->table().RecordAt(0).Field(0), "old");
    EXPECT_FALSE(again->IsModified());
}

TEST_F(DocLifecycleTest, NewDocumentFromSelectionKeepsTheDraggedOrder) {
    CMirelo01Doc* src = OpenBytes("s.csv", "A;B;C\r\na0;b0;c0\r\na1;b1;c1\r\na2;b2;c2\r\n");
    ASSERT_NE(src, nullptr);
    Table& t = src->table();
    // Moving a header section changes only the order shown. The source table still counts its
    // columns as A, B, C, so the new table must take its order from the view.
    docs->ViewOf(src)->horizontalHeader()->moveSection(2, 0);  // C A B
    t.DeselectAll();
    t.SetSelected(0, true);
    t.SetSelected(2, true);
    // Gives the source a sort key, so that the -1 checked below shows the key was not carried
    // over.
    t.SetSorting({{0, -1, -1}, t.SortKinds(), t.SortDescending()});
    CMirelo01Doc* n = docs->NewFromSelection(src);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Title(), "s1");
    // The new table has no file yet, so it remembers the source's folder for its first save.
    EXPECT_EQ(n->newDocumentFolder, QString::fromStdString(dir.path().string()));
    const Table& nt = n->table();
    ASSERT_EQ(nt.ColumnCount(), 3);
    EXPECT_EQ(nt.ColumnName(0), "C");
    EXPECT_EQ(nt.ColumnName(1), "A");
    ASSERT_EQ(nt.RecordCount(), 2);
    // Rows 0 and 2 were selected, so source row 2 becomes record 1, with its fields in the dragged
    // order.
    EXPECT_EQ(nt.RecordAt(1).Fields(), (std::vector<std::string_view>{"c2", "a2", "b2"}));
    EXPECT_EQ(nt.SortColumns()[0], -1);
    EXPECT_TRUE(n->IsModified());
    EXPECT_EQ(nt.SelectedIndices(), std::vector<int>{0});
    // Save As starts in the source's folder with the new title.
    docs->SaveAs(n);
    EXPECT_EQ(dialogInitial, Path("s1"));
}

TEST_F(DocLifecycleTest, PropertiesShowTheFile) {
    // The content need not be a table, because the dialog is given only a path. The size is picked
    // so that the byte count has four digits.
    WriteBytes(dir / "p.csv", std::string(2048, 'x'));
    CPropertiesDlg dlg(Path("p.csv"));
    EXPECT_EQ(dlg.Value("Path"), Path("p.csv"));
    // Whether the thousands are grouped depends on the locale, so both spellings pass.
    EXPECT_TRUE(dlg.Value("Size").contains("2,048 bytes") || dlg.Value("Size").contains("2048 bytes"));
    EXPECT_TRUE(dlg.Value("Permissions").startsWith("rw"));
    EXPECT_FALSE(dlg.Value("Modified").isEmpty());
}

TEST_F(DocLifecycleTest, SaveThroughTheCloseQuestionAddsTheExtension) {
    docs->fileSaveDialog = programFileSave;
    CMirelo01Doc* doc = docs->NewDocument();
    ctx.messages.Queue(MsgAnswer::Yes);  // "Save changes to Mirelo1?" (a new document counts as changed)
    const QString typed = Path("kept");
    // Set up before Close is called, because Close does not return while the dialog is open.
    OnModal<QFileDialog>([typed](QFileDialog* d) {
        d->selectFile(typed);
        // QFileDialog declares accept as protected while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_TRUE(docs->Close(doc));
    QApplication::processEvents();
    EXPECT_TRUE(docs->Documents().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir / "kept"));
    // A new table has one column named New and no records, so the file is just that header line.
    EXPECT_EQ(ReadBytes(dir / "kept.CSV"), "New\r\n");
}

}  // namespace
