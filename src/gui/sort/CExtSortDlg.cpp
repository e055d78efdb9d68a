/*
 * Lets the user pick up to three sort keys and sorts the table when they accept. The constructor
 * fills the boxes from the engine's initial choice, Choice() reads them back, and OnSort() hands
 * the result to the engine. Box indexes stand for column positions and, shifted by kSortGeneric,
 * for kind codes, so filling and reading must use the same order.
 */
#include "gui/sort/CExtSortDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/base/Strings.h"
#include "gui/base/TextCodec.h"
#include "gui/base/WaitCursor.h"

using namespace mirelo;

namespace {
QString Q(const char* s) { return QString::fromUtf8(s); }
}  // namespace

CExtSortDlg::CExtSortDlg(Table& table, const TextCodec& codec, QWidget* parent)
    : QDialog(parent), table_(table) {
    setWindowTitle(Q(Str(S_EXTENDED_SORT_CAPTION)));
    const ExtendedSortChoice initial = ExtendedSortInitial(table_);
    const int n = std::min(table_.ColumnCount(), MAX_COLUMNS);
    QStringList names;
    for (int p = 0; p < n; ++p) names.push_back(codec.Decode(table_.ColumnName(p)));

    auto* grid = new QGridLayout;
    const StrId labels[] = {S_SORT_FIRST_KEY, S_SORT_SECOND_KEY, S_SORT_THIRD_KEY};
    for (int k = 0; k < 3; ++k) {
        const size_t i = static_cast<size_t>(k);
        auto* key = new QComboBox(this);
        key->addItems(names);
        // Keys 2 and 3 may stay empty: their extra entry stands at position n.
        if (k > 0) key->addItem(Q(Str(S_SORT_NONE_ENTRY)));
        // Keeps a position beyond the list on its last entry. With 3 columns, position 5 becomes 2
        // (the last column) for key 1, but 3 (the empty entry) for keys 2 and 3.
        key->setCurrentIndex(std::clamp(initial.positions[i], 0, key->count() - 1));
        auto* kind = new QComboBox(this);
        for (int code = kSortGeneric; code <= kSortAuto; ++code) kind->addItem(Q(SortKindName(code)));
        // Entries were added in code order from kSortGeneric, so the index is the code's distance
        // from it; Choice() adds it back.
        kind->setCurrentIndex(initial.kinds[i] - kSortGeneric);
        auto* label = new QLabel(Q(Str(labels[k])), this);
        label->setBuddy(key);
        grid->addWidget(label, 0, k);
        grid->addWidget(key, 1, k);
        grid->addWidget(kind, 2, k);
        keys_[i] = key;
        kinds_[i] = kind;
    }

    reverse_ = new QCheckBox(Q(Str(S_SORT_REVERSE)), this);
    reverse_->setChecked(initial.reverse);
    sort_ = new QPushButton(Q(Str(S_SORT_ACCEPT)), this);
    sort_->setDefault(true);
    close_ = new QPushButton(Q(Str(S_SORT_CLOSE)), this);
    // Otherwise Close would become the default button on getting the focus, and Enter would no
    // longer mean Sort.
    close_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reverse_);
    buttons->addStretch(1);
    buttons->addWidget(sort_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(sort_, &QPushButton::clicked, this, &CExtSortDlg::OnSort);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

ExtendedSortChoice CExtSortDlg::Choice() const {
    ExtendedSortChoice c;
    for (size_t k = 0; k < 3; ++k) {
        // With 3 columns, an empty key 2 or 3 is returned as position 3, one past the last column.
        c.positions[k] = keys_[k]->currentIndex();
        c.kinds[k] = kinds_[k]->currentIndex() + kSortGeneric;
    }
    c.reverse = reverse_->isChecked();
    return c;
}

void CExtSortDlg::OnSort() {
    const ExtendedSortChoice choice = Choice();
    {
        // The inner block ends the wait cursor's life before accept() closes the dialog.
        WaitCursor wait;
        ExtendedSortAccept(table_, choice);
    }
    accept();
}
