/*
 * Gives tests scripted answers to message boxes, throwaway folders, whole-file access and table
 * rows hidden through a keep mask.
 */
#include "TestSupport.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace mirelo::test {

MsgAnswer ScriptedMessages::Message(std::string_view text, std::string_view caption, MsgIcon icon,
                                    MsgButtons buttons, MsgAnswer defaultButton) {
    MsgAnswer a = defaultButton;
    // An Ok-only box leaves the queue untouched, so answers queued for later questions stay in
    // step.
    if (buttons != MsgButtons::Ok && !answers.empty()) {
        a = answers.front();
        answers.pop_front();
    } else if (buttons == MsgButtons::Ok) {
        a = MsgAnswer::Ok;
    }
    shown.push_back({std::string(text), std::string(caption), icon, buttons, defaultButton, a});
    return a;
}

TempDir::TempDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto p = std::filesystem::temp_directory_path() / ("mirelo-test-" + std::to_string(rd()));
        std::error_code ec;
        // An existing folder makes this return false, so a name clash tries another number instead
        // of sharing that folder.
        if (std::filesystem::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights come back first, since remove_all cannot empty a folder a test made read-only;
    // ec keeps the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened gives an empty string, just like an empty file.
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path SourceDir() { return MIRELO_SOURCE_DIR; }

void HideRow(Table& t, int row) {
    // One flag per record, 0 to hide: row 1 of three gives 1, 0, 1. The row must be below
    // RecordCount().
    std::vector<uint8_t> keep(static_cast<size_t>(t.RecordCount()), 1);
    keep[static_cast<size_t>(row)] = 0;
    t.HideRecords(keep);
}

void AddHidden(Table& t, std::initializer_list<std::string_view> fields) {
    std::vector<std::string_view> f(fields);
    t.InsertRecord(t.RecordCount(), f);
    HideRow(t, t.RecordCount() - 1);
}

}  // namespace mirelo::test
