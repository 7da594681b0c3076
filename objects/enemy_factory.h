// Creates the enemy or boss of a stage-file record type.
#pragma once

class CEnemy;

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
// for a type beyond kLastStageObjectType (the stage file's list ends there).
CEnemy* CreateStageEnemy(int type);
