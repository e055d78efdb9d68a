#pragma once
// Text placed into HTML and XML: the characters that would start markup are
// written as entities, so a field can neither break the page nor add elements.
// The files are text files: a line feed in a text is written as CR LF.
#include <string>
#include <string_view>

namespace mirelo {

class ByteSet;

// Appends `text` with & < > escaped, and " too when `attribute` is set.
void AppendMarkupEscaped(std::string& out, std::string_view text, bool attribute = false);

// The same for XML element content. XML cannot hold the control characters other
// than tab, line feed and carriage return, not even as references: each becomes '?'.
void AppendXmlText(std::string& out, std::string_view text);
// The bytes AppendXmlText does not copy as they are.
const ByteSet& XmlSpecialBytes();

}  // namespace mirelo
