#include "course_pilot.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/game.h"
#include "app/game_mode.h"
#include "buttons.h"
#include "evasion_plans.h"
#include "objects/enemy.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "world/stage_map.h"

namespace autopilot {
namespace {

// World frames a trial looks ahead, and how often the pilot chooses again.
constexpr int kHorizon = 32;
constexpr int kDecisionEvery = 4;
// World frames between progress lines on stderr.
constexpr int kProgressEvery = 600;
// With this little dirt left the progress line lists the cells.
constexpr int kListDirtBelow = 20;

// Presses one pass, releases the next: every second pass is a fresh press.
std::uint32_t tap(long long pass, std::uint32_t mask) { return pass % 2 == 0 ? mask : 0; }

// Processor time the look-ahead copies used so far, in milliseconds.
double trialMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

}  // namespace

std::uint32_t CoursePilot::nextMask(long long pass) {
    if (inTrial()) return trialMask([this] { return sweepMask(); });
    if (game->mode == int(GameMode::StagePlay)) {
        runStarted_ = true;
        return playMask();
    }
    return menuMask(pass);
}

std::uint32_t CoursePilot::menuMask(long long pass) {
    switch (GameMode(game->mode)) {
        case GameMode::Title:
            if (!runStarted_) return tap(pass, kZ);  // START
            if (savedName_) finished_ = true;
            else failure_ = "the run came back to the title without saving its replay";
            return 0;
        case GameMode::ContinuePrompt: {
            char text[96];
            std::snprintf(text, sizeof text, "every life was lost on stage index %d", game->stage);
            failure_ = text;
            return 0;
        }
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
        case GameMode::ScoreNameEntry:    // END with the remembered name
        case GameMode::ReplaySavePrompt:  // "はい"
        case GameMode::ReplayList:        // slot 01
        case GameMode::EndingDialog:
        case GameMode::RunResult:
            return tap(pass, kZ);
        default:
            return 0;  // fades, stage titles, freezes: nothing to press
    }
}

std::uint32_t CoursePilot::sweepMask() { return route_.sweepMask(player->m_x, player->m_y, player->m_age); }

void CoursePilot::noteStage() {
    const int age = player->m_age;
    if (game->stage != stage_ || age < lastAge_) {
        if (stage_ >= 0) std::fprintf(stderr, "autopilot: stage index %d done\n", stage_);
        stage_ = game->stage;
        route_.reset();
        commit({kZ, 0, Continuation::Sweep});
        nextDecisionAge_ = 0;
        lastLives_ = game->lives;
        std::fprintf(stderr, "autopilot: stage index %d, %d lives\n", stage_, game->lives);
    }
    if (game->lives < lastLives_) {
        ++stats_.livesLost;
        std::fprintf(stderr, "autopilot: a life lost on stage index %d at frame %d (%d dirty cells left)\n", stage_,
                     age, game->cleanableCells - game->cleanedCells);
    }
    if (age % kProgressEvery == 0 && age != lastAge_) reportProgress();
    lastLives_ = game->lives;
    lastAge_ = age;
}

void CoursePilot::reportProgress() const {
    const int age = player->m_age;
    const int dirt = game->cleanableCells - game->cleanedCells;
    std::fprintf(stderr,
                 "autopilot: stage index %d frame %d: %d dirty cells, %d lives, gauge %d, "
                 "%lld look-aheads (%.1f ms each)\n",
                 stage_, age, dirt, game->lives, player->m_gauge, stats_.trials,
                 trialMilliseconds() / double(std::max(1LL, stats_.trials)));
    if (dirt > kListDirtBelow) return;
    // The last cells are where a stage gets stuck: name them, and where Tomeri and her target are.
    std::fprintf(stderr, "autopilot:   Tomeri at (%.0f, %.0f), target spot %d; dirty cells (column, row):", player->m_x,
                 player->m_y, route_.target());
    for (int cell = 0; cell < StageMap::kCellCount; ++cell)
        if (stageMap->cells[std::size_t(cell)] == CellDirty)
            std::fprintf(stderr, " (%d, %d)", cell % StageMap::kColumns, cell / StageMap::kColumns);
    std::fprintf(stderr, "\nautopilot:   enemies at");
    for (const auto& enemy : enemyTable)
        if (enemy) std::fprintf(stderr, " (%.0f, %.0f)", enemy->m_x, enemy->m_y);
    std::fprintf(stderr, "\n");
}

std::uint32_t CoursePilot::playMask() {
    noteStage();
    const int age = player->m_age;
    if (player->m_playerState == PlayerDamaged) return kZ;  // no input is read while she reels
    if (age >= nextDecisionAge_) {
        nextDecisionAge_ = age + kDecisionEvery;
        if (!decide()) return trialMask([this] { return sweepMask(); });
    }
    const bool fresh = committedFresh_;
    committedFresh_ = false;
    return planMask(committed_, age - committedAge_, fresh, [this] { return sweepMask(); });
}

void CoursePilot::commit(const Plan& plan) {
    committed_ = plan;
    committedAge_ = player->m_age;
    committedFresh_ = true;
}

bool CoursePilot::decide() {
    Outcome outcome;
    ++stats_.trials;
    if (!runTrial(kSweepingOn, kHorizon, outcome)) return false;
    if (!outcome.hit) {
        unsafeInARow_ = 0;
        commit(kSweepingOn);
        return true;
    }
    ++stats_.evasions;
    if (++unsafeInARow_ >= kUnsafeBeforeBan) route_.banTarget(player->m_age, kBanFrames);
    const auto trial = [this](const Plan& plan, Outcome& result) {
        ++stats_.trials;
        return runTrial(plan, kHorizon, result);
    };
    Plan bestPlan;
    if (!chooseEvasion(outcome, sweepMask() & kDirections, player->m_gauge >= 1000, trial, bestPlan)) return false;
    commit(bestPlan);
    return true;
}

}  // namespace autopilot
