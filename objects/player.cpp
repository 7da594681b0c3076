/*
 * Steps the player through four states and draws her. Each update counts the timers, runs the step
 * of the current state, which may choose the next state, and ends by drawing. Walking and sweeping
 * read the buttons; the damaged and barrier states ignore them until their timers run out.
 * Sweeping fills the gauge that the barrier spends, and TakeHit forces the damaged state from
 * outside.
 */
#include "objects/player.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/input.h"
#include "app/sound.h"
#include "platform/draw.h"
#include "world/draw_queue.h"
#include "world/stage_map.h"

CPlayer* player = nullptr;

namespace {

constexpr double kWalkSpeed = 5.0;
constexpr double kSweepSpeed = 3.0;
constexpr int kDamagedFrames = 60;       // damaged while more invulnerable frames than this remain
constexpr int kInvulnerableFrames = 120;
constexpr int kBarrierEnd = 60;
constexpr int kBarrierColumn = 235;      // full height of the barrier column picture
constexpr int kGaugeSlideMax = 40;
// The broom does not uncover hidden spots under rules newer than this.
constexpr double kBroomFindsSpotsUpTo = 1.02;

bool gameModeIs(GameMode mode) { return game && game->mode == int(mode); }

}  // namespace

CPlayer::CPlayer() {
    m_width = 80;
    m_height = 85;
    m_shadowIndex = 1;
    m_canHit = false;
    m_x = 50;
    m_y = 50;
    Reset();
}

// The gauge, the position and the walk directions are not touched here, so they carry over.
void CPlayer::Reset() {
    m_barrierTimer = 0;
    m_playerState = PlayerNormal;
    m_stateFrames = 0;
    m_invulnerable = false;
    m_invulnerableTimer = 0;
    m_age = 0;
    m_barrierActive = false;
    // mended: the barrier's drawing values start from nothing at every stage,
    // so a stage recorded after an earlier barrier replays to the same state.
    m_barrierHeight = 0;
    m_barrierAlpha = 0;
    m_facingFront = false;
    m_anim.bind(0, LayerCharacters, 0);
    SetAnim("BackWait", false);
}

void CPlayer::AddGauge(int amount) {
    const int before = m_gauge;
    m_gauge = std::min(kGaugeMax, m_gauge + amount * (m_playerState == PlayerSweeping ? 1 : 2));
    // Integer division counts full thousands: walking from 980 with amount 10 gives 1000, so 0
    // becomes 1 and the sound plays. At the cap the count stays 3 and nothing sounds.
    if (before / kBarrierCost < m_gauge / kBarrierCost) requestSound(SeBarrierReady);
}

// The timer outlasts the damaged state: stepDamaged hands control back once it falls below 60, and
// she walks on invulnerable for the rest.
void CPlayer::TakeHit() {
    m_playerState = PlayerDamaged;
    m_invulnerable = true;
    m_invulnerableTimer = kInvulnerableFrames;
}

int CPlayer::Move(double dx, double dy) {
    CGameObject::Move(dx, dy);
    return 0;
}

void CPlayer::Update() {
    const std::uint32_t held = input ? input->held() : 0;
    const std::uint32_t pressed = input ? input->pressed() : 0;
    UpdateWithButtons(held, pressed);
}

void CPlayer::UpdateWithButtons(std::uint32_t held, std::uint32_t pressed) {
    ++m_age;
    ++m_stateFrames;
    const int stateBefore = m_playerState;
    if (m_invulnerable) --m_invulnerableTimer;
    if (m_invulnerableTimer == 0) m_invulnerable = false;
    // Cleared on every update and set again only by stepBarrier, so it is never left on when the
    // barrier state ends.
    m_barrierActive = false;

    switch (m_playerState) {
        case PlayerSweeping:
            // The ground is swept before walking, so the cells cleaned are those where she stood
            // when the frame began.
            sweepGround();
            walk(held, pressed);
            break;
        case PlayerNormal: walk(held, pressed); break;
        case PlayerDamaged: stepDamaged(); break;
        case PlayerBarrier: stepBarrier(); break;
        default: break;
    }
    if (m_playerState != stateBefore) m_stateFrames = 0;

    if (game) {
        const bool inGaugeCorner = m_y > 440 && m_x > 240;
        // Moves one step per frame between 0 and 40, so a full slide takes 40 frames in either
        // direction.
        game->gaugeSlide = std::clamp(game->gaugeSlide + (inGaugeCorner ? 1 : -1), 0, kGaugeSlideMax);
    }
    Draw();
}

void CPlayer::sweepGround() {
    if (!stageMap) return;
    const bool armed = stageMap->hiddenSpotsArmed;
    const bool hideSpots = game && game->rulesVersion > kBroomFindsSpotsUpTo;
    // Disarmed only while the broom paints; the earlier value is put back after the last
    // paintCell, so other users of the map still find it.
    if (hideSpots) stageMap->hiddenSpotsArmed = false;
    int cleaned = PaintFootprint(CellClean);
    // On the bottom edge the row under the feet lies outside the map; the broom
    // then takes the row above instead.
    if (std::trunc(m_y * 0.0625) >= StageMap::kRows) {
        cleaned += stageMap->paintCell(m_x - 8, m_y - 32, CellClean, false);
        cleaned += stageMap->paintCell(m_x + 8, m_y - 32, CellClean, false);
    }
    if (hideSpots) stageMap->hiddenSpotsArmed = armed;
    // This runs in the sweeping state, where AddGauge does not double: 3 cleaned cells give 6.
    AddGauge(2 * cleaned);
}

void CPlayer::walk(std::uint32_t held, std::uint32_t pressed) {
    m_lastWalkDir = m_walkDir;
    const bool sweeping = held & BtnDecide;
    m_playerState = sweeping ? PlayerSweeping : PlayerNormal;
    const double speed = sweeping ? kSweepSpeed : kWalkSpeed;
    m_vx = m_vy = speed;

    // Tests pressed, not held, so keeping the button down does not spend another 1000. The state
    // set here overrides the sweeping or normal state chosen above, while the movement below still
    // happens in this frame.
    if ((pressed & BtnBomb) && m_gauge >= kBarrierCost) {
        m_playerState = PlayerBarrier;
        m_gauge -= kBarrierCost;
        SetAnim(m_facingFront ? "BarrierFront" : "BarrierBack", false);
        if (game) {
            game->sweepHitCounts.fill(0);
            game->changeMode(GameMode::BarrierFreeze, true);
        }
        requestSound(SeEntrance);  // slot 20 holds the barrier's "shakiecho"
    }

    // The directions are handled one by one, so a diagonal moves at full speed on both axes and
    // the later test names the direction: up with right leaves WalkRight. Only up and down change
    // m_facingFront.
    if (held & BtnUp) {
        Move(0, -speed);
        m_walkDir = WalkUp;
        m_facingFront = false;
    }
    if (held & BtnDown) {
        Move(0, speed);
        m_walkDir = WalkDown;
        m_facingFront = true;
    }
    if (held & BtnRight) {
        Move(speed, 0);
        m_walkDir = WalkRight;
    }
    if (held & BtnLeft) {
        Move(-speed, 0);
        m_walkDir = WalkLeft;
    }
    if (!(held & (BtnUp | BtnDown | BtnLeft | BtnRight))) m_walkDir = WalkNone;
}

void CPlayer::stepDamaged() {
    SetAnimPaused(false);
    if (m_invulnerableTimer < kDamagedFrames) m_playerState = PlayerNormal;
    // Zeroed so that the next barrier counts from frame 1 again.
    m_barrierTimer = 0;
    m_barrierHeight = 0;
}

void CPlayer::stepBarrier() {
    const int t = ++m_barrierTimer;
    if (t <= kBarrierActiveFrames) {
        // The rise is complete at frame 12; at frame 6 it is 0.5, giving height 117 and alpha 127.
        const double rise = std::min(1.0, t * 2.5 / 30);
        m_barrierHeight = int(rise * kBarrierColumn);
        m_barrierAlpha = int(rise * 255);
        m_barrierActive = true;
        return;
    }
    m_barrierHeight = kBarrierColumn;
    // Falls from 127 at frame 30 to 0 at frame 45 and on to -127 at frame 60. The negative part is
    // wanted: drawBarrier adds 128, so the outer pictures go on fading after the glow has gone.
    m_barrierAlpha = std::min(255, (45 - t) * 255 / 30);
    if (t >= kBarrierEnd) {
        m_barrierTimer = 0;
        m_playerState = PlayerNormal;
        SetAnimPaused(false);
        SetAnim(m_facingFront ? "FrontWait" : "BackWait", false);
    }
}

void CPlayer::Draw() {
    if (gameModeIs(GameMode::StageIntroDialog) || gameModeIs(GameMode::StageTitle)) {
        // Also sets both walk directions to up, so the waiting pose after these modes shows her
        // back.
        SetAnim("BackWait", false);
        m_walkDir = WalkUp;
        m_lastWalkDir = WalkUp;
        CGameObject::Draw();
        return;
    }
    if (gameModeIs(GameMode::StageClearDialog) || gameModeIs(GameMode::StageClearTally)) {
        CGameObject::Draw();
        return;
    }
    switch (m_playerState) {
        case PlayerNormal:
            CGameObject::Draw();
            chooseWalkAnimation();
            break;
        case PlayerDamaged:
            SetAnim("Damage", false);
            // Blinks: visible 14 frames of every 30.
            if (m_stateFrames % 30 > 15) CGameObject::Draw();
            break;
        case PlayerSweeping:
            SetAnim(m_facingFront ? "FrontSweep" : "BackSweep", false);
            CGameObject::Draw();
            break;
        case PlayerBarrier:
            if (gameModeIs(GameMode::StagePlay)) drawBarrier();
            CGameObject::Draw();
            break;
        default: CGameObject::Draw(); break;
    }
}

// The animation used from the next queuing on, by the way she walked.
void CPlayer::chooseWalkAnimation() {
    switch (m_walkDir) {
        case WalkLeft: SetAnim("SideWalk", true); return;
        case WalkRight: SetAnim("SideWalk", false); return;
        case WalkUp: SetAnim("BackWalk", false); return;
        case WalkDown: SetAnim("FrontWalk", false); return;
        default: break;
    }
    // When she stands still after sweeping or damage, the pose follows m_facingFront. Otherwise it
    // follows the previous frame's direction, and once that is WalkNone too, the current animation
    // is kept.
    const std::string_view shown = m_anim.wanted();
    if (shown.find("Sweep") != std::string_view::npos || shown == "Damage") {
        SetAnim(m_facingFront ? "FrontWait" : "BackWait", false);
        return;
    }
    switch (m_lastWalkDir) {
        case WalkLeft: SetAnim("SideWait", true); break;
        case WalkRight: SetAnim("SideWait", false); break;
        case WalkUp: SetAnim("BackWait", false); break;
        case WalkDown: SetAnim("FrontWait", false); break;
        default: break;
    }
}

void CPlayer::drawBarrier() {
    const SharedImages& images = game->images;
    const int x = int(m_x), y = int(m_y);
    const int alpha = m_barrierAlpha, height = m_barrierHeight;
    const int outerBlend = m_barrierActive ? int(AnimBlend::None) : int(AnimBlend::Alpha);
    anim::applyBlend(outerBlend, alpha + 128);
    platform::drawGraph(x - 60, y - 45, images.barrierImages[0], true);
    platform::drawGraph(x - 65, y - 198, images.amuletBack, true);
    platform::setDrawBright(0, 0, 255);
    if (alpha > 0) {
        anim::applyBlend(int(AnimBlend::Add), 255);
        platform::drawGraph(x - 65, y - 198, images.barrierImages[1], true);
    }
    anim::applyBlend(int(AnimBlend::Add), alpha);
    // Shows the lowest rows of the column and keeps its foot at y + 37: height 100 takes source
    // rows 135 to 234 and starts at y - 63.
    platform::drawRectGraph(x - 65, y - height + 37, 0, kBarrierColumn - height, 130, height, images.barrierImages[2],
                            true, false);
    // Blend and brightness are drawing state shared with later calls, so they are put back here.
    anim::applyBlend(int(AnimBlend::None), 0);
    platform::setDrawBright(255, 255, 255);

    AnimPlayer& column = drawQueue.pushImage(x, y + 37, LayerOverlay, images.barrierImages[2], false, 0);
    column.setBlend(int(AnimBlend::Add), alpha);
    column.setSourceRect(0, kBarrierColumn - height, 130, height);
    AnimPlayer& amulets = drawQueue.pushImage(x, y + 37, LayerOverlay, images.amuletFront, false, 0);
    amulets.setBlend(outerBlend, alpha + 128);
}

void CPlayer::HashState(const StateSink& sink) const {
    CGameObject::HashState(sink);
    const int ints[] = {m_barrierTimer, m_stateFrames,  m_barrierHeight, m_barrierAlpha, m_invulnerable,
                        m_invulnerableTimer, m_hitThisFrame, m_gauge,  m_playerState,  m_barrierActive,
                        m_walkDir,      m_lastWalkDir,  m_facingFront};
    sink(ints, sizeof ints);
}
