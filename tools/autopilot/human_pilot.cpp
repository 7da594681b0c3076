#include "human_pilot.h"

#include <vector>

#include "app/game.h"
#include "app/game_mode.h"
#include "buttons.h"
#include "evasion_plans.h"
#include "objects/player.h"

namespace autopilot {
namespace {

// The demo is watched for up to this many passes (it ends itself after 1300 frames of play).
constexpr int kLongestDemoWatch = 1200;
// On the title after the demo: the presses that reach PRACTICE (START, EXTRA, PRACTICE).
constexpr int kTitleFirstPress = 60;

// Presses one pass, releases the next: every second pass is a fresh press.
std::uint32_t tap(long long pass, std::uint32_t mask) { return pass % 2 == 0 ? mask : 0; }

}  // namespace

HumanPilot::HumanPilot(std::uint32_t seed, int practiceStage, int difficulty, const HumanLimits& limits)
    : practiceStage_(practiceStage),
      difficulty_(difficulty),
      limits_(limits),
      draw_(seed, limits.lapsePercent / 100.0),
      demoPasses_(draw_.below(kLongestDemoWatch)),
      decided_(limits.delayFrames, kSweepingOn) {}

std::uint32_t HumanPilot::nextMask(long long pass) {
    if (inTrial()) return trialMask([this] { return sweepMask(); });
    if (game->mode == int(GameMode::StagePlay) && !game->demoPlay) return playMask();
    return menuMask(pass);
}

std::uint32_t HumanPilot::menuMask(long long pass) {
    if (game->demoPlay) {
        // Watching the demo; a press ends it, and the game's draws stand where it stopped.
        if (demoSeen_++ < demoPasses_ || demoLeft_) return 0;
        demoLeft_ = true;
        return kZ;
    }
    switch (GameMode(game->mode)) {
        case GameMode::Opening: return tap(pass, kZ);
        case GameMode::Title: return titleMask();
        case GameMode::DifficultySelect: return difficultyMask(pass);
        case GameMode::Pause: return tap(pass, kX);  // resume
        case GameMode::StageClearDialog:
        case GameMode::StageClearTally:
            noteLives();
            result_.over = result_.cleared = true;
            return 0;
        case GameMode::GameOver:
        case GameMode::ContinuePrompt:
            noteLives();
            result_.over = true;
            return 0;
        default: return 0;  // stage titles, freezes, the boss entrance: nothing to press
    }
}

std::uint32_t HumanPilot::titleMask() {
    if (demoSeen_ == 0) return 0;  // idle until the title shows its demo
    if (playing_) {
        failure_ = "the practice run came back to the title";
        return 0;
    }
    demoLeft_ = true;
    const int at = titlePasses_++;
    // Down, Down, decide: START, EXTRA (open: the pilot's score file has every course played), PRACTICE.
    if (at == kTitleFirstPress || at == kTitleFirstPress + 2) return kDown;
    if (at == kTitleFirstPress + 4) return kZ;
    return 0;
}

std::uint32_t HumanPilot::difficultyMask(long long pass) {
    // The remembered difficulty is highlighted; the stage list opens on STAGE 01.
    if (game->subState == 0) return tap(pass, kZ);
    if (pass % 2 != 0) return 0;
    if (listMoves_ < practiceStage_ - 1) {
        ++listMoves_;
        return kDown;
    }
    return kZ;
}

std::uint32_t HumanPilot::sweepMask() { return route_.sweepMask(player->m_x, player->m_y, player->m_age); }

void HumanPilot::noteLives() {
    if (game->lives < lastLives_) result_.livesLost += lastLives_ - game->lives;
    lastLives_ = game->lives;
}

std::uint32_t HumanPilot::playMask() {
    const int age = player->m_age;
    if (!playing_) {
        playing_ = true;
        route_.reset();
        decided_.restart(age, kSweepingOn);
        nextDecisionAge_ = age;
        lastLives_ = game->lives;
    }
    noteLives();
    if (player->m_playerState == PlayerDamaged) return kZ;  // no input is read while she reels
    if (age >= nextDecisionAge_) {
        nextDecisionAge_ = age + limits_.replanEvery;
        if (!decide()) return trialMask([this] { return sweepMask(); });
    }
    const auto& current = decided_.current(age);
    const bool fresh = current.start != currentStart_;
    currentStart_ = current.start;
    return planMask(current.value, age - current.start, fresh, [this] { return sweepMask(); });
}

bool HumanPilot::decide() {
    const int age = player->m_age;
    if (draw_.lapses()) {
        decided_.decide(age, kSweepingOn);
        return true;
    }
    std::vector<TimedPlan> pending;
    for (const auto& entry : decided_.decided(age)) pending.push_back({entry.start, entry.value});
    Outcome outcome;
    if (!runDelayedTrial(pending, kSweepingOn, limits_.delayFrames, limits_.horizonFrames, outcome)) return false;
    if (!outcome.hit) {
        unsafeInARow_ = 0;
        decided_.decide(age, kSweepingOn);
        return true;
    }
    if (++unsafeInARow_ >= kUnsafeBeforeBan) route_.banTarget(age, kBanFrames);
    const auto trial = [&](const Plan& plan, Outcome& result) {
        return runDelayedTrial(pending, plan, limits_.delayFrames, limits_.horizonFrames, result);
    };
    Plan bestPlan;
    if (!chooseEvasion(outcome, sweepMask() & kDirections, player->m_gauge >= 1000, trial, bestPlan)) return false;
    decided_.decide(age, bestPlan);
    return true;
}

}  // namespace autopilot
