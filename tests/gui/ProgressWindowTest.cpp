// The progress window of a long step: while it is open other windows take no input,
// but a message the step shows meanwhile is answered as usual.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "OnModal.h"
#include "gui/app/CMyProgress.h"

TEST(ProgressWindowTest, OtherWindowsTakeNoInputButAMessageOfTheStepDoes) {
    QWidget main;
    auto* edit = new QLineEdit(&main);
    main.show();
    CMyProgress progress(&main);
    progress.Open(100);
    QTest::keyClicks(edit, "abc");
    EXPECT_TRUE(edit->text().isEmpty()) << "typing reached a window behind the progress window";

    // The step warns the user: Return presses the message's button.
    bool answered = false;
    OnModal<QMessageBox>([&answered, &progress](QMessageBox* box) {
        QTest::keyClick(box, Qt::Key_Return);
        answered = !box->isVisible();
        if (answered) return;
        // The key was swallowed; so would be the close of the box, while the gate is up.
        progress.Close();
        box->done(QMessageBox::Abort);
    });
    QMessageBox box(QMessageBox::Warning, "Mirelo", "Row 1 - Data too long. Truncated!", QMessageBox::Ok,
                    &main);
    EXPECT_EQ(box.exec(), QMessageBox::Ok);
    EXPECT_TRUE(answered);

    progress.Close();
    QTest::keyClicks(edit, "abc");
    EXPECT_EQ(edit->text(), "abc");
}

// After Cancel the window goes, but the step runs on until it sees the cancel: the
// frame must still repaint meanwhile (the space the window left stayed unpainted).
TEST(ProgressWindowTest, TheFrameRepaintsAfterCancelUntilTheStepEnds) {
    QWidget main;
    main.show();
    CMyProgress progress(&main);
    progress.Open(0);
    ASSERT_NE(progress.Window(), nullptr);
    progress.Window()->cancel();
    EXPECT_TRUE(progress.CancelRequested());
    bool ran = false;
    QMetaObject::invokeMethod(
        &main, [&ran] { ran = true; }, Qt::QueuedConnection);
    progress.Pump();
    EXPECT_TRUE(ran) << "the events waiting for the frame were left unhandled";
    progress.Close();
}

// While a step puts its result in place it cannot stop: no Cancel button, and
// neither Escape nor closing the window asks to cancel; the next window can.
TEST(ProgressWindowTest, NoCancelWhileTheResultIsPutInPlace) {
    QWidget main;
    main.show();
    CMyProgress progress(&main);
    progress.Open(0);
    QProgressDialog* window = progress.Window();
    ASSERT_NE(window, nullptr);
    auto* button = window->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    progress.SetCancellable(false);
    EXPECT_FALSE(button->isEnabled());
    QTest::keyClick(window, Qt::Key_Escape);
    window->close();
    progress.Pump();
    EXPECT_FALSE(progress.CancelRequested());
    EXPECT_TRUE(window->isVisible());
    progress.Close();

    progress.Open(0);
    EXPECT_TRUE(button->isEnabled());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(progress.CancelRequested());
    progress.Close();
}
