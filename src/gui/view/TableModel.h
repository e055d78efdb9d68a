#pragma once
// The item model over one engine table. Cells are read from the records when Qt
// paints them; nothing is copied. The model also listens to the table and turns
// its notices into the matching model calls and into signals for the view.
//
// Qt keeps the pixel position of every row in an int, so a table whose rows do not
// fit (about 107 million rows of 20 pixels) cannot be shown row for row. Such a table
// is shown through a window: model row r is record WindowBase() + r, the window holds
// a million records or so, and the view moves it as the user scrolls. Any other table
// is its own window (base 0, one row per record). Rows and records are converted here
// and nowhere else.
#include <QAbstractTableModel>
#include <QFont>
#include <QFontMetrics>
#include <QVariant>

#include "engine/table/Table.h"
#include "engine/table/TableObserver.h"
#include "gui/base/TextCodec.h"

class TableModel : public QAbstractTableModel, public mirelo::ITableObserver {
    Q_OBJECT
public:
    // Cells show at most this many bytes of a field.
    static constexpr size_t kMaxCellBytes = 254;

    explicit TableModel(mirelo::Table& table, QObject* parent = nullptr);
    ~TableModel() override;

    mirelo::Table& table() const { return table_; }
    void SetCodec(const TextCodec& codec);
    const TextCodec& codec() const { return codec_; }
    void SetFont(const QFont& font);
    const QFont& font() const { return font_; }

    // Around a load or any change made without notices: the model resets once.
    void BeginBulk();
    void EndBulk();
    bool InBulk() const { return bulk_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The window. Its size follows from the number of records and the row height; true
    // when a new height reset the model to take up, let go or resize the window.
    bool SetRowHeight(int pixels);
    bool Windowed() const { return windowRows_ > 0; }
    int WindowBase() const { return base_; }
    int RecordOf(int row) const { return base_ + row; }
    int RecordOf(const QModelIndex& index) const { return index.isValid() ? base_ + index.row() : -1; }
    int RowOf(int record) const;  // -1 outside the window
    QModelIndex IndexOf(int record, int column) const;
    // Makes the window start at `base` (kept inside the table); true when it moved. The
    // rows then show other records: the view puts its selection and scroll position right.
    bool MoveWindow(int base);
    // The rows a window holds at most for this many records of this height (0: no window needed).
    static int WindowRowsFor(long long records, int rowHeight);

    // Display text of a record's cell (cut, on one line; what the cell paints) and whether it
    // needs a tooltip at the current width.
    QString CellText(int row, int column) const;
    bool CellFits(const QString& text, int column) const;

    // ITableObserver
    void BeginReset() override;
    void EndReset() override;
    void BeginInsertRows(int first, int last) override;
    void EndInsertRows() override;
    void BeginRemoveRows(int first, int last) override;
    void EndRemoveRows() override;
    void RowsChanged(int first, int last) override;
    void ColumnsChanged() override;
    void SortStateChanged() override;
    void SelectionChanged() override;
    void ShowRow(int index, int scroll) override;
    void ModifiedChanged(bool modified) override;

    // Set while the view writes its own selection into the table.
    void SetSelectionEcho(bool on) { selectionEcho_ = on; }

signals:
    void modelWasReset();   // after a reset: header layout and selection are restored
    void columnsChanged();  // names, widths or order changed in the table
    void sortStateChanged();
    void engineSelectionChanged();
    void showRowRequested(int index, int scroll);
    void tableChanged();  // any change of rows or columns (for the modified marker)
    // The rows now show other records (the window moved, or records came or went
    // around it without the number of rows changing).
    void windowMoved();
    // The model was reset because the window was taken up, let go or resized: like
    // modelWasReset for the view, but the table itself did not change.
    void windowReset();

private:
    QString ShownText(std::string_view field) const;
    void FillRole(std::string_view field, int column, QModelRoleData& rd) const;
    // Around an insertion or removal that leaves `recordsAfter` records.
    void BeginRowChange(int recordsAfter);
    bool EndRowChange();  // false: Qt's own row calls are to be made
    void ResetWindow(int windowRows);
    void ClampBase();
    int WindowRowsNow() const { return WindowRowsFor(table_.RecordCount(), rowHeight_); }

    mirelo::Table& table_;
    TextCodec codec_;
    QFont font_;
    QFontMetrics metrics_;
    QVariant alignment_;
    int columns_ = 0;  // as Qt knows them
    bool bulk_ = false;
    bool inReset_ = false;
    bool selectionEcho_ = false;
    int rowHeight_ = 0;
    int windowRows_ = 0;  // 0: no window, else the rows Qt knows
    int base_ = 0;        // the record in row 0
    enum class RowChange { Rows, Shift, Reset } rowChange_ = RowChange::Rows;
};
