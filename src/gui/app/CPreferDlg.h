#pragma once
// The Preferences dialog: a form over the settings it owns.
#include <QDialog>

#include "engine/app/Settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

class CPreferDlg : public QDialog {
    Q_OBJECT
public:
    CPreferDlg(const mirelo::Settings& current, QWidget* parent = nullptr);
    // The settings with the dialog's values (valid after OK).
    mirelo::Settings Result() const;

private:
    mirelo::Settings base_;
    QCheckBox* savePos_;
    QCheckBox* docBar_;
    QCheckBox* singleton_;
    QCheckBox* autoCompletion_;
    QCheckBox* autoCompletionCS_;
    QComboBox* maxMRU_;
    QComboBox* subEdit_;
    QComboBox* subEdit2_;
    QComboBox* date_;
    QComboBox* time_;
    QComboBox* encoding_;
    QLineEdit* scriptHost_;
    QSpinBox* undoMemory_;
};
