#pragma once
// "Filter Options": the options of the header filter; OK keeps them. With "Regular
// expression" the texts are expressions that match anywhere: Anyway and Whole word
// then take no input.
#include <QDialog>

#include "engine/search/HeaderFilterState.h"

class QCheckBox;

class CFilterOptionsDlg : public QDialog {
    Q_OBJECT
public:
    CFilterOptionsDlg(const mirelo::FilterOptions& options, QWidget* parent);
    mirelo::FilterOptions options() const;

    QCheckBox* caseBox() const { return case_; }
    QCheckBox* anywayBox() const { return anyway_; }
    QCheckBox* wholeWordBox() const { return wholeWord_; }
    QCheckBox* regexBox() const { return regex_; }

private:
    QCheckBox* case_;
    QCheckBox* anyway_;
    QCheckBox* wholeWord_;
    QCheckBox* regex_;
    mirelo::FilterOptions stored_;
};
