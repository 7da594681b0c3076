// The parts of the replay list's lines that need the running game: reading a
// replay file for its line, and the Japanese labels of the sort orders.
#include <algorithm>

#include "app/game.h"
#include "app/language.h"
#include "frontend/replay_list_entry.h"
#include "platform/file.h"

namespace frontend {

void BuildListLine(ReplayListEntry& entry) {
    const auto bytes = platform::readFile(ReplayPath(entry.fileName), kReplayFileLimit);
    const replay_format::ReadError why =
        fillListLineFromBytes(entry, bytes ? &*bytes : nullptr, game->version, game->difficultyNames);
    entry.refusal = entry.valid ? std::string() : ReplayRefusalText(why);
}

std::string sortOrderLabel(int sortOrder) {
    static const char* const kLabels[kSortOrderCount] = {trLater("ファイル名"), trLater("難易度"), trLater("記録者"),
                                                         trLater("記録時間")};
    return tr(kLabels[std::clamp(sortOrder, 0, kSortOrderCount - 1)]);
}

}  // namespace frontend
