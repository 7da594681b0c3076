/*
 * Maps a stage-file type number to a newly allocated enemy, which the caller still has to place
 * and register.
 */
#include "objects/enemy_factory.h"

#include "bosses/frizel.h"
#include "bosses/kasrin.h"
#include "bosses/kasrin_last.h"
#include "bosses/kurvela.h"
#include "bosses/moribel.h"
#include "bosses/pelune.h"
#include "bosses/zenkira.h"
#include "objects/enemy.h"
#include "objects/kedama.h"

// One case for every object type a stage file can hold.
CEnemy* CreateStageEnemy(int type) {
    switch (type) {
        case 0: return new CKedama();
        case StagePelune: return new CPelune();
        case StageFrizel: return new CFrizel();
        case StageKasrin: return new CKasrin();
        case StageKurvela: return new CKurvela();
        case StageMoribel: return new CMoribel();
        case StageZenkira: return new CZenkira();
        case StageKasrinLast: return new CKasrinLast();
        // Negative types end up here as well as those above 7, so the caller has to handle null
        // before using the result.
        default: return nullptr;
    }
}
