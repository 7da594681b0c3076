// The swordswoman's attack logic, shared by her and her double: wandering,
// the walk to an edge, the QuickDraw dash across the field and its cut, and
// QuickDraw3 (out of the field and back in one step). The sword attacks are
// in zenkira_sword.cpp.
#include <cmath>

#include "app/game.h"
#include "app/sound.h"
#include "bosses/kasrin_ex.h"
#include "bosses/zenkira.h"
#include "bosses/zenkira_bushes.h"
#include "objects/collision.h"
#include "objects/items.h"
#include "objects/laser.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "objects/random_helpers.h"
#include "play/slow_motion.h"
#include "world/stage_loader.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMiddle = 240;  // the field's middle, both ways
constexpr double kField = 480;

// Wandering.
constexpr int kWanderFrames = 60;   // she chooses an attack after wandering this long
constexpr int kWanderTurn = 20;     // a new direction every 20 frames...
constexpr int kWanderHalt = 15;     // ...and a halt 15 frames into each
constexpr double kWanderSpeed = 3;
constexpr int kCrowdedGround = 40;  // more sweepable bullets than this make the advancing beam likelier

// The walk to an edge.
constexpr int kEdgeWait = 60;       // she stands this long first
constexpr int kEdgeGiveUp = 120;    // and wanders again if the walk takes longer
constexpr double kEdgeLeft = 40, kEdgeRight = 440;  // moved inside her cell's bounds where they lie outside
constexpr double kEdgeSpeed = 4;
constexpr double kBulletBand = 50;  // bullets this near the player's height are counted...
constexpr int kQuickDrawCrowd = 15; // ...and more than this many bring the QuickDraw

// QuickDraw and the cut.
constexpr int kStanceFrames = 10;
constexpr int kCutFrames = 60;
constexpr int kSlashRadius = 45;
constexpr double kCutHitRadius = 30;
constexpr double kHitRadius = 5;
constexpr int kCutPoseFrom = 5, kCutPoseTo = 10;
constexpr int kDashesPerAttack = 2;
constexpr int kLineWidth = 5, kLineGrow = 10, kLineFull = 40;

// QuickDraw3.
constexpr int kOutFrames = 90;        // she walks out of the field in 90 frames
constexpr int kOutBeyond = 250;       // to her height plus this past the middle
constexpr int kOutSpread = 190;
constexpr int kOutLength = 100, kPairLength = 110;  // frames until the dash back
constexpr int kBackMargin = 5;        // she stops this far inside the far edge
constexpr double kPairOffset = 36;    // the pair dash flanks the player by this much

double angleToPlayer(CGameObject& self) { return player ? self.AngleTo(*player) : 0; }

// Live bullets whose centre lies strictly within the band around y.
int bulletsNear(double y) {
    int count = 0;
    for (const auto& bullet : bulletTable)
        if (bullet && bullet->m_state == 0 && std::fabs(bullet->CentreY() - y) < kBulletBand) ++count;
    return count;
}

}  // namespace

CZenkiraBase::CZenkiraBase() {
    m_picker.Init();
    m_width = 84;
    m_height = 96;
    m_shadowIndex = 1;
}

int CZenkiraBase::ZenkiraAI() {
    if (m_slashLaser && m_slashLaser->m_state == 1) m_slashLaser = nullptr;
    int result = kMoveOn;
    switch (m_state) {
        case ZenkiraWander: result = wander(); break;
        case ZenkiraToEdge: result = walkToEdge(); break;
        case ZenkiraQuickDraw: result = quickDraw(); break;
        case ZenkiraCut:
        case ZenkiraCutAfterReturn: result = cutAfterDash(); break;
        case ZenkiraOutAndBack:
        case ZenkiraPairDash: result = outAndBack(); break;
        case ZenkiraAdvancingBeam: result = advancingBeam(); break;
        case ZenkiraSwordFan: result = swordFan(); break;
        case ZenkiraSeedLine: result = seedLine(); break;
        case ZenkiraRings: result = ringsFromAfar(); break;
        case ZenkiraTransform: return ZenkiraStanding;
        default: break;
    }
    if (result != kMoveOn) return result;
    Move(m_vx, m_vy);
    return ZenkiraFrameDone;
}

// mended: the field's usual bounds let her feet go up to y = 16 and her middle
// to 21 pixels from a side with a 84 x 96 sprite, so her wandering and her
// walks to the player's height hid her head above the field. While she keeps
// to the field her whole cell stays on it; her dashes out of the field turn
// that off as before.
int CZenkiraBase::Move(double dx, double dy) {
    if (!m_clampToField) return CEnemy::Move(dx, dy);
    double up = 0, down = 0;
    CellLift(up, down);
    return MoveCellOnField(dx, dy, up, down);
}

// --- Facing ---

void CZenkiraBase::FaceByVelocity(double vx, double vy, bool standing, const char* suffix) {
    if (vx != 0 || vy != 0) {
        m_dirFlip = false;
        if (std::fabs(vy) < std::fabs(vx)) {
            // The sheet draws her sideways facing left only.
            m_dirName = "Left";
            m_dirFlip = vx > 0;
        } else {
            m_dirName = vy > 0 ? "Front" : "Back";
        }
    }
    SetAnim(m_dirName + (standing ? "Wait" : suffix), m_dirFlip);
}

void CZenkiraBase::AnimWithDir(const char* suffix) { SetAnim(m_dirName + suffix, m_dirFlip); }

void CZenkiraBase::WalkAnim() { FaceByVelocity(m_vx, m_vy, m_vx == 0 && m_vy == 0, "Walk"); }

void CZenkiraBase::FacePlayer() {
    const double a = angleToPlayer(*this);
    FaceByVelocity(std::cos(a), std::sin(a), true, "Walk");
}

// --- State 0: wandering, then the weights of the sword attacks ---

int CZenkiraBase::wander() {
    const int t = ++m_stateTimer;
    if (t >= kWanderFrames) {
        m_stateTimer = 0;
        m_dashCount = 0;
        const int sweepable = SweepableCount();
        m_picker.SetWeight(ZenkiraAdvancingBeam, sweepable <= kCrowdedGround ? 20 : 70);
        m_picker.SetWeight(ZenkiraSwordFan, 100);
        m_picker.SetWeight(ZenkiraSeedLine, 100);
        // Little to sweep: the rings from afar come more often on the harder levels.
        const int few = game->byDifficulty4(0, 20, 40, 60);
        m_picker.SetWeight(ZenkiraRings, 70 + (sweepable > few ? 0 : game->byDifficulty4(0, 50, 100, 150)));
        m_picker.SetForce(ZenkiraRings, true);
        return ZenkiraChooseAttack;
    }
    if (t % kWanderTurn == 0) {
        double a = RandInt(62830) / 10000.0;
        if (!m_mapCollision) {
            // After a dash she may stand in a wall: she walks out toward the middle, through walls.
            m_mapCollision = true;
            if (Move(0, 0) != 0) {
                a = AngleToPoint(kMiddle, kMiddle);
                m_mapCollision = false;
            }
        } else if (RandInt(4) == 0) {
            a = angleToPlayer(*this);
        }
        m_vx = kWanderSpeed * std::cos(a);
        m_vy = kWanderSpeed * std::sin(a);
        WalkAnim();
    } else if (t % kWanderTurn == kWanderHalt) {
        m_vx = m_vy = 0;
        WalkAnim();
    }
    return kMoveOn;
}

// --- State 1: to the nearer side edge at the player's height ---

int CZenkiraBase::walkToEdge() {
    const int t = ++m_stateTimer;
    if (t == kEdgeWait) {
        // The edge point her cell reaches, so that the walk arrives.
        m_targetX = CellOnField(0, 0).clampX(m_x >= kMiddle ? kEdgeRight : kEdgeLeft);
        m_targetY = player ? player->CentreY() : kMiddle;
        const double a = AngleToPoint(m_targetX, m_targetY);
        m_vx = kEdgeSpeed * std::cos(a);
        m_vy = kEdgeSpeed * std::sin(a);
        WalkAnim();
    } else if (t > kEdgeWait && (m_targetX - m_x) * m_vx <= 0) {
        const int crowd = bulletsNear(m_targetY);
        m_stateTimer = 0;
        m_dirName = m_targetX > kMiddle ? "Left" : "Right";  // toward the field
        m_vx = m_vy = 0;
        WalkAnim();
        if (crowd > kQuickDrawCrowd) {
            SlowMotionOn();
            m_state = ZenkiraQuickDraw;
        } else {
            m_state = RandInt(2) != 0 ? ZenkiraSeedLine : ZenkiraSwordFan;
        }
    } else if (t > kEdgeGiveUp) {
        m_stateTimer = 0;
        m_state = ZenkiraWander;
    }
    return kMoveOn;
}

// --- State 2: the QuickDraw stance, then the dash to the mirrored x in one step ---

int CZenkiraBase::quickDraw() {
    const int t = ++m_stateTimer;
    if (t == 1) {
        m_mapCollision = false;
        FaceByVelocity(m_x > kMiddle ? -1 : 1, 0, false, "QuickDraw");
    } else if (t == kStanceFrames) {
        SlowMotionOff();
        if (IsRealZenkira()) game->bossEntering = this;
    } else if (t > kStanceFrames) {
        m_state = ZenkiraCut;
        m_vx = 2 * (kMiddle - m_x);
        m_stateTimer = 0;
        if (IsRealZenkira()) requestSound(SeDash);
    }
    return kMoveOn;
}

// --- States 4 and 6: the cut after a dash ---

void CZenkiraBase::leaveSlashLine() {
    // The line points back along the dash and is as long as the dash.
    double angle = 0, length = 0;
    if (m_vx != 0) {
        angle = m_vx > 0 ? kPi : 0;
        length = std::fabs(m_vx);
    } else {
        angle = m_vy > 0 ? -kPi / 2 : kPi / 2;
        length = std::fabs(m_vy);
    }
    auto* line = new CLaser(nullptr, m_x, CentreY(), kLineWidth, 1, angle, kLineGrow, kLineFull, true, 255, 255, 255,
                            zenkira::GrowToDashLength, 0);
    line->m_value = static_cast<std::int64_t>(length);
    // Only the QuickDraw's line shatters reflecting bullets.
    if (AddBullet(line) != -1 && m_state == ZenkiraCut) m_slashLaser = line;
}

int CZenkiraBase::cutAfterDash() {
    const int t = ++m_stateTimer;
    m_clampToField = false;
    m_mapCollision = false;
    if (t == 1) {
        SetHitRadius(kCutHitRadius);
        m_slashRadius = kSlashRadius;
        leaveSlashLine();
        int lastCut = -1;
        for (int i = 0; i < kBushCount; ++i)
            if (BushCut(i, int(m_x), int(CentreY()), m_vx, m_vy)) lastCut = i;
        if (lastCut >= 0 && AllBushesCut()) {
            const Bush& bush = bushes[std::size_t(lastCut)];
            SpawnScoreItem(bush.x, bush.y, ItemExtraLife);
        }
        m_vx = m_vy = 0;
    } else if (t >= kCutPoseFrom && t < kCutPoseTo) {
        AnimWithDir("QuickDrawLast");
        m_slashRadius = 0;
        SetHitRadius(kHitRadius);
    } else if (t >= kCutFrames) {
        m_clampToField = true;
        m_mapCollision = true;
        m_stateTimer = 0;
        if (Move(0, 0) != 0) m_mapCollision = false;
        if (m_state == ZenkiraCut) {
            if (++m_dashCount < kDashesPerAttack) {
                m_state = ZenkiraToEdge;
            } else {
                m_state = ZenkiraWander;
                return ZenkiraDashesDone;
            }
        } else {
            m_state = ZenkiraWander;
        }
    }
    return kMoveOn;
}

// --- States 5 and 7: QuickDraw3 ---

void CZenkiraBase::chooseStartOfDash() {
    // Out past the nearer side (she alone in attack 5) or the nearer top or bottom edge.
    const int sx = m_x >= kMiddle ? 1 : -1;
    m_targetX = sx * (m_height + kOutBeyond) + kMiddle;
    const int sy = CentreY() < kMiddle ? -1 : 1;
    m_targetY = sy * (m_height + kOutBeyond) + kMiddle;
    if (IsRealZenkira() && m_state != ZenkiraPairDash) m_targetY = kMiddle + RandSym(kOutSpread);
    else m_targetX = kMiddle + RandSym(kOutSpread);
    m_vx = (m_targetX - m_x) / kOutFrames;
    m_vy = (m_targetY - CentreY()) / kOutFrames;
    WalkAnim();
}

void CZenkiraBase::dashBackIn() {
    const double d = m_height / 2 + kBackMargin;
    m_targetX = m_x < 0 ? kField - d : m_x > kField ? d : m_x;
    m_targetY = m_y < 0 ? kField - d : m_y > kField ? d : CentreY();
    m_vx = m_targetX - m_x;
    m_vy = m_targetY - CentreY();
    FaceByVelocity(m_vx, m_vy, false, "QuickDraw3");
    if (m_state == ZenkiraPairDash && player)
        m_x = CellOnField(0, 0).clampX(player->m_x + (IsRealZenkira() ? -kPairOffset : kPairOffset));
    m_state = ZenkiraCutAfterReturn;
    m_stateTimer = 0;
    if (IsRealZenkira()) requestSound(SeDash);
}

int CZenkiraBase::outAndBack() {
    const int length = m_state == ZenkiraOutAndBack ? kOutLength : kPairLength;
    const int t = ++m_stateTimer;
    m_clampToField = false;
    m_mapCollision = false;
    if (t <= 1) {
        chooseStartOfDash();
        if (IntruderBoss) IntruderBoss->CallIn(-1, length);
    } else if (t == kOutFrames) {
        m_vx = m_vy = 0;
        SlowMotionOn();
    } else if (t == length - game->byDifficulty4(10, 8, 5, 2) && m_state == ZenkiraOutAndBack) {
        // She lines up with the player outside the field (on Easy this frame is the one above, so she does not).
        // The line is one her cell fits on, so that the cut after the dash back is all on the field.
        const CellBounds inside = CellOnField(0, 0);
        if (player && (m_x < 0 || m_x > kField)) m_y = inside.clampY(player->CentreY() + m_height / 2);
        if (player && (m_y < 0 || m_y > kField)) m_x = inside.clampX(player->m_x);
    } else if (t == length) {
        if (IsRealZenkira()) game->bossEntering = this;
        SlowMotionOff();
    } else if (t > length + 1) {
        dashBackIn();
    }
    return kMoveOn;
}

void CZenkiraBase::HashState(const StateSink& sink) const {
    CEnemy::HashState(sink);
    const int ints[] = {m_slashRadius,
                        m_dashCount,
                        m_slashLaser ? m_slashLaser->m_slot : -1,
                        m_dirFlip,
                        m_picker.m_last,
                        m_picker.m_repeat,
                        m_picker.m_maxRepeat,
                        m_picker.weight(ZenkiraToEdge),
                        m_picker.weight(ZenkiraOutAndBack),
                        m_picker.weight(ZenkiraPairDash),
                        m_picker.weight(ZenkiraAdvancingBeam),
                        m_picker.weight(ZenkiraSwordFan),
                        m_picker.weight(ZenkiraSeedLine),
                        m_picker.weight(ZenkiraRings),
                        m_picker.weight(ZenkiraTransform)};
    const double reals[] = {m_targetX, m_targetY, m_swingAngle, m_pointX, m_pointY};
    sink(ints, sizeof ints);
    sink(reals, sizeof reals);
    sink(m_dirName.data(), m_dirName.size());
}
