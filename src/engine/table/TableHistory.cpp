#include "engine/table/TableHistory.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/base/Strings.h"
#include "engine/table/ApplyOrder.h"
#include "engine/table/RemoveRecords.h"
#include "engine/table/Table.h"

namespace mirelo {

namespace {

constexpr uint32_t kNone = UINT32_MAX;
constexpr size_t kDefaultLimit = size_t{256} << 20;

std::string Counted(const char* one, const char* many, size_t n) {
    return n == 1 ? std::string(one) : StrFormat(many, static_cast<int>(n));
}

// Field texts kept by record id, in one block of bytes.
struct Texts {
    std::vector<uint32_t> ids;
    std::vector<uint32_t> ends;
    std::string bytes;
    void Add(uint32_t id, std::string_view text) {
        ids.push_back(id);
        bytes.append(text);
        ends.push_back(static_cast<uint32_t>(bytes.size()));
    }
    std::string_view At(size_t i) const {
        const uint32_t b = i == 0 ? 0 : ends[i - 1];
        return std::string_view(bytes).substr(b, ends[i] - b);
    }
    size_t Bytes() const { return ids.capacity() * 4 + ends.capacity() * 4 + bytes.capacity(); }
    void Clear() {
        ids = {};
        ends = {};
        bytes = {};
    }
};

Record* Find(std::vector<Record>& list, std::vector<Record>& hidden, const std::vector<int32_t>& where,
             uint32_t id) {
    if (id >= where.size() || where[id] == 0) return nullptr;
    const int32_t w = where[id];
    return w > 0 ? &list[static_cast<size_t>(w - 1)] : &hidden[static_cast<size_t>(-w - 1)];
}

}  // namespace

// ---- access to the table ----

std::vector<Record>& TableHistory::ListOf(Table& t) { return t.records_; }
std::vector<Record>& TableHistory::HiddenOf(Table& t) { return t.hidden_; }
uint32_t TableHistory::IdLimit(const Table& t) { return t.nextId_; }

std::vector<int32_t> TableHistory::Locate(Table& t) {
    std::vector<int32_t> where(IdLimit(t), 0);
    const std::vector<Record>& list = ListOf(t);
    const std::vector<Record>& hidden = HiddenOf(t);
    ParallelSlices(
        list.size(), kRecordsPerThread,
        [&](size_t b, size_t e) {
            for (size_t i = b; i < e; ++i)
                if (list[i].Id() < where.size()) where[list[i].Id()] = static_cast<int32_t>(i + 1);
        },
        kRemovalThreads);
    for (size_t i = 0; i < hidden.size(); ++i)
        if (hidden[i].Id() < where.size()) where[hidden[i].Id()] = -static_cast<int32_t>(i + 1);
    return where;
}

// ---- the kinds of change ----

// Field texts before the change; applying swaps them with the texts now.
class TableHistory::FieldsChange : public Change {
public:
    void Add(uint32_t id, int column, std::string_view old) {
        if (runs_.empty() || runs_.back().second != column) runs_.emplace_back(texts_.ids.size(), column);
        texts_.Add(id, old);
    }
    void Apply(Table& t, bool back, std::vector<uint32_t>& touched) override {
        std::vector<Record>& list = ListOf(t);
        std::vector<Record>& hidden = HiddenOf(t);
        const std::vector<int32_t> where = Locate(t);
        const size_t n = texts_.ids.size();
        std::vector<std::string> now(n);
        std::vector<int> columns(n);
        for (size_t r = 0; r < runs_.size(); ++r) {
            const size_t end = r + 1 < runs_.size() ? runs_[r + 1].first : n;
            for (size_t i = runs_[r].first; i < end; ++i) columns[i] = runs_[r].second;
        }
        auto one = [&](size_t i) {
            Record* rec = Find(list, hidden, where, texts_.ids[i]);
            if (!rec) return;
            const size_t c = static_cast<size_t>(columns[i]);
            now[i].assign(rec->Field(c));
            rec->SetField(c, texts_.At(i));
            touched.push_back(texts_.ids[i]);
        };
        if (back)
            for (size_t i = n; i-- > 0;) one(i);
        else
            for (size_t i = 0; i < n; ++i) one(i);
        Texts next;
        next.ids = std::move(texts_.ids);
        next.ends.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            next.bytes.append(now[i]);
            next.ends.push_back(static_cast<uint32_t>(next.bytes.size()));
        }
        texts_ = std::move(next);
    }
    size_t Bytes() const override { return texts_.Bytes() + runs_.capacity() * sizeof(runs_[0]); }
    std::string Name() const override {
        return Counted(Str(S_STEP_EDIT_FIELD), Str(S_STEP_EDIT_FIELDS), texts_.ids.size());
    }

private:
    Texts texts_;
    std::vector<std::pair<size_t, int>> runs_;  // first entry, column
};

// Records added or removed. While they are out of the table they wait here,
// each with its place and the record it followed.
class TableHistory::RecordsChange : public Change {
public:
    explicit RecordsChange(std::vector<uint32_t> ids) : added_(true), ids_(std::move(ids)) {}
    explicit RecordsChange(RemovedRecords&& removed) : added_(false), out_(std::move(removed)) {}
    void Append(std::vector<uint32_t> ids) { ids_.insert(ids_.end(), ids.begin(), ids.end()); }
    bool added() const { return added_; }
    bool inTable() const { return out_.size() == 0 && !ids_.empty(); }
    void Apply(Table& t, bool /*back*/, std::vector<uint32_t>& touched) override {
        if (!ids_.empty())
            Park(t, touched);
        else
            Restore(t, touched);
    }
    size_t Bytes() const override { return ids_.capacity() * 4 + out_.Bytes(); }
    void ForEachRecord(const std::function<void(Record&)>& f) override {
        for (size_t i = 0; i < out_.size(); ++i) f(out_.records[i]);
    }
    std::string Name() const override {
        const size_t n = ids_.size() + out_.size();
        return added_ ? Counted(Str(S_STEP_ADD_RECORD), Str(S_STEP_ADD_RECORDS), n)
                      : Counted(Str(S_STEP_DELETE_RECORD), Str(S_STEP_DELETE_RECORDS), n);
    }

private:
    // Takes the records of ids_ out of the table, shown or hidden, remembering their places.
    void Park(Table& t, std::vector<uint32_t>& touched) {
        std::vector<uint8_t> mark(IdLimit(t), 0);
        for (uint32_t id : ids_)
            if (id < mark.size()) mark[id] = 1;
        auto pick = [&mark](const Record& r) { return r.Id() < mark.size() && mark[r.Id()] != 0; };
        ListRemoval fromList(ListOf(t), pick);
        ListRemoval fromHidden(HiddenOf(t), pick);
        const size_t shown = fromList.Count();
        out_.Allocate(shown + fromHidden.Count());
        fromList.Run(ListOf(t), &out_, 0);
        fromHidden.Run(HiddenOf(t), &out_, shown);
        if (fromHidden.Count() > 0) {
            out_.hidden.assign(out_.size(), 0);
            std::fill(out_.hidden.begin() + static_cast<std::ptrdiff_t>(shown), out_.hidden.end(),
                      uint8_t{1});
        }
        // What stays in view is the record the first removed one followed.
        for (size_t j = 0; j < shown; ++j)
            if (out_.anchors[j]) {
                touched.push_back(out_.anchors[j]);
                break;
            }
        ids_ = {};
    }
    // Puts the records back where they were: in one merge when the list is still
    // the one they left, else each behind the record it followed, wherever that is
    // now (a record whose neighbour is gone goes to the end).
    void Restore(Table& t, std::vector<uint32_t>& touched) {
        ids_.clear();
        if (!PutBackInPlace(ListOf(t), out_, ids_)) RestoreAnywhere(t);
        touched.insert(touched.end(), ids_.begin(), ids_.end());
        out_.Clear();
    }
    bool HiddenAt(size_t j) const { return !out_.hidden.empty() && out_.hidden[j]; }
    void RestoreAnywhere(Table& t) {
        const uint32_t limit = IdLimit(t);
        const size_t m = out_.size();
        const uint32_t* anchors = out_.anchors.get();
        std::vector<uint32_t> startOf(limit, kNone);
        for (size_t i = m; i-- > 0;)
            if (anchors[i] && anchors[i] < limit) startOf[anchors[i]] = static_cast<uint32_t>(i);
        std::vector<uint8_t> placed(m, 0);
        auto group = [&](std::vector<Record>& to, uint32_t anchor, uint8_t hiddenFlag, size_t from) {
            for (size_t j = from; j < m && anchors[j] == anchor; ++j) {
                if (placed[j] || (anchor == 0 && HiddenAt(j) != (hiddenFlag != 0))) continue;
                placed[j] = 1;
                ids_.push_back(out_.records[j].Id());
                to.push_back(std::move(out_.records[j]));
            }
        };
        auto rebuild = [&](std::vector<Record>& now, uint8_t hiddenFlag) {
            std::vector<Record> out;
            out.reserve(now.size() + m);
            for (size_t j = 0; j < m; ++j)
                if (anchors[j] == 0 && HiddenAt(j) == (hiddenFlag != 0) && !placed[j])
                    group(out, 0, hiddenFlag, j);
            for (Record& r : now) {
                const uint32_t id = r.Id();
                out.push_back(std::move(r));
                if (id < limit && startOf[id] != kNone) group(out, id, hiddenFlag, startOf[id]);
            }
            now.swap(out);
        };
        rebuild(ListOf(t), 0);
        rebuild(HiddenOf(t), 1);
        for (size_t j = 0; j < m; ++j)
            if (!placed[j]) {
                ids_.push_back(out_.records[j].Id());
                ListOf(t).push_back(std::move(out_.records[j]));
            }
    }

    bool added_;
    std::vector<uint32_t> ids_;  // while the records are in the table
    RemovedRecords out_;         // while they are not
};

// The order of some records before (or after) a reordering: applying puts those
// records back into that order in the places they hold now.
class TableHistory::ReorderChange : public Change {
public:
    explicit ReorderChange(std::vector<uint32_t> ids) : ids_(std::move(ids)) {}
    void Apply(Table& t, bool /*back*/, std::vector<uint32_t>& /*touched*/) override {
        if (ids_.size() == ListOf(t).size() && HiddenOf(t).empty() && ReorderWholeList(t)) return;
        const uint32_t limit = IdLimit(t);
        std::vector<uint32_t> rank(limit, kNone);
        for (size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] < limit) rank[ids_[i]] = static_cast<uint32_t>(i);
        std::vector<uint32_t> now;
        now.reserve(ids_.size());
        auto reorder = [&](std::vector<Record>& records) {
            std::vector<uint32_t> slots;
            std::vector<uint32_t> slotOfRank(ids_.size(), kNone);
            for (size_t s = 0; s < records.size(); ++s) {
                const uint32_t id = records[s].Id();
                if (id >= limit || rank[id] == kNone) continue;
                slotOfRank[rank[id]] = static_cast<uint32_t>(slots.size());
                slots.push_back(static_cast<uint32_t>(s));
                now.push_back(id);
            }
            if (slots.size() < 2) return;
            std::vector<Record> taken(slots.size());
            for (size_t k = 0; k < slots.size(); ++k) taken[k] = std::move(records[slots[k]]);
            size_t next = 0;
            for (uint32_t k : slotOfRank)
                if (k != kNone) records[slots[next++]] = std::move(taken[k]);
        };
        reorder(ListOf(t));
        reorder(HiddenOf(t));
        ids_ = std::move(now);
    }
    size_t Bytes() const override { return ids_.capacity() * 4; }
    std::string Name() const override {
        return ids_.size() == 2 ? Str(S_STEP_MOVE_RECORD) : Str(S_STEP_SORT);
    }

private:
    // The usual case of a sort: the step holds every record of the list, and no
    // filter hides any. One permutation of the whole list, over threads, as the
    // sort itself applies its order; false (nothing moved) when an id is missing.
    bool ReorderWholeList(Table& t) {
        std::vector<Record>& list = ListOf(t);
        const size_t n = list.size();
        const uint32_t limit = IdLimit(t);
        std::vector<uint32_t> where(limit, kNone);
        std::vector<uint32_t> now(n);
        ParallelSlices(
            n, kRecordsPerThread,
            [&](size_t b, size_t e) {
                for (size_t i = b; i < e; ++i) {
                    const uint32_t id = list[i].Id();
                    now[i] = id;
                    if (id < limit) where[id] = static_cast<uint32_t>(i);
                }
            },
            kRemovalThreads);
        std::vector<uint32_t> order(n);
        std::atomic<bool> all{true};
        ParallelSlices(
            n, kRecordsPerThread,
            [&](size_t b, size_t e) {
                for (size_t k = b; k < e; ++k) {
                    const uint32_t id = ids_[k];
                    if (id >= limit || where[id] == kNone) {
                        all = false;
                        return;
                    }
                    order[k] = where[id];
                }
            },
            kRemovalThreads);
        if (!all || !ApplyOrder(list, order)) return false;
        ids_ = std::move(now);
        return true;
    }

    std::vector<uint32_t> ids_;
};

// A column added or removed; while it is out of the table its texts wait here.
class TableHistory::ColumnChange : public Change {
public:
    ColumnChange(int index, bool present) : index_(index), present_(present), added_(present) {}
    void Take(const Table& t) {
        column_ = t.ColumnAt(index_);
        position_ = t.ColumnIndexToDisplayPosition(index_);
        texts_.Clear();
        const size_t c = static_cast<size_t>(index_);
        for (const Record& r : t.Records()) texts_.Add(r.Id(), r.Field(c));
        for (const Record& r : t.HiddenRecords()) texts_.Add(r.Id(), r.Field(c));
    }
    void Apply(Table& t, bool /*back*/, std::vector<uint32_t>& /*touched*/) override {
        if (present_) {
            Take(t);
            t.RemoveColumnAt(index_);
        } else {
            t.InsertColumnAt(index_, column_, position_);
            std::vector<Record>& list = ListOf(t);
            std::vector<Record>& hidden = HiddenOf(t);
            const std::vector<int32_t> where = Locate(t);
            for (size_t i = 0; i < texts_.ids.size(); ++i) {
                const std::string_view text = texts_.At(i);
                if (text.empty()) continue;
                if (Record* r = Find(list, hidden, where, texts_.ids[i]))
                    r->SetField(static_cast<size_t>(index_), text);
            }
            texts_.Clear();
        }
        present_ = !present_;
    }
    size_t Bytes() const override { return texts_.Bytes() + column_.name.capacity(); }
    std::string Name() const override { return added_ ? Str(S_STEP_ADD_COLUMN) : Str(S_STEP_REMOVE_COLUMN); }

private:
    int index_;
    bool present_;
    bool added_;
    int position_ = 0;
    Column column_;
    Texts texts_;
};

// A name, width, column order or sort state before the change.
class TableHistory::ValueChange : public Change {
public:
    enum class Kind { Name, Width, Order, Sorting };
    ValueChange(Kind k, int column) : kind_(k), column_(column) {}
    std::string text;
    int number = 0;
    std::vector<int> order;
    SortingState sorting;
    void Apply(Table& t, bool /*back*/, std::vector<uint32_t>& /*touched*/) override {
        switch (kind_) {
            case Kind::Name: {
                std::string now = t.ColumnAt(column_).name;
                t.SetColumnName(column_, text);
                text = std::move(now);
                break;
            }
            case Kind::Width: {
                const int now = t.ColumnAt(column_).width;
                t.SetColumnWidth(column_, number);
                number = now;
                break;
            }
            case Kind::Order: {
                std::vector<int> now = t.ColumnOrder();
                t.SetColumnOrder(order);
                order = std::move(now);
                break;
            }
            case Kind::Sorting: {
                const SortingState now = t.Sorting();
                t.SetSorting(sorting);
                sorting = now;
                break;
            }
        }
    }
    size_t Bytes() const override { return sizeof(*this) + text.capacity() + order.capacity() * 4; }
    std::string Name() const override {
        switch (kind_) {
            case Kind::Name:
                return Str(S_STEP_RENAME_COLUMN);
            case Kind::Width:
                return Str(S_STEP_COLUMN_WIDTH);
            case Kind::Order:
                return Str(S_STEP_MOVE_COLUMN);
            case Kind::Sorting:
                return Str(S_STEP_SORT);
        }
        return {};
    }
    Kind kind() const { return kind_; }
    int column() const { return column_; }

private:
    Kind kind_;
    int column_;
};

// ---- the history ----

TableHistory::TableHistory() = default;
TableHistory::~TableHistory() = default;

size_t TableHistory::Limit() const { return limit_ ? limit_ : std::max(kDefaultLimit, tableBytes_ / 4); }

void TableHistory::BeginStep(std::string_view name) {
    if (depth_++ == 0) {
        open_ = std::make_unique<Step>();
        openFields_ = nullptr;
    }
    // The outermost name tells the whole action ("Replace All" over each "Replace").
    if (!name.empty() && open_->name.empty()) open_->name.assign(name);
}

void TableHistory::EndStep(Table& /*t*/) {
    if (depth_ == 0 || --depth_ > 0) return;
    std::unique_ptr<Step> s = std::move(open_);
    if (s->changes.empty()) return;
    if (s->name.empty()) s->name = s->changes.front()->Name();
    for (const auto& c : s->changes) s->bytes += c->Bytes();
    // A new step ends the way back to the steps undone before it.
    while (steps_.size() > index_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    if (savedIndex_ > static_cast<long>(index_)) savedIndex_ = -1;
    bytes_ += s->bytes;
    steps_.push_back(std::move(*s));
    ++index_;
    Trim();
}

void TableHistory::Trim() {
    // The oldest steps go first; the newest one always stays.
    while (bytes_ > Limit() && steps_.size() > 1 && index_ > 1) {
        bytes_ -= steps_.front().bytes;
        steps_.pop_front();
        --index_;
        savedIndex_ = savedIndex_ > 0 ? savedIndex_ - 1 : -1;
    }
}

TableHistory::Change* TableHistory::Last() const {
    return open_ && !open_->changes.empty() ? open_->changes.back().get() : nullptr;
}

void TableHistory::Add(std::unique_ptr<Change> c) { open_->changes.push_back(std::move(c)); }

void TableHistory::FieldChanging(uint32_t id, int column, std::string_view oldText) {
    // Bulk edits come here once per field: the open step's field change is kept at hand.
    FieldsChange* f = openFields_ && Last() == openFields_ ? openFields_ : nullptr;
    if (!f) {
        auto made = std::make_unique<FieldsChange>();
        f = made.get();
        Add(std::move(made));
        openFields_ = f;
    }
    f->Add(id, column, oldText);
}

void TableHistory::ForEachRecord(const std::function<void(Record&)>& f) {
    for (Step& s : steps_)
        for (auto& c : s.changes) c->ForEachRecord(f);
    if (open_)
        for (auto& c : open_->changes) c->ForEachRecord(f);
}

void TableHistory::RecordsInserted(const std::vector<uint32_t>& ids) {
    auto* r = dynamic_cast<RecordsChange*>(Last());
    if (r && r->added() && r->inTable())
        r->Append(ids);
    else
        Add(std::make_unique<RecordsChange>(ids));
}

void TableHistory::RecordsRemoved(RemovedRecords&& removed) {
    if (removed.size() == 0) return;
    Add(std::make_unique<RecordsChange>(std::move(removed)));
}

void TableHistory::RecordsReordering(std::vector<uint32_t>&& idsBefore) {
    Add(std::make_unique<ReorderChange>(std::move(idsBefore)));
}

void TableHistory::ColumnInserted(int columnIndex, int /*displayPosition*/) {
    Add(std::make_unique<ColumnChange>(columnIndex, true));
}

void TableHistory::ColumnRemoving(const Table& t, int columnIndex) {
    auto c = std::make_unique<ColumnChange>(columnIndex, false);
    c->Take(t);
    Add(std::move(c));
}

void TableHistory::ColumnNameChanging(int columnIndex, std::string_view oldName) {
    auto c = std::make_unique<ValueChange>(ValueChange::Kind::Name, columnIndex);
    c->text.assign(oldName);
    Add(std::move(c));
}

void TableHistory::ColumnWidthChanging(int columnIndex, int oldWidth) {
    // Many width changes of one column in a step keep the first old width.
    if (auto* v = dynamic_cast<ValueChange*>(Last());
        v && v->kind() == ValueChange::Kind::Width && v->column() == columnIndex)
        return;
    auto c = std::make_unique<ValueChange>(ValueChange::Kind::Width, columnIndex);
    c->number = oldWidth;
    Add(std::move(c));
}

void TableHistory::ColumnOrderChanging(const std::vector<int>& oldOrder) {
    auto c = std::make_unique<ValueChange>(ValueChange::Kind::Order, -1);
    c->order = oldOrder;
    Add(std::move(c));
}

void TableHistory::SortingChanging(const SortingState& old) {
    auto c = std::make_unique<ValueChange>(ValueChange::Kind::Sorting, -1);
    c->sorting = old;
    Add(std::move(c));
}

std::string TableHistory::UndoName() const { return CanUndo() ? steps_[index_ - 1].name : std::string(); }
std::string TableHistory::RedoName() const { return CanRedo() ? steps_[index_].name : std::string(); }

std::vector<uint32_t> TableHistory::Apply(Table& t, Step& s, bool back) {
    std::vector<uint32_t> touched;
    ++applying_;
    const size_t before = s.bytes;
    s.bytes = 0;
    if (back)
        for (size_t i = s.changes.size(); i-- > 0;) s.changes[i]->Apply(t, true, touched);
    else
        for (auto& c : s.changes) c->Apply(t, false, touched);
    for (const auto& c : s.changes) s.bytes += c->Bytes();
    bytes_ = bytes_ - before + s.bytes;
    --applying_;
    return touched;
}

std::vector<uint32_t> TableHistory::Undo(Table& t) {
    if (!CanUndo()) return {};
    --index_;
    return Apply(t, steps_[index_], true);
}

std::vector<uint32_t> TableHistory::Redo(Table& t) {
    if (!CanRedo()) return {};
    std::vector<uint32_t> touched = Apply(t, steps_[index_], false);
    ++index_;
    return touched;
}

void TableHistory::Clear() {
    steps_.clear();
    index_ = 0;
    savedIndex_ = 0;
    bytes_ = 0;
    open_.reset();
    openFields_ = nullptr;
    depth_ = 0;
}

}  // namespace mirelo
