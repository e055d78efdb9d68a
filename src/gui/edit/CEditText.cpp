#include "gui/edit/CEditText.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "engine/edit/DateTimeText.h"
#include "gui/edit/EditContext.h"
#include "gui/edit/EditTexts.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

namespace {

// The multi-line box keeps the insertions of the smart edit; it has no helper list.
class FieldTextEdit : public QPlainTextEdit {
public:
    explicit FieldTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

protected:
    void contextMenuEvent(QContextMenuEvent* e) override {
        setFocus(Qt::PopupFocusReason);
        std::unique_ptr<QMenu> menu(createStandardContextMenu());
        menu->addSeparator();
        QObject::connect(
            menu->addAction(QString::fromUtf8(edittexts::kInsertDate)), &QAction::triggered, this, [this] {
                insertPlainText(QString::fromStdString(InsertDateNow(EditSettings(this).europeDate != 0)));
            });
        QObject::connect(
            menu->addAction(QString::fromUtf8(edittexts::kInsertTime)), &QAction::triggered, this, [this] {
                insertPlainText(QString::fromStdString(InsertTimeNow(EditSettings(this).europeTime != 0)));
            });
        QObject::connect(
            menu->addAction(QString::fromUtf8(edittexts::kBrowse)), &QAction::triggered, this, [this] {
                QString path = QFileDialog::getOpenFileName(window(), QString(), QString(),
                                                            QString::fromUtf8(edittexts::kAllFilesFilter));
                if (!path.isEmpty()) insertPlainText(QFileInfo(path).absoluteFilePath());
            });
        menu->exec(e->globalPos());
        e->accept();
    }
};

}  // namespace

CEditText::CEditText(CMirelo01View& view, int row, int column, QWidget* parent)
    : QDialog(parent ? parent : &view), view_(view), window_(view.table(), row, column) {
    edit_ = new FieldTextEdit(this);
    QFont f = view.font();
    f.setPointSizeF(font().pointSizeF());
    edit_->setFont(f);
    edit_->installEventFilter(this);
    auto* buttons = new QVBoxLayout;
    auto make = [this, buttons](const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(text));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* ok = make(edittexts::kOk);
    QPushButton* cancel = make(edittexts::kCancel);
    buttons->addSpacing(8);
    QPushButton* prevField = make(edittexts::kPrevField);
    QPushButton* nextField = make(edittexts::kNextField);
    buttons->addSpacing(8);
    QPushButton* prevRecord = make(edittexts::kPrevRecord);
    QPushButton* nextRecord = make(edittexts::kNextRecord);
    buttons->addStretch(1);
    connect(ok, &QPushButton::clicked, this, &CEditText::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(prevField, &QPushButton::clicked, this, [this] { Step(&FieldWindow::PreviousField); });
    connect(nextField, &QPushButton::clicked, this, [this] { Step(&FieldWindow::NextField); });
    connect(prevRecord, &QPushButton::clicked, this, [this] { Step(&FieldWindow::PreviousRecord); });
    connect(nextRecord, &QPushButton::clicked, this, [this] { Step(&FieldWindow::NextRecord); });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(edit_, 1);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);
    resize(480, 260);
    Load();
}

QPushButton* CEditText::button(const char* text) const {
    return findChild<QPushButton*>(QString::fromUtf8(text));
}

void CEditText::Load() {
    setWindowTitle(CodecOf(view_).Decode(window_.Title()));
    edit_->setPlainText(CodecOf(view_).Decode(window_.text));
}

void CEditText::Step(void (FieldWindow::*step)()) {
    window_.text = CodecOf(view_).EncodeEdited(edit_->toPlainText(), window_.text);
    const int row = window_.Row();
    (window_.*step)();
    if (window_.Row() != row) {
        view_.table().DeselectAll();
        view_.table().SelectAndShow(window_.Row(), 0);
        view_.SyncSelectionFromEngine();
    }
    Load();
}

void CEditText::accept() {
    window_.text = CodecOf(view_).EncodeEdited(edit_->toPlainText(), window_.text);
    window_.Ok();
    QDialog::accept();
}

void CEditText::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_PageUp) return Step(&FieldWindow::PreviousRecord);
    if (e->key() == Qt::Key_PageDown) return Step(&FieldWindow::NextRecord);
    QDialog::keyPressEvent(e);
}

// Page Up and Page Down step through the records even from inside the box.
bool CEditText::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit_ && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_PageUp || ke->key() == Qt::Key_PageDown) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void CEditText::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        setMinimumSize(size());
        edit_->setFocus();
    }
}

bool OpenFieldWindow(CMirelo01View& view, int row, int column) {
    Table& t = view.table();
    if (row < 0 || column < 0 || row >= t.RecordCount() || column >= t.ColumnCount()) return true;
    QPointer<CMirelo01View> guard(&view);
    QPointer<CEditText> dlg = new CEditText(view, row, column);
    dlg->exec();
    if (!guard) return false;
    delete dlg.data();
    return true;
}
