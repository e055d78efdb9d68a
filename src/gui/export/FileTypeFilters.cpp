/*
 * Turns an engine filter list into file dialog filters and finds the type behind the filter the
 * user chose.
 */
#include "gui/export/FileTypeFilters.h"

#include "engine/export/ExportFormats.h"
#include "gui/base/NameFilters.h"

std::vector<FileType> FileTypesFrom(const char* list) {
    std::vector<FileType> types;
    const QStringList parts = QString::fromUtf8(list).split(QLatin1Char('|'));
    // Texts and patterns alternate: "Text (*.X)|*.X||" splits into four parts, giving one type
    // from the first two and stopping at the empty pair.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& text = parts[i];
        const QString& pattern = parts[i + 1];
        if (text.isEmpty() || pattern.isEmpty()) break;  // the closing "||"
        FileType t;
        t.filter = NameFilter(text, pattern);
        if (pattern.startsWith(QLatin1String("*.")) && pattern != QLatin1String("*.*"))
            t.extension = pattern.mid(2);
        types.push_back(t);
    }
    return types;
}

std::vector<FileType> ExportFileTypes() { return FileTypesFrom(mirelo::ExportFilterList().c_str()); }

QStringList NameFilters(const std::vector<FileType>& types) {
    QStringList out;
    for (const FileType& t : types) out.push_back(t.filter);
    return out;
}

const FileType* ChosenType(const std::vector<FileType>& types, const QString& chosen) {
    const qsizetype i = IndexOfNameFilter(NameFilters(types), chosen);
    // The pointer refers into the caller's vector, so it is good only while that vector lives
    // unchanged.
    return i >= 0 ? &types[static_cast<size_t>(i)] : nullptr;
}
