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
    std::vector<int32_t> kern64;
    std::vector<bool> whole3;
    bool adds = false;
};

// Whether the font lays out printable ASCII as the sum of its characters and of
// the kerning of neighbouring pairs. Every character, every pair and a fixed set
// of longer texts (ligature candidates among them) must measure so, both in
// fractions and in the rounded pixels callers see; otherwise every text is
// measured whole.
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
    std::vector<int32_t> kern(128 * 128, 0);
    bool kerned = false;
    QString pair(2, QChar{' '});
    for (char16_t x = 0x20; x < 0x7F; ++x)
        for (char16_t y = 0x20; y < 0x7F; ++y) {
            pair[0] = QChar{x};
            pair[1] = QChar{y};
            int64_t w = 0;
            if (!in64(pair, w) || pixels.horizontalAdvance(pair) != rounded(w)) return a;
            const int64_t k = w - a.ascii64[x] - a.ascii64[y];
            kern[x * 128u + y] = static_cast<int32_t>(k);
            kerned = kerned || k != 0;
        }
    // Where both pairs of three neighbours change, a ligature of three may: those
    // that do not add up are measured whole.
    std::vector<bool> whole3;
    if (kerned) {
        QString three(3, QChar{' '});
        int checks = 0;
        for (char16_t y = 0x20; y < 0x7F; ++y)
            for (char16_t x = 0x20; x < 0x7F; ++x) {
                if (kern[x * 128u + y] == 0) continue;
                for (char16_t z = 0x20; z < 0x7F; ++z) {
                    if (kern[y * 128u + z] == 0) continue;
                    if (++checks > 200000) return a;  // too many to check: measure every text whole
                    three[0] = QChar{x};
                    three[1] = QChar{y};
                    three[2] = QChar{z};
                    const int64_t sum = int64_t{a.ascii64[x]} + a.ascii64[y] + a.ascii64[z] +
                                        kern[x * 128u + y] + kern[y * 128u + z];
                    int64_t w = 0;
                    if (!in64(three, w) || w != sum || pixels.horizontalAdvance(three) != rounded(sum)) {
                        if (whole3.empty()) whole3.assign(128 * 128 * 128, false);
                        whole3[(x * 128u + y) * 128u + z] = true;
                    }
                }
            }
    }
    // Longer texts: the pairs must add up there too.
    std::vector<QString> samples = {QStringLiteral("ffi"), QStringLiteral("ffl"),    QStringLiteral("fff"),
                                    QStringLiteral("www"), QStringLiteral("AVAWAY"), QStringLiteral("T.V.A."),
                                    QStringLiteral("-->"), QStringLiteral("<=>"),    QStringLiteral("...")};
    uint32_t seed = 0x2545F491u;
    for (int k = 0; k < 600; ++k) {
        QString s;
        for (int n = 3 + static_cast<int>((seed = seed * 1664525u + 1013904223u) >> 27); n > 0; --n)
            s += QChar(static_cast<char16_t>(0x20 + ((seed = seed * 1664525u + 1013904223u) >> 8) % 95));
        samples.push_back(s);
    }
    for (const QString& s : samples) {
        int64_t sum = 0;
        unsigned before = 0, prev = 0;
        bool whole = false;
        for (QChar ch : s) {
            const unsigned c = ch.unicode();
            const int32_t k = kern[prev * 128 + c];
            if (k != 0 && kern[before * 128 + prev] != 0 && !whole3.empty() &&
                whole3[(before * 128 + prev) * 128 + c])
                whole = true;
            sum += a.ascii64[c] + k;
            before = prev;
            prev = c;
        }
        int64_t w = 0;
        if (!whole && (!in64(s, w) || w != sum || pixels.horizontalAdvance(s) != rounded(sum))) return a;
    }
    if (kerned) a.kern64 = std::move(kern);
    a.whole3 = std::move(whole3);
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
    // Text can be measured on other threads, each with a font object of its own:
    // one shared between threads would cache its font engine from both.
    w.threadMeasure = [font, codec]() -> mirelo::TextMeasure {
        QFont own(font);
        own.setKerning(!font.kerning());  // a change makes `own` a copy of its own
        own.setKerning(font.kerning());
        const QFontMetrics ownMetrics(own);
        return
            [ownMetrics, codec](std::string_view s) { return ownMetrics.horizontalAdvance(codec.Decode(s)); };
    };
    w.ascii64 = it->ascii64;
    w.kern64 = it->kern64;
    w.whole3 = it->whole3;
    w.asciiAdds = it->adds;
    w.utf8 = codec.encoding() == TextCodec::Encoding::Utf8;
    return w;
}

mirelo::FontWidths FontWidthsOf(const CMirelo01View& view) {
    return FontWidthsOf(view.font(), CodecOf(view));
}
