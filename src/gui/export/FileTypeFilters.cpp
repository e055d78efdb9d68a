#include "gui/export/FileTypeFilters.h"

#include "engine/export/ExportFormats.h"

std::vector<FileType> FileTypesFrom(const char* list) {
    std::vector<FileType> types;
    const QStringList parts = QString::fromUtf8(list).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& text = parts[i];
        const QString& pattern = parts[i + 1];
        if (text.isEmpty() || pattern.isEmpty()) break;  // the closing "||"
        FileType t;
        t.filter = text;
        // "*.*" misses names without a dot here; "all files" means every name.
        if (pattern == QLatin1String("*.*")) {
            t.filter.replace(QLatin1String("(*.*)"), QLatin1String("(*)"));
        } else if (pattern.startsWith(QLatin1String("*."))) {
            t.extension = pattern.mid(2);
            // Native dialogs match patterns with letter case: offer both spellings.
            const qsizetype open = text.lastIndexOf(QLatin1String(" ("));
            const QString label = open > 0 ? text.left(open) : text;
            t.filter =
                label + QStringLiteral(" (*.%1 *.%2)").arg(t.extension.toLower(), t.extension.toUpper());
        }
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
