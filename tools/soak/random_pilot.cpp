#include "random_pilot.h"

#include "app/game.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "frontend/unlocks.h"
#include "objects/bullet.h"
#include "objects/enemy.h"
#include "objects/object_tables.h"
#include "objects/player.h"

namespace soak {
namespace {

using frontend::TitleItem;

constexpr std::uint32_t kDirections[] = {0, kUp, kDown, kLeft, kRight, kUp | kLeft, kUp | kRight, kDown | kLeft,
                                         kDown | kRight};
// Passes on one screen after which a menu is backed out of: nothing in the
// menus waits this long for the player.
constexpr int kStuckPasses = 4000;
// The title's idle time before a demo starts, and a little more.
constexpr int kDemoWait = 2760;

bool is(GameMode mode) { return game->mode == int(mode); }

}  // namespace

RandomPilot::RandomPilot(std::uint32_t seed, PilotGoal goal) : random_(seed), goal_(goal) {}

void RandomPilot::startNextRun(std::uint32_t seed, bool practice) {
    random_.seed(seed);
    runSaved_ = false;
    plan_.clear();
    practiceRun_ = practice;
}

std::uint32_t RandomPilot::nextMask() {
    noteScreen();
    if (plan_.empty()) {
        switch (GameMode(game->mode)) {
            case GameMode::Title: planTitle(); break;
            case GameMode::StagePlay: game->livePlay ? planStagePlay() : planPlayback(); break;
            case GameMode::Pause: planPause(); break;
            case GameMode::ContinuePrompt: planContinue(); break;
            case GameMode::ReplayNameEntry:
            case GameMode::ScoreNameEntry: planNameEntry(); break;
            case GameMode::Options: planOptions(); break;
            case GameMode::DifficultySelect: planDifficulty(); break;
            default: planAnyMenu(); break;
        }
    }
    return fromPlan();
}

// The screen shown now, compared with the one of the last pass. The title's
// cursor is followed by running the title's own button rules on the buttons
// it was given, so the pilot always knows where EXIT is.
void RandomPilot::noteScreen() {
    ++tally_.passes;
    if (lastMode_ == int(GameMode::Title) && input)
        frontend::readTitleButtons(titleMirror_, input->pressed(), IsExtraUnlocked());
    if (game->mode == lastMode_) {
        ++framesInMode_;
        return;
    }
    const int previous = lastMode_;
    lastMode_ = game->mode;
    if (game->mode >= 0 && game->mode < 32) tally_.modesSeen |= 1u << game->mode;
    framesInMode_ = 0;
    plan_.clear();
    ++tally_.screensVisited;
    if (is(GameMode::StagePlay) && game->livePlay && !runUnderway_) {
        runUnderway_ = true;
        ++tally_.runsStarted;
        runFramesLeft_ = between(600, 9000);
        runIntoTrouble_ = chance(0.5);
    }
    if (is(GameMode::StagePlay) && !game->livePlay && previous == int(GameMode::StageTitle)) ++tally_.playbacks;
    if (is(GameMode::StagePlay) && game->livePlay) {
        if (game->stage >= 0 && game->stage < 32) tally_.stagesPlayed |= 1u << game->stage;
        if (game->difficulty >= 0 && game->difficulty < 32) tally_.difficultiesPlayed |= 1u << game->difficulty;
    }
    if (is(GameMode::Pause)) ++tally_.pauses;
    if (previous == int(GameMode::ReplayNameEntry)) {
        ++tally_.replaysSaved;
        if (goal_ == PilotGoal::SaveShortRuns) runSaved_ = true;
    }
    // Between runs: the title, or the practice menu a practice run returns to.
    if (is(GameMode::Title) || is(GameMode::DifficultySelect)) {
        runUnderway_ = false;
        leaveRun_ = false;
    }
}

std::uint32_t RandomPilot::fromPlan() {
    if (plan_.empty()) return 0;
    const std::uint32_t mask = plan_.front();
    plan_.pop_front();
    return mask;
}

void RandomPilot::tap(std::uint32_t mask, int releasedPasses) {
    plan_.push_back(mask);
    for (int i = 0; i < releasedPasses; ++i) plan_.push_back(0);
}

void RandomPilot::hold(std::uint32_t mask, int passes) {
    for (int i = 0; i < passes; ++i) plan_.push_back(mask);
}

// Walks the cursor to a chosen item one step at a time, then decides. EXIT
// is never chosen and Cancel never pressed (it jumps to EXIT).
void RandomPilot::planTitle() {
    if (goal_ == PilotGoal::SaveShortRuns && runSaved_) {
        wait(1);  // the driver takes the replay and starts the next run
        return;
    }
    TitleItem target = TitleItem::Start;
    if (goal_ == PilotGoal::SaveShortRuns) {
        target = practiceRun_ ? TitleItem::Practice : TitleItem::Start;
    } else if (framesInMode_ == 0 && chance(1.0 / 12)) {
        wait(kDemoWait);  // long enough for a title demo to start
        return;
    } else {
        static constexpr TitleItem kChoices[] = {TitleItem::Start,  TitleItem::Start, TitleItem::Start,
                                                 TitleItem::Practice, TitleItem::Replay, TitleItem::Replay,
                                                 TitleItem::Score,  TitleItem::Music, TitleItem::Omake,
                                                 TitleItem::Option, TitleItem::Extra};
        target = kChoices[std::size_t(between(0, int(std::size(kChoices)) - 1))];
        if (target == TitleItem::Extra && !IsExtraUnlocked()) target = TitleItem::Start;
    }
    wait(between(1, 4));
    const int cursor = titleMirror_.cursor;
    if (cursor == int(target)) tap(kZ, 2);
    else tap(cursor < int(target) ? kDown : kUp, 1);
}

// Play: stretches of walking one way, mostly sweeping, now and then the
// barrier or the pause. A wandering run is left through the pause menu once
// its frames are spent.
void RandomPilot::planStagePlay() {
    if (goal_ == PilotGoal::Wander && runFramesLeft_ <= 0) {
        if (runIntoTrouble_) {
            planRunIntoTrouble();
            return;
        }
        leaveRun_ = true;
        tap(kC, 3);
        return;
    }
    const std::uint32_t direction = kDirections[std::size_t(between(0, int(std::size(kDirections)) - 1))];
    const std::uint32_t sweep = chance(0.7) ? kZ : 0;
    const int passes = between(5, 60);
    if (chance(0.05)) tap(direction | sweep | kX, 0);  // the barrier
    if (chance(goal_ == PilotGoal::Wander ? 0.03 : 0.01)) {
        tap(kC, 2);  // pause (the pause menu resumes or leaves)
        return;
    }
    hold(direction | sweep, passes);
    runFramesLeft_ -= passes;
}

// The end of a run that is lost: Tomeri walks into the nearest enemy or
// bullet, not sweeping, until every life is gone (the continue question,
// the score and replay menus come next).
void RandomPilot::planRunIntoTrouble() {
    const double x = player->m_x, y = player->CentreY();
    double bestDistance = 1e18, targetX = x, targetY = y;
    const auto consider = [&](const CGameObject& object) {
        const double dx = object.m_x - x, dy = object.CentreY() - y;
        if (dx * dx + dy * dy < bestDistance) bestDistance = dx * dx + dy * dy, targetX = object.m_x, targetY = object.CentreY();
    };
    for (const auto& enemy : enemyTable)
        if (enemy) consider(*enemy);
    for (const auto& bullet : bulletTable)
        if (bullet && bullet->m_state == 0) consider(*bullet);
    std::uint32_t direction = 0;
    if (targetX > x + 2) direction |= kRight;
    if (targetX < x - 2) direction |= kLeft;
    if (targetY > y + 2) direction |= kDown;
    if (targetY < y - 2) direction |= kUp;
    if (direction == 0) direction = kDirections[std::size_t(between(1, int(std::size(kDirections)) - 1))];
    hold(direction, between(3, 12));
}

// Watching a replay or a demo: fast-forward with Decide, or the quit question.
void RandomPilot::planPlayback() {
    if (chance(0.04)) {
        tap(kC, 2);
        return;
    }
    if (chance(0.3)) hold(kZ, between(30, 600));
    else wait(between(30, 300));
}

void RandomPilot::planPause() {
    wait(between(2, 30));
    if (!game->livePlay) {  // the replay quit question, cursor on "いいえ"
        if (chance(0.5)) {
            tap(kDown);
            tap(kZ, 3);
        } else {
            tap(kX, 3);
        }
        return;
    }
    const int roll = between(0, 99);
    const bool leave = goal_ == PilotGoal::Wander && (leaveRun_ || roll < 20);
    if (!leave) {
        if (goal_ == PilotGoal::Wander && roll < 30) {
            tap(kDown);  // "初めから", asked and then not confirmed
            tap(kZ);
            tap(kX);
        }
        tap(kX, 3);  // resume
        return;
    }
    // "初めから" (restart) or "タイトルへ戻る"; the confirmation starts on "いいえ".
    const bool restart = chance(0.3);
    tap(kDown);
    if (!restart) tap(kDown);
    tap(kZ);
    tap(kDown);
    tap(kZ, 3);
    leaveRun_ = false;
    runFramesLeft_ = between(600, 9000);
}

// The cursor starts on "はい".
void RandomPilot::planContinue() {
    wait(between(2, 30));
    if (goal_ == PilotGoal::Wander && chance(0.4)) {
        ++tally_.continues;
        tap(kZ, 3);
    } else {
        tap(kX, 60);  // declined: the screen darkens before the run ends
    }
}

// A remembered name puts the cursor on END. Now and then a few characters
// are typed or removed first; Pause then finishes the entry.
void RandomPilot::planNameEntry() {
    wait(between(2, 10));
    if (goal_ == PilotGoal::SaveShortRuns || (framesInMode_ < 300 && chance(0.6))) {
        tap(kZ, 3);
        return;
    }
    static constexpr std::uint32_t kKeys[] = {kUp, kDown, kLeft, kRight, kZ, kZ, kX};
    for (int i = between(1, 12); i > 0; --i) tap(kKeys[std::size_t(between(0, int(std::size(kKeys)) - 1))]);
    tap(kC, 3);
}

// Volumes change only while Left or Right is held for five passes or more.
void RandomPilot::planOptions() {
    wait(between(1, 6));
    const int roll = between(0, 99);
    if (roll < 40) hold(chance(0.5) ? kLeft : kRight, between(3, 30));
    else if (roll < 80) tap(chance(0.5) ? kUp : kDown);
    else if (roll < 90) tap(kZ);
    else tap(kX);
    plan_.push_back(0);
}

void RandomPilot::planDifficulty() {
    if (goal_ == PilotGoal::Wander) {
        planAnyMenu();
        return;
    }
    wait(between(1, 4));
    if (game->practice != practiceRun_) {
        tap(kX, 2);  // the other kind of run starts from the title
        return;
    }
    constexpr int kStageListOpen = 1;
    if (game->subState == kStageListOpen) {
        // Mostly the first stage; now and then the second, once a whole run has opened it.
        if (chance(0.1)) tap(kDown);
    } else {
        for (int steps = between(0, 3); steps > 0; --steps) tap(chance(0.5) ? kUp : kDown);
    }
    tap(kZ, 2);
}

// Any other screen: taps at random, mostly Decide. A screen that keeps the
// pilot too long is backed out of with Cancel, then Esc.
void RandomPilot::planAnyMenu() {
    wait(between(1, 8));
    if (goal_ == PilotGoal::SaveShortRuns) {
        tap(kZ);
        return;
    }
    if (framesInMode_ > 2 * kStuckPasses) {
        tap(kEsc);
        return;
    }
    if (framesInMode_ > kStuckPasses) {
        tap(kX);
        return;
    }
    const int roll = between(0, 99);
    if (roll < 30) tap(kZ);
    else if (roll < 65) tap(chance(0.5) ? kUp : kDown);
    else if (roll < 80) tap(chance(0.5) ? kLeft : kRight);
    else tap(kX);
}

}  // namespace soak
