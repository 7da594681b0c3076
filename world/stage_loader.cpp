#include "world/stage_loader.h"

int StageBossKind = -1;
CEnemy* IntruderBoss = nullptr;
