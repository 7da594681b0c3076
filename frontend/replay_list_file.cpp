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
    replay_format::Replay replay;
    // mended: the whole file is checked, as the playback will; a file whose
    // header and trailer were sound but whose stages were not used to be
    // listed as playable and ended the program when chosen.
    const replay_format::ReadError error =
        bytes ? replay_format::parseReplay(*bytes, game->version, replay) : replay_format::ReadError::Unreadable;
    const bool playable = error == replay_format::ReadError::None;
    fillListLine(entry, playable ? &replay.trailer : nullptr, bytes.has_value(), game->difficultyNames);
    // A file that parses but whose trailer the line refuses counts as damaged too.
    const auto why = playable ? replay_format::ReadError::BadTrailer : error;
    entry.refusal = entry.valid ? std::string() : ReplayRefusalText(why);
}

std::string sortOrderLabel(int sortOrder) {
    static const char* const kLabels[kSortOrderCount] = {trLater("ファイル名"), trLater("難易度"), trLater("記録者"),
                                                         trLater("記録時間")};
    return tr(kLabels[std::clamp(sortOrder, 0, kSortOrderCount - 1)]);
}

}  // namespace frontend
