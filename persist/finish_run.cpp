// FinishRun: the end of every live or replayed run.
#include <ctime>

#include "app/game.h"
#include "persist/replay.h"
#include "persist/score_file.h"

namespace {

double averageFps(const ReplayTrailer& trailer) {
    if (trailer.recordedMs == 0) return 0;
    return double(trailer.recordedFrames) * 1000.0 / double(trailer.recordedMs);
}

}  // namespace

void FinishRun(bool cleared, bool record) {
    if (!game->livePlay) {
        // Playback (and the title demos) simply end: back to the replay list.
        CloseReplay();
        game->changeMode(GameMode::ReplayList, true);
        return;
    }
    if (ReplayFileOpen()) WriteStageRecord(game->stageScoreGained);
    SetReplayCleared(cleared);
    if (!record) {
        CloseReplay();
        return;
    }
    const int stage = cleared ? -1 : game->stage;
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    const bool awaitsName = RecordRunResult(game->difficulty, game->score, stage, now, averageFps(CurrentReplayTrailer()));
    game->changeMode(awaitsName ? GameMode::ScoreNameEntry : GameMode::ReplaySavePrompt, true);
}
