// Undo and redo of every kind of step, against snapshots of the whole table.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/base/Strings.h"
#include "engine/edit/ClipboardPaste.h"
#include "engine/edit/ColumnNameDialog.h"
#include "engine/edit/ColumnWidths.h"
#include "engine/edit/EditRecordForm.h"
#include "engine/edit/HeaderEditor.h"
#include "engine/edit/RecordOperations.h"
#include "engine/export/ImportFile.h"
#include "engine/search/ApplyHeaderFilter.h"
#include "engine/search/HeaderFilterState.h"
#include "engine/search/RunReplace.h"
#include "engine/sort/SortState.h"
#include "engine/table/LoadFile.h"
#include "engine/table/SaveFile.h"
#include "engine/table/SaveRules.h"
#include "engine/table/Table.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// Everything a step may change, read back through the table's getters.
struct Snapshot {
    std::vector<std::vector<std::string>> list, hidden;
    std::vector<std::string> names;
    std::vector<int> widths, order;
    SortingState sorting;
    bool modified = false;
    bool operator==(const Snapshot&) const = default;
};

std::vector<std::vector<std::string>> Texts(const std::vector<Record>& records) {
    std::vector<std::vector<std::string>> out;
    for (const Record& r : records) {
        out.emplace_back();
        for (std::string_view f : r.Fields()) out.back().emplace_back(f);
    }
    return out;
}

Snapshot Take(const Table& t) {
    Snapshot s;
    s.list = Texts(t.Records());
    s.hidden = Texts(t.HiddenRecords());
    for (const Column& c : t.Columns()) {
        s.names.push_back(c.name);
        s.widths.push_back(c.width);
    }
    s.order = t.ColumnOrder();
    s.sorting = t.Sorting();
    s.modified = t.Modified();
    return s;
}

std::string Show(const Snapshot& s) {
    std::string out;
    for (const auto& n : s.names) out += n + "|";
    out += "\n";
    for (const auto& r : s.list) {
        for (const auto& f : r) out += f + ";";
        out += "\n";
    }
    out += "hidden " + std::to_string(s.hidden.size()) + " modified " + std::to_string(s.modified);
    return out;
}

constexpr char kFile[] =
    "Name;City;Age\r\n"
    "Ann;Rome;30\r\n"
    "Bo;Oslo;41\r\n"
    "Cy;Lima;7\r\n"
    "Di;Rome;55\r\n"
    "Ed;Bern;19\r\n"
    "Flo;Oslo;30\r\n";

class History : public ::testing::Test {
public:
    void SetUp() override {
        path = (dir / "people.csv").string();
        WriteBytes(path, kFile);
        t.SetMessages(&msgs);
        t.EnableHistory(true);
        ASSERT_GT(LoadFile(t, path, chars), 0);
    }
    void Select(std::initializer_list<int> rows) {
        t.DeselectAll();
        for (int r : rows) t.SetSelected(r, true);
        t.SetFocus(*rows.begin());
    }
    void Click(int row, int column) { t.SetLastClick(row, column); }
    TempDir dir;
    std::string path;
    FormatChars chars;
    ScriptedMessages msgs;
    Table t;
};

const TextMeasure kMeasure = [](std::string_view s) { return static_cast<int>(s.size()) * 8; };

// One row per kind of step: the action as a command does it, and the name it
// offers in the Undo item.
struct StepCase {
    const char* what;
    std::function<void(History&, Table&, ScriptedMessages&)> run;
    std::string name;
};

TEST_F(History, EveryKindOfStepUndoesAndRedoesExactly) {
    const std::vector<StepCase> cases = {
        {"field edit", [](History&, Table& t, ScriptedMessages&) { t.SetField(2, 1, "Quito"); },
         "Edit Field"},
        {"delete records",
         [](History& h, Table& t, ScriptedMessages& m) {
             h.Select({1, 3, 4});
             m.Queue(MsgAnswer::Yes);
             DeleteRecords(t);
         },
         "Delete 3 Records"},
        {"append records", [](History&, Table& t, ScriptedMessages&) { AddEmptyRecords(t, 3); },
         "Add 3 Records"},
        {"duplicate record",
         [](History& h, Table& t, ScriptedMessages&) {
             h.Select({2});
             DuplicateRecord(t);
         },
         "Duplicate Record"},
        {"clear records",
         [](History& h, Table& t, ScriptedMessages&) {
             h.Select({0, 5});
             ClearRecords(t);
         },
         "Clear Records"},
        {"move record",
         [](History& h, Table& t, ScriptedMessages&) {
             h.Select({3});
             MoveRecordUp(t);
         },
         "Move Record"},
        {"uniform fields",
         [](History& h, Table& t, ScriptedMessages&) {
             h.Select({0, 1, 2});
             h.Click(4, 1);
             UniformFields(t);
         },
         "Uniform Fields"},
        {"paste records",
         [](History&, Table& t, ScriptedMessages&) {
             PasteText(t, PasteKind::Records, {}, "Gus\tNice\t3\r\nHal\tKiev\t4\r\n");
         },
         "Paste"},
        {"paste column",
         [](History& h, Table& t, ScriptedMessages&) {
             h.Click(1, 2);
             PasteText(t, PasteKind::Column, {}, "1\r\n2\r\n3\r\n");
         },
         "Paste"},
        {"replace all",
         [](History&, Table& t, ScriptedMessages&) {
             ReplaceSettings s;
             s.search = "o";
             s.replacement = "0";
             s.fieldPosition = 3;
             ReplaceEverywhere(t, s);
         },
         "Replace All"},
        {"column sort",
         [](History&, Table& t, ScriptedMessages&) { ChangeSort(t, SortOp::Replace, 1, 1, 1); }, "Sort"},
        {"full sort",
         [](History&, Table& t, ScriptedMessages&) {
             t.SetField(0, 0, "Zoe");  // the file is in name order already
             t.ClearHistory();
             t.MarkSaved();
             FullSort(t, false);
         },
         "Full Sort"},
        {"re-sort after an edit",
         [](History&, Table& t, ScriptedMessages&) {
             ChangeSort(t, SortOp::Replace, 2, 2, 1);
             t.SetField(0, 2, "99");
             t.ClearHistory();
             t.MarkSaved();
             ReSort(t);
         },
         "Re-Sort"},
        {"rename column",
         [](History&, Table& t, ScriptedMessages&) {
             AcceptColumnNameDialog(t, ColumnOp::Rename, 1, "Town");
         },
         "Rename Column"},
        {"add column",
         [](History&, Table& t, ScriptedMessages&) { AcceptColumnNameDialog(t, ColumnOp::Add, 0, "New"); },
         "Add Column"},
        {"duplicate column",
         [](History&, Table& t, ScriptedMessages&) {
             AcceptColumnNameDialog(t, ColumnOp::Duplicate, 0, "Copy");
         },
         "Duplicate Column"},
        {"join columns",
         [](History&, Table& t, ScriptedMessages&) { AcceptColumnNameDialog(t, ColumnOp::Join, 0, "Both"); },
         "Join Columns"},
        {"remove column",
         [](History&, Table& t, ScriptedMessages&) { AcceptColumnNameDialog(t, ColumnOp::Remove, 1, "x"); },
         "Remove Column"},
        {"move column in the header editor",
         [](History&, Table& t, ScriptedMessages&) {
             HeaderEditor e(t);
             e.Select(2);
             e.MoveUp();
         },
         "Move Column"},
        {"move column by dragging its header",
         [](History&, Table& t, ScriptedMessages&) {
             t.ReorderColumnsInView({2, 0, 1});
         },
         "Move Column"},
        {"widths", [](History&, Table& t, ScriptedMessages&) { ExactSize(t, kMeasure); }, "Column Width"},
        {"record form",
         [](History&, Table& t, ScriptedMessages&) {
             EditRecordForm f(t, 1);
             f.values[0] = "Bob";
             f.values[2] = "42";
             f.Ok();
         },
         "Edit Record"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.run(*this, t, msgs);
        const Snapshot after = Take(t);
        ASSERT_TRUE(t.CanUndo());
        EXPECT_EQ(t.UndoName(), c.name);
        ASSERT_TRUE(t.Undo());
        const Snapshot before = Take(t);
        ASSERT_TRUE(t.Redo());
        EXPECT_EQ(Take(t), after) << Show(Take(t));
        ASSERT_TRUE(t.Undo());
        EXPECT_EQ(Take(t), before);
        // Undone to the file as loaded (the re-sort case starts from a saved edit).
        EXPECT_FALSE(t.Modified());
        EXPECT_TRUE(after.modified);
        EXPECT_FALSE(t.CanUndo());
        t.ClearTable();
    }
}

// Undo gives the sort keys back with the column they name, which it puts back after
// them (a step's changes are undone last first).
TEST_F(History, AColumnStepOnASortedTableUndoesToItsSortKeys) {
    for (ColumnOp op : {ColumnOp::Join, ColumnOp::Remove}) {
        SCOPED_TRACE(static_cast<int>(op));
        SetUp();
        ChangeSort(t, SortOp::Replace, 2, 3, 1);
        const Snapshot sorted = Take(t);
        ASSERT_EQ(sorted.sorting.columns[0], 2);
        ASSERT_TRUE(AcceptColumnNameDialog(t, op, op == ColumnOp::Join ? 0 : 1, "Both"));
        const Snapshot after = Take(t);
        EXPECT_EQ(after.sorting.columns[0], -1);
        ASSERT_TRUE(t.Undo());
        EXPECT_EQ(Take(t), sorted) << Show(Take(t));
        ASSERT_TRUE(t.Redo());
        EXPECT_EQ(Take(t), after);
        ASSERT_TRUE(t.Undo());
        EXPECT_EQ(Take(t), sorted);
        t.ClearTable();
    }
}

TEST_F(History, ImportUndoesAsOneStep) {
    WriteBytes(dir / "more.csv", "Name;City;Age\r\nIda;Riga;20\r\nJo;Faro;21\r\n");
    const Snapshot before = Take(t);
    ImportFile(t, (dir / "more.csv").string(), chars, {});
    EXPECT_EQ(t.RecordCount(), 8);
    EXPECT_EQ(t.UndoName(), "Import");
    t.Undo();
    EXPECT_EQ(Take(t), before);
}

// A record deleted or edited under a filter comes back where it was once the
// filter is gone; one removed before a filter comes back hidden when its
// neighbour is hidden.
TEST_F(History, StepsComeBackRightAcrossFilters) {
    HeaderFilterState filter;
    auto setFilter = [&](std::string_view text) {
        filter.SetText(1, text);
        ApplyHeaderFilter(t, filter, 1);
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& r : Take(t).list) out.push_back(r[0]);
        return out;
    };

    setFilter("O");  // Bo and Flo of Oslo stay
    ASSERT_EQ(names(), (std::vector<std::string>{"Bo", "Flo"}));
    Select({0});
    msgs.Queue(MsgAnswer::Yes);
    DeleteRecords(t);
    t.SetField(0, 2, "31");  // Flo's age
    setFilter("");
    ASSERT_EQ(t.HiddenCount(), 0);
    ASSERT_EQ(names(), (std::vector<std::string>{"Flo", "Ann", "Cy", "Di", "Ed"}));
    t.Undo();
    EXPECT_EQ(t.RecordAt(0).Field(2), "30");
    t.Undo();
    // Bo comes back in front of Flo, where it stood, and is selected.
    EXPECT_EQ(names(), (std::vector<std::string>{"Bo", "Flo", "Ann", "Cy", "Di", "Ed"}));
    EXPECT_EQ(t.SelectedIndices(), std::vector<int>{0});
    EXPECT_EQ(t.FocusedIndex(), 0);
    EXPECT_FALSE(t.Modified());

    // Flo, behind Bo, deleted while all show; then a filter hides Bo: undoing
    // brings Flo back among the hidden records, behind Bo.
    Select({1});
    msgs.Queue(MsgAnswer::Yes);
    DeleteRecords(t);
    setFilter("Rome");  // Ann and Di of Rome stay
    ASSERT_EQ(names(), (std::vector<std::string>{"Ann", "Di"}));
    t.Undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Di"}));
    ASSERT_EQ(t.HiddenCount(), 4);
    EXPECT_EQ(Texts(t.HiddenRecords())[1][0], "Flo");  // Bo, Flo, Cy, Ed
    setFilter("");
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Di", "Bo", "Flo", "Cy", "Ed"}));
}

// Save As with a filter writes the shown records only, and the document keeps
// only those: the drop is a step, the saved point behind it.
TEST_F(History, SaveAsWithAFilterDropsTheHiddenRecordsAsAStep) {
    HeaderFilterState filter;
    t.SetField(0, 2, "31");  // Ann's age, before the filter
    filter.SetText(1, "O");  // Bo and Flo of Oslo stay
    ApplyHeaderFilter(t, filter, 1);
    t.SetField(0, 2, "42");  // Bo's age, while filtered
    const std::string saved = (dir / "oslo.csv").string();
    ASSERT_EQ(SaveAs(t, saved, chars, 0), 0);
    EXPECT_EQ(ReadBytes(saved), "Name;City;Age\r\nBo;Oslo;42\r\nFlo;Oslo;30\r\n");
    EXPECT_EQ(t.HiddenCount(), 0);
    EXPECT_EQ(t.FilterMode(), 0);
    EXPECT_FALSE(t.Modified());
    EXPECT_EQ(t.UndoName(), "Drop Filtered Records");

    // Undone, the dropped records come back behind the list, as when a filter
    // closes; the document is not the saved file then.
    ASSERT_TRUE(t.Undo());
    EXPECT_TRUE(t.Modified());
    EXPECT_EQ(Texts(t.Records()), (std::vector<std::vector<std::string>>{{"Bo", "Oslo", "42"},
                                                                         {"Flo", "Oslo", "30"},
                                                                         {"Ann", "Rome", "31"},
                                                                         {"Cy", "Lima", "7"},
                                                                         {"Di", "Rome", "55"},
                                                                         {"Ed", "Bern", "19"}}));
    EXPECT_EQ(t.SelectedCount(), 4);
    ASSERT_TRUE(t.Redo());
    EXPECT_FALSE(t.Modified());
    EXPECT_EQ(t.RecordCount(), 2);
    // The earlier steps still reach their records, the dropped ones too.
    ASSERT_TRUE(t.Undo());
    ASSERT_TRUE(t.Undo());
    ASSERT_TRUE(t.Undo());
    EXPECT_FALSE(t.CanUndo());
    EXPECT_EQ(t.RecordAt(0).Field(2), "41");
    EXPECT_EQ(t.RecordAt(2).Field(2), "30");
    // Saved again, the loaded file's bytes come back, in the order the filter left.
    const std::string again = (dir / "again.csv").string();
    ASSERT_EQ(SaveFile(t, again, chars, 0), 0);
    EXPECT_EQ(ReadBytes(again),
              "Name;City;Age\r\nBo;Oslo;41\r\nFlo;Oslo;30\r\nAnn;Rome;30\r\nCy;Lima;7\r\n"
              "Di;Rome;55\r\nEd;Bern;19\r\n");
}

TEST_F(History, SavedPointAndNewStepsEndTheRedo) {
    t.SetField(0, 0, "A1");
    t.SetField(1, 0, "B1");
    ASSERT_EQ(SaveFile(t, path, chars, 0), 0);
    EXPECT_FALSE(t.Modified());
    t.Undo();
    EXPECT_TRUE(t.Modified());
    t.Redo();
    EXPECT_FALSE(t.Modified());  // back at the saved state
    t.Undo();
    t.SetField(5, 0, "F1");  // a new step: the saved state cannot come back
    EXPECT_FALSE(t.CanRedo());
    t.Undo();
    EXPECT_TRUE(t.Modified());
    t.Undo();
    EXPECT_TRUE(t.Modified());  // the loaded state is not the saved one
    EXPECT_FALSE(t.CanUndo());
}

TEST_F(History, TheOldestStepsGoPastTheLimit) {
    t.SetHistoryLimit(1);  // every step is bigger: only the newest stays
    t.SetField(0, 0, "one");
    t.SetField(0, 0, "two");
    t.SetField(0, 0, "three");
    ASSERT_TRUE(t.Undo());
    EXPECT_EQ(t.RecordAt(0).Field(0), "two");
    EXPECT_FALSE(t.CanUndo());
    EXPECT_TRUE(t.Modified());
}

// Lines whose bytes are not what the writer would make of their texts: after
// every kind of field edit is undone, a save still writes the file as it was read.
TEST_F(History, UndoneEditsSaveTheRecordsAsTheyWereRead) {
    const std::string file =
        "Name;City;Age\r\n"
        "\"Ann\";\"Rome\";30\r\n"  // quotes that are not needed
        "Bo;Oslo;41\n"             // a bare LF in a CR LF file
        "\"Cy\r\nJr\";Lima;7\r\n"  // a line end inside a field
        "Di;\"Ro\"\"me\";55\r\n"   // a doubled quote
        "Ed;Bern;19";              // no line end at the end
    chars.quote = '"';
    WriteBytes(path, file);
    t.ClearTable();
    ReadOptions mapped;
    mapped.mapFrom = 1;  // the records borrow a mapping of the file, which a save replaces
    ASSERT_GT(LoadFile(t, path, chars, mapped), 0);
    ASSERT_EQ(t.RecordCount(), 5);
    const Snapshot loaded = Take(t);
    for (int r = 0; r < t.RecordCount(); ++r) t.SetField(r, r % 3, "x");
    Select({0, 2, 4});
    ClearRecords(t);
    {
        EditRecordForm f(t, 3);
        f.values[1] = "Nice";
        f.Ok();
    }
    AcceptColumnNameDialog(t, ColumnOp::Duplicate, 1, "Copy");
    ReplaceSettings s;
    s.search = "o";
    s.replacement = "0";
    s.fieldPosition = t.ColumnCount();
    ReplaceEverywhere(t, s);
    while (t.Undo()) {
    }
    EXPECT_EQ(Take(t), loaded) << Show(Take(t));
    const std::string again = (dir / "again.csv").string();
    ASSERT_EQ(SaveFile(t, again, chars, t.SaveFormat()), 0);
    EXPECT_EQ(ReadBytes(again), file);
    // A text typed back by hand is the text as read too.
    t.SetField(1, 1, "Lyon");
    t.SetField(1, 1, "Oslo");
    ASSERT_EQ(SaveFile(t, again, chars, t.SaveFormat()), 0);
    EXPECT_EQ(ReadBytes(again), file);
    // Saved over its file while edited, the table reads the file it wrote. An edited
    // line written as its texts stand is read from there and is the record's line
    // from then on; one written with quotes keeps its own copy and the bytes it was
    // first read from: undone, it is those again.
    t.SetField(1, 1, "Lyon");
    t.SetField(3, 0, "Dora");
    ASSERT_EQ(SaveFile(t, path, chars, t.SaveFormat()), 0);
    ASSERT_TRUE(t.Undo());
    ASSERT_TRUE(t.Undo());
    ASSERT_EQ(SaveFile(t, again, chars, t.SaveFormat()), 0);
    std::string expected = file;
    expected.replace(expected.find("Bo;Oslo;41\n"), 11, "Bo;Oslo;41\r\n");
    EXPECT_EQ(ReadBytes(again), expected);
}

// A list long enough to be split over threads, with records that borrow the
// file's bytes and records that own theirs: a Delete and its undo and redo keep
// every record in its place.
TEST(HistoryOfALongList, ADeleteUndoesAndRedoesInPlace) {
    constexpr int kRows = 200000;
    std::string text = "Key;Group\r\n";
    for (int i = 0; i < kRows; ++i) text += "r" + std::to_string(i) + ";" + std::to_string(i % 7) + "\r\n";
    Table t;
    t.EnableHistory(true);
    CsvSource source;
    source.Assign(text);
    ASSERT_GT(LoadFromSource(t, source, FormatChars{}), 0);
    ASSERT_EQ(t.RecordCount(), kRows);
    {
        Table::UnrecordedScope quiet(t);
        for (int i = 0; i < kRows; i += 5) t.SetField(i, 1, "owned " + std::to_string(i));
    }
    t.ClearHistory();
    const auto loaded = Texts(t.Records());
    struct Case {
        const char* what;
        std::function<bool(int)> removed;
    };
    const Case cases[] = {
        {"every third", [](int i) { return i % 3 == 0; }},
        {"all but a few", [](int i) { return i % 50000 != 7; }},
        {"one run in the middle and the ends",
         [](int i) { return i == 0 || i == kRows - 1 || (i > 1000 && i < 150000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.DeselectAll();
        std::vector<std::vector<std::string>> kept;
        std::vector<int> removed;
        for (int i = 0; i < kRows; ++i) {
            if (c.removed(i)) {
                t.SetSelected(i, true);
                removed.push_back(i);
            } else {
                kept.push_back(loaded[static_cast<size_t>(i)]);
            }
        }
        ASSERT_EQ(t.RemoveSelectedRecords(), removed.front());
        ASSERT_EQ(Texts(t.Records()), kept);
        ASSERT_TRUE(t.Undo());
        ASSERT_EQ(Texts(t.Records()), loaded);
        EXPECT_EQ(t.SelectedIndices(), removed);  // what came back is selected
        EXPECT_EQ(t.FocusedIndex(), removed.front());
        EXPECT_EQ(t.SelectedCount(), static_cast<int>(removed.size()));
        ASSERT_TRUE(t.Redo());
        ASSERT_EQ(Texts(t.Records()), kept);
        ASSERT_TRUE(t.Undo());
        ASSERT_EQ(Texts(t.Records()), loaded);
    }
}

// A Replace All over a list long enough for its undo to run on threads, with two
// changes in some records (one per column) that must come back in turn: undone,
// the file saves as its own bytes; redone, the texts are the replaced ones again.
TEST(HistoryOfALongList, ABulkEditUndoesAndRedoesOverThreads) {
    constexpr int kRows = 60000;
    std::string text = "Key;Group\r\n";
    for (int i = 0; i < kRows; ++i)
        text += "k" + std::to_string(i % 13) + "x;g" + std::to_string(i % 7) + (i % 3 ? "x" : "") + "\r\n";
    TempDir dir;
    const std::string path = (dir / "long.csv").string();
    const std::string again = (dir / "again.csv").string();
    WriteBytes(path, text);
    FormatChars chars;
    Table t;
    t.EnableHistory(true);
    ASSERT_GT(LoadFile(t, path, chars), 0);
    ASSERT_EQ(t.RecordCount(), kRows);
    const auto loaded = Texts(t.Records());
    ReplaceSettings s;
    s.search = "x";
    s.replacement = "yy";
    s.fieldPosition = t.ColumnCount();  // every column
    ASSERT_EQ(ReplaceEverywhere(t, s).replacements, kRows + kRows - (kRows + 2) / 3);
    const auto replaced = Texts(t.Records());
    ASSERT_TRUE(t.Undo());
    ASSERT_EQ(Texts(t.Records()), loaded);
    ASSERT_EQ(SaveFile(t, again, chars, t.SaveFormat()), 0);
    EXPECT_EQ(ReadBytes(again), text);
    ASSERT_TRUE(t.Redo());
    EXPECT_EQ(Texts(t.Records()), replaced);
    EXPECT_EQ(t.RecordAt(1).Field(1), "g1yy");
}

// Many random steps undone one by one give back the loaded table, and a save
// then writes the file's own bytes; redone they give the edited table again.
TEST_F(History, ALongRandomSequenceUndoesToTheLoadedFile) {
    const Snapshot loaded = Take(t);
    std::mt19937 rng(7);
    auto pick = [&](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
    HeaderFilterState filter;
    for (int i = 0; i < 300; ++i) {
        const int n = t.RecordCount();
        const int cols = t.ColumnCount();
        switch (pick(12)) {
            case 0:
                if (n) t.SetField(pick(n), pick(cols), "v" + std::to_string(i));
                break;
            case 1:
                if (n > 1) {
                    Select({pick(n)});
                    t.SetSelected(pick(n), true);
                    msgs.Queue(MsgAnswer::Yes);
                    DeleteRecords(t);
                }
                break;
            case 2:
                AddEmptyRecords(t, 1 + pick(3));
                break;
            case 3:
                if (n) {
                    Select({pick(n)});
                    DuplicateRecord(t);
                }
                break;
            case 4:
                ChangeSort(t, SortOp::Replace, pick(cols), 1 + pick(3), pick(2) ? 1 : -1);
                break;
            case 5:
                if (n) {
                    Select({pick(n)});
                    pick(2) ? MoveRecordDown(t) : MoveRecordUp(t);
                }
                break;
            case 6:
                if (cols < 6)
                    AcceptColumnNameDialog(t, ColumnOp::Duplicate, pick(cols), "D" + std::to_string(i));
                break;
            case 7:
                if (cols > 2) AcceptColumnNameDialog(t, ColumnOp::Remove, pick(cols), "x");
                break;
            case 8: {
                ReplaceSettings s;
                s.search = std::string(1, static_cast<char>('a' + pick(26)));
                s.replacement = "#";
                s.fieldPosition = cols;
                ReplaceEverywhere(t, s);
                break;
            }
            case 9:  // a filter comes or goes between steps
                filter.ClearTexts();
                if (pick(2)) filter.SetText(0, std::string(1, static_cast<char>('a' + pick(6))));
                ApplyHeaderFilter(t, filter, cols - 1);
                break;
            case 10:
                if (n) {
                    Click(pick(n), pick(cols));
                    PasteText(t, PasteKind::Column, {}, "p1\r\np2\r\n");
                }
                break;
            case 11:
                AcceptColumnNameDialog(t, ColumnOp::Rename, pick(cols), "R" + std::to_string(i));
                break;
        }
    }
    filter.ClearTexts();
    ApplyHeaderFilter(t, filter, t.ColumnCount() - 1);
    const Snapshot edited = Take(t);
    int undone = 0;
    while (t.Undo()) ++undone;
    EXPECT_GT(undone, 100);
    EXPECT_EQ(Take(t), loaded) << Show(Take(t));
    const std::string again = (dir / "again.csv").string();
    ASSERT_EQ(SaveFile(t, again, chars, t.SaveFormat()), 0);
    EXPECT_EQ(ReadBytes(again), kFile);
    while (t.Redo()) {
    }
    Snapshot redone = Take(t);
    redone.modified = edited.modified;
    EXPECT_EQ(redone, edited);
}

}  // namespace
