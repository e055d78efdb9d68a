#include "search/SearchViewData.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include "app/CommandIds.h"
#include "app/GuiContext.h"
#include "app/ProgramState.h"
#include "view/CMirelo01View.h"

using namespace mirelo;

namespace {
const char* const kDataName = "mireloSearchData";
}

SearchViewData::SearchViewData(CMirelo01View& view) : QObject(&view) { setObjectName(kDataName); }

SearchViewData& SearchDataOf(CMirelo01View& view) {
    auto* d = view.findChild<SearchViewData*>(kDataName, Qt::FindDirectChildrenOnly);
    return d ? *d : *new SearchViewData(view);
}

SearchAppState& SearchAppStateOf(CMirelo01View& view) { return view.context().Program().search; }

TextCodec SearchCodecOf(const CMirelo01View& view) {
    return TextCodec::FromName(view.context().TextEncoding());
}
bool TableIsUtf8(const CMirelo01View& view) {
    return SearchCodecOf(view).encoding() == TextCodec::Encoding::Utf8;
}
QString ToQt(const CMirelo01View& view, std::string_view bytes) { return SearchCodecOf(view).Decode(bytes); }
std::string ToBytes(const CMirelo01View& view, const QString& text) {
    return SearchCodecOf(view).Encode(text);
}

RowProgress StatusRowProgress(CMirelo01View& view) {
    QPointer<QLabel> pane = view.window()->findChild<QLabel*>(QStringLiteral("pane%1").arg(ID_PANE_POSITION));
    if (!pane) return {};
    return [pane](int rowNumber) {
        if (!pane) return;
        pane->setText(QString::number(rowNumber));
        // The scan runs on this thread: paint now or nothing is seen until it ends.
        pane->repaint();
    };
}

SearchWaitCursor::SearchWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
SearchWaitCursor::~SearchWaitCursor() { QApplication::restoreOverrideCursor(); }
