// The mode handlers of the play flow (registered in the mode table).
#pragma once

bool StagePlayHandler();         // StagePlay: one frame of the world
bool BarrierFreezeHandler();     // BarrierFreeze: the world stops while the barrier opens
bool BossEntranceHandler();      // BossEntrance: the world stops while a boss arrives
bool StageIntroDialogHandler();  // StageIntroDialog: the talk before a stage
bool StageClearDialogHandler();  // StageClearDialog: the talk after the clear
bool EndingDialogHandler();      // EndingDialog: the talk of the ending
bool StageTitleHandler();        // StageTitle: the stage's title animation
bool StageClearTallyHandler();   // StageClearTally: the clear bonus, line by line
bool GameOverHandler();          // GameOver: the fade after the last life
bool RunResultHandler();         // RunResult: the end of the staff roll
