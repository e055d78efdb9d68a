#include "engine/table/SourceCheck.h"

#include "engine/base/Strings.h"
#include "engine/table/MappedFile.h"
#include "engine/table/Table.h"

namespace mirelo {

SourceState CheckSource(const Table& table) {
    SourceState worst = SourceState::Same;
    bool mapped = false;
    for (const auto& kept : table.Storage()) {
        const MappedFile* m = MappedFile::Find(kept.get());
        if (!m) continue;
        mapped = true;
        switch (m->Changes()) {
            case MappedFile::State::Damaged:
                return SourceState::Damaged;
            case MappedFile::State::Changed:
                worst = SourceState::Changed;
                break;
            case MappedFile::State::Same:
                break;
        }
    }
    // The file as the table last read or saved it. A name that leads nowhere now
    // (deleted, its folder moved) is no other program's file: a save writes it anew.
    const FileStamp& was = table.fileStamp;
    if (worst == SourceState::Same && was.Known()) {
        const FileStamp now = FileStamp::Of(was.path);
        if (now.Known() && !was.SameFile(now))
            worst = mapped ? SourceState::Changed : SourceState::ChangedCopy;
    }
    return worst;
}

bool OfferReOpen(IMessages& messages, const std::string& path, SourceState state) {
    const int text = state == SourceState::ChangedCopy ? S_SOURCE_CHANGED_COPY : S_SOURCE_CHANGED;
    return messages.Message(StrFormat(Str(text), path.c_str()), "", MsgIcon::Warning, MsgButtons::YesNo,
                            MsgAnswer::Yes) == MsgAnswer::Yes;
}

bool ConfirmSaveOverChangedSource(const Table& table, IMessages& messages, const std::string& path) {
    const SourceState state = CheckSource(table);
    if (state == SourceState::Same) return true;
    // Saved elsewhere, a table of its own bytes writes over nobody's changes.
    if (state == SourceState::ChangedCopy && path != table.fileStamp.path) return true;
    const int text = state == SourceState::ChangedCopy ? S_SOURCE_CHANGED_COPY_SAVE : S_SOURCE_CHANGED_SAVE;
    return messages.Message(StrFormat(Str(text), path.c_str()), "", MsgIcon::Warning, MsgButtons::YesNo,
                            MsgAnswer::No) == MsgAnswer::Yes;
}

}  // namespace mirelo
