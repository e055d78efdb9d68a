#pragma once
// The path and title of the document a view shows, from the window that holds it;
// both empty for a view outside a document window.
#include <QString>

class QWidget;

struct ViewDocumentName {
    QString path;
    QString title;
};

ViewDocumentName DocumentNameOf(const QWidget& view);
