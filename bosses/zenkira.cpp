// The swordswoman herself: her placement with her phantom and her garden's
// bushes, her choice of attacks by phase, the transformation of the phantom
// into her double, and her drawing (the slow-motion flash and the bushes).
#include "bosses/zenkira.h"

#include "app/game.h"
#include "bosses/kasrin_ex.h"
#include "bosses/zenkira_bushes.h"
#include "objects/collision.h"
#include "objects/player.h"
#include "world/draw_queue.h"
#include "world/stage_loader.h"

namespace {

constexpr int kAttackingRate = 40;  // the phantom attacks on its own from this cleaning rate
constexpr int kDoubleRate = 70;     // and takes her shape from this one
constexpr int kTransformFrames = 60;
constexpr int kEdgeWeight = 50;
constexpr int kEdgeCrowd = 10;      // sweepable bullets above which she walks to an edge even in phase 0
constexpr int kOutWeight = 35;
constexpr int kOutCrowd = 50;       // sweepable bullets above which the double's dashes may come
constexpr int kFlashBlend = 196;
constexpr double kFlashTurn = 0.002;  // radians per frame of slow motion

}  // namespace

CZenkira::~CZenkira() {
    // The reflecting bullets must never see her once she is gone.
    for (Reflector*& entry : reflectorList)
        if (entry == this || entry == &m_phantom) entry = nullptr;
}

void CZenkira::Place(int x, int y, const std::string& extra) {
    CEnemy::Place(x, y, extra);
    m_anim.bind(kZenkiraSheet, LayerCharacters, 0);
    m_vx = m_vy = 0;
    m_shadowIndex = 1;
    m_state = ZenkiraWander;
    m_width = 84;
    m_height = 96;
    m_phantom.Attach(*this);
    reflectorList[0] = this;
    reflectorList[1] = nullptr;
    m_dirName = "Front";
    m_dirFlip = false;
    FaceByVelocity(0, 0, true, "Walk");
    m_slashRadius = 0;
    m_slashLaser = nullptr;
    ResetBushes(game ? game->stage : -1);
}

void CZenkira::Update() {
    const int r = ZenkiraAI();
    if (r == ZenkiraStanding) {
        const int t = ++m_stateTimer;
        if (t == 1) m_vx = m_vy = 0;
        if (t >= kTransformFrames) {
            m_phantom.SetMode(PhantomDouble);
            m_stateTimer = 0;
            m_state = ZenkiraWander;
        }
    } else if (r == ZenkiraChooseAttack) {
        chooseAttack();
    }
    m_phantom.Update();
    ++m_age;
    Draw();
}

// The weights of the sword attacks were set by the wandering; the phase adds the rest.
void CZenkira::chooseAttack() {
    PatternPicker& picker = m_picker;
    picker.SetWeight(ZenkiraOutAndBack, 0);
    picker.SetWeight(ZenkiraPairDash, 0);
    picker.SetWeight(ZenkiraTransform, 0);
    const bool staffRoll = game->staffRollStage;
    picker.SetWeight(ZenkiraToEdge, !staffRoll && (Phase() >= 1 || SweepableCount() > kEdgeCrowd) ? kEdgeWeight : 0);
    // One phase step per choice: the 70 % of phase 1 is looked at from the next choice on.
    switch (Phase()) {
        case PhantomTrailing:
            if (game->cleaningRate() >= kAttackingRate) m_phantom.SetMode(PhantomAttacking);
            break;
        case PhantomAttacking:
            if (game->cleaningRate() >= kDoubleRate) {
                picker.SetWeight(ZenkiraTransform, 100);
                picker.SetForce(ZenkiraTransform, true);
            }
            break;
        default:
            if (!staffRoll && SweepableCount() > kOutCrowd) {
                picker.SetWeight(ZenkiraOutAndBack, kOutWeight);
                picker.SetWeight(ZenkiraPairDash, kOutWeight);
                picker.SetForce(ZenkiraOutAndBack, true);
            }
            // The rings are not thrown by both at once.
            if (m_phantom.m_state == ZenkiraRings) picker.SetWeight(ZenkiraRings, 0);
            break;
    }
    m_state = picker.Pick();
    if (m_state == ZenkiraToEdge) {
        if (Phase() <= PhantomAttacking) {
            // While she walks to the edge the phantom flies up for its barrage.
            m_phantom.m_state = 1;
            m_phantom.m_stateTimer = 0;
        }
        if (IntruderBoss) IntruderBoss->CallIn(1, 1);
    } else if ((m_state == ZenkiraOutAndBack || m_state == ZenkiraPairDash) && Phase() == PhantomDouble) {
        // Both dash together.
        m_phantom.m_state = m_state;
        m_phantom.m_stateTimer = 0;
    }
}

void CZenkira::Draw() {
    if (game && game->slowMotion) {
        AnimPlayer& flash = drawQueue.pushImage(240, 240, LayerOverlay, game->images.flashImage, true, 0);
        flash.setBlend(int(AnimBlend::Add), kFlashBlend);
        flash.setAngle(game->slowFrames * kFlashTurn);
    }
    QueueBushes(player ? player->m_age : 0);
    CEnemy::Draw();
    m_phantom.Draw();
}

void CZenkira::SetAnimPaused(bool paused) {
    CEnemy::SetAnimPaused(paused);
    m_phantom.SetAnimPaused(paused);
}

void CZenkira::HashState(const StateSink& sink) const {
    CZenkiraBase::HashState(sink);
    m_phantom.HashState(sink);
    for (const Bush& bush : bushes) {
        const int ints[] = {bush.intact, bush.cutFrame};
        sink(ints, sizeof ints);
    }
}
