#pragma once
// The Excel 2.x export writer: a one-sheet BIFF2 workbook of text cells (BOF,
// the code page, one font and one cell format, one LABEL per cell, EOF), written
// in binary. The texts it is given are Windows-1252.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Messages.h"
#include "engine/export/OutputFile.h"

namespace mirelo {

class CXLSfile {
public:
    // A BIFF2 sheet has 16384 rows (readers refuse a row beyond them, although the
    // row field has 16 bits): the header row and this many records fit.
    static constexpr int kMaxRecords = 16383;
    static constexpr size_t kMaxText = 255;

    explicit CXLSfile(IMessages& messages) : messages_(messages) {}

    int Open(const std::string& path);  // 0, or -1 after reporting the failure
    // Row and column are written as their low 16 bits; texts cut to 255 bytes.
    int WriteCell(int row, int column, std::string_view text);
    int WriteRow(int row, std::span<const std::string_view> fields);
    int Close();  // 0; -2 when a write failed (reported)

private:
    IMessages& messages_;
    OutputFile file_;
    std::string path_;
};

}  // namespace mirelo
