#pragma once
// One open table file: its path, title, modified flag and the table itself.
// Loading, saving and closing are done by the DocumentManager.
#include <QObject>
#include <QString>

#include "engine/table/Table.h"

class CMirelo01Doc : public QObject {
    Q_OBJECT
public:
    explicit CMirelo01Doc(QObject* parent = nullptr);
    ~CMirelo01Doc() override;

    mirelo::Table& table() { return table_; }
    const mirelo::Table& table() const { return table_; }

    QString PathName() const { return path_; }
    // Takes the path in its long form; the title becomes the file name.
    void SetPathName(const QString& path);
    QString Title() const { return title_; }
    void SetTitle(const QString& title);
    // The title without folder and extension, as the documents bar shows it.
    QString ButtonText() const;

    bool IsModified() const { return table_.Modified(); }
    void SetModifiedFlag(bool modified = true);
    // Engine operations set the table's flag directly; this reports a change.
    void SyncModified();

    // Folder remembered by "New Document from Selection", the start of Save As.
    QString newDocumentFolder;
    // Set only while Save As writes: lets the save drop records hidden by a filter.
    bool saveAsFlag = false;
    bool headerLine = true;  // false: the file was opened as one without a header line

signals:
    void titleChanged();
    void modifiedChanged(bool modified);

private:
    mirelo::Table table_;
    QString path_;
    QString title_;
    bool shownModified_ = false;
};
