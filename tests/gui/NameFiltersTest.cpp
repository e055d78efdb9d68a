// The file dialogs' filters, on a folder of names in every mix of letter case:
// Qt's own dialog lists exactly the names of the filter's type under the label
// the user knows, and the patterns GTK's dialog and the desktop portal are given
// match the same names with letter case compared, as they match (Python's
// fnmatchcase stands in for them).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>

#include "TestSupport.h"
#include "engine/base/Strings.h"
#include "gui/base/NameFilters.h"
#include "gui/doc/DocumentManager.h"
#include "gui/export/FileTypeFilters.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

// The names Qt's own dialog shows in `dir` with `filter` chosen, and its label.
QStringList ListedByQt(const TempDir& dir, const QString& filter, QString& label) {
    QFileDialog dlg;
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    SetNameFilters(dlg, {filter});
    auto* model = dlg.findChild<QFileSystemModel*>();
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, [&](const QString&) { loaded = true; });
    const QString path = QString::fromStdString(dir.path().string());
    dlg.setDirectory(path);
    dlg.show();
    QElapsedTimer clock;
    clock.start();
    while (!loaded && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(loaded) << "the folder was not read";
    QApplication::processEvents();
    label = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
    QStringList names;
    const QModelIndex root = model->index(path);
    for (int r = 0; r < model->rowCount(root); ++r) {
        const QModelIndex i = model->index(r, 0, root);
        if (model->flags(i) & Qt::ItemIsEnabled) names.push_back(i.data().toString());
    }
    names.sort();
    return names;
}

// The names that the patterns of the filter's last parenthesis match with case.
QStringList ListedByGlob(const QString& filter, const QStringList& names) {
    QStringList args = {
        QStringLiteral("-c"),
        QStringLiteral("import fnmatch, re, sys\n"
                       "patterns = re.search(r'\\(([^()]*)\\)$', sys.argv[1]).group(1).split()\n"
                       "print('\\n'.join(sorted(n for n in sys.argv[2:]\n"
                       "      if any(fnmatch.fnmatchcase(n, p) for p in patterns))))\n"),
        filter};
    args << names;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(NameFilters, EachTypeListsItsNamesInAnyLetterCase) {
    TempDir dir;
    const QStringList names = {"B.CSV",     "I.DbF",  "a.csv", "c.Csv",  "csv",   "d.cSV",
                               "f.csv.bak", "g.csvx", "h.dbf", "j.Xlsx", "k.xls", "l.tXt"};
    for (const QString& n : names) WriteBytes(dir / n.toStdString(), "x");
    const QStringList csv = {"B.CSV", "a.csv", "c.Csv", "d.cSV"};
    const std::vector<FileType> exports = ExportFileTypes();
    auto exportFilter = [&](const char* extension) {
        for (const FileType& t : exports)
            if (t.extension == QLatin1String(extension)) return t.filter;
        return QString();
    };
    struct Case {
        QString filter;
        QString label;  // as Qt's own dialog shows it
        QStringList listed;
    };
    const Case cases[] = {
        {DocumentManager::OpenFilters()[0], "CSV Files (*.CSV)", csv},
        {DocumentManager::OpenFilters()[1], "All Files (*.*)", names},
        {DocumentManager::SaveAsFilters()[1], "[2] Extra CSV File (*.csv)", csv},
        {DocumentManager::SaveAsFilters()[3], "All Files (*.*)", names},
        {NameFiltersFromList(QString::fromUtf8(Str(S_IMPORT_FILTER)))[0], "CSV Files (*.CSV)", csv},
        {exportFilter("CSV"), "CSV File (*.CSV)", csv},
        {exportFilter("DBF"), "dBase IV File (*.DBF)", {"I.DbF", "h.dbf"}},
        {exportFilter("XLS"), "Excel File (*.XLS)", {"k.xls"}},
        {exportFilter("XLSX"), "Excel Workbook (*.XLSX)", {"j.Xlsx"}},
        {exportFilter("TXT"), "Text File (*.TXT)", {"l.tXt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        ASSERT_FALSE(c.filter.isEmpty());
        QString label;
        EXPECT_EQ(ListedByQt(dir, c.filter, label), c.listed);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(NameFilterLabel(c.filter), c.label);
        EXPECT_EQ(ListedByGlob(c.filter, names), c.listed);
        // The chosen filter is found again from what either kind of dialog hands back.
        const QStringList all = {exportFilter("HTML"), c.filter};
        EXPECT_EQ(IndexOfNameFilter(all, c.filter), 1);
        EXPECT_EQ(IndexOfNameFilter(all, label), 1);
    }
}

}  // namespace
