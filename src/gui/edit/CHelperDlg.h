#pragma once
// The helper value list: a small pop-up with the helper's values of one column in
// an open drop-down list; choosing one closes it with that value.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;

class CHelperDlg : public QDialog {
    Q_OBJECT
public:
    // `values` and `startText` in screen text; `startText` picks the preselection.
    CHelperDlg(const QStringList& values, int preselection, QWidget* parent = nullptr);
    QString chosen() const;
    QComboBox* combo() const { return combo_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QComboBox* combo_;
};
