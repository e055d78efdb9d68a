#pragma once
// The on-site field editor: a smart edit laid over one cell of the view, with the
// keys that close it and reopen it on the neighbouring cell.
#include <string>

#include "engine/edit/OnSiteEditor.h"
#include "gui/view/CellDelegate.h"

class CMirelo01View;

class COnSiteDelegate : public CellDelegate {
    Q_OBJECT
public:
    explicit COnSiteDelegate(CMirelo01View& view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int RowsPerPage() const;

    CMirelo01View& view_;
    mutable mirelo::Cell at_;
    mutable std::string old_;
    mutable bool saveOnClose_ = true;
};

// Starts the on-site editor on a cell (row, column index) unless one is open.
void StartOnSiteEditor(CMirelo01View& view, int row, int column);
