#include "gui/edit/EditContext.h"

#include <QFontMetrics>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>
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

struct Advances {
    std::array<int32_t, 128> ascii64{};
    bool adds = false;
};

// Whether the font lays out printable ASCII as the sum of its characters: every
// character alone and every pair must measure as their advances add up, both in
// fractions and in the rounded pixels callers see.
Advances CheckAdvances(const QFont& font) {
    Advances a;
    const QFontMetricsF exact(font);
    const QFontMetrics pixels(font);
    auto in64 = [&](const QString& s, int64_t& out) {
        const double w = exact.horizontalAdvance(s) * 64;
        out = std::llround(w);
        return std::abs(w - static_cast<double>(out)) < 1e-6;
    };
    auto rounded = [](int64_t w64) { return static_cast<int>((w64 + 32) >> 6); };
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        const QString s(QChar{c});
        int64_t w = 0;
        if (!in64(s, w) || pixels.horizontalAdvance(s) != rounded(w)) return a;
        a.ascii64[c] = static_cast<int32_t>(w);
    }
    QString pair(2, QChar{' '});
    for (char16_t x = 0x20; x < 0x7F; ++x)
        for (char16_t y = 0x20; y < 0x7F; ++y) {
            pair[0] = QChar{x};
            pair[1] = QChar{y};
            const int64_t sum = int64_t{a.ascii64[x]} + a.ascii64[y];
            int64_t w = 0;
            if (!in64(pair, w) || w != sum || pixels.horizontalAdvance(pair) != rounded(sum)) return a;
        }
    a.adds = true;
    return a;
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

mirelo::FontWidths FontWidthsOf(const QFont& font, const TextCodec& codec) {
    // Checked once per font: the check lays out some nine thousand pairs.
    static QHash<QString, Advances> checked;
    const QString key = font.key();
    auto it = checked.find(key);
    if (it == checked.end()) it = checked.insert(key, CheckAdvances(font));
    mirelo::FontWidths w;
    QFontMetrics fm(font);
    w.exact = [fm, codec](std::string_view s) { return fm.horizontalAdvance(codec.Decode(s)); };
    w.ascii64 = it->ascii64;
    w.asciiAdds = it->adds;
    return w;
}

mirelo::FontWidths FontWidthsOf(const CMirelo01View& view) {
    return FontWidthsOf(view.font(), CodecOf(view));
}
