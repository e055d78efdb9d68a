#include "gui/edit/EditContext.h"

#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <vector>

#include "engine/edit/HelperList.h"
#include "gui/base/GuiContext.h"
#include "gui/base/TableWindow.h"
#include "gui/view/CMirelo01View.h"

namespace {

QMdiSubWindow* SubWindowOf(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(const_cast<QWidget*>(p))) return sub;
    return nullptr;
}

}  // namespace

mirelo::Settings* EditSettingsOf(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* view = qobject_cast<CMirelo01View*>(const_cast<QWidget*>(p)))
            return &view->context().ProgramSettings();
    return nullptr;
}

const mirelo::Settings& EditSettings(const QWidget* w) {
    static const mirelo::Settings defaults;
    const mirelo::Settings* s = EditSettingsOf(w);
    return s ? *s : defaults;
}

mirelo::Table* HelperTableOf(const CMirelo01View& view) {
    QMdiSubWindow* own = SubWindowOf(&view);
    QMdiArea* area = own ? own->mdiArea() : nullptr;
    if (!area) return nullptr;
    // The open documents in the order they were opened: the first match counts.
    std::vector<std::string> paths;
    std::vector<ITableWindow*> windows;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        auto* win = dynamic_cast<ITableWindow*>(sub);
        if (!win) continue;
        paths.push_back(win->PathName().toStdString());
        windows.push_back(win);
    }
    int k = mirelo::FindHelperDocument(DocumentPathOrTitle(view), paths);
    if (k < 0 || k >= static_cast<int>(windows.size())) return nullptr;
    return windows[static_cast<size_t>(k)]->TableOf();
}

mirelo::TextMeasure MeasureOf(const CMirelo01View& view) {
    QFontMetrics fm(view.font());
    TextCodec codec = CodecOf(view);
    return [fm, codec](std::string_view s) { return fm.horizontalAdvance(codec.Decode(s)); };
}
