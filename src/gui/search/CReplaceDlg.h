#pragma once
// The Replace dialog: shows the program's ReplaceSettings; "Search" stores them and
// closes only when the engine lets the run start. F1 shows the pattern help.
#include <QDialog>

#include "engine/search/ReplaceSettings.h"

class CMirelo01View;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CReplaceDlg : public QDialog {
    Q_OBJECT
public:
    // `settings` is read on opening and written when "Search" is pressed.
    CReplaceDlg(CMirelo01View& view, mirelo::ReplaceSettings& settings, QWidget* parent = nullptr);

    QLineEdit* searchEdit() const { return search_; }
    QLineEdit* replaceEdit() const { return replace_; }
    QComboBox* fieldList() const { return field_; }
    QCheckBox* caseBox() const { return case_; }
    QCheckBox* wholeWordBox() const { return wholeWord_; }
    QCheckBox* patternBox() const { return pattern_; }
    QCheckBox* markedBox() const { return marked_; }
    QCheckBox* regexBox() const { return regex_; }
    QLabel* problemLabel() const { return problem_; }
    QPushButton* searchButton() const { return searchButton_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnSearch();
    // Whole word and the pattern do not go with an expression; an expression or
    // replacement in error is shown and keeps "Search" disabled.
    void Check();

    CMirelo01View& view_;
    mirelo::ReplaceSettings& settings_;
    QLineEdit* search_;
    QLineEdit* replace_;
    QComboBox* field_;
    QCheckBox* case_;
    QCheckBox* wholeWord_;
    QCheckBox* pattern_;
    QCheckBox* marked_;
    QCheckBox* regex_;
    QLabel* problem_;
    QPushButton* searchButton_;
};
