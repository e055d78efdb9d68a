// The vector byte scans against a plain loop, at every alignment and length
// around the vector widths and past the byte-lane overflow of the counters.
#include <gtest/gtest.h>

#include <string>

#include "engine/table/ByteScan.h"

using namespace mirelo;

TEST(ByteScan, CountAndMaskMatchAPlainLoop) {
    std::string text;
    for (size_t i = 0; i < 20000; ++i) text.push_back("ab\n;c\n\n"[i * 7919 % 7]);
    text.append(9000, '\n');  // runs longer than 255 vectors of matches
    const size_t lengths[] = {0,  1,  15, 16, 17,           31,           32,
                              33, 63, 64, 65, 255 * 16 + 3, 255 * 32 + 5, text.size() - 64};
    for (size_t offset = 0; offset < 40; offset += 3) {
        for (size_t len : lengths) {
            if (offset + len > text.size()) continue;
            SCOPED_TRACE(std::to_string(offset) + "+" + std::to_string(len));
            const char* b = text.data() + offset;
            for (char byte : {'\n', ';', 'x'}) {
                size_t want = 0;
                for (size_t i = 0; i < len; ++i) want += b[i] == byte;
                EXPECT_EQ(CountByte(b, b + len, byte), want);
            }
        }
        uint64_t want = 0;
        for (int i = 0; i < 64; ++i) want |= static_cast<uint64_t>(text[offset + i] == '\n') << i;
        EXPECT_EQ(ByteMask64(text.data() + offset, '\n'), want);
        EXPECT_EQ(PopCount64(want), __builtin_popcountll(want));
    }
    EXPECT_STRNE(ByteScanLevel(), "");
}

// CR LF pairs and lone CRs at every place against the vector widths, a pair cut
// by a block's end among them.
TEST(ByteScan, LineBreaksMatchAPlainLoop) {
    std::string text;
    for (size_t i = 0; i < 5000; ++i) text.push_back("a\r\nb\r\rc\n\r"[i * 7919 % 9]);
    for (size_t offset = 0; offset < 40; ++offset) {
        for (size_t len : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{31}, size_t{32},
                           size_t{33}, size_t{64}, size_t{1000}, text.size() - 40}) {
            const char* b = text.data() + offset;
            size_t want = 0;
            for (size_t i = 0; i < len; ++i)
                want += b[i] == '\n' || (b[i] == '\r' && !(i + 1 < len && b[i + 1] == '\n'));
            EXPECT_EQ(CountLineBreaks(b, b + len), want) << offset << "+" << len;
        }
    }
}
