#pragma once
// Gives the program's own file dialog (used where the desktop offers none) room for
// its columns: at its default size the sizes and dates read "97....KiB".
#include <QObject>

class QFileDialog;

// Enlarges `dialog` to a comfortable share of its screen, once, when it is smaller.
void FitFileDialog(QFileDialog& dialog);

class FileDialogFit : public QObject {
public:
    // Watches every file dialog of the program from now on (once, however often called).
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
