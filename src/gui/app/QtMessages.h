#pragma once
// The engine's message boxes and questions shown as QMessageBox over the frame.
#include <QPointer>
#include <QWidget>

#include "engine/base/Messages.h"

class QtMessages final : public mirelo::IMessages {
public:
    explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    mirelo::MsgAnswer Message(std::string_view text, std::string_view caption, mirelo::MsgIcon icon,
                              mirelo::MsgButtons buttons, mirelo::MsgAnswer defaultButton) override;
    void Note(std::string_view text) override;  // in the main window's status bar

private:
    QPointer<QWidget> parent_;
};
