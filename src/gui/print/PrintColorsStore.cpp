/*
 * Keeps one set of colours and one handler for the whole process. Storing colours does not call
 * the handler; that takes a separate NotifyPrintColorsChanged.
 */
#include "print/PrintColorsStore.h"

#include <utility>

namespace {
// Created on first use, so a read before SetPrintColors gives the defaults.
mirelo::PrintColors& Colors() {
    static mirelo::PrintColors colors = mirelo::DefaultPrintColors();
    return colors;
}
std::function<void(const mirelo::PrintColors&)>& Handler() {
    static std::function<void(const mirelo::PrintColors&)> handler;
    return handler;
}
}  // namespace

const mirelo::PrintColors& PrintColorsInUse() { return Colors(); }

void SetPrintColors(const mirelo::PrintColors& colors) { Colors() = colors; }

void SetPrintColorsChangedHandler(std::function<void(const mirelo::PrintColors&)> handler) {
    Handler() = std::move(handler);
}

void NotifyPrintColorsChanged() {
    if (Handler()) Handler()(Colors());
}
