#pragma once
// Helpers shared by the engine tests: scripted message boxes, recorded progress,
// temporary folders and whole-file bytes.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Messages.h"
#include "engine/base/Progress.h"
#include "engine/table/Table.h"

namespace mirelo::test {

struct ShownMessage {
    std::string text;
    std::string caption;
    MsgIcon icon;
    MsgButtons buttons;
    MsgAnswer defaultButton;
    MsgAnswer answer;
};

// Records every message; questions take the queued answers in turn, then the default.
class ScriptedMessages : public IMessages {
public:
    MsgAnswer Message(std::string_view text, std::string_view caption, MsgIcon icon, MsgButtons buttons,
                      MsgAnswer defaultButton) override;
    void Queue(MsgAnswer a) { answers.push_back(a); }
    void Note(std::string_view text) override { notes.emplace_back(text); }
    std::vector<ShownMessage> shown;
    std::vector<std::string> notes;
    std::deque<MsgAnswer> answers;
    std::string LastText() const { return shown.empty() ? std::string() : shown.back().text; }
};

class RecordingProgress : public IProgressSink {
public:
    void Open(int64_t total) override { totals.push_back(total); }
    void SetPosition(int64_t position) override { positions.push_back(position); }
    void Close() override { ++closed; }
    std::vector<int64_t> totals;
    std::vector<int64_t> positions;
    int closed = 0;
};

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, std::string_view bytes);
// The folder of the source tree (for fixtures in resources/ and tests/).
std::filesystem::path SourceDir();

// Moves list row `row` among the hidden records, as a filter would.
void HideRow(Table& t, int row);
// A record of `fields` that a filter holds hidden (appended, then hidden).
void AddHidden(Table& t, std::initializer_list<std::string_view> fields);

}  // namespace mirelo::test
