#pragma once
// The file-type lists of the export and import dialogs ("Text (*.X)|*.X|...||")
// as the name filters of a file dialog, each with the extension it stands for.
// Each filter names the extension in lower and upper case ("CSV File (*.csv
// *.CSV)"), so that dialogs that match with letter case (GTK's) list both.
#include <QString>
#include <QStringList>
#include <vector>

struct FileType {
    QString filter;     // as the dialog lists it: "CSV File (*.csv *.CSV)"
    QString extension;  // without the dot, empty for "all files"
};

std::vector<FileType> FileTypesFrom(const char* list);
// The export formats' types, in the order of the format table.
std::vector<FileType> ExportFileTypes();
QStringList NameFilters(const std::vector<FileType>& types);
