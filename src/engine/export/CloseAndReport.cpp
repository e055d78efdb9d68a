/*
 * Ends a writer's output: the close result alone decides between 0 and a reported -2.
 */
#include "engine/export/CloseAndReport.h"

#include "engine/export/OutputFile.h"

namespace mirelo {

int CloseAndReport(OutputFile& file, IMessages& messages, const std::string& path) {
    if (file.Close()) return 0;
    ShowSystemError(messages, path, file.Error());
    return -2;
}

}  // namespace mirelo
