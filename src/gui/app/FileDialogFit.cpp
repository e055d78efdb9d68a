/*
 * Enlarges file dialogs as they appear. An event filter on the application sees each widget's Show
 * event and passes QFileDialog objects to FitFileDialog(), which marks the dialog so that it is
 * fitted once.
 */
#include "gui/app/FileDialogFit.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace {
const char* const kFitted = "mireloFileDialogFitted";
}  // namespace

void FitFileDialog(QFileDialog& dialog) {
    // Without the mark, showing the dialog again would undo a smaller size chosen by the user.
    if (dialog.property(kFitted).toBool()) return;
    dialog.setProperty(kFitted, true);
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Three fifths of the free area, with a cap: 1920 by 1080 gives 1152 by 648, cut to 1000 by
    // 640.
    const int width = std::min(area.width() * 3 / 5, 1000), height = std::min(area.height() * 3 / 5, 640);
    if (dialog.width() < width || dialog.height() < height)
        dialog.resize(std::max(dialog.width(), width), std::max(dialog.height(), height));
    // The detail view's name column takes what is left after size, type and date.
    if (auto* tree = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        for (int c = 1; c < header->count(); ++c)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

void FileDialogFit::Install() {
    static FileDialogFit* fit = nullptr;
    // A call before the application object exists does nothing, and a later one can still install
    // the filter.
    if (fit || !qApp) return;
    fit = new FileDialogFit;
    fit->setParent(qApp);
    qApp->installEventFilter(fit);
}

bool FileDialogFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType())
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) FitFileDialog(*dialog);
    // False lets the event travel on to the dialog.
    return false;
}
