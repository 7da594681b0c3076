// The witch's fights played headless through the whole game from the title:
// her own stage at every difficulty, and the Extra intruder on stages of
// different bosses (the puppeteer's shrine with its door, the swordswoman's
// garden, the ice fairy's basin). A sweeping route walks the field; each
// fight runs twice from the same seed and must end in the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game.h"
#include "app/game_mode.h"
#include "app/main_loop.h"
#include "app/report.h"
#include "bosses/kasrin_ex.h"
#include "frontend/frontend_game_folder.h"
#include "objects/bullet.h"
#include "objects/enemy_factory.h"
#include "objects/laser.h"
#include "objects/object_tables.h"
#include "platform/input.h"
#include "platform/random.h"
#include "steered_fight.h"
#include "world/stage_loader.h"

namespace bosstest {
namespace {

namespace fs = std::filesystem;


constexpr int kPasses = 2400;

struct FightCase {
    const char* name;
    const char* stageFile;  // under data/stage, played as the first stage of a run
    int bossRecord;         // a boss record of this type is added when the file has none (-1: none)
    int difficulty;
};

void PrintTo(const FightCase& c, std::ostream* out) { *out << c.name; }

// The stage file with a record of the type, unless it has one already (the
// shipped files leave out the bosses whose code is not in the game yet; the
// intruder still reads the type).
std::string withBossRecord(std::string bytes, int type) {
    if (type < 0) return bytes;
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const ParsedStage parsed = ParseStageFile({begin, bytes.size()});
    for (const StageRecord& record : parsed.records)
        if (record.type == type) return bytes;
    bytes += std::string{char(type), 36, 30, 1, '3'};
    return bytes;
}

struct Outcome {
    int status = -1;
    bool fatal = false;
    int finalMode = -1;
    int playPasses = 0;
    int peakBossBullets = 0;  // her stars, magic bullets and lasers alive at once
    std::set<int> kasrinStates;
    std::set<int> intruderStates;
    bool intruderAdded = false;
    int doorBreakTime = 0;
    std::uint64_t hash = 0;
};

bool firedByHer(const CTama& bullet) {
    if (dynamic_cast<const CLaser*>(&bullet)) return true;
    const AnimSet* sheet = bullet.GetAnim().set();
    return sheet == &animSet(TamaCircle) || sheet == &animSet(TamaLittleStar) || sheet == &animSet(TamaStar);
}

// Plays kPasses passes from the opening on.
Outcome play(const frontend_test::GameFolder& folder, bool extra) {
    const std::vector<std::uint32_t> route = fight::sweepRoute(kPasses);
    fight::MenuPilot menus(extra);
    CommandLine options;
    options.dataDir = folder.path().string();
    options.headless = true;
    Outcome outcome;
    const fs::path previous = fs::current_path();
    platform::seedRand(4357);  // the stage seed is drawn from the generator: the same for both runs
    outcome.status = RunGameSteered(options, [&](long long pass) {
        if (pass >= kPasses) {
            // The world as the last pass left it, before the program's shutdown releases it.
            outcome.finalMode = game->mode;
            outcome.hash = SimulationStateHash();
            return false;
        }
        const bool inStage = game->mode == int(GameMode::StagePlay) || game->mode == int(GameMode::StageTitle);
        const std::uint32_t mask = inStage ? route[std::size_t(outcome.playPasses)] : menus.mask();
        platform::setInputScript({{1, mask}});
        if (game->mode != int(GameMode::StagePlay)) return true;
        ++outcome.playPasses;
        game->lives = std::max(game->lives, 2);  // the route never dodges; the fight must go on
        int mine = 0;
        for (const auto& bullet : bulletTable) mine += bullet && bullet->m_state == 0 && firedByHer(*bullet);
        outcome.peakBossBullets = std::max(outcome.peakBossBullets, mine);
        for (const auto& enemy : enemyTable) {
            if (auto* intruder = dynamic_cast<const CKasrinEx*>(enemy.get())) {
                outcome.intruderStates.insert(intruder->m_state);
                outcome.intruderAdded = outcome.intruderAdded || intruder == IntruderBoss;
                outcome.doorBreakTime = intruder->DoorBreakTime();
            } else if (auto* kasrin = dynamic_cast<const CKasrin*>(enemy.get())) {
                outcome.kasrinStates.insert(kasrin->m_state);
            }
        }
        return true;
    });
    outcome.fatal = game->fatalErrorRaised;
    platform::clearInputScript();
    fs::current_path(previous);
    return outcome;
}

class KasrinFight : public testing::TestWithParam<FightCase> {};

TEST_P(KasrinFight, PlaysFromTheStageStartWithoutErrorFiresAndRepeatsExactly) {
    const FightCase c = GetParam();
    const bool extra = c.difficulty == 4;
    frontend_test::GameFolder folder({"img", "wav", "font"});
    const std::string shipped = testsupport::readFile(testsupport::dataDir() / "stage" / c.stageFile);
    folder.writeFile("stage/00.dat", withBossRecord(shipped, c.bossRecord));
    folder.writeFile("stage/text.txt", "//stage1\n//break\n//stage1end\n//break\n");
    folder.writeConfig(static_cast<signed char>(extra ? 1 : c.difficulty));
    if (extra) folder.writeProgress({7});  // Easy played through: the Extra course is open

    // The pilot finds its way from wherever the title's cursor was left, so both runs take
    // the very same path whatever ran before in this program.
    const Outcome first = play(folder, extra);
    ASSERT_EQ(first.status, 0);
    ASSERT_FALSE(first.fatal);
    EXPECT_EQ(game->difficulty, c.difficulty);
    EXPECT_EQ(first.finalMode, int(GameMode::StagePlay));
    EXPECT_GT(first.playPasses, kPasses - 400);
    EXPECT_GT(first.peakBossBullets, 3) << "her bullets appear";

    const bool intruderStage = extra && std::string(c.stageFile) != "00.dat";
    if (!intruderStage) {
        // Her own stage: she wanders and attacks (only the star burst below Extra).
        EXPECT_TRUE(first.kasrinStates.count(KasrinWandering));
        EXPECT_TRUE(first.kasrinStates.count(KasrinStarBurst) || extra);
        EXPECT_GE(first.kasrinStates.size(), 2u);
        if (!extra) {
            EXPECT_EQ(first.kasrinStates, (std::set<int>{KasrinWandering, KasrinStarBurst}));
        }
        EXPECT_FALSE(first.intruderAdded) << "a stage with its own witch has no intruder";
    } else {
        EXPECT_TRUE(first.intruderAdded);
        EXPECT_TRUE(first.intruderStates.count(IntruderDashing)) << "she broke in";
        if (c.bossRecord == StagePelune) {
            EXPECT_TRUE(first.intruderStates.count(IntruderBreakingDoor));
            EXPECT_GT(first.doorBreakTime, 0) << "the door was blasted open";
        } else {
            EXPECT_EQ(first.doorBreakTime, 0);
        }
    }

    const Outcome second = play(folder, extra);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.hash, first.hash) << "the same seed and input must give the same world";
    EXPECT_EQ(second.peakBossBullets, first.peakBossBullets);
    EXPECT_EQ(second.doorBreakTime, first.doorBreakTime);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, KasrinFight,
    testing::Values(FightCase{"KasrinEasy", "00.dat", -1, 0}, FightCase{"KasrinNormal", "00.dat", -1, 1},
                    FightCase{"KasrinHard", "00.dat", -1, 2}, FightCase{"KasrinLunatic", "00.dat", -1, 3},
                    FightCase{"KasrinExtra", "00.dat", -1, 4},
                    FightCase{"IntruderOnTheIceFairysStage", "01.dat", -1, 4},
                    FightCase{"IntruderAtTheShrineDoor", "02.dat", StagePelune, 4},
                    FightCase{"IntruderInTheSwordswomansGarden", "03.dat", StageZenkira, 4}),
    [](const testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bosstest
