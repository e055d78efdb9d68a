#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include "gui/app/CaptionFit.h"
#include "gui/app/FileDialogFit.h"
#include "gui/app/QtMessages.h"
#include "gui/edit/CNumberDlg.h"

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

// Small windows are widened to show their whole caption beside the window manager's
// buttons: a message box (which fixes its own size when shown) and a small dialog.
TEST(CaptionFitTest, SmallWindowsAreAsWideAsTheirCaption) {
    CaptionFit fit;  // as the program installs it, for this test only
    qApp->installEventFilter(&fit);
    QtMessages messages;
    int boxWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxWidth = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    messages.Message("End of File", "Search", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
    EXPECT_GE(boxWidth, CaptionWidth(QStringLiteral("Search")));

    CNumberDlg dlg(QStringLiteral("Append Records"), QStringLiteral("Records:"), QStringLiteral("1"));
    QProgressDialog progress;
    progress.setWindowTitle(QStringLiteral("Corvanth  Mirelo"));
    for (QDialog* d : std::initializer_list<QDialog*>{&dlg, &progress}) {
        d->show();
        QApplication::processEvents();
        EXPECT_GE(d->width(), CaptionWidth(d->windowTitle())) << d->windowTitle().toStdString();
    }
    EXPECT_GT(CaptionWidth(QStringLiteral("Append Records")), CaptionWidth(QStringLiteral("Search")));

    // A wide window keeps its width.
    QWidget wide;
    wide.setWindowTitle(QStringLiteral("x"));
    wide.resize(900, 100);
    wide.show();
    QApplication::processEvents();
    EXPECT_EQ(wide.width(), 900);
}

// The program's own file dialog opens large enough for its detail columns, with the
// name column taking the room left; a dialog already larger keeps its size.
TEST(FileDialogFitTest, OpensRoomyWithTheNameColumnStretched) {
    FileDialogFit fit;  // as the program installs it, for this test only
    qApp->installEventFilter(&fit);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QFileDialog dlg;
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setViewMode(QFileDialog::Detail);
    dlg.resize(400, 300);
    dlg.show();
    QApplication::processEvents();
    EXPECT_GE(dlg.width(), std::min(area.width() * 3 / 5, 1000));
    EXPECT_GE(dlg.height(), std::min(area.height() * 3 / 5, 640));
    auto* tree = dlg.findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->header()->sectionResizeMode(0), QHeaderView::Stretch);
    dlg.hide();

    QFileDialog big;
    big.setOption(QFileDialog::DontUseNativeDialog, true);
    big.resize(area.width() - 20, area.height() - 20);
    big.show();
    QApplication::processEvents();
    EXPECT_GE(big.width(), area.width() - 20);
}
