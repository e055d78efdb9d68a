/*
 * Climbs the view's parent widgets and takes path and title from the nearest one that is an
 * ITableWindow.
 */
#include "export/ViewDocumentName.h"

#include <QWidget>

#include "app/TableWindow.h"

ViewDocumentName DocumentNameOf(const QWidget& view) {
    for (QWidget* w = view.parentWidget(); w; w = w->parentWidget()) {
        if (auto* win = dynamic_cast<ITableWindow*>(w)) return {win->PathName(), win->Title()};
    }
    return {};
}
