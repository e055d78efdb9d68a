#pragma once
// Engine messages of a batch run: printed on stderr; a question takes its default
// answer, or Yes / OK when the run was started with --yes.
#include "engine/base/Messages.h"

namespace mirelo::cli {

class CliMessages final : public IMessages {
public:
    explicit CliMessages(bool yes) : yes_(yes) {}
    MsgAnswer Message(std::string_view text, std::string_view caption, MsgIcon icon, MsgButtons buttons,
                      MsgAnswer defaultButton) override;
    void Note(std::string_view text) override;  // a line on stderr
    bool ErrorShown() const { return errorShown_; }

private:
    bool yes_;
    bool errorShown_ = false;
};

}  // namespace mirelo::cli
