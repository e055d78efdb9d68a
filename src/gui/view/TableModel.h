#pragma once
// The item model over one engine table. Cells are read from the records when Qt
// paints them; nothing is copied. The model also listens to the table and turns
// its notices into the matching model calls and into signals for the view.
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

    // Display text of a cell (cut) and whether it needs a tooltip at the current width.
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

private:
    void FillRole(std::string_view field, int column, QModelRoleData& rd) const;

    mirelo::Table& table_;
    TextCodec codec_;
    QFont font_;
    QFontMetrics metrics_;
    QVariant alignment_;
    int columns_ = 0;  // as Qt knows them
    bool bulk_ = false;
    bool inReset_ = false;
    bool selectionEcho_ = false;
};
