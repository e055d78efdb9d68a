// The text formats and DBF format their records on several threads: the file
// and the closing message must be the ones a single thread gives, byte for byte.
#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "TestSupport.h"
#include "engine/export/ExportDrivers.h"
#include "engine/export/RunExport.h"

using namespace mirelo;
using namespace mirelo::test;

namespace {

TEST(ExportThreads, EveryThreadCountWritesTheSameFile) {
    Table t;
    std::vector<std::vector<std::string>> rows;
    const int total = 3 * 2 * 4096 + 123;  // several blocks per thread, the last one short
    for (int i = 0; i < total; ++i) {
        std::string n = std::to_string(i);
        // Markup, a line feed, a quote, a character Windows-1252 lacks, a byte that is no UTF-8.
        rows.push_back(
            {"r" + n, i % 7 ? "a<b>&\"c\"" : "l1\nl2", i % 11 ? "M\xC3\xBCller \xCE\xA9" : "x\xFF" + n});
    }
    FillTable(t, {"Id", "Text", "Name"}, rows);
    for (int i = 0; i < total; i += 3) t.SetSelected(i, true);
    TempDir dirs[2];  // the same file name in each: the page's title is the name
    for (const char* ext : {"CSV", "TAB", "TXT", "DBF", "HTML", "XML"}) {
        for (bool selected : {false, true}) {
            SCOPED_TRACE(std::string(ext) + (selected ? " selected" : " all"));
            std::string files[2], notes[2];
            for (int k = 0; k < 2; ++k) {
                ExportJob job(t);
                job.formatThreads = k == 0 ? 1 : 4;
                job.exportSelectedOnly = selected;
                job.fileEncoding = "Windows-1252";  // so that each thread converts and counts
                const std::string path = (dirs[k] / (std::string("t.") + ext)).string();
                ASSERT_TRUE(ExportAs(job, *FindExportFormat(ext), path, ';', '"', 0));
                EXPECT_EQ(job.recordsExported, selected ? (total + 2) / 3 : total);
                files[k] = ReadBytes(path);
                notes[k] = ExportClosingText(job, "");
            }
            EXPECT_EQ(files[0].size(), files[1].size());
            EXPECT_TRUE(files[0] == files[1]);
            EXPECT_EQ(notes[0], notes[1]);
            EXPECT_NE(notes[0], "  Exported!");  // something was counted: the test sees the counts
        }
    }
}

}  // namespace
