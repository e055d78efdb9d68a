#pragma once
// The three characters that drive the file format, read from the settings at the
// start of every load, save, export and copy.

namespace mirelo {

struct FormatChars {
    char delimiter = ';';        // between fields, the header line included
    char headerDelimiter = ':';  // between a column name and its attributes
    char quote = 0;              // 0: no quoting
};

}  // namespace mirelo
