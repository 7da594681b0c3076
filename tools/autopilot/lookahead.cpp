#include "lookahead.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "app/config.h"
#include "app/game.h"
#include "app/game_mode.h"
#include "buttons.h"
#include "objects/player.h"
#include "world/stage_map.h"

namespace autopilot {
namespace {

// The copy hardly draws: with the longest frame skip the settings hold, one
// pass in 128 is drawn (the simulation never depends on drawing).
constexpr std::int8_t kLongestFrameSkip = std::numeric_limits<std::int8_t>::max();
// Passes that do not advance the world (slow motion runs it in every fifth
// pass, a boss entrance freezes it) still end a trial after this many.
constexpr int kPassesPerFrame = 6;
constexpr int kFreezePasses = 400;

struct Trial {
    bool active = false;
    std::vector<TimedPlan> plans;  // by start; the last one is the plan on trial
    int horizon = 0;               // world frames judged after the last plan's start
    int startAge = 0;
    int startLives = 0;
    int passes = 0;
    int activePlan = -1;           // the plan that pressed the previous pass
    int pipeOut = -1;
};
Trial trial;

bool worldStillPlaying(int mode) {
    return mode == int(GameMode::StagePlay) || mode == int(GameMode::BarrierFreeze) ||
           mode == int(GameMode::BossEntrance);
}

[[noreturn]] void report(Outcome outcome) {
    outcome.dirtLeft = stageMap->countCells(CellDirty);
    const char* bytes = reinterpret_cast<const char*>(&outcome);
    std::size_t left = sizeof outcome;
    while (left > 0) {
        const ssize_t wrote = write(trial.pipeOut, bytes, left);
        if (wrote <= 0) break;
        bytes += wrote;
        left -= std::size_t(wrote);
    }
    // No destructors, no buffered output, no files: the real run owns them all.
    _exit(0);
}

bool readAll(int fd, Outcome& outcome) {
    char* bytes = reinterpret_cast<char*>(&outcome);
    std::size_t got = 0;
    while (got < sizeof outcome) {
        const ssize_t n = read(fd, bytes + got, sizeof outcome - got);
        if (n <= 0) return false;
        got += std::size_t(n);
    }
    return true;
}

}  // namespace

std::uint32_t planMask(const Plan& plan, int elapsed, bool firstPass, const std::function<std::uint32_t()>& sweepMask) {
    if (elapsed < plan.firstFrames) return firstPass ? plan.first : plan.first & ~kX;
    return plan.then == Continuation::Hold ? plan.first & ~kX : sweepMask();
}

bool inTrial() { return trial.active; }

std::uint32_t trialMask(const std::function<std::uint32_t()>& sweepMask) {
    const int elapsed = player->m_age - trial.startAge;
    Outcome outcome;
    const int mode = game->mode;
    if (game->lives < trial.startLives || player->m_playerState == PlayerDamaged || !worldStillPlaying(mode)) {
        outcome.cleared = mode == int(GameMode::StageClearDialog);
        outcome.hit = !outcome.cleared;
        outcome.hitFrame = elapsed;
        report(outcome);
    }
    const int age = player->m_age;
    const int judgedFrom = trial.plans.back().start;
    const int allFrames = judgedFrom - trial.startAge + trial.horizon;
    if (age - judgedFrom >= trial.horizon || trial.passes > allFrames * kPassesPerFrame + kFreezePasses)
        report(outcome);
    ++trial.passes;
    int active = 0;
    while (active + 1 < int(trial.plans.size()) && trial.plans[std::size_t(active) + 1].start <= age) ++active;
    const bool firstPass = active != trial.activePlan;
    trial.activePlan = active;
    const TimedPlan& current = trial.plans[std::size_t(active)];
    return planMask(current.plan, age - current.start, firstPass, sweepMask);
}

bool runTrial(const Plan& plan, int horizon, Outcome& outcome) {
    return runDelayedTrial({}, plan, 0, horizon, outcome);
}

bool runDelayedTrial(const std::vector<TimedPlan>& decided, const Plan& plan, int delay, int horizon,
                     Outcome& outcome) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("autopilot: pipe");
        std::exit(1);
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("autopilot: fork");
        std::exit(1);
    }
    if (child == 0) {
        close(fds[0]);
        const int now = player->m_age;
        std::vector<TimedPlan> plans = decided;
        plans.push_back({now + delay, plan});
        // The oldest decided plan is already in effect: it pressed its first pass before the trial.
        const int alreadyPressing = plans.size() > 1 && plans.front().start < now ? 0 : -1;
        trial = {true, std::move(plans), horizon, now, game->lives, 0, alreadyPressing, fds[1]};
        config.frameSkip = kLongestFrameSkip;
        // The stage picture is painted on every pass, drawn or not; without it
        // the copy spends its time on the world alone.
        game->stageImage = -1;
        return false;
    }
    close(fds[1]);
    outcome = Outcome{};
    const bool got = readAll(fds[0], outcome);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got) {
        // A copy that died without a word (the game failed inside it) counts as the worst outcome.
        outcome.hit = true;
        outcome.hitFrame = 0;
    }
    return true;
}

}  // namespace autopilot
