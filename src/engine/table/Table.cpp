#include "table/Table.h"

#include <algorithm>
#include <new>

#include "app/Strings.h"

namespace mirelo {

Table::Table() {
    exportColumnFlags.fill(true);
    printColumnFlags.fill(true);
}

Table::~Table() = default;

int Table::InsertRecord(int index, std::span<const std::string_view> fields) {
    Record record;
    try {
        record = Record(fields);
    } catch (const std::bad_alloc&) {
        ShowOk(Messages(), std::string(Str(S_MEMORY_ERROR)) + " " + StrFormat(Str(S_RECORD_D_NOT_ADDED), index));
        return -1;
    }
    return InsertRecord(index, std::move(record));
}

int Table::InsertRecord(int index, Record&& record) {
    try {
        if (index < 0 || index > RecordCount()) index = RecordCount();
        record.SetFlag(Record::kSelected | Record::kFocused | Record::kMark, false);
        Observer().BeginInsertRows(index, index);
        records_.insert(records_.begin() + index, std::move(record));
        ShiftCachesForInsert(index);
        Observer().EndInsertRows();
    } catch (const std::bad_alloc&) {
        ShowOk(Messages(), std::string(Str(S_INSERT_ERROR)) + " " + StrFormat(Str(S_RECORD_D_NOT_ADDED), index));
        return -2;
    }
    return 0;
}

void Table::AppendRecords(std::vector<Record>&& batch) {
    if (batch.empty()) return;
    int first = RecordCount();
    int last = first + static_cast<int>(batch.size()) - 1;
    Observer().BeginInsertRows(first, last);
    if (records_.empty()) {
        records_ = std::move(batch);
        for (Record& r : records_) r.SetFlag(Record::kSelected | Record::kFocused | Record::kMark, false);
    } else {
        records_.reserve(records_.size() + batch.size());
        for (Record& r : batch) {
            r.SetFlag(Record::kSelected | Record::kFocused | Record::kMark, false);
            records_.push_back(std::move(r));
        }
    }
    batch.clear();
    Observer().EndInsertRows();
}

Record Table::TakeRecord(int index) {
    Observer().BeginRemoveRows(index, index);
    Record r = std::move(records_[static_cast<size_t>(index)]);
    records_.erase(records_.begin() + index);
    if (r.Selected()) --selectedCount_;
    ShiftCachesForRemove(index);
    r.SetFlag(Record::kSelected | Record::kFocused | Record::kMark, false);
    Observer().EndRemoveRows();
    return r;
}

void Table::ShiftCachesForInsert(int index) {
    if (focused_ >= index) ++focused_;
    if (mark_ >= index) ++mark_;
}

void Table::ShiftCachesForRemove(int index) {
    if (focused_ == index) focused_ = -1;
    else if (focused_ > index) --focused_;
    if (mark_ == index) mark_ = -1;
    else if (mark_ > index) --mark_;
}

void Table::Resync() {
    selectedCount_ = 0;
    focused_ = -1;
    mark_ = -1;
    for (size_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (r.Selected()) ++selectedCount_;
        if (r.Focused() && focused_ < 0) focused_ = static_cast<int>(i);
        if (r.Marked() && mark_ < 0) mark_ = static_cast<int>(i);
    }
}

void Table::ClearTable() {
    Observer().BeginReset();
    records_.clear();
    records_.shrink_to_fit();
    hiddenRecords.clear();
    hiddenRecords.shrink_to_fit();
    storage_.clear();
    origin = Origin{};  // the bytes it pointed into are gone
    columns_.clear();
    order_.clear();
    selectedCount_ = 0;
    focused_ = -1;
    mark_ = -1;
    Observer().EndReset();
    Observer().ColumnsChanged();
}

std::string Table::ColumnName(int displayPosition) const {
    int c = DisplayToColumnIndex(displayPosition);
    if (c < 0) return {};
    const std::string& n = columns_[static_cast<size_t>(c)].name;
    return n.size() > kMaxNameRead ? n.substr(0, kMaxNameRead) : n;
}

int Table::DisplayToColumnIndex(int displayPosition) const {
    if (displayPosition < 0 || displayPosition >= static_cast<int>(order_.size())) return -1;
    return order_[static_cast<size_t>(displayPosition)];
}

int Table::ColumnIndexToDisplayPosition(int columnIndex) const {
    for (size_t p = 0; p < order_.size(); ++p)
        if (order_[p] == columnIndex) return static_cast<int>(p);
    return 0;
}

bool Table::SetColumnOrder(const std::vector<int>& order) {
    if (order.size() != columns_.size()) return false;
    std::vector<bool> seen(order.size(), false);
    for (int c : order) {
        if (c < 0 || c >= ColumnCount() || seen[static_cast<size_t>(c)]) return false;
        seen[static_cast<size_t>(c)] = true;
    }
    order_ = order;
    Observer().ColumnsChanged();
    return true;
}

void Table::MoveColumn(int fromPosition, int toPosition) {
    int n = ColumnCount();
    if (fromPosition < 0 || fromPosition >= n || toPosition < 0 || toPosition >= n || fromPosition == toPosition)
        return;
    int c = order_[static_cast<size_t>(fromPosition)];
    order_.erase(order_.begin() + fromPosition);
    order_.insert(order_.begin() + toPosition, c);
    Observer().ColumnsChanged();
}

void Table::SetColumnName(int columnIndex, std::string_view name) {
    if (columnIndex < 0 || columnIndex >= ColumnCount()) return;
    columns_[static_cast<size_t>(columnIndex)].name = name.empty() ? std::string(" ") : std::string(name);
    Observer().ColumnsChanged();
}

void Table::SetColumnWidth(int columnIndex, int width) {
    if (columnIndex < 0 || columnIndex >= ColumnCount()) return;
    columns_[static_cast<size_t>(columnIndex)].width = width;
    Observer().ColumnsChanged();
}

int Table::DefaultColumnWidth(std::string_view name) const {
    // Without a font (engine-only use) a fixed average glyph width stands in.
    int w = textWidth ? textWidth(name) : static_cast<int>(name.size()) * 7;
    return w + 20;
}

bool Table::CreateColumns(const std::vector<std::string>& names, bool newDocument) {
    bool openHeaderEditor = false;
    std::vector<std::string> use = names;
    if (use.empty() && newDocument) {
        use.emplace_back(Str(S_NEW));
        openHeaderEditor = true;
    }
    columns_.clear();
    order_.clear();
    for (size_t i = 0; i < use.size(); ++i) {
        Column c;
        c.name = use[i].empty() ? std::string(" ") : use[i];
        c.width = DefaultColumnWidth(c.name);
        columns_.push_back(std::move(c));
        order_.push_back(static_cast<int>(i));
    }
    Observer().ColumnsChanged();
    return openHeaderEditor;
}

void Table::InsertColumnAt(int columnIndex, Column column, int displayPosition, std::string_view fill) {
    int n = ColumnCount();
    if (columnIndex < 0 || columnIndex > n) columnIndex = n;
    if (displayPosition < 0 || displayPosition > n) displayPosition = n;
    Observer().BeginReset();
    if (column.name.empty()) column.name.push_back(' ');  // an empty name is one blank
    columns_.insert(columns_.begin() + columnIndex, std::move(column));
    for (int& c : order_)
        if (c >= columnIndex) ++c;
    order_.insert(order_.begin() + displayPosition, columnIndex);
    for (Record& r : records_) r.InsertField(static_cast<size_t>(columnIndex), fill);
    for (Record& r : hiddenRecords) r.InsertField(static_cast<size_t>(columnIndex), fill);
    Observer().EndReset();
    Observer().ColumnsChanged();
}

void Table::RemoveColumnAt(int columnIndex) {
    if (columnIndex < 0 || columnIndex >= ColumnCount()) return;
    Observer().BeginReset();
    columns_.erase(columns_.begin() + columnIndex);
    order_.erase(std::find(order_.begin(), order_.end(), columnIndex));
    for (int& c : order_)
        if (c > columnIndex) --c;
    for (Record& r : records_) r.EraseField(static_cast<size_t>(columnIndex));
    for (Record& r : hiddenRecords) r.EraseField(static_cast<size_t>(columnIndex));
    Observer().EndReset();
    Observer().ColumnsChanged();
}

void Table::SetSelected(int index, bool on) {
    Record& r = records_[static_cast<size_t>(index)];
    if (r.Selected() == on) return;
    r.SetFlag(Record::kSelected, on);
    selectedCount_ += on ? 1 : -1;
    Observer().SelectionChanged();
}

std::vector<int> Table::SelectedIndices() const {
    std::vector<int> out;
    out.reserve(static_cast<size_t>(selectedCount_));
    for (size_t i = 0; i < records_.size() && out.size() < static_cast<size_t>(selectedCount_); ++i)
        if (records_[i].Selected()) out.push_back(static_cast<int>(i));
    return out;
}

void Table::SelectAll() {
    for (Record& r : records_) r.SetFlag(Record::kSelected, true);
    selectedCount_ = RecordCount();
    Observer().SelectionChanged();
}

void Table::DeselectAll() {
    if (selectedCount_ == 0) return;
    for (Record& r : records_) r.SetFlag(Record::kSelected, false);
    selectedCount_ = 0;
    Observer().SelectionChanged();
}

void Table::SetFocus(int index) {
    if (focused_ >= 0 && focused_ < RecordCount()) records_[static_cast<size_t>(focused_)].SetFlag(Record::kFocused, false);
    focused_ = (index >= 0 && index < RecordCount()) ? index : -1;
    if (focused_ >= 0) records_[static_cast<size_t>(focused_)].SetFlag(Record::kFocused, true);
    Observer().SelectionChanged();
}

void Table::SetSelectionMark(int index) {
    if (mark_ >= 0 && mark_ < RecordCount()) records_[static_cast<size_t>(mark_)].SetFlag(Record::kMark, false);
    mark_ = (index >= 0 && index < RecordCount()) ? index : -1;
    if (mark_ >= 0) records_[static_cast<size_t>(mark_)].SetFlag(Record::kMark, true);
}

void Table::SelectAndShow(int index, int scroll) {
    if (index < 0 || index >= RecordCount()) return;
    SetSelected(index, true);
    SetFocus(index);
    SetSelectionMark(index);
    Observer().ShowRow(index, scroll);
}

}  // namespace mirelo
