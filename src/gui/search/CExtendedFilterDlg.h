#pragma once
// The condition dialog of "Report..." and "Extended Filter...": three conditions
// (field, NOT, operator, text, comparison) joined by AND/OR, with "New Document"
// (Report) or "Refine" (Extended Filter). OK stores into the view's settings.
#include <QComboBox>
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/search/ExtendedFilter.h"

class CMirelo01View;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TextCodec;
class ValueListModel;

// An editable drop-down that asks for its entries the first time it opens empty.
// The entries are bytes in the table's encoding, shown as the list needs them.
class FilterValueCombo : public QComboBox {
    Q_OBJECT
public:
    FilterValueCombo(const TextCodec& codec, QWidget* parent);
    std::function<void(FilterValueCombo&)> fill;
    void SetEntries(std::vector<std::string> values);
    // Drops the entries; the typed text stays.
    void ClearEntries();
    void showPopup() override;

private:
    ValueListModel* values_;
};

class CExtendedFilterDlg : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Report, ExtendedFilter };
    CExtendedFilterDlg(CMirelo01View& view, Kind kind, mirelo::ExtendedFilterSettings& settings,
                       QWidget* parent = nullptr);

    struct Row {
        QComboBox* field = nullptr;
        QCheckBox* negate = nullptr;
        QComboBox* op = nullptr;
        FilterValueCombo* text = nullptr;
        QComboBox* comparison = nullptr;
    };
    const Row& row(int i) const { return rows_[static_cast<size_t>(i)]; }
    QRadioButton* andButton(int join) const { return and_[static_cast<size_t>(join)]; }
    QRadioButton* orButton(int join) const { return or_[static_cast<size_t>(join)]; }
    QCheckBox* newDocumentBox() const { return newDocument_; }
    QCheckBox* refineBox() const { return refine_; }
    QLabel* problemLabel() const { return problem_; }
    QPushButton* okButton() const { return ok_; }

    void accept() override;

private:
    void UpdateEnabling();
    // A "Matches" condition in error is shown under the conditions and keeps OK
    // disabled until it is mended.
    void CheckExpressions();
    void FillValues(int row, FilterValueCombo& combo);

    CMirelo01View& view_;
    mirelo::ExtendedFilterSettings& settings_;
    std::array<Row, 3> rows_;
    std::array<QRadioButton*, 2> and_{};
    std::array<QRadioButton*, 2> or_{};
    QCheckBox* newDocument_;
    QCheckBox* refine_;
    QLabel* problem_ = nullptr;
    QPushButton* ok_ = nullptr;
};
