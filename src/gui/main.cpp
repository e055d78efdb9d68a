#include <QApplication>

#include "app/CMirelo01App.h"
#include "app/FeatureCommands.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // The feature modules' commands, once for the whole program (tests register their own).
    RegisterFeatureCommands();
    CMirelo01App app;
    // Qt has taken its own options out of argv by now.
    QStringList parameters;
    for (int i = 1; i < argc; ++i) parameters << QString::fromLocal8Bit(argv[i]);
    if (!app.InitInstance(parameters)) return 0;
    return qapp.exec();
}
