#pragma once
// The Print Options dialog over the engine's form: the printed columns, the
// layout options, the outline and the four margins as typed.
#include <QDialog>
#include <array>
#include <functional>

#include "engine/print/PrintOptionsForm.h"
#include "gui/base/TextCodec.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class PrintFieldList;

class PrintOptionsDialog : public QDialog {
    Q_OBJECT
public:
    PrintOptionsDialog(const mirelo::PrintOptionsForm& form, const TextCodec& codec,
                       QWidget* parent = nullptr);

    // What "Printer Setup" opens; the dialog stays open behind it.
    void SetPrinterSetup(std::function<void()> handler) { printerSetup_ = std::move(handler); }
    // The form as the controls stand now (what OK hands back).
    mirelo::PrintOptionsForm Form() const;

    PrintFieldList* fieldList() const { return list_; }
    QCheckBox* singleRecordBox() const { return singleRecord_; }
    QCheckBox* lineNumbersBox() const { return lineNumbers_; }
    QCheckBox* dateBox() const { return date_; }
    QCheckBox* vertSeparatorsBox() const { return vertSeparators_; }
    QRadioButton* outlineButton(int outline) const;
    QLineEdit* marginEdit(mirelo::PrintMargin m) const { return margins_[static_cast<size_t>(m)]; }
    QPushButton* allButton() const { return all_; }
    QPushButton* noneButton() const { return none_; }
    QPushButton* printerSetupButton() const { return setup_; }

private:
    void ApplyEnabling();

    mirelo::PrintOptionsForm form_;
    PrintFieldList* list_;
    QPushButton* all_;
    QPushButton* none_;
    QCheckBox* singleRecord_;
    QCheckBox* lineNumbers_;
    QCheckBox* date_;
    QCheckBox* vertSeparators_;
    QButtonGroup* outline_;
    std::array<QLineEdit*, 4> margins_{};
    QPushButton* setup_;
    std::function<void()> printerSetup_;
};
