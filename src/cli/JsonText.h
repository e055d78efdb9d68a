#pragma once
// JSON string literals for arbitrary bytes: each byte b is the code point U+00bb,
// so every byte shows and can be recovered exactly.
#include <string>
#include <string_view>

namespace mirelo::cli {

void AppendJsonBytes(std::string& out, std::string_view bytes);

}  // namespace mirelo::cli
