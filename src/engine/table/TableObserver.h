#pragma once
// How a table tells its views (and whoever else follows it) what changed. Every method has an empty default
// so an observer picks what it needs; Begin/End pairs bracket the change they announce.

namespace mirelo {

class ITableObserver {
public:
    virtual ~ITableObserver() = default;
    virtual void BeginReset() {}
    virtual void EndReset() {}
    virtual void BeginInsertRows(int /*first*/, int /*last*/) {}
    virtual void EndInsertRows() {}
    virtual void BeginRemoveRows(int /*first*/, int /*last*/) {}
    virtual void EndRemoveRows() {}
    virtual void RowsChanged(int /*first*/, int /*last*/) {}
    virtual void ColumnsChanged() {}  // count, names, widths or order
    // Before ColumnsChanged: a column made or taken away at this column index.
    virtual void ColumnInserted(int /*columnIndex*/) {}
    virtual void ColumnRemoved(int /*columnIndex*/) {}
    virtual void SortStateChanged() {}  // header marks
    virtual void SelectionChanged() {}
    // SelectAndShow asks the view to bring a row into sight (scroll mode as given).
    virtual void ShowRow(int /*index*/, int /*scroll*/) {}
    virtual void ModifiedChanged(bool /*modified*/) {}
};

}  // namespace mirelo
