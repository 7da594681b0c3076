#include "demo_pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/game.h"
#include "app/game_mode.h"
#include "objects/bullet.h"
#include "objects/enemy.h"
#include "objects/items.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "world/stage_map.h"

namespace demo_pilot {
namespace {

constexpr double kFieldMin = 20, kFieldMax = 460;
// Close enough to a target point that the broom covers it.
constexpr double kArrived = 2.5;
// A bullet this close to Tomeri's centre is worth raising the barrier for
// (it sweeps them into items that then fly to her).
constexpr double kBarrierReach = 110;
// If nothing came near, the barrier is raised next to a fuzzball, this long
// after the route's barrier frame at the latest.
constexpr int kBarrierWaitFrames = 350;
constexpr int kBarrierLastChance = 520;
// Frames without moving before a target counts as unreachable.
constexpr int kStuckFrames = 6;
constexpr int kDetourFrames = 18;
constexpr int kFramesPerTarget = 160;

double distance(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// Presses one pass, releases the next: every second pass is a fresh press.
std::uint32_t tap(long long pass, std::uint32_t mask) { return pass % 2 == 0 ? mask : 0; }

// The direction buttons that move (x, y) toward (tx, ty).
std::uint32_t towards(double x, double y, double tx, double ty) {
    std::uint32_t mask = 0;
    if (tx - x > kArrived) mask |= kRight;
    if (x - tx > kArrived) mask |= kLeft;
    if (ty - y > kArrived) mask |= kDown;
    if (y - ty > kArrived) mask |= kUp;
    return mask;
}

bool isLiveBullet(const CTama& bullet) {
    return bullet.m_state == 0 && bullet.m_canHit && bullet.m_sweepable && !bullet.m_swept &&
           bullet.m_behavior != ItemBehavior;
}

double nearestBulletDistance() {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& bullet : bulletTable)
        if (bullet && isLiveBullet(*bullet))
            best = std::min(best, distance(bullet->m_x, bullet->CentreY(), player->m_x, player->CentreY()));
    return best;
}

// The fuzzball nearest to Tomeri's centre (one that can hurt her first), or nullptr.
const CEnemy* nearestEnemy() {
    const CEnemy* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& enemy : enemyTable) {
        if (!enemy) continue;
        const double d = distance(enemy->m_x, enemy->CentreY(), player->m_x, player->CentreY()) +
                         (enemy->m_canHit ? 0 : 1000);
        if (d < bestDistance) bestDistance = d, best = enemy.get();
    }
    return best;
}

}  // namespace

std::uint32_t Pilot::nextMask(long long pass) {
    if (game->mode == int(GameMode::StagePlay)) {
        runStarted_ = true;
        return playMask();
    }
    return menuMask(pass);
}

std::uint32_t Pilot::menuMask(long long pass) {
    switch (GameMode(game->mode)) {
        case GameMode::Title:
            if (!runStarted_) return tap(pass, kZ);  // START
            if (savedName_) finished_ = true;
            else failure_ = "the run came back to the title without saving its replay";
            return 0;
        case GameMode::ContinuePrompt:
            // X declines the continue; the save needs a run without continues.
            if (game->subState != 0 || declined_) return 0;
            if (pass % 2 == 0) declined_ = true;
            return tap(pass, kX);
        case GameMode::ReplayNameEntry:
            savedName_ = true;  // the remembered name is offered with the cursor on END
            return tap(pass, kZ);
        case GameMode::Pause:
            return tap(pass, kX);  // resume
        case GameMode::Opening:
        case GameMode::DifficultySelect:  // the remembered difficulty is highlighted
        case GameMode::StageIntroDialog:
        case GameMode::StageClearDialog:
        case GameMode::StageClearTally:
        case GameMode::ScoreNameEntry:     // END with the remembered name
        case GameMode::ReplaySavePrompt:   // "はい"
        case GameMode::ReplayList:         // slot 01
        case GameMode::EndingDialog:
        case GameMode::RunResult:
            return tap(pass, kZ);
        default:
            return 0;  // fades, stage titles, freezes: nothing to press
    }
}

std::uint32_t Pilot::playMask() {
    if (player->m_age >= kShowFrames) return chaseMask();
    return sweepMask();
}

// Runs into the nearest fuzzball, not sweeping (the broom would stun it).
std::uint32_t Pilot::chaseMask() {
    const CEnemy* enemy = nearestEnemy();
    if (!enemy) return 0;
    return towards(player->m_x, player->CentreY(), enemy->m_x, enemy->CentreY());
}

std::uint32_t Pilot::sweepMask() {
    const int age = player->m_age;
    const bool canRaise = !barrierUsed_ && age >= route_.barrierFrom && player->m_gauge >= 1000 &&
                          (player->m_playerState == PlayerNormal || player->m_playerState == PlayerSweeping);
    const CEnemy* enemy = nearestEnemy();
    const double enemyDistance =
        enemy ? distance(enemy->m_x, enemy->CentreY(), player->m_x, player->CentreY())
              : std::numeric_limits<double>::infinity();
    if (canRaise) {
        const int waited = age - route_.barrierFrom;
        const bool bulletNear = nearestBulletDistance() < kBarrierReach;
        const bool enemyNear = waited >= kBarrierWaitFrames && enemyDistance < 80;
        if (bulletNear || enemyNear || waited >= kBarrierLastChance) {
            barrierUsed_ = true;
            return kZ | kX;
        }
        // Waited long enough for a bullet: go and raise it beside a fuzzball.
        if (waited >= kBarrierWaitFrames && enemy)
            return kZ | towards(player->m_x, player->CentreY(), enemy->m_x, enemy->CentreY());
    }

    const double x = player->m_x, y = player->m_y;
    const bool moved = std::fabs(x - lastX_) > 0.5 || std::fabs(y - lastY_) > 0.5;
    lastX_ = x, lastY_ = y;
    if (detourFrames_ > 0) {
        --detourFrames_;
        return kZ | detourMask_;
    }

    const std::size_t anchorIndex =
        std::min<std::size_t>(std::size_t(age / demo_routes::kFramesPerAnchor), route_.anchors.size() - 1);
    const demo_routes::Spot anchor = route_.anchors[anchorIndex];
    const auto feetTarget = [](int cell) {
        const int column = cell % StageMap::kColumns, row = cell / StageMap::kColumns;
        return demo_routes::Spot{std::clamp(16.0 * column + 8, kFieldMin, kFieldMax), std::max(16.0 * row + 8, 16.0)};
    };

    const bool targetStillDirty = targetCell_ >= 0 && stageMap->cells[targetCell_] == CellDirty;
    if (!targetStillDirty || ++framesOnTarget_ > kFramesPerTarget) {
        if (targetStillDirty) givenUp_[targetCell_] = 1;
        targetCell_ = -1;
        framesOnTarget_ = 0;
        double bestCost = std::numeric_limits<double>::infinity();
        for (int cell = 0; cell < StageMap::kCellCount; ++cell) {
            if (stageMap->cells[cell] != CellDirty || givenUp_[cell]) continue;
            const demo_routes::Spot spot = feetTarget(cell);
            const double cost = distance(x, y, spot.x, spot.y) + 0.8 * distance(spot.x, spot.y, anchor.x, anchor.y);
            if (cost < bestCost) bestCost = cost, targetCell_ = cell;
        }
    }
    if (targetCell_ < 0) return kZ;
    const demo_routes::Spot spot = feetTarget(targetCell_);
    const std::uint32_t directions = towards(x, y, spot.x, spot.y);

    stuckFrames_ = (directions != 0 && !moved) ? stuckFrames_ + 1 : 0;
    if (stuckFrames_ >= kStuckFrames) {
        // Walled off (a lantern, a tree, the field's edge): leave that cell and step aside.
        givenUp_[targetCell_] = 1;
        targetCell_ = -1;
        stuckFrames_ = 0;
        detourFrames_ = kDetourFrames;
        detourMask_ = (directions & (kUp | kDown)) ? (x < 240 ? kRight : kLeft) : (y < 240 ? kDown : kUp);
        return kZ | detourMask_;
    }
    return kZ | directions;
}

}  // namespace demo_pilot
