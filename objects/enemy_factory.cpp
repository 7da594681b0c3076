#include "objects/enemy_factory.h"

#include "bosses/frizel.h"
#include "bosses/kasrin.h"
#include "bosses/kurvela.h"
#include "objects/enemy.h"
#include "objects/kedama.h"

// Each enemy and boss class adds its case here as it joins the game.
CEnemy* CreateStageEnemy(int type) {
    switch (type) {
        case 0: return new CKedama();
        case StageFrizel: return new CFrizel();
        case StageKasrin: return new CKasrin();
        case StageKurvela: return new CKurvela();
        default: return nullptr;
    }
}
