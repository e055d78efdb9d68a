#pragma once
// The print preview: the pages of a job on the program's printer, drawn one at a
// time when shown, so that a table of thousands of pages previews as quickly as
// one of a single page and holds only the page on screen.
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QSize>

#include "engine/print/TablePrinter.h"
#include "gui/base/TextCodec.h"

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QPrinter;

// The paper of the printer in its device pixels: the whole sheet, the printable
// area on it (where page coordinates start) and the resolution.
struct PreviewPaper {
    QSize sheet;
    QRect printable;
    int dpiX = 0;
    int dpiY = 0;
    static PreviewPaper Of(const QPrinter& printer);
};

class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    // What the dialog's result is when the user asked to print from it.
    static constexpr int kPrintRequested = 2;

    PrintPreviewWindow(mirelo::TablePrinter& printer, const mirelo::PrintRequest& request,
                       const TextCodec& codec, const PreviewPaper& paper, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    // The begin step on the printer's geometry: 0, or its code (< 0, the user
    // has been told why) and then there is nothing to show.
    int Start();
    int PageCount() const { return pageCount_; }
    int CurrentPage() const { return page_; }
    void ShowPage(int n);
    // Page n drawn on a sheet `zoom` times the printer's pixels.
    QImage RenderPage(int n, double zoom) const;
    // The zoom at which the whole sheet fits the window; the current zoom.
    double FitZoom() const;
    double Zoom() const { return zoom_ > 0 ? zoom_ : FitZoom(); }
    void SetZoom(double zoom);  // <= 0: fit the window

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Redraw();
    void UpdateControls();

    mirelo::TablePrinter& printer_;
    mirelo::PrintRequest request_;
    TextCodec codec_;
    PreviewPaper paper_;
    bool started_ = false;
    int pageCount_ = 0;
    int page_ = 0;
    double zoom_ = 0;  // 0: fit
    QScrollArea* scroll_;
    QLabel* image_;
    QSpinBox* pageBox_;
    QLabel* pageOf_;
    QToolButton* first_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* last_;
};
