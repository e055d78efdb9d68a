#pragma once
// A table loaded from a real file under a view with the editing commands, and a
// way to answer the modal dialog a command opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "TestSupport.h"
#include "ViewFakeContext.h"
#include "engine/table/LoadFile.h"
#include "engine/table/Table.h"
#include "gui/view/CMirelo01View.h"

class EditViewTest : public ::testing::Test {
protected:
    // `csv` uses ';' with a header line.
    void Load(const std::string& csv) {
        path = dir / "data.csv";
        mirelo::test::WriteBytes(path, csv);
        ASSERT_GT(mirelo::LoadFile(table, path.string(), ctx.chars), 0);
        table.SetMessages(&ctx.messages);
        table.SetTableReady(true);
        view = std::make_unique<CMirelo01View>(ctx, table);
        view->setWindowTitle(QString::fromStdString(path.string()));
        view->resize(700, 400);
        view->show();
        QApplication::processEvents();
    }
    std::string Field(int row, int column) const {
        return std::string(table.RecordAt(row).Field(static_cast<size_t>(column)));
    }
    // The command as the view runs it from the program's command table.
    void Command(int id) { ASSERT_TRUE(ctx.Commands().RunOnView(id, *view)); }

    // Runs `answer` on the modal dialog that the next step opens, once it shows.
    static void WhenModal(std::function<void(QWidget*)> answer) {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, answer] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                answer(w);
            }
        });
        timer->start();
    }

    mirelo::test::TempDir dir;
    std::filesystem::path path;
    FakeGuiContext ctx;
    mirelo::Table table;
    std::unique_ptr<CMirelo01View> view;
};
