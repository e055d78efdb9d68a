#include "gui/export/ExportView.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "engine/base/Strings.h"
#include "engine/export/RunExport.h"
#include "gui/base/GuiContext.h"
#include "gui/base/QtSettingsStore.h"
#include "gui/base/TableWindow.h"
#include "gui/export/CExportDlg.h"
#include "gui/export/ViewCommandScope.h"
#include "gui/view/CMirelo01View.h"
#include "gui/view/ViewDocument.h"

using namespace mirelo;

namespace {

// The export options are remembered from one export to the next: the delimiter
// and quote start from the table's format characters until the user picks others.
void LoadExportOptions(ExportSettings& s, const FormatChars& chars) {
    QtSettingsStore store(QStringLiteral("Export"));
    s.delimiter =
        static_cast<char>(store.ReadInt("Delimiter").value_or(static_cast<unsigned char>(chars.delimiter)));
    s.quote = static_cast<char>(store.ReadInt("Quote").value_or(static_cast<unsigned char>(chars.quote)));
    s.fileEncoding = store.ReadString("Encoding").value_or(std::string());
}

void StoreExportOptions(const ExportSettings& s) {
    QtSettingsStore store(QStringLiteral("Export"));
    store.WriteInt("Delimiter", static_cast<unsigned char>(s.delimiter));
    store.WriteInt("Quote", static_cast<unsigned char>(s.quote));
    store.WriteString("Encoding", s.fileEncoding);
    store.Sync();
}

// The file of another window's table: an export over it would leave that window
// on records no longer there, and a save from it would undo the export.
QString OpenInAnotherWindow(GuiContext& ctx, const Table& table, const std::string& path) {
    QMdiArea* area = ctx.MdiArea();
    if (!area || path.empty()) return {};
    const QFileInfo target(QFile::decodeName(path.c_str()));
    const QString want =
        target.canonicalFilePath().isEmpty() ? target.absoluteFilePath() : target.canonicalFilePath();
    for (QMdiSubWindow* w : area->subWindowList()) {
        auto* t = dynamic_cast<ITableWindow*>(w);
        if (t && t->TableOf() != &table && !t->PathName().isEmpty() && t->PathName() == want) return want;
    }
    return {};
}

}  // namespace

void ExportView(CMirelo01View& view) {
    Table& table = view.table();
    GuiContext& ctx = view.context();
    ExportSettings settings = ExportSettingsFor(table);
    LoadExportOptions(settings, table.fileFormat.chars);
    const ViewDocumentName doc = DocumentNameOf(view);
    const QString initial =
        QFile::decodeName(ExportInitialFileName(QFile::encodeName(doc.path).toStdString(),
                                                QFile::encodeName(doc.title).toStdString())
                              .c_str());

    // The table's own encoding: the view's, which the text formats default to.
    const TextCodec codec = CodecOf(view);
    const QString tableEncoding = codec.encoding() == TextCodec::Encoding::Windows1252
                                      ? QStringLiteral("Windows-1252")
                                      : QStringLiteral("UTF-8");
    CExportDlg dlg(settings, table, codec, initial, &view, tableEncoding);
    if (dlg.exec() != QDialog::Accepted) return;
    CommitExportSettings(table, settings);
    StoreExportOptions(settings);
    if (const QString other = OpenInAnotherWindow(ctx, table, settings.exportPath); !other.isEmpty()) {
        ctx.Messages().Message(StrFormat(Str(S_OPEN_IN_OTHER_WINDOW), QFile::encodeName(other).constData()),
                               "", MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok);
        return;
    }

    ExportJob job(table);
    job.textEncoding = tableEncoding.toStdString();
    job.fileEncoding = settings.fileEncoding;
    // The dialog's delimiter and quote; the program's settings stay as they are.
    FormatChars chars = table.fileFormat.chars;
    chars.delimiter = settings.delimiter;
    chars.quote = settings.quote;
    {
        ViewCommandScope scope(view);
        RunExport(job, settings, chars);
    }
    ctx.UpdateCommands();
}
