#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "gui/app/QtMessages.h"

using namespace mirelo;

// The box shows the text and caption it was given and reports the pressed button.
TEST(QtMessagesTest, AnswersWithThePressedButton) {
    QtMessages messages;
    QString seenText, seenTitle;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenTitle = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    MsgAnswer a = messages.Message("Save changes to x.csv?", "", MsgIcon::Question, MsgButtons::YesNoCancel,
                                   MsgAnswer::Yes);
    EXPECT_EQ(a, MsgAnswer::No);
    EXPECT_EQ(seenText, "Save changes to x.csv?");
    EXPECT_EQ(seenTitle, "Mirelo");
}
