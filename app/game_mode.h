// Every screen of the game is a mode with one handler; the number is what the
// game state, the replays and the tests use.
#pragma once

enum class GameMode : int {
    Opening = 0,
    StagePlay = 1,
    Pause = 2,
    ContinuePrompt = 3,
    BarrierFreeze = 4,
    BossEntrance = 5,
    StageIntroDialog = 6,
    StageClearDialog = 7,
    StageTitle = 8,
    StageClearTally = 9,
    Title = 10,
    DifficultySelect = 11,
    ExtraSelect = 12,
    GameOver = 13,
    Options = 15,
    MusicRoom = 16,
    ReplaySavePrompt = 17,
    ReplayList = 18,
    ReplayNameEntry = 19,
    ScoreNameEntry = 20,
    ScoreView = 21,
    EndingDialog = 22,
    RunResult = 23,
    Extras = 24,
};

constexpr int kGameModeSlots = 25;  // handler table size (mode 14 has none)

// A mode handler runs one frame of its screen. The title's handler returns
// true when the program must end; every other handler returns false.
using ModeHandler = bool (*)();

// The handler of a mode, or nullptr when the mode has none (the pass then only
// draws the frame-rate text).
ModeHandler modeHandler(int mode);
