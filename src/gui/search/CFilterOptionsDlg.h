#pragma once
// "Filter Options": the three options of the header filter; OK keeps them.
#include <QDialog>

#include "search/HeaderFilterState.h"

class QCheckBox;

class CFilterOptionsDlg : public QDialog {
    Q_OBJECT
public:
    CFilterOptionsDlg(const mirelo::FilterOptions& options, QWidget* parent);
    mirelo::FilterOptions options() const;

    QCheckBox* caseBox() const { return case_; }
    QCheckBox* anywayBox() const { return anyway_; }
    QCheckBox* wholeWordBox() const { return wholeWord_; }

private:
    QCheckBox* case_;
    QCheckBox* anyway_;
    QCheckBox* wholeWord_;
};
