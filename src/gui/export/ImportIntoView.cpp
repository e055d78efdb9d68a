/*
 * Asks for a file and appends its records to the view's table. Nothing is touched until a path is
 * chosen. The import then runs inside a ViewCommandScope, and the commands are updated once it has
 * ended.
 */
#include "gui/export/ImportIntoView.h"

#include <QFile>
#include <QFileDialog>

#include "engine/base/Strings.h"
#include "engine/export/ImportFile.h"
#include "gui/base/GuiContext.h"
#include "gui/base/NameFilters.h"
#include "gui/export/FileTypeFilters.h"
#include "gui/export/ViewCommandScope.h"
#include "gui/view/CMirelo01View.h"
#include "gui/view/ViewDocument.h"

using namespace mirelo;

void ImportIntoView(CMirelo01View& view) {
    const ViewDocumentName doc = DocumentNameOf(view);
    QFileDialog dlg(&view, QString::fromUtf8(Str(S_IMPORT)));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    const QStringList filters = NameFilters(FileTypesFrom(Str(S_IMPORT_FILTER)));
    SetNameFilters(dlg, filters);
    if (!filters.isEmpty()) dlg.selectNameFilter(filters.first());
    // An untitled document has no path, so its title is offered instead.
    const QString initial = doc.path.isEmpty() ? doc.title : doc.path;
    if (!initial.isEmpty()) dlg.selectFile(initial);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    const QString path = dlg.selectedFiles().first();
    if (path.isEmpty()) return;

    GuiContext& ctx = view.context();
    {
        // Opened only after the file dialog has closed, so the wait cursor covers the reading and
        // not the choosing.
        ViewCommandScope scope(view);
        // Read with the characters that read the file, as Open does.
        mirelo::ReadOptions options;
        options.detect = true;
        ImportFile(view.table(), QFile::encodeName(path).toStdString(), ctx.Chars(), options);
    }
    // By now the scope has given the table its own message and progress sinks back.
    ctx.UpdateCommands();
}
