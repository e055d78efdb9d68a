#pragma once
// The engine's only way to talk to the user: message boxes and questions.
// The GUI answers with real dialogs, tests with scripted answers, the CLI on stderr.
#include <string>
#include <string_view>

namespace mirelo {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class IMessages {
public:
    virtual ~IMessages() = default;
    // Shows `text` under `caption` (empty caption: the program's default title)
    // and returns the button pressed; `defaultButton` is what Enter would pick.
    virtual MsgAnswer Message(std::string_view text, std::string_view caption, MsgIcon icon,
                              MsgButtons buttons, MsgAnswer defaultButton) = 0;
    // A passing remark that needs no answer (the GUI puts it in the status bar).
    virtual void Note(std::string_view /*text*/) {}
};

// Used when no one listens: every question takes its default answer.
class SilentMessages final : public IMessages {
public:
    MsgAnswer Message(std::string_view, std::string_view, MsgIcon, MsgButtons,
                      MsgAnswer defaultButton) override {
        return defaultButton;
    }
    static SilentMessages& Instance();
};

// Shorthands for the common boxes.
void ShowOk(IMessages& m, std::string_view text, std::string_view caption = {}, MsgIcon icon = MsgIcon::None);
void ShowError(IMessages& m, std::string_view text);  // caption "Error", warning icon
// The report of a file that cannot be created, opened, read or written: the path, two
// line feeds and the system's text for `errorCode` (an errno value), caption "Error".
void ShowSystemError(IMessages& m, const std::string& path, int errorCode);

}  // namespace mirelo
