#include "export/ExportView.h"

#include <QDialog>
#include <QFile>

#include "app/GuiContext.h"
#include "export/CExportDlg.h"
#include "export/RunExport.h"
#include "export/ViewCommandScope.h"
#include "view/ViewDocument.h"
#include "view/CMirelo01View.h"

using namespace mirelo;

void ExportView(CMirelo01View& view) {
    Table& table = view.table();
    GuiContext& ctx = view.context();
    ExportSettings settings = ExportSettingsFor(table);
    const ViewDocumentName doc = DocumentNameOf(view);
    const QString initial =
        QFile::decodeName(ExportInitialFileName(QFile::encodeName(doc.path).toStdString(),
                                                QFile::encodeName(doc.title).toStdString())
                              .c_str());

    CExportDlg dlg(settings, table, CodecOf(view), initial, &view);
    if (dlg.exec() != QDialog::Accepted) return;
    CommitExportSettings(table, settings);

    ExportJob job(table);
    job.textEncoding = ctx.TextEncoding().toStdString();
    // A TAB export changes the delimiter only in this copy: the setting stays.
    FormatChars chars = ctx.Chars();
    {
        ViewCommandScope scope(view);
        RunExport(job, settings, chars);
    }
    ctx.UpdateCommands();
}
