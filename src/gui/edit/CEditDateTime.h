#pragma once
// The smart edit control of every box in which a field value is typed: the usual
// editing plus Insert Date, Insert Time, Browse for a file path, the helper value
// list and completion from the same column of the records above.
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <optional>

class CMirelo01View;
class QMenu;

// Completion of what was typed into a box bound to a record (-1: a new one) and a
// column index of the view's table, with the selection in characters after the
// typing: the box's text and selection afterwards, or nothing to do. Every smart
// box (the line edits and the in-window field's box) completes through it.
struct TypedCompletion {
    bool completed = false;
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;
};
std::optional<TypedCompletion> CompleteTyped(CMirelo01View& view, int recordIndex, int column,
                                             bool caseSensitive, const QString& text, int selectionStart,
                                             int selectionEnd);

class CEditDateTime : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditDateTime(QWidget* parent = nullptr);

    // Binds the control to a record (-1: a new one) and a column index of the
    // view's table. `insideRecordDialog` offers the helper list (F8, "Helper").
    void Setup(CMirelo01View* view, int recordIndex, int column, bool insideRecordDialog);
    // Copies the completion settings again (the on-site editor does at every start).
    void ReadCompletionSettings();

    bool autoCompletion() const { return autoCompletion_; }
    int recordIndex() const { return recordIndex_; }
    int column() const { return column_; }

    void InsertDate();
    void InsertTime();
    // Opens the helper value list when the control may and the helper is open.
    void OpenHelper();
    void ToggleAutoCompletion();
    // The context menu as it would show now (the caller owns it).
    QMenu* BuildContextMenu();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void ReadSettings(const QWidget* from);
    void Browse();
    void RunAutoComplete();

    QPointer<CMirelo01View> view_;
    int recordIndex_ = -1;
    int column_ = -1;
    bool insideRecordDialog_ = false;
    int europeDate_ = 1;
    int europeTime_ = 1;
    bool autoCompletion_ = false;
    bool autoCompletionCS_ = false;
};
