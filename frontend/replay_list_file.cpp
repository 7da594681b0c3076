// The parts of the replay list's lines that need the running game: reading a
// replay file for its line, and the Japanese labels of the sort orders.
#include <algorithm>

#include "app/game.h"
#include "app/language.h"
#include "frontend/replay_list_entry.h"
#include "platform/file.h"

namespace frontend {

void BuildListLine(ReplayListEntry& entry) {
    const auto bytes = platform::readFile(ReplayPath(entry.fileName));
    ReplayHeader header;
    ReplayTrailer trailer;
    const bool readable = bytes &&
                          replay_format::checkVersion(bytes->data(), bytes->size(), game->version) ==
                              replay_format::ReadError::None &&
                          replay_format::decodeHeaderAndTrailer(bytes->data(), bytes->size(), header, trailer);
    fillListLine(entry, readable ? &trailer : nullptr, bytes.has_value(), game->difficultyNames);
}

std::string sortOrderLabel(int sortOrder) {
    static const char* const kLabels[kSortOrderCount] = {trLater("ファイル名"), trLater("難易度"), trLater("記録者"),
                                                         trLater("記録時間")};
    return tr(kLabels[std::clamp(sortOrder, 0, kSortOrderCount - 1)]);
}

}  // namespace frontend
