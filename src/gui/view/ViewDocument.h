#pragma once
// What a table view's features need to know of the document it shows: its path and
// title from the window that holds it, and the text codec its fields are shown in.
#include <QString>
#include <string>

#include "gui/base/TextCodec.h"

class CMirelo01View;
class QWidget;

struct ViewDocumentName {
    QString path;
    QString title;
};

// From the document window holding `view`; both empty for a view outside one.
ViewDocumentName DocumentNameOf(const QWidget& view);
// The title as the window shows it, without the modified mark (the view's own title
// for a view outside a window).
QString DocumentTitle(const CMirelo01View& view);
// The document's full path, or its title while it has none.
std::string DocumentPathOrTitle(const CMirelo01View& view);
// The codec the view shows its table's bytes with, and encodes edits back with.
TextCodec CodecOf(const CMirelo01View& view);
