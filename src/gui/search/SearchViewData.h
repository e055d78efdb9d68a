#pragma once
// What search and filtering keep per table view (attached to the view, so it lives
// and dies with it) and once for the program, plus the small shared GUI helpers.
#include <QObject>
#include <QString>
#include <string>
#include <string_view>

#include "engine/search/RowProgress.h"
#include "engine/search/SearchViewState.h"
#include "gui/base/TextCodec.h"

class CMirelo01View;
class HeaderFilterBar;

class SearchViewData : public QObject {
    Q_OBJECT
public:
    explicit SearchViewData(CMirelo01View& view);
    mirelo::SearchViewState state;
    HeaderFilterBar* filterBar = nullptr;  // made the first time the bar is shown
};

// The view's data, made on first use.
SearchViewData& SearchDataOf(CMirelo01View& view);
// The settings shared by every view (Replace, Case Sensitive of the duplicates), kept
// by the program.
mirelo::SearchAppState& SearchAppStateOf(CMirelo01View& view);

// Regular expressions read the table as UTF-8 text, or byte by byte.
bool TableIsUtf8(const CMirelo01View& view);
// The red line under a box that tells what is wrong with its regular expression.
class QLabel;
class QWidget;
QLabel* NewProblemLabel(QWidget* dialog);
// Shows `text` there (hidden when empty); the dialog grows, never shrinks, to show it whole.
void ShowProblemText(QLabel* label, const QString& text);
QString ToQt(const CMirelo01View& view, std::string_view bytes);
std::string ToBytes(const CMirelo01View& view, const QString& text);

// Writes the running record number into the record-position pane of the status bar
// of the view's window (when there is one).
mirelo::RowProgress StatusRowProgress(CMirelo01View& view);
