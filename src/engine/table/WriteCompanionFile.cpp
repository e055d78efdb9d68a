/*
 * Stores the table's widths and sort entries next to its CSV file, reusing the path of a companion
 * already there; the whole text is handed to the writer before Commit.
 */
#include "engine/table/WriteCompanionFile.h"

#include "engine/table/CompanionFile.h"
#include "engine/table/SafeFileWriter.h"
#include "engine/table/WriteHeaderLine.h"

namespace mirelo {

int WriteCompanionFile(const Table& table, const std::string& csvPath, const FormatChars& chars) {
    if (csvPath.empty()) return 0;
    std::string path = FindCompanionFile(csvPath);
    if (path.empty()) path = CompanionPathFor(csvPath);
    SafeFileWriter writer;
    if (writer.Open(path) != 0) return 0;
    writer.Write(CompanionFileText(table, chars));
    writer.Commit();
    return 0;
}

}  // namespace mirelo
