/*
 * Serves the records of an engine table to Qt and turns the table's notices into model calls and
 * signals. Row changes come as Begin/End pairs: the Begin half chooses between Qt's own row calls,
 * a shifted window and a full reset, and the End half finishes what was chosen. Bulk changes and
 * resets hold the model in one long reset, during which rowCount and columnCount answer 0. Cell
 * reads for Qt go from row to record through the window's base, then through the codec to text.
 */
#include "gui/view/TableModel.h"

#include <QModelRoleDataSpan>
#include <algorithm>

using mirelo::Table;

namespace {
// Room the delegate leaves around a cell's text (focus frame and margins).
constexpr int kCellPadding = 8;
// Rows are shown through a window once they would take more pixels than this: half of
// Qt's int range, which also leaves room for the offsets the header adds to it.
constexpr long long kMaxPixels = 1LL << 30;
// A window this long is not moved again before the user has scrolled far.
constexpr long long kWindowRows = 1 << 20;
}  // namespace

// The table is held by reference and used again in the destructor, so it must outlive the model.
TableModel::TableModel(Table& table, QObject* parent)
    : QAbstractTableModel(parent),
      table_(table),
      metrics_(font_),
      alignment_(QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter))) {
    columns_ = table_.ColumnCount();
    table_.AddObserver(this);
}

TableModel::~TableModel() { table_.RemoveObserver(this); }

void TableModel::SetCodec(const TextCodec& codec) {
    codec_ = codec;
    // All shown text depends on the codec, so every cell is announced as changed. With no rows or
    // no columns, index(0, 0) would be invalid.
    if (rowCount() > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columns_ - 1));
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columns_ - 1));
}

void TableModel::SetFont(const QFont& font) {
    font_ = font;
    // CellFits measures with these metrics, so they must follow the font or tooltips would be
    // decided by the wrong widths.
    metrics_ = QFontMetrics(font_);
}

// ---- the window ----

int TableModel::WindowRowsFor(long long records, int rowHeight) {
    // At 20 pixels a row, up to 53,687,091 records need no window. 60 million would take 1.2
    // billion pixels, over the limit, and get a window of 1,048,576 rows. A height of 0, as before
    // the first SetRowHeight, means no window.
    if (rowHeight <= 0 || records * rowHeight <= kMaxPixels) return 0;
    // Rows taller than 1024 pixels make the second term the smaller one. Either way the window is
    // shorter than the table, which the bounds of the base rely on.
    return static_cast<int>(std::min(kWindowRows, kMaxPixels / rowHeight));
}

bool TableModel::SetRowHeight(int pixels) {
    rowHeight_ = pixels;
    if (bulk_ || inReset_) return false;  // the end of the reset sizes the window
    const int rows = WindowRowsNow();
    if (rows == windowRows_) return false;
    ResetWindow(rows);
    return true;
}

void TableModel::ResetWindow(int windowRows) {
    beginResetModel();
    // The row count follows from this, so it may only change between the begin and end of a reset.
    windowRows_ = windowRows;
    ClampBase();
    endResetModel();
    emit windowReset();
}

void TableModel::ClampBase() {
    // With 60,000,000 records and 1,048,576 rows the base ends at 58,951,424, so the window never
    // runs past the last record. Without a window it must be 0, as rows are then records.
    base_ = windowRows_ > 0 ? qBound(0, base_, table_.RecordCount() - windowRows_) : 0;
}

int TableModel::RowOf(int record) const {
    const int row = record - base_;
    // During a bulk change or a reset rowCount is 0, so every record gives -1.
    return record >= 0 && row >= 0 && row < rowCount() ? row : -1;
}

QModelIndex TableModel::IndexOf(int record, int column) const {
    const int row = RowOf(record);
    return row < 0 ? QModelIndex() : index(row, column);
}

bool TableModel::MoveWindow(int base) {
    if (windowRows_ == 0 || bulk_ || inReset_) return false;
    // Bounded before the comparison: a request past the end while the window is already at the end
    // counts as no move.
    base = qBound(0, base, table_.RecordCount() - windowRows_);
    if (base == base_) return false;
    base_ = base;
    if (columns_ > 0) emit dataChanged(index(0, 0), index(windowRows_ - 1, columns_ - 1));
    return true;
}

// Called before the table changes, so the coming record count is passed in. The choice stays in
// rowChange_ until EndRowChange.
void TableModel::BeginRowChange(int recordsAfter) {
    const int rows = WindowRowsFor(recordsAfter, rowHeight_);
    if (rows == 0 && windowRows_ == 0) {
        rowChange_ = RowChange::Rows;
    } else if (rows == windowRows_) {
        // Same rows, other records in them.
        rowChange_ = RowChange::Shift;
    } else {
        rowChange_ = RowChange::Reset;
        beginResetModel();
    }
}

bool TableModel::EndRowChange() {
    const RowChange change = rowChange_;
    // Cleared at once, so this choice cannot leak into the next pair of notices.
    rowChange_ = RowChange::Rows;
    switch (change) {
        case RowChange::Rows:
            return false;
        case RowChange::Shift:
            // A removal can leave the base too high: at the end of 60,000,000 records, taking away
            // 100 pulls it from 58,951,424 to 58,951,324.
            ClampBase();
            if (columns_ > 0) emit dataChanged(index(0, 0), index(windowRows_ - 1, columns_ - 1));
            emit windowMoved();
            return true;
        case RowChange::Reset:
            windowRows_ = WindowRowsNow();
            ClampBase();
            endResetModel();
            emit windowReset();
            return true;
    }
    return false;
}

void TableModel::BeginBulk() {
    // Bulk changes do not nest: a second call is ignored and the first EndBulk ends them all.
    if (bulk_) return;
    bulk_ = true;
    beginResetModel();
}

void TableModel::EndBulk() {
    if (!bulk_) return;
    // The flag, column count and window must all be right before endResetModel, because views ask
    // for the new counts as soon as it signals.
    bulk_ = false;
    columns_ = table_.ColumnCount();
    windowRows_ = WindowRowsNow();
    ClampBase();
    endResetModel();
    emit modelWasReset();
    emit tableChanged();
}

int TableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || bulk_ || inReset_) return 0;
    return windowRows_ > 0 ? windowRows_ : table_.RecordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || bulk_ || inReset_) return 0;
    return columns_;
}

QString TableModel::CellText(int row, int column) const {
    // The row is a record number here, checked against the whole table; the window's base is not
    // added. A record may hold fewer fields than there are columns, and the rest read as empty.
    if (row < 0 || row >= table_.RecordCount()) return {};
    const mirelo::Record& r = table_.RecordAt(row);
    if (column < 0 || static_cast<size_t>(column) >= r.size()) return {};
    return ShownText(r.Field(static_cast<size_t>(column)));
}

bool TableModel::CellFits(const QString& text, int column) const {
    if (column < 0 || column >= table_.ColumnCount()) return true;
    // In a column 80 pixels wide, text of up to 72 pixels fits.
    return metrics_.horizontalAdvance(text) + kCellPadding <= table_.ColumnAt(column).width;
}

namespace {

bool HasLineBreak(std::string_view field) { return field.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

// A field shows on one line: each line break as a mark, each TAB as a blank (drawn,
// a TAB jumps to a tab stop and pushes the rest of the text out of the cell).
QString TableModel::ShownText(std::string_view field) const {
    QString text = codec_.Decode(codec_.Cut(field, kMaxCellBytes));
    if (field.find_first_of("\r\n\t") == std::string_view::npos) return text;
    // The pair goes first, so that a CR LF becomes one mark and not two.
    text.replace(QStringLiteral("\r\n"), QString(QChar(0x00B6)));
    text.replace(QLatin1Char('\n'), QChar(0x00B6));
    text.replace(QLatin1Char('\r'), QChar(0x00B6));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

void TableModel::FillRole(std::string_view field, int column, QModelRoleData& rd) const {
    switch (rd.role()) {
        case Qt::DisplayRole:
            rd.setData(ShownText(field));
            break;
        case Qt::EditRole:
            // Not cut, unlike the display text: setData writes the edited text back as the whole
            // field, so a cut here would lose the rest.
            rd.setData(codec_.Decode(field));
            break;
        case Qt::ToolTipRole: {
            QString t = codec_.Decode(codec_.Cut(field, kMaxCellBytes));
            // Whole, with its line breaks, whenever the cell shows them as marks.
            if (!HasLineBreak(field) && CellFits(t, column))
                rd.clearData();
            else
                rd.setData(t);
            break;
        }
        case Qt::TextAlignmentRole:
            rd.setData(alignment_);
            break;
        default:
            // The span belongs to the caller and may hold old values, so roles without an answer
            // have to be cleared.
            rd.clearData();
            break;
    }
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    QModelRoleData rd(role);
    multiData(index, QModelRoleDataSpan(rd));
    return rd.data();
}

void TableModel::multiData(const QModelIndex& index, QModelRoleDataSpan span) const {
    const int record = RecordOf(index), column = index.column();
    if (record < 0 || record >= table_.RecordCount()) {
        for (QModelRoleData& rd : span) rd.clearData();
        return;
    }
    // The field is looked up once for all the roles the delegate asks for.
    const mirelo::Record& r = table_.RecordAt(record);
    // A field missing from a short record is treated as empty, so alignment and the other roles
    // are still answered.
    std::string_view field = (column >= 0 && static_cast<size_t>(column) < r.size())
                                 ? r.Field(static_cast<size_t>(column))
                                 : std::string_view();
    for (QModelRoleData& rd : span) FillRole(field, column, rd);
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= table_.ColumnCount()) return {};
    if (role == Qt::DisplayRole) {
        const std::string& n = table_.ColumnAt(section).name;
        return codec_.Decode(codec_.Cut(n, mirelo::kMaxNameRead));
    }
    return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int record = RecordOf(index);
    if (role != Qt::EditRole || record < 0 || record >= table_.RecordCount()) return false;
    const mirelo::Record& r = table_.RecordAt(record);
    if (static_cast<size_t>(index.column()) >= r.size()) return false;
    std::string bytes = codec_.Encode(value.toString());
    // Compared as encoded bytes. An edit that changes nothing succeeds without touching the table,
    // so it causes no change notice.
    if (r.Field(static_cast<size_t>(index.column())) == bytes) return true;
    return table_.SetField(record, index.column(), bytes);
}

// ---- table notices ----

void TableModel::BeginReset() {
    // Within a bulk change the model is already in a reset, and a second beginResetModel must not
    // be started.
    if (bulk_ || inReset_) return;
    inReset_ = true;
    beginResetModel();
}

void TableModel::EndReset() {
    if (bulk_ || !inReset_) return;
    inReset_ = false;
    columns_ = table_.ColumnCount();
    windowRows_ = WindowRowsNow();
    ClampBase();
    endResetModel();
    emit modelWasReset();
    emit tableChanged();
}

void TableModel::BeginInsertRows(int first, int last) {
    if (bulk_ || inReset_) return;
    // Both ends are included: inserting rows 5 to 7 into 100 records leaves 103.
    BeginRowChange(table_.RecordCount() + (last - first + 1));
    if (rowChange_ == RowChange::Rows) beginInsertRows(QModelIndex(), first, last);
}

void TableModel::EndInsertRows() {
    if (bulk_ || inReset_) return;
    // Qt's end call is made only when BeginInsertRows made the matching begin call; otherwise
    // EndRowChange has already told the views.
    if (!EndRowChange()) endInsertRows();
    emit tableChanged();
}

void TableModel::BeginRemoveRows(int first, int last) {
    if (bulk_ || inReset_) return;
    BeginRowChange(table_.RecordCount() - (last - first + 1));
    if (rowChange_ == RowChange::Rows) beginRemoveRows(QModelIndex(), first, last);
}

void TableModel::EndRemoveRows() {
    if (bulk_ || inReset_) return;
    if (!EndRowChange()) endRemoveRows();
    emit tableChanged();
}

void TableModel::RowsChanged(int first, int last) {
    if (bulk_ || inReset_ || columns_ == 0) return;
    const int n = rowCount();
    // With the base at 1,000,000, records 1,000,010 to 1,000,012 are rows 10 to 12. A range wholly
    // outside the window ends with first above last and repaints nothing, but tableChanged still
    // goes out.
    first = qMax(0, first - base_);
    last = qMin(n - 1, last - base_);
    if (first <= last) emit dataChanged(index(first, 0), index(last, columns_ - 1));
    emit tableChanged();
}

void TableModel::ColumnsChanged() {
    if (bulk_ || inReset_) return;
    if (columns_ != table_.ColumnCount()) {
        // The number of columns changed without a reset (new columns of a fresh table).
        beginResetModel();
        // Changed only inside the reset, so Qt never meets a column count it was not told of.
        columns_ = table_.ColumnCount();
        endResetModel();
        emit modelWasReset();
    } else if (columns_ > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    }
    emit columnsChanged();
    emit tableChanged();
}

void TableModel::SortStateChanged() {
    emit sortStateChanged();
    emit tableChanged();
}

void TableModel::SelectionChanged() {
    // While the view writes its own selection into the table, the notice is only its echo and
    // would make the view read back what it just wrote.
    if (selectionEcho_ || bulk_) return;
    emit engineSelectionChanged();
}

void TableModel::ShowRow(int index, int scroll) {
    if (bulk_) return;
    // The index goes out as the table gave it, without taking off the window's base.
    emit showRowRequested(index, scroll);
}

// Undo back to the saved state clears the title's mark, redo sets it again.
void TableModel::ModifiedChanged(bool) { emit tableChanged(); }
