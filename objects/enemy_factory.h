// Creates the enemy or boss of a stage-file record type, and reaches the
// pieces of the Extra intruder that the stage needs.
#pragma once

class CEnemy;
class CKasrinEx;

enum StageObjectType : int {
    StageKedama = 0,
    StagePelune = 1,
    StageFrizel = 2,
    StageKasrin = 3,
    StageMoribel = 4,
    StageZenkira = 5,
    StageKurvela = 6,
    StageKasrinLast = 7,
};
constexpr int kLastStageObjectType = 7;

// A new object of the type (owned by the caller until AddEnemy), or nullptr
// when that class is not part of the game (yet); the loader then skips the record.
CEnemy* CreateStageEnemy(int type);
// The Extra intruder that waits off screen, or nullptr when it does not exist.
CKasrinEx* CreateIntruderBoss();
// The player age at which the intruder broke the shrine door; 0 while intact
// or when there is no intruder.
int IntruderDoorBreakTime(const CKasrinEx* intruder);
