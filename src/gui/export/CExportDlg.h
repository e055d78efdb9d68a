#pragma once
// The "Export" dialog: the fields to export (ticked column names in display
// order), all or only the selected records, then the file in a save dialog whose
// type list offers the seven formats. Confirming a file fills the settings and
// closes the dialog; cancelling the save dialog leaves it open as it was.
#include <QDialog>
#include <QString>

#include "export/ExportSettings.h"

class CSelListBox;
class QPushButton;
class QRadioButton;
class TextCodec;

class CExportDlg : public QDialog {
    Q_OBJECT
public:
    // `settings` starts the controls and receives the choice; `initialFileName`
    // is what the save dialog offers.
    CExportDlg(mirelo::ExportSettings& settings, const mirelo::Table& table, const TextCodec& codec,
               const QString& initialFileName, QWidget* parent = nullptr);

    CSelListBox* fieldList() const { return list_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* allFieldsButton() const { return all_; }
    QPushButton* noFieldsButton() const { return none_; }
    QRadioButton* allRecordsButton() const { return allRecords_; }
    QRadioButton* selectedRecordsButton() const { return selectedRecords_; }

    // The save dialog's answer: a full path, with the chosen type's extension
    // added when the name has none; empty when cancelled.
    QString ChooseFile();

private:
    void OnExport();

    mirelo::ExportSettings& settings_;
    QString initialFileName_;
    CSelListBox* list_;
    QPushButton* export_;
    QPushButton* all_;
    QPushButton* none_;
    QRadioButton* allRecords_;
    QRadioButton* selectedRecords_;
};
