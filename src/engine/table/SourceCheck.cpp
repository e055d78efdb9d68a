#include "engine/table/SourceCheck.h"

#include "engine/base/Strings.h"
#include "engine/table/MappedFile.h"
#include "engine/table/Table.h"

namespace mirelo {

SourceState CheckSource(const Table& table) {
    SourceState worst = SourceState::Same;
    for (const auto& kept : table.Storage()) {
        const MappedFile* m = MappedFile::Find(kept.get());
        if (!m) continue;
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
    return worst;
}

bool OfferReOpen(IMessages& messages, const std::string& path) {
    return messages.Message(StrFormat(Str(S_SOURCE_CHANGED), path.c_str()), "", MsgIcon::Warning,
                            MsgButtons::YesNo, MsgAnswer::Yes) == MsgAnswer::Yes;
}

bool ConfirmSaveOverChangedSource(const Table& table, IMessages& messages, const std::string& path) {
    if (CheckSource(table) == SourceState::Same) return true;
    return messages.Message(StrFormat(Str(S_SOURCE_CHANGED_SAVE), path.c_str()), "", MsgIcon::Warning,
                            MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

}  // namespace mirelo
