/*
 * Turns engine messages into text on stderr, each behind the program's name, which leaves stdout
 * to a command's data. Message also settles a question at once, without reading input, and shows
 * the answer it returned in brackets; Note prints text only and leaves errorShown_ alone.
 */
#include "cli/CliMessages.h"

#include <cstdio>
#include <string>

#include "engine/base/Strings.h"

namespace mirelo::cli {

namespace {

const char* AnswerText(MsgAnswer a) {
    switch (a) {
        case MsgAnswer::Ok:
            return "OK";
        case MsgAnswer::Cancel:
            return "Cancel";
        case MsgAnswer::Yes:
            return "Yes";
        case MsgAnswer::No:
            return "No";
    }
    return "";
}

}  // namespace

MsgAnswer CliMessages::Message(std::string_view text, std::string_view caption, MsgIcon, MsgButtons buttons,
                               MsgAnswer defaultButton) {
    // The caption alone marks an error, the icon is ignored; once set, the flag stays set.
    if (caption == Str(S_ERROR)) errorShown_ = true;
    std::string line = "mirelo-cli: ";
    if (!caption.empty()) {
        line.append(caption);
        line.append(": ");
    }
    line.append(text);
    MsgAnswer answer = defaultButton;
    if (buttons != MsgButtons::Ok) {
        // A Yes/No question under --yes ends in " [Yes (--yes)]", whatever its default button was.
        if (yes_) answer = buttons == MsgButtons::OkCancel ? MsgAnswer::Ok : MsgAnswer::Yes;
        line.append(" [");
        line.append(AnswerText(answer));
        line.append(yes_ ? " (--yes)]" : " (default)]");
    }
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    return answer;
}

void CliMessages::Note(std::string_view text) {
    std::string line = "mirelo-cli: ";
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace mirelo::cli
