/*
 * Builds file dialog filters from labels and patterns, and finds the filter again from what a
 * dialog returns. NameFiltersFromList makes each one through NameFilter, and IndexOfNameFilter
 * compares both the full text and the label cut out by NameFilterLabel.
 */
#include "gui/base/NameFilters.h"

#include <QFileDialog>

QString AnyCasePattern(const QString& pattern) {
    QString out;
    for (const QChar c : pattern) {
        const char16_t u = c.unicode();
        const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!letter) {
            out += c;
            continue;
        }
        out += QLatin1Char('[');
        out += c.toLower();
        out += c.toUpper();
        out += QLatin1Char(']');
    }
    return out;
}

QString NameFilter(const QString& label, const QString& pattern) {
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return label + QStringLiteral(" (*)");
    // Both values go in with a single arg call, so a percent sign in the pattern is not taken for
    // a placeholder.
    return label + QStringLiteral(" (%1 %2)").arg(pattern.toLower(), AnyCasePattern(pattern));
}

QStringList NameFiltersFromList(const QString& list) {
    QStringList filters;
    const QStringList parts = list.split(QLatin1Char('|'));
    // Takes label and pattern in pairs: "A|*.a||" splits into "A", "*.a", "" and "", so the second
    // pair ends the loop. A last label without a pattern is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() || parts[i + 1].isEmpty()) break;  // the closing "||"
        filters.push_back(NameFilter(parts[i], parts[i + 1]));
    }
    return filters;
}

void SetNameFilters(QFileDialog& dialog, const QStringList& filters) {
    // Qt's own dialog would list "CSV File (*.CSV) (*.csv *.[cC][sS][vV])";
    // the native ones show the label anyway.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(filters);
}

QString NameFilterLabel(const QString& filter) {
    // The label may hold parentheses of its own: "CSV File (*.CSV) (*.csv ...)" is cut at the last
    // one and gives "CSV File (*.CSV)".
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    return (open > 0 ? filter.left(open) : filter).simplified();
}

qsizetype IndexOfNameFilter(const QStringList& filters, const QString& chosen) {
    const QString wanted = chosen.simplified();
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters[i].simplified() == wanted || NameFilterLabel(filters[i]) == wanted) return i;
    return -1;
}
