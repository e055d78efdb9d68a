#pragma once
// A print canvas that records every drawing call together with the pen, text
// colour and font in effect, with simple fixed metrics: every byte is
// `charWidth` wide, the font `textHeight` high with `externalLeading`.
#include <ostream>
#include <string>
#include <vector>

#include "engine/print/PrintCanvas.h"

namespace mirelo {
// Readable failure output.
inline void PrintTo(const CanvasRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
}  // namespace mirelo

namespace mirelo::test {

enum class OpKind { Text, TextInRect, Line, Fill };

struct CanvasOp {
    OpKind kind = OpKind::Text;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // point, line ends
    CanvasRect rect;
    std::string text;
    TextLayout layout;
    uint32_t color = 0;  // fill colour, or the text colour in effect
    CanvasPen pen;       // in effect
    CanvasFont font;     // in effect
    bool transparent = false;
};

class RecordingCanvas : public IPrintCanvas {
public:
    int pageWidth = 4800;
    int pageHeight = 3600;
    int dpiX = 600;
    int dpiY = 600;
    int textHeight = 50;
    int externalLeading = 10;
    int charWidth = 30;

    std::vector<CanvasOp> ops;
    std::vector<CanvasFont> fontsSet;
    int saves = 0;
    int restores = 0;

    int PageWidth() const override { return pageWidth; }
    int PageHeight() const override { return pageHeight; }
    int DpiX() const override { return dpiX; }
    int DpiY() const override { return dpiY; }

    void SaveState() override {
        ++saves;
        stack_.push_back(state_);
    }
    void RestoreState() override {
        ++restores;
        if (!stack_.empty()) {
            state_ = stack_.back();
            stack_.pop_back();
        }
    }
    void SetFont(const CanvasFont& f) override {
        state_.font = f;
        fontsSet.push_back(f);
    }
    void SetPen(const CanvasPen& p) override { state_.pen = p; }
    void SetTextColor(uint32_t c) override { state_.textColor = c; }
    void SetTransparentBackground() override { state_.transparent = true; }

    int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * charWidth; }
    FontMetrics Metrics() override {
        return FontMetrics{textHeight, textHeight * 4 / 5, textHeight - textHeight * 4 / 5, externalLeading};
    }

    void DrawText(int x, int y, std::string_view text) override {
        CanvasOp op = Base(OpKind::Text);
        op.x0 = x;
        op.y0 = y;
        op.text = text;
        ops.push_back(op);
    }
    void DrawTextInRect(const CanvasRect& rect, std::string_view text, const TextLayout& layout) override {
        CanvasOp op = Base(OpKind::TextInRect);
        op.rect = rect;
        op.text = text;
        op.layout = layout;
        ops.push_back(op);
    }
    void DrawLine(int x0, int y0, int x1, int y1) override {
        CanvasOp op = Base(OpKind::Line);
        op.x0 = x0;
        op.y0 = y0;
        op.x1 = x1;
        op.y1 = y1;
        ops.push_back(op);
    }
    void FillRect(const CanvasRect& rect, uint32_t color) override {
        CanvasOp op = Base(OpKind::Fill);
        op.rect = rect;
        op.color = color;
        ops.push_back(op);
    }

    // ---- queries for tests ----
    std::vector<CanvasOp> Of(OpKind kind) const {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : ops)
            if (op.kind == kind) out.push_back(op);
        return out;
    }
    // The first text drawn (at a point or in a rectangle) that equals `text`.
    const CanvasOp* FindText(std::string_view text) const {
        for (const CanvasOp& op : ops)
            if ((op.kind == OpKind::Text || op.kind == OpKind::TextInRect) && op.text == text) return &op;
        return nullptr;
    }
    // The last fill drawn after the previous text and before `text`, if any.
    const CanvasOp* FillBefore(const CanvasOp* text) const {
        const CanvasOp* last = nullptr;
        for (const CanvasOp& op : ops) {
            if (&op == text) return last;
            if (op.kind == OpKind::Fill) last = &op;
            if (op.kind == OpKind::TextInRect || op.kind == OpKind::Text) last = nullptr;
        }
        return nullptr;
    }
    void Clear() {
        ops.clear();
        fontsSet.clear();
        saves = restores = 0;
    }
    bool Balanced() const { return saves == restores && stack_.empty(); }

private:
    struct State {
        CanvasFont font;
        CanvasPen pen;
        uint32_t textColor = 0x123456;  // not black, so an unset colour shows
        bool transparent = false;
    };
    CanvasOp Base(OpKind kind) const {
        CanvasOp op;
        op.kind = kind;
        op.color = state_.textColor;
        op.pen = state_.pen;
        op.font = state_.font;
        op.transparent = state_.transparent;
        return op;
    }
    State state_;
    std::vector<State> stack_;
};

}  // namespace mirelo::test
