#pragma once
// What the editing widgets need from around a table view: the program's settings
// (the frame's when the view lives in one), the document's path and title, the
// helper table among the open documents, and the view's text conversion.
#include <QString>
#include <string>
#include <string_view>

#include "engine/app/Settings.h"
#include "engine/edit/ColumnWidths.h"
#include "gui/base/TextCodec.h"
#include "gui/view/ViewDocument.h"

class CMirelo01View;
class QFont;
class QWidget;
namespace mirelo {
class Table;
}

// The program's settings as the context of the table view holding `w` keeps them
// (the frame's, in the program); null for a widget on its own.
mirelo::Settings* EditSettingsOf(const QWidget* w);
// For reading: those settings, or the defaults for a widget on its own.
const mirelo::Settings& EditSettings(const QWidget* w);

// The table of the open helper document of the view's table; null when none is open.
mirelo::Table* HelperTableOf(const CMirelo01View& view);

// Text widths in the view's font, for the width commands.
mirelo::TextMeasure MeasureOf(const CMirelo01View& view);
// The same for whole columns: with the font's character advances when the font
// was found to add them up exactly.
mirelo::FontWidths FontWidthsOf(const QFont& font, const TextCodec& codec);
mirelo::FontWidths FontWidthsOf(const CMirelo01View& view);
