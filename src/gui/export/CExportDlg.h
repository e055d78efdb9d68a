#pragma once
// The "Export" dialog: the fields to export (ticked column names in display
// order), all or only the selected records, then the file in a save dialog whose
// type list offers the export formats, and the options of the formats that have
// them (delimiter and quote, text encoding). Confirming a file fills the settings
// and closes the dialog; cancelling the save dialog leaves it open as it was.
#include <QDialog>
#include <QString>

#include "engine/export/ExportSettings.h"

class CSelListBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class TextCodec;

class CExportDlg : public QDialog {
    Q_OBJECT
public:
    // `settings` starts the controls and receives the choice; `initialFileName`
    // is what the save dialog offers; `tableEncoding` names the table's encoding,
    // the text formats' default.
    CExportDlg(mirelo::ExportSettings& settings, const mirelo::Table& table, const TextCodec& codec,
               const QString& initialFileName, QWidget* parent = nullptr,
               const QString& tableEncoding = QStringLiteral("UTF-8"));

    CSelListBox* fieldList() const { return list_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* allFieldsButton() const { return all_; }
    QPushButton* noFieldsButton() const { return none_; }
    QRadioButton* allRecordsButton() const { return allRecords_; }
    QRadioButton* selectedRecordsButton() const { return selectedRecords_; }
    QComboBox* delimiterBox() const { return delimiter_; }
    QComboBox* quoteBox() const { return quote_; }
    QComboBox* encodingBox() const { return encoding_; }

    // The save dialog's answer: a full path, with the chosen type's extension
    // added when the name has none; empty when cancelled.
    QString ChooseFile();

private:
    void OnExport();
    // The option boxes into the settings; false (after saying why) when they make no file.
    bool StoreOptions();

    mirelo::ExportSettings& settings_;
    QString initialFileName_;
    CSelListBox* list_;
    QPushButton* export_;
    QPushButton* all_;
    QPushButton* none_;
    QRadioButton* allRecords_;
    QRadioButton* selectedRecords_;
    QComboBox* delimiter_;
    QComboBox* quote_;
    QComboBox* encoding_;
};
