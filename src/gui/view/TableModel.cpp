#include "gui/view/TableModel.h"

#include <QModelRoleDataSpan>

using mirelo::Table;

namespace {
// Room the delegate leaves around a cell's text (focus frame and margins).
constexpr int kCellPadding = 8;
}  // namespace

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
    if (rowCount() > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columns_ - 1));
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columns_ - 1));
}

void TableModel::SetFont(const QFont& font) {
    font_ = font;
    metrics_ = QFontMetrics(font_);
}

void TableModel::BeginBulk() {
    if (bulk_) return;
    bulk_ = true;
    beginResetModel();
}

void TableModel::EndBulk() {
    if (!bulk_) return;
    bulk_ = false;
    columns_ = table_.ColumnCount();
    endResetModel();
    emit modelWasReset();
    emit tableChanged();
}

int TableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || bulk_ || inReset_) return 0;
    return table_.RecordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || bulk_ || inReset_) return 0;
    return columns_;
}

QString TableModel::CellText(int row, int column) const {
    if (row < 0 || row >= table_.RecordCount()) return {};
    const mirelo::Record& r = table_.RecordAt(row);
    if (column < 0 || static_cast<size_t>(column) >= r.size()) return {};
    return codec_.Decode(codec_.Cut(r.Field(static_cast<size_t>(column)), kMaxCellBytes));
}

bool TableModel::CellFits(const QString& text, int column) const {
    if (column < 0 || column >= table_.ColumnCount()) return true;
    return metrics_.horizontalAdvance(text) + kCellPadding <= table_.ColumnAt(column).width;
}

namespace {

// A field holding line breaks shows on one line, each break as a mark.
QString OneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QString(QChar(0x00B6)));
    text.replace(QLatin1Char('\n'), QChar(0x00B6));
    text.replace(QLatin1Char('\r'), QChar(0x00B6));
    return text;
}

bool HasLineBreak(std::string_view field) { return field.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

void TableModel::FillRole(std::string_view field, int column, QModelRoleData& rd) const {
    switch (rd.role()) {
        case Qt::DisplayRole:
            if (HasLineBreak(field))
                rd.setData(OneLine(codec_.Decode(codec_.Cut(field, kMaxCellBytes))));
            else
                rd.setData(codec_.Decode(codec_.Cut(field, kMaxCellBytes)));
            break;
        case Qt::EditRole:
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
    int row = index.row(), column = index.column();
    if (!index.isValid() || row >= table_.RecordCount()) {
        for (QModelRoleData& rd : span) rd.clearData();
        return;
    }
    // The field is looked up once for all the roles the delegate asks for.
    const mirelo::Record& r = table_.RecordAt(row);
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
    if (role != Qt::EditRole || !index.isValid() || index.row() >= table_.RecordCount()) return false;
    const mirelo::Record& r = table_.RecordAt(index.row());
    if (static_cast<size_t>(index.column()) >= r.size()) return false;
    std::string bytes = codec_.Encode(value.toString());
    if (r.Field(static_cast<size_t>(index.column())) == bytes) return true;
    return table_.SetField(index.row(), index.column(), bytes);
}

// ---- table notices ----

void TableModel::BeginReset() {
    if (bulk_ || inReset_) return;
    inReset_ = true;
    beginResetModel();
}

void TableModel::EndReset() {
    if (bulk_ || !inReset_) return;
    inReset_ = false;
    columns_ = table_.ColumnCount();
    endResetModel();
    emit modelWasReset();
    emit tableChanged();
}

void TableModel::BeginInsertRows(int first, int last) {
    if (bulk_ || inReset_) return;
    beginInsertRows(QModelIndex(), first, last);
}

void TableModel::EndInsertRows() {
    if (bulk_ || inReset_) return;
    endInsertRows();
    emit tableChanged();
}

void TableModel::BeginRemoveRows(int first, int last) {
    if (bulk_ || inReset_) return;
    beginRemoveRows(QModelIndex(), first, last);
}

void TableModel::EndRemoveRows() {
    if (bulk_ || inReset_) return;
    endRemoveRows();
    emit tableChanged();
}

void TableModel::RowsChanged(int first, int last) {
    if (bulk_ || inReset_ || columns_ == 0) return;
    int n = table_.RecordCount();
    first = qBound(0, first, n - 1);
    last = qBound(0, last, n - 1);
    if (n > 0 && first <= last) emit dataChanged(index(first, 0), index(last, columns_ - 1));
    emit tableChanged();
}

void TableModel::ColumnsChanged() {
    if (bulk_ || inReset_) return;
    if (columns_ != table_.ColumnCount()) {
        // The number of columns changed without a reset (new columns of a fresh table).
        beginResetModel();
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
    if (selectionEcho_ || bulk_) return;
    emit engineSelectionChanged();
}

void TableModel::ShowRow(int index, int scroll) {
    if (bulk_) return;
    emit showRowRequested(index, scroll);
}

// Undo back to the saved state clears the title's mark, redo sets it again.
void TableModel::ModifiedChanged(bool) { emit tableChanged(); }
