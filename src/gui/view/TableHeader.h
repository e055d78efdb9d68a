#pragma once
// The column header of a table view. It paints its own sections: the stock
// painting asks the selection model about every column row by row, which costs
// seconds on large selected tables. Sort marks sit right of the column name:
// key 1 ascending or descending, key 2, key 3.
#include <QHeaderView>

namespace mirelo {
class Table;
}

class TableHeader : public QHeaderView {
    Q_OBJECT
public:
    TableHeader(mirelo::Table& table, QWidget* parent = nullptr);

    // Which mark a column shows: 0 none, 1 key 1 descending, 2 key 1 ascending,
    // 3 key 2, 4 key 3 (the order of the header pictures).
    int SortMark(int columnIndex) const;
    // The name as the header shows it now, cut with an ellipsis when it has no room
    // (beside the sort mark when there is one).
    QString ShownName(int logical) const;
    static QString ShownName(const QString& name, bool marked, int width, const QFontMetrics& fm);

protected:
    void paintEvent(QPaintEvent* e) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    void PaintOne(QPainter& p, int logical, const QRect& rect) const;
    static void DrawMark(QPainter& p, int mark, const QRect& box, const QColor& color);

    mirelo::Table& table_;
};
