// A boss fight played headless through the whole game: from the opening and
// the title through the difficulty (or Extra) screen into the first stage of
// a game folder, or through PRACTICE into any stage line, then a sweeping
// route for a fixed number of passes. The caller looks at the world before
// every pass; the result holds the world's hash as the last pass left it, so
// two runs can be compared.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/config.h"
#include "app/game.h"
#include "app/game_mode.h"
#include "app/main_loop.h"
#include "app/report.h"
#include "frontend/frontend_game_folder.h"
#include "platform/input.h"
#include "platform/random.h"

namespace bosstest::fight {

using frontend_test::kDown, frontend_test::kLeft, frontend_test::kRight, frontend_test::kUp, frontend_test::kZ;

// A sweep up the field and back and forth down it, again and again.
inline std::vector<std::uint32_t> sweepRoute(int passes) {
    std::vector<std::uint32_t> masks;
    auto hold = [&](std::uint32_t mask, int count) { masks.insert(masks.end(), std::size_t(count), mask); };
    while (int(masks.size()) < passes) {
        hold(kZ | kUp, 200);
        for (int lap = 0; lap < 8; ++lap) {
            hold(kZ | kLeft, 110);
            hold(kZ | kDown, 16);
            hold(kZ | kRight, 110);
            hold(kZ | kDown, 16);
        }
    }
    return masks;
}

// Through the opening and the title to the difficulty (or Extra) screen and into
// the stage. The title keeps its cursor for the rest of the program, wherever an
// earlier test left it, so the pilot never trusts it: a step down (off EXIT, where
// Cancel would end the program), Cancel to EXIT, then round to START and, for the
// Extra course, one more step down to EXTRA.
class MenuPilot {
public:
    explicit MenuPilot(bool extra) : extra_(extra) {}
    std::uint32_t mask() {
        const int mode = game->mode;
        if (mode != int(GameMode::Title)) titleStep_ = 0;
        if (game->modeFrame % 4 != 3) return 0;  // one press every few passes, released in between
        if (mode == int(GameMode::Opening)) return kZ;
        if (mode == int(GameMode::Title)) {
            static constexpr std::uint32_t kToStart[] = {kDown, frontend_test::kX, kDown, kZ};
            static constexpr std::uint32_t kToExtra[] = {kDown, frontend_test::kX, kDown, kDown, kZ};
            const int last = extra_ ? 4 : 3;
            const int step = std::min(titleStep_++, last);
            return extra_ ? kToExtra[step] : kToStart[step];
        }
        const int wanted = int(extra_ ? GameMode::ExtraSelect : GameMode::DifficultySelect);
        return mode == wanted ? kZ : 0;
    }

private:
    bool extra_;
    int titleStep_ = 0;
};

// Through the opening and the title's PRACTICE to the practice stage list at the difficulty
// config.ini remembers, down to the line given (0-6 the stages, 7 the staff roll) and into it.
// The title keeps its cursor within the program, so the pilot first sends it to EXIT (Cancel),
// then wraps round to START and steps down past EXTRA: no other screen is ever opened (the
// START screen would forget a remembered Extra). The stage list shows its cursor in the game
// state's stage.
class PracticePilot {
public:
    explicit PracticePilot(int line) : line_(line) {}
    std::uint32_t mask() {
        const int mode = game->mode;
        if (mode != int(GameMode::Title)) titleStep_ = 0;
        if (game->modeFrame % 4 != 3) return 0;  // one press every few passes, released in between
        if (mode == int(GameMode::Opening)) return kZ;
        if (mode == int(GameMode::Title)) {
            static constexpr std::uint32_t kToPractice[] = {frontend_test::kX, kDown, kDown, kDown, kZ};
            return kToPractice[std::min(titleStep_++, 4)];
        }
        if (mode != int(GameMode::DifficultySelect) || !game->practice) return 0;
        if (game->subState == 0) return kZ;  // the remembered difficulty opens the stage list
        return game->stage < line_ ? kDown : kZ;
    }

private:
    int line_;
    int titleStep_ = 0;
};

struct Played {
    int status = -1;
    bool fatal = false;
    int finalMode = -1;
    int playPasses = 0;      // passes that began in stage play
    std::uint64_t hash = 0;  // the simulation as the last pass left it
};

// Plays `passes` passes in all, or `passes` passes from the stage title on when fromStage is
// set (or until the stage title, when untilStage is set): `menus` presses the buttons until the
// stage title, the route steers from there on; `observe` runs before every pass once the stage
// has begun. The generator is seeded the same for every run, so the stage seed is too.
inline Played playSteered(const frontend_test::GameFolder& folder, const std::function<std::uint32_t()>& menus,
                          int passes, bool untilStage, const std::function<void()>& observe = {},
                          bool fromStage = false) {
    const std::vector<std::uint32_t> route = sweepRoute(passes);
    CommandLine options;
    options.dataDir = folder.path().string();
    options.headless = true;
    Played played;
    int routeStep = 0;
    const std::filesystem::path previous = std::filesystem::current_path();
    platform::seedRand(4357);
    played.status = RunGameSteered(options, [&](long long pass) {
        if (untilStage && game->mode == int(GameMode::StageTitle)) return false;
        if ((fromStage ? routeStep : pass) >= passes) {
            // The world as the last pass left it, before the program's shutdown releases it.
            played.finalMode = game->mode;
            played.hash = SimulationStateHash();
            return false;
        }
        const bool inStage = game->mode == int(GameMode::StagePlay) || game->mode == int(GameMode::StageTitle);
        const std::uint32_t mask = inStage ? route[std::size_t(routeStep++)] : menus();
        platform::setInputScript({{1, mask}});
        if (game->mode == int(GameMode::StagePlay)) {
            ++played.playPasses;
            game->lives = std::max(game->lives, 2);  // the route never dodges; the fight must go on
        }
        if (observe && (inStage || game->mode == int(GameMode::BossEntrance))) observe();
        return true;
    });
    played.fatal = game->fatalErrorRaised;
    platform::clearInputScript();
    std::filesystem::current_path(previous);
    return played;
}

// The first stage of the folder, through START (or EXTRA).
inline Played playFirstStage(const frontend_test::GameFolder& folder, bool extra, int passes, bool untilStage,
                             const std::function<void()>& observe = {}) {
    MenuPilot menus(extra);
    return playSteered(folder, [&menus] { return menus.mask(); }, passes, untilStage, observe);
}

// The player's files for a practice start at any difficulty: every course played through (so
// the Extra entry and the staff-roll line are open) and the difficulty remembered. Headless
// runs draw nothing; the frame skip keeps the same run cheap where a window is open.
inline void writePracticePlayer(const frontend_test::GameFolder& folder, int difficulty) {
    folder.writeProgress({7, 7, 7, 7, 7, 1});
    Config settings = DefaultConfig();
    settings.lastDifficulty = static_cast<std::int8_t>(difficulty);
    settings.frameSkip = 9;
    std::string bytes(sizeof settings, '\0');
    std::memcpy(bytes.data(), &settings, sizeof settings);
    folder.writeFile("config.ini", bytes);
}

// A stage line of the practice list, at the difficulty config.ini remembers, for `passes`
// passes from its stage title on (the way through the title depends on where its cursor was).
inline Played playPracticeStage(const frontend_test::GameFolder& folder, int line, int passes,
                                const std::function<void()>& observe = {}) {
    PracticePilot menus(line);
    return playSteered(folder, [&menus] { return menus.mask(); }, passes, false, observe, true);
}

}  // namespace bosstest::fight
