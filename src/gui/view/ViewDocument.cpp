/*
 * Finds the window that holds a table view by walking up its parent widgets, and takes the
 * document's path and title from there. When no such window is found, the text shown in a title
 * bar stands in.
 */
#include "gui/view/ViewDocument.h"

#include <QMdiSubWindow>

#include "gui/base/TableWindow.h"
#include "gui/view/CMirelo01View.h"

namespace {

QMdiSubWindow* SubWindowOf(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(const_cast<QWidget*>(p))) return sub;
    return nullptr;
}

}  // namespace

ViewDocumentName DocumentNameOf(const QWidget& view) {
    // Starts at the parent, and the nearest table window wins.
    for (QWidget* w = view.parentWidget(); w; w = w->parentWidget()) {
        if (auto* win = dynamic_cast<ITableWindow*>(w)) return {win->PathName(), win->Title()};
    }
    return {};
}

QString DocumentTitle(const CMirelo01View& view) {
    QString title;
    if (QMdiSubWindow* sub = SubWindowOf(&view)) title = sub->windowTitle();
    if (title.isEmpty()) title = view.windowTitle();
    // Qt keeps this placeholder for the modified mark in windowTitle, so it has to be taken out.
    title.remove(QStringLiteral("[*]"));
    return title.trimmed();
}

std::string DocumentPathOrTitle(const CMirelo01View& view) {
    const ViewDocumentName name = DocumentNameOf(view);
    if (!name.path.isEmpty()) return name.path.toStdString();
    if (!name.title.isEmpty()) return name.title.toStdString();
    return DocumentTitle(view).toStdString();
}

TextCodec CodecOf(const CMirelo01View& view) { return view.Codec(); }
