#pragma once
// The file-type lists of the export and import dialogs ("Text (*.X)|*.X|...||")
// as the name filters of a file dialog (gui/base/NameFilters.h: shown by their
// labels, matching the extension in any letter case), each with the extension
// it stands for.
#include <QString>
#include <QStringList>
#include <vector>

struct FileType {
    QString filter;     // as the dialog takes it: "CSV File (*.CSV) (*.csv *.[cC][sS][vV])"
    QString extension;  // without the dot, empty for "all files"
};

std::vector<FileType> FileTypesFrom(const char* list);
// The export formats' types, in the order of the format table.
std::vector<FileType> ExportFileTypes();
QStringList NameFilters(const std::vector<FileType>& types);
// The type of the filter a dialog hands back as chosen, or null.
const FileType* ChosenType(const std::vector<FileType>& types, const QString& chosen);
