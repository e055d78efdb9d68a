#pragma once
// The frame of a long command on a view: the wait cursor for its length, and
// the table's message boxes and progress window taken from the program. A
// message box shown meanwhile gets the arrow cursor, since it waits for the user.
#include <optional>

#include "engine/base/Messages.h"
#include "engine/base/Progress.h"
#include "gui/base/WaitCursor.h"

class CMirelo01View;
namespace mirelo {
class Table;
}

class ViewCommandScope {
public:
    explicit ViewCommandScope(CMirelo01View& view);
    ~ViewCommandScope();
    ViewCommandScope(const ViewCommandScope&) = delete;
    ViewCommandScope& operator=(const ViewCommandScope&) = delete;

private:
    class ArrowForMessages : public mirelo::IMessages {
    public:
        explicit ArrowForMessages(mirelo::IMessages& inner) : inner_(inner) {}
        mirelo::MsgAnswer Message(std::string_view text, std::string_view caption, mirelo::MsgIcon icon,
                                  mirelo::MsgButtons buttons, mirelo::MsgAnswer defaultButton) override;

    private:
        mirelo::IMessages& inner_;
    };

    mirelo::Table& table_;
    ArrowForMessages messages_;
    mirelo::IMessages* savedMessages_;
    mirelo::IProgressSink* savedProgress_;
    std::optional<WaitCursor> wait_;
};
