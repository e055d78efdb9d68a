#include "engine/search/DistinctValues.h"

#include <unordered_set>

#include "engine/search/text/AsciiCase.h"
#include "engine/table/Table.h"

namespace mirelo {

int CollectDistinctValues(const Table& t, int column, std::vector<std::string>& out,
                          const std::function<bool()>& stopRequested) {
    if (column < 0 || column >= t.ColumnCount()) return 0;
    std::unordered_set<std::string> seen;
    for (const std::string& v : out) seen.insert(UpperCopy(v));
    std::string key;  // reused: no allocation per record once it has grown
    const int n = t.RecordCount();
    for (int i = 0; i < n; ++i) {
        if (stopRequested && i % 1024 == 0 && i > 0 && stopRequested()) return -1;
        const std::string_view f = t.RecordAt(i).Field(static_cast<size_t>(column));
        if (f.empty()) continue;
        key.assign(f);
        for (char& c : key) c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
        if (seen.insert(key).second) out.emplace_back(f);
    }
    return 0;
}

}  // namespace mirelo
