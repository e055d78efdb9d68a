#pragma once
// The Search dialog: shows a view's SearchSettings and mirrors the engine's enabling
// rules after every event; "Search" accepts, "Close" cancels.
#include <QDialog>
#include <optional>

#include "engine/search/SearchDialogRules.h"

class CMirelo01View;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CSearchDlg : public QDialog {
    Q_OBJECT
public:
    // `presetFieldPosition` >= 0: the column menu's "Search..." on that column.
    CSearchDlg(CMirelo01View& view, const mirelo::SearchSettings& stored, int presetFieldPosition = -1,
               QWidget* parent = nullptr);

    // After exec(): what the view keeps ("Search" stores all, "Close" the rest).
    mirelo::SearchSettings Result();

    QLineEdit* textEdit() const { return text_; }
    QComboBox* fieldList() const { return field_; }
    QComboBox* modeList() const { return mode_; }
    QCheckBox* caseBox() const { return case_; }
    QCheckBox* anywayBox() const { return anyway_; }
    QCheckBox* wholeWordsBox() const { return wholeWords_; }
    QCheckBox* sortedBox() const { return sorted_; }
    QCheckBox* regexBox() const { return regex_; }
    QLabel* problemLabel() const { return problem_; }
    QPushButton* searchButton() const { return search_; }

private:
    void ReadFreeControls();
    void Mirror(bool clearWholeWords);
    void AfterEvent(bool clearWholeWords);
    void ShowProblem();

    CMirelo01View& view_;
    mirelo::SearchSettings stored_;
    mirelo::SearchDialogRules rules_;
    // The rules keep no Whole words of their own while it is enabled: the box is read.
    std::optional<bool> wholeWordsRead_;
    QLineEdit* text_;
    QComboBox* field_;
    QComboBox* mode_;
    QCheckBox* case_;
    QCheckBox* anyway_;
    QCheckBox* wholeWords_;
    QCheckBox* sorted_;
    QCheckBox* regex_;
    QLabel* problem_;
    QPushButton* search_;
};
