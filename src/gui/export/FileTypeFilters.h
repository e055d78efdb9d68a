#pragma once
// The file-type lists of the export and import dialogs ("Text (*.X)|*.X|...||")
// as the name filters of a file dialog, each with the extension it stands for.
#include <QString>
#include <QStringList>
#include <vector>

struct FileType {
    QString filter;     // as the dialog lists it: "CSV File (*.CSV)"
    QString extension;  // without the dot, empty for "all files"
};

std::vector<FileType> FileTypesFrom(const char* list);
QStringList NameFilters(const std::vector<FileType>& types);
