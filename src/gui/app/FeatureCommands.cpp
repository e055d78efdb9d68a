#include "app/FeatureCommands.h"

#include "print/PrintCommands.h"

void RegisterFeatureCommands() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPrintCommands();
}
