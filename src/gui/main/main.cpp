#include <QApplication>

#include "gui/main/CMirelo01App.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    CMirelo01App app;
    // Qt has taken its own options out of argv by now.
    QStringList parameters;
    for (int i = 1; i < argc; ++i) parameters << QString::fromLocal8Bit(argv[i]);
    if (!app.InitInstance(parameters)) return 0;
    return qapp.exec();
}
