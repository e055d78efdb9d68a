#include "gui/view/CMirelo01View.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include "engine/app/CommandIds.h"
#include "engine/app/CommandRules.h"
#include "engine/base/Strings.h"
#include "engine/edit/ColumnWidths.h"
#include "engine/edit/DoubleClickAction.h"
#include "engine/sort/SortCommands.h"
#include "gui/base/CommandTable.h"
#include "gui/base/GuiContext.h"
#include "gui/base/WaitCursor.h"
#include "gui/view/CellDelegate.h"
#include "gui/view/TableHeader.h"
#include "gui/view/ViewMenus.h"

using namespace mirelo;

CMirelo01View::CMirelo01View(GuiContext& context, Table& table, QWidget* parent)
    : QTableView(parent), context_(context), table_(table), state_(table) {
    model_ = new TableModel(table_, this);
    encodingName_ = DocumentEncoding();
    model_->SetCodec(TextCodec::FromName(encodingName_));
    header_ = new TableHeader(table_, this);
    setHorizontalHeader(header_);
    // Rows are all of one height, set before the rows exist: changing the height of
    // existing rows costs one signal per row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->hide();
    ApplyFont();
    setModel(model_);
    setItemDelegate(new CellDelegate(*model_, this));

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setSortingEnabled(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setTextElideMode(Qt::ElideNone);
    // One step of the scroll bar is one row: no per-row geometry is ever computed.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setStretchLastSection(false);
    header_->setMinimumSectionSize(0);
    header_->setToolTip(QString::fromUtf8(Str(S_CLICK_TO_SORT)));
    header_->viewport()->installEventFilter(this);

    connect(model_, &TableModel::modelWasReset, this, &CMirelo01View::OnModelReset);
    connect(model_, &TableModel::columnsChanged, this, &CMirelo01View::ApplyColumnsFromTable);
    connect(model_, &TableModel::sortStateChanged, header_->viewport(), qOverload<>(&QWidget::update));
    connect(model_, &TableModel::engineSelectionChanged, this, &CMirelo01View::OnEngineSelectionChanged);
    connect(model_, &TableModel::showRowRequested, this, &CMirelo01View::OnShowRow);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMirelo01View::OnQtSelectionChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex&) { OnQtCurrentChanged(cur); });
    connect(header_, &QHeaderView::sectionMoved, this, [this] { OnSectionMoved(); });
    connect(header_, &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) { OnSectionResized(logical, newSize); });
    connect(header_, &QHeaderView::sectionClicked, this, &CMirelo01View::OnSectionClicked);
    // A double click on a divider fits the column to all its records, not to the rows
    // the stock fit samples.
    disconnect(header_, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(header_, &QHeaderView::sectionHandleDoubleClicked, this, &CMirelo01View::FitColumnFromHeader);
    // Scrolling closes an open in-place editor first.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { CloseEditor(); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this] { CloseEditor(); });
    // The record bar lies on Qt's vertical bar, in its place, while the model shows a window.
    recordBar_ = new QScrollBar(Qt::Vertical, verticalScrollBar()->parentWidget());
    recordBar_->hide();
    verticalScrollBar()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnRowBarMoved(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { UpdateRecordBar(); });
    connect(recordBar_, &QScrollBar::valueChanged, this, &CMirelo01View::OnRecordBarMoved);
    connect(recordBar_, &QScrollBar::actionTriggered, this, [this] { CloseEditor(); });
    connect(model_, &TableModel::windowMoved, this, &CMirelo01View::AfterWindowMoved);
    connect(model_, &TableModel::windowReset, this, &CMirelo01View::OnModelReset);
    ApplyColumnsFromTable();
    UpdateRecordBar();
}

CMirelo01View::~CMirelo01View() {
    // The watched children go after this object's members: they must not call back.
    for (QWidget* w : std::as_const(watched_)) {
        w->removeEventFilter(this);
        disconnect(w, nullptr, this, nullptr);
    }
    watched_.clear();
}

namespace {

// The header keeps its sections in its own height and leaves `bottom` pixels free
// under them (its viewport margins are only open to its own class tree).
struct HeaderMargins : QHeaderView {
    static void SetBottom(QHeaderView* h, int bottom) {
        void (QAbstractScrollArea::*set)(int, int, int, int) = &HeaderMargins::setViewportMargins;
        (h->*set)(0, 0, 0, bottom);
    }
};

}  // namespace

void CMirelo01View::SetHeaderRow(QWidget* row, int height) {
    headerRow_ = row;
    headerRowHeight_ = row ? height : 0;
    HeaderMargins::SetBottom(header_, headerRowHeight_);
    if (!row) header_->setMinimumHeight(0);
    updateGeometries();
}

void CMirelo01View::updateGeometries() {
    // The header is laid out with the strip's height added, so the cells and the
    // scroll ranges start below both; the strip lies over its free bottom part.
    const bool strip = headerRow_ && !header_->isHidden();
    // Calls made from inside this one (header resizes) leave the placing to it.
    if (!strip || placingRow_) {
        QTableView::updateGeometries();
        return;
    }
    placingRow_ = true;
    const int wanted = header_->sizeHint().height() + headerRowHeight_;
    if (header_->minimumHeight() != wanted) header_->setMinimumHeight(wanted);
    QTableView::updateGeometries();
    const QRect g = header_->geometry();
    headerRow_->setGeometry(g.x(), g.bottom() + 1 - headerRowHeight_, g.width(), headerRowHeight_);
    headerRow_->raise();
    placingRow_ = false;
}

// ---- font, layout, bulk changes ----

void CMirelo01View::ApplyFont() {
    setFont(context_.TableFont());
    OnFontChanged();
}

void CMirelo01View::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) OnFontChanged();
}

void CMirelo01View::paintEvent(QPaintEvent* e) {
    // The encoding is a preference that may change under a running view.
    QString enc = DocumentEncoding();
    if (enc != encodingName_) {
        encodingName_ = enc;
        model_->SetCodec(TextCodec::FromName(enc));
        OnFontChanged();
    }
    QTableView::paintEvent(e);
}

void CMirelo01View::OnFontChanged() {
    QFont f = font();
    header_->setFont(f);
    model_->SetFont(f);
    QFontMetrics fm(f);
    int rowHeight = fm.height() + 6;
    // First the window (a reset when it is taken up or let go), so the header never
    // holds more rows than fit in its pixel range.
    const bool windowReset = model_->SetRowHeight(rowHeight);
    if (verticalHeader()->defaultSectionSize() != rowHeight) {
        // One resize signal per row would cost seconds on large tables: the view
        // takes the new height in one step instead.
        {
            QSignalBlocker quiet(verticalHeader());
            verticalHeader()->setDefaultSectionSize(rowHeight);
        }
        updateGeometries();
        viewport()->update();
    }
    // The reset showed the focused record with the old height: again with the new one.
    if (windowReset && model_->rowCount() > 0) OnShowRow(table_.FocusedIndex(), 0);
    TextCodec codec = model_->codec();
    table_.textWidth = [fm, codec](std::string_view text) {
        return fm.horizontalAdvance(codec.Decode(text));
    };
}

QString CMirelo01View::DocumentEncoding() const {
    // The file's own encoding when it decided it (a byte order mark, or bytes that
    // are not in the preferred encoding; also for a table made of its records); else
    // the preference, which may change.
    if (table_.origin.encodingFromFile) return QString::fromStdString(table_.fileFormat.encoding);
    return context_.TextEncoding();
}

TextCodec CMirelo01View::Codec() const {
    const QString enc = DocumentEncoding();
    return enc == encodingName_ ? model_->codec() : TextCodec::FromName(enc);
}

void CMirelo01View::RefreshTable() {
    encodingName_ = DocumentEncoding();
    model_->SetCodec(TextCodec::FromName(encodingName_));
    table_.DeselectAll();
    table_.SelectAndShow(0, 0);
    ScrollToTopRecord(0);
    ApplyFont();
    table_.SelectAndShow(0, 0);
    SyncSelectionFromEngine();
    ScrollToTopRecord(0);
    viewport()->update();
    header_->viewport()->update();
}

void CMirelo01View::BeginBulk() { model_->BeginBulk(); }

void CMirelo01View::EndBulk() { model_->EndBulk(); }

void CMirelo01View::OnModelReset() {
    ApplyColumnsFromTable();
    SyncSelectionFromEngine();
    UpdateRecordBar();
    int f = table_.FocusedIndex();
    if (f >= 0) OnShowRow(f, 0);
}

void CMirelo01View::ApplyColumnsFromTable() {
    if (headerSync_) return;
    headerSync_ = true;
    const std::vector<int>& order = table_.ColumnOrder();
    int n = qMin(header_->count(), static_cast<int>(order.size()));
    for (int p = 0; p < n; ++p) {
        int v = header_->visualIndex(order[static_cast<size_t>(p)]);
        if (v != p && v >= 0) header_->moveSection(v, p);
    }
    for (int c = 0; c < qMin(header_->count(), table_.ColumnCount()); ++c) {
        int w = table_.ColumnAt(c).width;
        if (w >= 0 && header_->sectionSize(c) != w) header_->resizeSection(c, w);
    }
    headerSync_ = false;
    header_->viewport()->update();
}

void CMirelo01View::OnSectionMoved() {
    if (headerSync_) return;
    std::vector<int> order(static_cast<size_t>(header_->count()));
    for (int v = 0; v < header_->count(); ++v) order[static_cast<size_t>(v)] = header_->logicalIndex(v);
    headerSync_ = true;
    table_.ReorderColumnsInView(order);
    headerSync_ = false;
    context_.UpdateCommands();  // Undo now names the move
}

void CMirelo01View::OnSectionResized(int logical, int newSize) {
    if (headerSync_) return;
    headerSync_ = true;
    table_.ResizeColumnInView(logical, newSize);
    headerSync_ = false;
}

void CMirelo01View::FitColumnFromHeader(int logical) {
    if (logical < 0 || logical >= table_.ColumnCount()) return;
    CloseEditor();
    // "Column width: Data" on that column, but never narrower than its name: one
    // step to undo.
    Table::Step step(table_);
    const int row = table_.LastClickRow(), column = table_.LastClickColumn();
    table_.SetLastClick(-2, logical);
    HandleCommand(ID_COLUMN_WIDTH_DATA);
    table_.SetLastClick(row, column);
    const int name = NameWidth(table_, logical, {});
    if (table_.ColumnAt(logical).width < name) table_.SetColumnWidth(logical, name);
}

void CMirelo01View::OnSectionClicked(int logical) {
    CloseEditor();
    if (headerClick_) {
        headerClick_(logical);
    } else {
        Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
        RunSort([&] { HeaderClick(table_, logical, mods & Qt::ControlModifier, mods & Qt::ShiftModifier); });
    }
    emit headerClicked(logical);
}

void CMirelo01View::RunSort(const std::function<void()>& sort) {
    {
        WaitCursor wait;
        sort();
    }
    header_->viewport()->update();
    context_.UpdateCommands();
}

// ---- selection mirroring ----

void CMirelo01View::OnQtSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (syncing_) return;
    model_->SetSelectionEcho(true);
    const int n = table_.RecordCount();
    for (const QItemSelectionRange& r : deselected)
        for (int i = model_->RecordOf(r.top()); i <= model_->RecordOf(r.bottom()) && i < n; ++i)
            table_.SetSelected(i, false);
    for (const QItemSelectionRange& r : selected)
        for (int i = model_->RecordOf(r.top()); i <= model_->RecordOf(r.bottom()) && i < n; ++i)
            table_.SetSelected(i, true);
    model_->SetSelectionEcho(false);
    context_.UpdateCommands();
}

void CMirelo01View::OnQtCurrentChanged(const QModelIndex& current) {
    if (syncing_) return;
    model_->SetSelectionEcho(true);
    table_.SetFocus(model_->RecordOf(current));
    model_->SetSelectionEcho(false);
}

void CMirelo01View::focusInEvent(QFocusEvent* e) {
    // Qt makes the first row current when the view takes the focus without a current
    // cell (after the list was rebuilt): the table's focused record is put there first,
    // or the first row would become the table's focus.
    const int f = table_.FocusedIndex();
    if (syncPending_ || (!currentIndex().isValid() && f >= 0 && f < table_.RecordCount()))
        SyncSelectionFromEngine();
    QTableView::focusInEvent(e);
}

void CMirelo01View::OnEngineSelectionChanged() {
    if (syncPending_) return;
    syncPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (syncPending_) SyncSelectionFromEngine();
        },
        Qt::QueuedConnection);
}

void CMirelo01View::SyncSelectionFromEngine() {
    syncPending_ = false;
    if (model_->InBulk()) return;
    syncing_ = true;
    QItemSelection sel;
    // Only the records in the model's window have rows.
    const int base = model_->WindowBase();
    const int end = base + model_->rowCount();
    int cols = model_->columnCount();
    // The selection as runs of rows. Qt's selection model slows down with the square
    // of its ranges, so a scattered selection (every other row after a search) stays
    // in the table alone: the cells are painted from the table's flags anyway.
    std::vector<std::pair<int, int>> runs;
    bool scattered = false;
    int found = 0;
    const int want = table_.SelectedCount();
    if (cols > 0 && want > 0) {
        const std::vector<Record>& recs = table_.Records();
        for (int i = base; i < end && found < want;) {
            if (!recs[static_cast<size_t>(i)].Selected()) {
                ++i;
                continue;
            }
            int j = i;
            while (j + 1 < end && recs[static_cast<size_t>(j + 1)].Selected()) ++j;
            if (runs.size() >= kMaxMirroredRuns) {
                scattered = true;
                break;
            }
            runs.emplace_back(i - base, j - base);
            found += j - i + 1;
            i = j + 1;
        }
    }
    // Records selected outside the window are not in Qt's selection either, so Qt's
    // gestures are carried out on the table as for a scattered selection.
    detached_ = scattered || (model_->Windowed() && found < want);
    if (!scattered)
        for (const auto& [a, b] : runs)
            sel.append(QItemSelectionRange(model_->index(a, 0), model_->index(b, cols - 1)));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    const int f = model_->RowOf(table_.FocusedIndex());
    if (f >= 0 && cols > 0) {
        int c = currentIndex().isValid() ? currentIndex().column() : LeftColumn();
        selectionModel()->setCurrentIndex(model_->index(f, c < 0 ? 0 : c), QItemSelectionModel::NoUpdate);
    } else {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;
    viewport()->update();
    context_.UpdateCommands();
}

QItemSelectionModel::SelectionFlags CMirelo01View::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    QItemSelectionModel::SelectionFlags cmd = QTableView::selectionCommand(index, event);
    // Qt asks from a const function; the answer may first change the table's selection.
    return const_cast<CMirelo01View*>(this)->AdjustSelectionCommand(index, event, cmd);
}

QItemSelectionModel::SelectionFlags CMirelo01View::AdjustSelectionCommand(
    const QModelIndex& index, const QEvent* event, QItemSelectionModel::SelectionFlags cmd) {
    using SM = QItemSelectionModel;
    if (!index.isValid() || !event || syncing_) return cmd;
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool key = type == QEvent::KeyPress;
    const Qt::KeyboardModifiers mods =
        (press || key) ? static_cast<const QInputEvent*>(event)->modifiers() : Qt::KeyboardModifiers();
    const int row = model_->RecordOf(index);
    if (row >= table_.RecordCount()) return cmd;
    auto changeTable = [this](const std::function<void()>& change) {
        model_->SetSelectionEcho(true);
        change();
        model_->SetSelectionEcho(false);
    };
    // A right click on a selected row keeps the selection.
    if (press && static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton)
        return table_.IsSelected(row) ? SM::NoUpdate : cmd;
    // Shift: the rows from the selection mark to here (Ctrl keeps the others).
    if ((press || key) && (mods & Qt::ShiftModifier) && (cmd & (SM::Select | SM::Deselect))) {
        int mark = table_.SelectionMark();
        if (mark < 0 || mark >= table_.RecordCount()) mark = row;
        changeTable([&] {
            if (!(mods & Qt::ControlModifier)) table_.DeselectAll();
            for (int r = qMin(mark, row); r <= qMax(mark, row); ++r) table_.SetSelected(r, true);
        });
        SyncSelectionFromEngine();
        return SM::NoUpdate;
    }
    if (!detached_) return cmd;
    // Qt does not hold the scattered selection: carry the gesture out on the table.
    if (cmd & SM::Clear) {
        changeTable([this] { table_.DeselectAll(); });
        detached_ = false;
        viewport()->update();
        return cmd;
    }
    if ((cmd & SM::Toggle) && (press || key)) {
        changeTable([&] { table_.SetSelected(row, !table_.IsSelected(row)); });
        viewport()->update();
        context_.UpdateCommands();
    }
    return SM::NoUpdate;
}

int CMirelo01View::LeftColumn() const {
    int c = columnAt(0);
    if (c < 0 && header_->count() > 0) c = header_->logicalIndex(0);
    return c;
}

void CMirelo01View::OnShowRow(int index, int scroll) {
    if (index < 0 || index >= table_.RecordCount() || model_->rowCount() == 0) return;
    int top = TopRecord();
    int bottomRow = rowAt(viewport()->height() - 1);
    int bottom = RecordAtRow(bottomRow < 0 ? model_->rowCount() - 1 : bottomRow);
    bool wasVisible = top >= 0 && index >= top && index <= bottom;
    int c = LeftColumn();
    if (c < 0) return;
    scrollTo(RecordIndex(index, c), QAbstractItemView::EnsureVisible);
    if (scroll != 0 && !wasVisible) ScrollToTopRecord(((scroll & 0x8000) && index > 0) ? index - 1 : index);
}

void CMirelo01View::NoteMark(Qt::KeyboardModifiers mods) {
    if (mods & Qt::ShiftModifier) return;
    QModelIndex cur = currentIndex();
    if (cur.isValid()) table_.SetSelectionMark(model_->RecordOf(cur));
}

// ---- the window of records ----

QModelIndex CMirelo01View::RecordIndex(int record, int column) {
    if (record < 0 || record >= table_.RecordCount()) return {};
    KeepInWindow(record, record);
    return model_->IndexOf(record, column);
}

void CMirelo01View::ScrollToTopRecord(int record) {
    QScrollBar* rows = verticalScrollBar();
    KeepInWindow(record, record + rows->pageStep());
    rows->setValue(record - model_->WindowBase());
}

QScrollBar* CMirelo01View::RecordScrollBar() const {
    return model_->Windowed() ? recordBar_ : verticalScrollBar();
}

void CMirelo01View::PlaceRecordBar() {
    if (!recordBar_) return;
    const QScrollBar* rows = verticalScrollBar();
    const bool shown = model_->Windowed() && !rows->isHidden();
    if (shown) {
        recordBar_->setGeometry(rows->geometry());
        recordBar_->raise();
    }
    if (recordBar_->isHidden() == shown) recordBar_->setVisible(shown);
}

void CMirelo01View::UpdateRecordBar() {
    if (!recordBar_) return;
    if (model_->Windowed()) {
        // The window's rows and the records beyond them, with the window's place added.
        const QScrollBar* rows = verticalScrollBar();
        barSync_ = true;
        recordBar_->setRange(0, rows->maximum() + table_.RecordCount() - model_->rowCount());
        recordBar_->setSingleStep(rows->singleStep());
        recordBar_->setPageStep(rows->pageStep());
        recordBar_->setValue(model_->WindowBase() + rows->value());
        barSync_ = false;
    }
    PlaceRecordBar();
}

void CMirelo01View::OnRowBarMoved() {
    if (!model_->Windowed()) return;
    UpdateRecordBar();
    // Moved from inside Qt's own key, wheel or scroll handling, which still holds rows of
    // the window: the window follows once that is done.
    if (recenterPending_) return;
    recenterPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { RecenterWindow(); }, Qt::QueuedConnection);
}

void CMirelo01View::OnRecordBarMoved(int top) {
    if (barSync_) return;
    ScrollToTopRecord(top);
}

// Where the window should start for the records first..last: -1 while they are well
// inside it (a quarter of it from either end that is not the table's), else so that
// they are in its middle.
int CMirelo01View::WindowBaseFor(int first, int last) const {
    if (!model_->Windowed() || model_->InBulk()) return -1;
    const int n = table_.RecordCount(), rows = model_->rowCount(), base = model_->WindowBase();
    first = qBound(0, first, n - 1);
    last = qBound(first, last, n - 1);
    const int margin = rows / 4;
    const int low = base == 0 ? 0 : base + margin;
    const int high = base + rows >= n ? n - 1 : base + rows - 1 - margin;
    if (first >= low && last <= high) return -1;
    return qBound(0, first + (last - first) / 2 - rows / 2, n - rows);
}

// The same records stay at the top of the view when the window moves.
bool CMirelo01View::KeepInWindow(int first, int last) {
    const int newBase = WindowBaseFor(first, last);
    if (newBase < 0 || newBase == model_->WindowBase()) return false;
    // An open editor stands on a row that is about to show another record.
    CommitEditor();
    QScrollBar* bar = verticalScrollBar();
    const int top = model_->WindowBase() + bar->value();
    if (!model_->MoveWindow(newBase)) return false;
    bar->setValue(top - model_->WindowBase());
    AfterWindowMoved();
    return true;
}

void CMirelo01View::AfterWindowMoved() {
    // Qt's selection and current cell are rows: written again for the records now in them,
    // without Qt scrolling to its new current cell (the view stays where it was).
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    SyncSelectionFromEngine();
    setAutoScroll(autoScroll);
    UpdateRecordBar();
}

void CMirelo01View::RecenterWindow() {
    recenterPending_ = false;
    const int top = model_->WindowBase() + verticalScrollBar()->value();
    const int last = top + verticalScrollBar()->pageStep();
    if (WindowBaseFor(top, last) < 0) return;
    // Not under a drag, a click or an open editor: they hold a row of the window.
    if (state() != QAbstractItemView::NoState || QApplication::mouseButtons() != Qt::NoButton) {
        recenterPending_ = true;
        QTimer::singleShot(100, this, [this] { RecenterWindow(); });
        return;
    }
    KeepInWindow(top, last);
}

QModelIndex CMirelo01View::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (!model_->Windowed()) return QTableView::moveCursor(action, modifiers);
    // Qt moves from its current cell, which has to be in the window (the first record
    // when there is none, as Qt would take row 0).
    const int f = table_.FocusedIndex();
    KeepInWindow(qMax(0, f), qMax(0, f));
    QModelIndex to = QTableView::moveCursor(action, modifiers);
    if ((modifiers & Qt::ControlModifier) && (action == MoveEnd || action == MoveHome)) {
        // Qt goes to the window's first or last row: the table's is wanted.
        const int record = action == MoveEnd ? table_.RecordCount() - 1 : 0;
        const int column = to.isValid() ? to.column() : LeftColumn();
        to = RecordIndex(record, column);
    }
    return to;
}

// ---- commands ----

void CMirelo01View::Request(int id) {
    if (!context_.CommandEnabled(id)) return;
    if (!HandleCommand(id)) emit commandRequested(id);
}

void CMirelo01View::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { Request(id); }, Qt::QueuedConnection);
}

bool CMirelo01View::HandleCommand(int id) {
    if (!EditorOwnCommand(id)) CommitEditor();
    return context_.Commands().RunOnView(id, *this);
}

bool CMirelo01View::EditorOwnCommand(int id) {
    // Copy and paste act on the open editor's text (and Paste Column does nothing there).
    switch (id) {
        case ID_EDIT_COPY:
        case ID_COPY_AS_TEXT:
        case ID_COPY_COLUMN:
        case ID_EDIT_PASTE:
        case ID_PASTE_FROM_TEXT:
        case ID_PASTE_COLUMN:
            return true;
        default:
            return false;
    }
}

bool CMirelo01View::EditCurrentCell(const QString& typed, bool replace) {
    const QModelIndex cur = currentIndex();
    const int record = model_->RecordOf(cur);
    if (!table_.TableReady() || EditorOpen() || record < 0 || record >= table_.RecordCount()) return false;
    table_.SetLastClick(record, cur.column());
    HandleCommand(ID_EDIT_FIELD_ON_SITE);
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!EditorOpen() || !edit) return false;
    if (replace) {
        edit->setText(QString());
        edit->insert(typed);  // typed, so the smart edit's completion may follow
    } else {
        edit->deselect();
        edit->end(false);
    }
    return true;
}

void CMirelo01View::CommitEditor() {
    if (state() != QAbstractItemView::EditingState) return;
    // The typed text goes into the record the editor was opened on, before a command
    // moves, removes or reorders records or columns under it.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    if (state() == QAbstractItemView::EditingState) CloseEditor();
}

bool CMirelo01View::Handles(int id) const { return context_.Commands().HasViewAction(id); }

// The frame's actions bind the keys of the command table and normally take them first;
// a key that reaches the view all the same (a view without a frame) asks for the same
// command through the same table.
int CMirelo01View::KeyCommand(const QKeyEvent* e) const {
    Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    QKeySequence pressed(QKeyCombination(mods, static_cast<Qt::Key>(e->key())));
    for (const Command& c : context_.Commands().Entries()) {
        if (!c.keys) continue;
        for (const QKeySequence& k : QKeySequence::listFromString(QString::fromLatin1(c.keys)))
            if (k == pressed) return c.id;
    }
    return 0;
}

void AddViewCommands(CommandTable& t) {
    t.AddView({ID_EDIT_SELECT_ALL, "Select All\tCtrl+A", "Ctrl+A", nullptr, "Select every record"},
              [](CMirelo01View& v) {
                  Table& table = v.table();
                  if (table.RecordCount() == 0) return;
                  table.SelectAll();
                  v.SyncSelectionFromEngine();
              });
}

// ---- keyboard ----

void CMirelo01View::keyPressEvent(QKeyEvent* e) {
    // Keys a child left unhandled (a filter edit under the header) are not the
    // table's: Enter there must not open the record dialog.
    if (keyFromChild_) {
        keyFromChild_ = false;
        e->ignore();
        return;
    }
    if (int acc = KeyCommand(e)) {
        Request(acc);
        e->accept();
        return;
    }
    Qt::KeyboardModifiers mods = e->modifiers();
    bool ctrl = mods & Qt::ControlModifier;
    bool shift = mods & Qt::ShiftModifier;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (table_.RecordCount() > 0) Request(ID_EDIT_RECORD);
            break;
        case Qt::Key_Insert:
            if (table_.TableReady() && !shift && !ctrl) Request(ID_NEW_RECORD);
            break;
        case Qt::Key_Delete:
            if (table_.RecordCount() > 0) Request(ID_DELETE_RECORD);
            break;
        case Qt::Key_F10:
            if (mods == Qt::ShiftModifier) {
                ShowFocusedCellMenu();
                e->accept();
                return;
            }
            break;
        case Qt::Key_F5:
            viewport()->update();
            header_->viewport()->update();
            break;
        case Qt::Key_F2:
            if (mods == Qt::NoModifier && EditCurrentCell(QString(), false)) {
                e->accept();
                return;
            }
            break;
        default:
            // Typing on a cell edits it, starting with the typed character (keys without a
            // meaning of their own in the table: printable text, no Ctrl or Alt, no blank).
            if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                !e->text().isEmpty() && e->text().at(0).isPrint() && !e->text().at(0).isSpace() &&
                EditCurrentCell(e->text(), true)) {
                e->accept();
                return;
            }
            break;
    }
    QTableView::keyPressEvent(e);
    switch (e->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (ctrl) {
                // The default moved only the focus: the selection follows it.
                int f = table_.FocusedIndex();
                table_.DeselectAll();
                if (f >= 0) table_.SelectAndShow(f, 0);
                SyncSelectionFromEngine();
            }
            break;
        default:
            break;
    }
    NoteMark(mods);
}

// ---- mouse ----

void CMirelo01View::CloseEditor() {
    if (state() == QAbstractItemView::EditingState) setFocus(Qt::OtherFocusReason);
}

void CMirelo01View::mousePressEvent(QMouseEvent* e) {
    QModelIndex idx = indexAt(e->position().toPoint());
    if (!idx.isValid()) {
        // Empty space: the selection and the focus stay as they are.
        if (e->button() == Qt::LeftButton) CloseEditor();
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
    NoteMark(e->modifiers());
}

void CMirelo01View::mouseDoubleClickEvent(QMouseEvent* e) {
    QModelIndex idx = indexAt(e->position().toPoint());
    if (!idx.isValid() || e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    const int record = model_->RecordOf(idx);
    table_.SetLastClick(record, idx.column());
    switch (DoubleClickAction(record, idx.column(), e->modifiers() & Qt::AltModifier, context_.SubEdit(),
                              context_.SubEdit2())) {
        case CellAction::EditRecord:
            Request(ID_EDIT_RECORD);
            break;
        case CellAction::EditOnSite:
            Request(ID_EDIT_FIELD_ON_SITE);
            break;
        case CellAction::EditInWindow:
            Request(ID_EDIT_FIELD_IN_WINDOW);
            break;
        case CellAction::EditInList:
            Request(ID_EDIT_FIELD_IN_LIST);
            break;
        case CellAction::RunScript:
            Request(ID_EXECUTE_SCRIPT);
            break;
        case CellAction::None:
            break;
    }
    e->accept();
}

void CMirelo01View::wheelEvent(QWheelEvent* e) {
    CloseEditor();
    QTableView::wheelEvent(e);
}

// ---- context menus ----

bool CMirelo01View::PrepareContextMenu(const QPoint& globalPos, bool keyboard, bool ctrl) {
    sortMenuCtrl = ctrl;
    int row = -1, column = -1;
    bool inHeader = false;
    if (!keyboard) {
        QPoint hp = header_->mapFromGlobal(globalPos);
        inHeader = header_->isVisible() && header_->rect().contains(hp);
        if (inHeader) {
            column = header_->logicalIndexAt(hp.x());
        } else {
            QPoint vp = viewport()->mapFromGlobal(globalPos);
            if (viewport()->rect().contains(vp)) {
                row = RecordAtRow(rowAt(vp.y()));
                column = columnAt(vp.x());
            }
        }
    }
    bool columnMenu = inHeader || row < 0 || column < 0;
    table_.SetLastClick(columnMenu ? -2 : row, column);
    return columnMenu;
}

void CMirelo01View::ShowContextMenu(const QPoint& globalPos, bool keyboard, bool ctrl) {
    CloseEditor();
    bool columnMenu = PrepareContextMenu(globalPos, keyboard, ctrl);
    QMenu* menu = columnMenu ? ViewMenus::BuildColumnMenu(this) : ViewMenus::BuildCellMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    EnableMenu(menu);
    emit contextMenuAboutToShow(menu);
    QPoint at = keyboard ? viewport()->mapToGlobal(QPoint(0, 0)) : globalPos;
    QAction* chosen = menu->exec(at);
    int id = chosen && chosen->data().isValid() ? chosen->data().toInt() : 0;
    delete menu;
    if (id) Request(id);
}

// Shift+F10: the cell menu of the focused cell, as a right click on it would open it
// (the context-menu key keeps the column menu).
void CMirelo01View::ShowFocusedCellMenu() {
    const QModelIndex cur = currentIndex();
    const int row = cur.isValid() ? model_->RecordOf(cur) : table_.FocusedIndex();
    const int column = cur.isValid() ? cur.column() : LeftColumn();
    if (row < 0 || column < 0 || row >= table_.RecordCount() || model_->rowCount() == 0) {
        ShowContextMenu(QPoint(-1, -1), true, false);
        return;
    }
    const QModelIndex cell = RecordIndex(row, column);
    scrollTo(cell);
    ShowContextMenu(viewport()->mapToGlobal(visualRect(cell).center()), false, false);
}

void CMirelo01View::childEvent(QChildEvent* e) {
    QTableView::childEvent(e);
    if (e->added() && e->child()->isWidgetType()) WatchChild(static_cast<QWidget*>(e->child()));
}

// Widgets that other parts place on the view (the filter bar and its edits) pass
// their key presses up to it; the view notes them so it does not act on them.
void CMirelo01View::WatchChild(QWidget* w) {
    if (w == viewport() || watched_.contains(w)) return;
    watched_.insert(w);
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, [this, w] { watched_.remove(w); });
    for (QObject* c : w->children())
        if (c->isWidgetType()) WatchChild(static_cast<QWidget*>(c));
}

bool CMirelo01View::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched_.contains(static_cast<QWidget*>(watched))) {
        keyFromChild_ = true;
        // Cleared once this key is done, whoever took it.
        QMetaObject::invokeMethod(
            this, [this] { keyFromChild_ = false; }, Qt::QueuedConnection);
    } else if (e->type() == QEvent::ChildAdded && watched_.contains(static_cast<QWidget*>(watched))) {
        QObject* c = static_cast<QChildEvent*>(e)->child();
        if (c->isWidgetType()) WatchChild(static_cast<QWidget*>(c));
    }
    if (recordBar_ && watched == verticalScrollBar()) {
        const QEvent::Type t = e->type();
        if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide)
            PlaceRecordBar();
    }
    if (header_ && watched == header_->viewport() && e->type() == QEvent::ContextMenu) {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        ShowContextMenu(ce->globalPos(), false, ce->modifiers() & Qt::ControlModifier);
        return true;
    }
    return QTableView::eventFilter(watched, e);
}

void CMirelo01View::EnableMenu(QMenu* menu) {
    TableCommandState ts = CollectTableState(table_, EditorOpen(), false);
    FrameCommandState fs;
    fs.documentCount = 1;
    fs.activeDocument = 0;
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    fs.clipboardHasText = mime && mime->hasText();
    for (QAction* a : ViewMenus::CommandActions(menu)) {
        int id = a->data().toInt();
        CommandState st = EvaluateCommand(id, &ts, fs);
        a->setEnabled(st.enabled && Handles(id));
        a->setCheckable(st.checkable);
        if (st.checkable) a->setChecked(st.checked);
    }
}

void CMirelo01View::contextMenuEvent(QContextMenuEvent* e) {
    bool keyboard = e->reason() == QContextMenuEvent::Keyboard;
    ShowContextMenu(e->globalPos(), keyboard, e->modifiers() & Qt::ControlModifier);
    e->accept();
}
