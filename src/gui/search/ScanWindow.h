#pragma once
// The progress window of a long search or filter: the scan runs on threads of its
// own while this window shows how far it got, stays painted and offers Cancel. The
// rest of the program takes no input meanwhile (the window is modal), and a scan
// asked for while one runs is refused, so the table is only read until it ends.
#include "engine/search/ScanRunner.h"

class QWidget;

class ScanWindow final : public mirelo::IScanRunner {
public:
    explicit ScanWindow(QWidget* parent) : parent_(parent) {}
    bool Run(int64_t total, const mirelo::ScanWork& work) override;

private:
    QWidget* parent_;
};
