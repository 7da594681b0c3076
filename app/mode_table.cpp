// The mode table: which handler runs one frame of which screen. Every mode
// a menu or a run can reach has its handler here; a number without one
// (there is no mode 14) only gets the frame-rate text.
#include "app/game_mode.h"
#include "frontend/continue_prompt.h"
#include "frontend/name_entry.h"
#include "frontend/pause.h"
#include "frontend/replay_list.h"
#include "frontend/replay_save.h"
#include "frontend/score_view.h"
#include "frontend/screens.h"
#include "play/play_modes.h"

namespace {

struct ModeEntry {
    GameMode mode;
    ModeHandler handler;
};

constexpr ModeEntry kModeEntries[] = {
    {GameMode::Opening, OpeningHandler},
    {GameMode::Title, TitleHandler},
    {GameMode::DifficultySelect, DifficultySelectHandler},
    {GameMode::ExtraSelect, DifficultySelectHandler},
    {GameMode::Options, OptionsHandler},
    {GameMode::MusicRoom, MusicRoomHandler},
    {GameMode::StagePlay, StagePlayHandler},
    {GameMode::BarrierFreeze, BarrierFreezeHandler},
    {GameMode::BossEntrance, BossEntranceHandler},
    {GameMode::StageIntroDialog, StageIntroDialogHandler},
    {GameMode::StageClearDialog, StageClearDialogHandler},
    {GameMode::StageTitle, StageTitleHandler},
    {GameMode::StageClearTally, StageClearTallyHandler},
    {GameMode::GameOver, GameOverHandler},
    {GameMode::EndingDialog, EndingDialogHandler},
    {GameMode::RunResult, RunResultHandler},
    {GameMode::Pause, PauseHandler},
    {GameMode::ContinuePrompt, ContinuePromptHandler},
    {GameMode::ReplaySavePrompt, ReplaySavePromptHandler},
    {GameMode::ReplayList, ReplayListHandler},
    {GameMode::ReplayNameEntry, ReplayNameEntryHandler},
    {GameMode::ScoreNameEntry, ScoreNameEntryHandler},
    {GameMode::ScoreView, ScoreViewHandler},
    {GameMode::Extras, ExtrasHandler},
};

}  // namespace

ModeHandler modeHandler(int mode) {
    for (const ModeEntry& entry : kModeEntries) {
        if (static_cast<int>(entry.mode) == mode) return entry.handler;
    }
    return nullptr;
}
