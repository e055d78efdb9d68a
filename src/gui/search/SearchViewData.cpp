/*
 * Ties search state to a table view and supplies helpers for search dialogs. The state is a named
 * child object of its view, so later lookups find the same one and Qt deletes it with the view.
 * Text conversion goes through the view's codec in both directions.
 */
#include "gui/search/SearchViewData.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>

#include "engine/app/CommandIds.h"
#include "gui/base/GuiContext.h"
#include "gui/base/ProgramState.h"
#include "gui/view/CMirelo01View.h"
#include "gui/view/ViewDocument.h"

using namespace mirelo;

namespace {
const char* const kDataName = "mireloSearchData";
}

SearchViewData::SearchViewData(CMirelo01View& view) : QObject(&view) { setObjectName(kDataName); }

SearchViewData& SearchDataOf(CMirelo01View& view) {
    auto* d = view.findChild<SearchViewData*>(kDataName, Qt::FindDirectChildrenOnly);
    // Not a leak: the constructor makes the view its parent and sets the name searched for above.
    return d ? *d : *new SearchViewData(view);
}

SearchAppState& SearchAppStateOf(CMirelo01View& view) { return view.context().Program().search; }

QLabel* NewProblemLabel(QWidget* dialog) {
    auto* label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("regexProblem"));
    label->setStyleSheet(QStringLiteral("color: #b00000"));
    label->hide();
    return label;
}

void ShowProblemText(QLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
    QWidget* dialog = label->window();
    if (!dialog->layout()) return;
    // The label was just shown or hidden, so the layout must be redone before sizeHint() is right.
    dialog->layout()->activate();
    const QSize hint = dialog->sizeHint();
    // A 400x200 dialog with a 350x230 hint becomes 400x230.
    if (hint.width() > dialog->width() || hint.height() > dialog->height())
        dialog->resize(hint.expandedTo(dialog->size()));
}

bool TableIsUtf8(const CMirelo01View& view) { return CodecOf(view).encoding() == TextCodec::Encoding::Utf8; }
QString ToQt(const CMirelo01View& view, std::string_view bytes) { return CodecOf(view).Decode(bytes); }
std::string ToBytes(const CMirelo01View& view, const QString& text) { return CodecOf(view).Encode(text); }

RowProgress StatusRowProgress(CMirelo01View& view) {
    QPointer<QLabel> pane = view.window()->findChild<QLabel*>(QStringLiteral("pane%1").arg(ID_PANE_POSITION));
    if (!pane) return {};
    return [pane](int rowNumber) {
        // The returned function may outlive the pane; QPointer turns null when the label is
        // deleted.
        if (!pane) return;
        pane->setText(QString::number(rowNumber));
        // The scan runs on this thread: paint now or nothing is seen until it ends.
        pane->repaint();
    };
}
