/*
 * Stands in for a document window by answering the ITableWindow calls from public fields that a
 * test sets or reads. Commands are not carried out, only recorded in order in handled, while the
 * table itself is real and can be shown by a view put in place of the first widget.
 */
#pragma once
// A document window for frame tests: a real MDI child holding a real engine table.
#include <QMdiSubWindow>
#include <set>
#include <vector>

#include "engine/table/Table.h"
#include "gui/base/TableWindow.h"

class FakeTableWindow : public QMdiSubWindow, public ITableWindow {
public:
    explicit FakeTableWindow(const QString& p) : path(p) {
        setWidget(new QWidget);
        // The title is the part after the last slash: "/tmp/people.csv" gives "people.csv".
        setWindowTitle(p.isEmpty() ? QStringLiteral("Mirelo1") : p.section(QLatin1Char('/'), -1));
        setAttribute(Qt::WA_DeleteOnClose);
        table.CreateColumns({"a", "b", "c"});
        table.SetTableReady(true);
        table.MarkSaved();
    }
    // The view goes before the table it shows: hiding it may still ask for the header.
    ~FakeTableWindow() override { delete widget(); }
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) {
            std::vector<std::string_view> f{"1", "2", "3"};
            table.InsertRecord(table.RecordCount(), f);
        }
    }
    mirelo::Table* TableOf() override { return &table; }
    bool HandleCommand(int id) override {
        handled.push_back(id);
        return true;
    }
    // Accepts every id except those a test puts in refused.
    bool Handles(int id) const override { return !refused.count(id); }
    bool FieldEditorOpen() const override { return editorOpen; }
    QString PathName() const override { return path; }
    QString Title() const override { return windowTitle(); }
    // Follows the test's own flag, not the table's modified state.
    bool IsModified() const override { return modified; }
    void RefreshTable() override {
        ++refreshed;
        table.DeselectAll();
        // An empty table has no record 0 to select.
        if (table.RecordCount() > 0) table.SelectAndShow(0, 0);
    }
    int refreshed = 0;

    mirelo::Table table;
    QString path;
    std::vector<int> handled;
    std::set<int> refused;
    bool editorOpen = false;
    bool modified = false;
};
