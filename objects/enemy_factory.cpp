#include "objects/enemy_factory.h"

#include "bosses/frizel.h"
#include "bosses/kasrin.h"
#include "bosses/kurvela.h"
#include "bosses/moribel.h"
#include "bosses/pelune.h"
#include "bosses/zenkira.h"
#include "objects/enemy.h"
#include "objects/kedama.h"

// Each enemy and boss class adds its case here as it joins the game.
CEnemy* CreateStageEnemy(int type) {
    switch (type) {
        case 0: return new CKedama();
        case StagePelune: return new CPelune();
        case StageFrizel: return new CFrizel();
        case StageKasrin: return new CKasrin();
        case StageKurvela: return new CKurvela();
        case StageMoribel: return new CMoribel();
        case StageZenkira: return new CZenkira();
        default: return nullptr;
    }
}
