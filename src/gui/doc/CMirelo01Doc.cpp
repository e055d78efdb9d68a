/*
 * Keeps a document's path, title and modified state, and signals changes. The table owns the real
 * modified flag; shownModified_ holds the value last announced, so SyncModified emits only on a
 * difference.
 */
#include "gui/doc/CMirelo01Doc.h"

#include <QFileInfo>

CMirelo01Doc::CMirelo01Doc(QObject* parent) : QObject(parent) { table_.EnableHistory(true); }

CMirelo01Doc::~CMirelo01Doc() = default;

void CMirelo01Doc::SetPathName(const QString& path) {
    QFileInfo fi(path);
    // The canonical path is empty for a file that does not exist yet; the absolute path is taken
    // then.
    QString longForm = fi.canonicalFilePath();
    path_ = longForm.isEmpty() ? fi.absoluteFilePath() : longForm;
    SetTitle(QFileInfo(path_).fileName());
}

void CMirelo01Doc::SetTitle(const QString& title) {
    title_ = title;
    emit titleChanged();
}

QString CMirelo01Doc::ButtonText() const {
    if (path_.isEmpty()) return title_;
    return QFileInfo(path_).completeBaseName();
}

void CMirelo01Doc::SetModifiedFlag(bool modified) {
    if (modified)
        table_.MarkModified();
    else
        table_.MarkSaved();
    SyncModified();
}

void CMirelo01Doc::SyncModified() {
    if (shownModified_ == table_.Modified()) return;
    shownModified_ = table_.Modified();
    emit modifiedChanged(shownModified_);
}
