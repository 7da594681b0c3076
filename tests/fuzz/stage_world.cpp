#include "fuzz/stage_world.h"

#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "bosses/freeze.h"
#include "objects/collision.h"
#include "objects/enemy.h"
#include "objects/object_tables.h"
#include "objects/player.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "play/slow_motion.h"
#include "world/draw_queue.h"
#include "world/resources.h"
#include "world/stage_loader.h"
#include "world/stage_map.h"
#include "world/world_objects.h"

namespace fuzzing {

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The game state the world reads; one for the whole process, as in the game.
CGame& worldGame() {
    static CGame state;
    return state;
}

// Border walls, dirt inside, and a share of the dirt already swept
// (spread by a fixed stride so that any share is scattered over the field).
std::vector<std::uint8_t> stageFileOf(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> file = {std::uint8_t(kStageFileVersion), 0, 0, 0};
    const int cleanShare = bytes[2];
    for (int row = 0; row < StageMap::kRows; ++row)
        for (int column = 0; column < StageMap::kColumns; ++column) {
            const int cell = row * StageMap::kColumns + column;
            const bool border = column == 0 || column == StageMap::kColumns - 1 || row == StageMap::kRows - 1;
            const bool swept = (cell * 37 + 11) % 256 < cleanShare;
            file.push_back(std::uint8_t(border ? CellWall : swept ? CellClean : CellDirty));
        }
    file.push_back(24);  // the player's start: (240, 400), below the bosses' homes
    file.push_back(40);
    file.insert(file.end(), bytes.begin() + kStageWorldHeaderBytes, bytes.end());
    return file;
}

// What LoadStage resets before it reads a stage, minus the pictures and the music.
void resetForStage(CGame& state, std::span<const std::uint8_t> bytes) {
    state.difficulty = bytes[0] % 5;
    state.stage = bytes[1] % 7;
    state.specialMode = false;
    state.staffRollStage = false;
    state.practice = true;
    state.livePlay = true;
    state.mode = int(GameMode::StagePlay);
    state.lives = 2;
    state.score = 0;
    state.slowMotion = false;
    state.updateTick = true;
    state.slowCounter = 0;
    state.slowFrames = 0;
    state.drawThisFrame = false;
    ClearObjectTables();
    ResetFreeze();
    const std::uint32_t seed =
        std::uint32_t(bytes[3]) | std::uint32_t(bytes[4]) << 8 | std::uint32_t(bytes[5]) << 16 | std::uint32_t(bytes[6]) << 24;
    platform::seedRand(seed);
}

// One world frame of stage play: the slow-motion tick, the tables, the
// collisions. A boss entrance holds the world in the game; here it goes on at once.
void worldFrame(CGame& state) {
    platform::beginFrame(platform::DrawTarget::Nowhere);
    player->m_hitThisFrame = false;
    StepWorldTick();
    if (state.updateTick) {
        UpdateBulletTable();
        UpdateEnemyTable();
    }
    RunCollisionPass();
    drawQueue.discard();
    state.bossEntering = nullptr;
    state.updateCleaning();
    platform::endFrame();
}

}  // namespace

namespace {

std::filesystem::path& scratchFolder() {
    static std::filesystem::path folder;
    return folder;
}
std::filesystem::path& folderBefore() {
    static std::filesystem::path folder;
    return folder;
}

void removeScratch() {
    std::error_code ignored;
    if (!scratchFolder().empty()) std::filesystem::remove_all(scratchFolder(), ignored);
    scratchFolder().clear();
}

}  // namespace

void setUpStageWorld(const char* dataFolder) {
    // A scratch game folder linking the pictures and their frame tables: the
    // log and any player file the world writes land there, never in data/.
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/kesmaru-stage-world.XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    scratchFolder() = pattern;
    for (const char* entry : {"img", "font"})
        fs::create_directory_symlink(fs::path(dataFolder) / entry, scratchFolder() / entry);
    static const bool removedAtExit = std::atexit(removeScratch) == 0;
    (void)removedAtExit;
    folderBefore() = fs::current_path();
    fs::current_path(scratchFolder());
    platform::setVirtualClock(true);
    platform::VideoOptions options;
    options.headless = true;
    platform::openVideo(options);
    game = &worldGame();
    CreateWorldObjects();
    static CInput buttons(std::array<std::int8_t, 3>{0, 1, 2});
    input = &buttons;
    platform::beginFrame(platform::DrawTarget::Nowhere);
    LoadResources(false);
    platform::endFrame();
}

void tearDownStageWorld() {
    ClearObjectTables();
    input = nullptr;
    game = nullptr;
    platform::closeVideo();
    std::filesystem::current_path(folderBefore());
    removeScratch();
}

int playStageWorld(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kStageWorldHeaderBytes) return 0;
    CGame& state = worldGame();
    resetForStage(state, bytes);
    *stageMap = StageMap{};
    std::string background;
    bool hasKasrin = false;
    const int floorCells = ApplyStageBytes(stageFileOf(bytes), background, hasKasrin);
    require(floorCells > 0);
    state.cleanableCells = floorCells;
    stageMap->prepare(state.difficulty, state.stage);
    AddExtraIntruder(hasKasrin);
    state.updateCleaning();
    const int placed = EnemyCount();
    const int passes = kStageWorldFewestPasses + bytes[7] % (kStageWorldMostPasses - kStageWorldFewestPasses + 1);
    for (int pass = 0; pass < passes; ++pass) worldFrame(state);
    // The tables stay within their slots and the player where a position can be.
    require(EnemyCount() <= kEnemySlots && state.bulletHighWater <= kBulletSlots);
    require(std::isfinite(player->m_x) && std::isfinite(player->m_y));
    ClearObjectTables();
    return placed;
}

}  // namespace fuzzing
