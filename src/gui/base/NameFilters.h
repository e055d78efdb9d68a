#pragma once
// The name filters of the file dialogs. A filter is shown by its label as the
// user knows it ("CSV File (*.CSV)") and matches its extension in any mix of
// letter case: GTK's dialog and the desktop portal compare patterns with case,
// and the files are named report.csv, REPORT.CSV and Report.Csv alike.
#include <QString>
#include <QStringList>

class QFileDialog;

// "*.csv" gives "*.[cC][sS][vV]"; characters other than ASCII letters stay.
QString AnyCasePattern(const QString& pattern);

// The filter for `label` and the pattern it stands for:
// "CSV File (*.CSV)" and "*.CSV" give "CSV File (*.CSV) (*.csv *.[cC][sS][vV])".
// The dialogs match the last parenthesis; the plain pattern comes first because
// Qt's own dialog gives a typed name the first pattern's extension when the user
// changes the type. "*.*" and "*" give "(*)": every name, with a dot or without.
QString NameFilter(const QString& label, const QString& pattern);

// The filters from a list in the form "Label|pattern|Label|pattern||".
QStringList NameFiltersFromList(const QString& list);

// Puts `filters` on the dialog, shown by their labels alone.
void SetNameFilters(QFileDialog& dialog, const QStringList& filters);

// The label a filter is shown by, its white space simplified as the dialogs do.
QString NameFilterLabel(const QString& filter);

// The position in `filters` of the filter a dialog hands back as chosen, -1 if
// none: the native dialogs hand back the filter, Qt's own its label.
qsizetype IndexOfNameFilter(const QStringList& filters, const QString& chosen);
