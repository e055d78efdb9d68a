#pragma once
// Element names for the XML export. A column name becomes a valid XML name:
// spaces and every other character a name may not hold become underscores, and
// a name that may not start as it does gets a leading underscore.
#include <string>
#include <string_view>

namespace mirelo {

// How the bytes of the table are to be read as characters.
enum class TextEncodingKind { Utf8, Windows1252, Latin1, Other };

TextEncodingKind ClassifyEncoding(std::string_view encodingName);  // empty: UTF-8

std::string XmlElementName(std::string_view columnName, TextEncodingKind encoding);

}  // namespace mirelo
