/*
 * Turns a stage number into a stage ready to play. CGame::startStage stores the number and
 * LoadStage does the rest: it seeds the random numbers, clears the object tables, reads the stage
 * file, loads the background and picks the first mode. The bytes of the file go through
 * ApplyStageBytes, which fills the shared map, player and enemy table and reports failure as a
 * negative number. The order matters, because enemies are placed into tables cleared just before,
 * and the intruder is added only once the file's own records are known.
 */
#include "world/stage_loader.h"

#include <cstdio>

#include "app/game.h"
#include "app/language.h"
#include "app/sound.h"
#include "bosses/freeze.h"
#include "bosses/kasrin_ex.h"
#include "objects/enemy.h"
#include "objects/enemy_factory.h"
#include "objects/object_tables.h"
#include "objects/place_text.h"
#include "objects/player.h"
#include "persist/replay_hooks.h"
#include "platform/draw.h"
#include "platform/file.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "world/dialog.h"
#include "world/resources.h"
#include "world/staff_roll.h"
#include "world/stage_map.h"

int StageBossKind = -1;
CKasrinEx* IntruderBoss = nullptr;

namespace {

constexpr int kSeedLimit = 268435454;
constexpr int kStaffRollStage = 7;
constexpr int kStageTitleFrames = 40;
constexpr int kMusicDelayMs = 1500;

// In special mode stage 1 is the staff roll and the stages from 2 to 6 are ordinary ones;
// otherwise it begins at stage 7.
bool isStaffRollStage() { return game->stage >= kStaffRollStage || (game->specialMode && game->stage == 1); }

// Folder and picture numbers start at one, so frame 0 of stage 0 is "./img/stage/Stage1/Stage1
// 001.png". The old frames are freed first because their handles are overwritten here.
void loadStageTitleFrames() {
    game->freeStageTitle();
    const int number = game->stage + 1;
    for (int frame = 0; frame < kStageTitleFrames; ++frame) {
        char path[96];
        std::snprintf(path, sizeof path, "./img/stage/Stage%d/Stage%d %03d.png", number, number, frame + 1);
        game->images.stageTitleFrames[frame] = platform::loadImage(path);
    }
    game->stageTitleLoaded = true;
}

// A negative handle means that no picture is loaded. The path is kept in the game because
// stage_resources::reload loads the picture again from it.
void loadBackground(const std::string& name) {
    platform::setTransColor(0, 0, 0);
    if (game->stageImage >= 0) platform::freeImage(game->stageImage);
    game->stageImagePath = "./img/stage/" + name;
    game->stageImage = platform::loadImage(game->stageImagePath);
}

// The path is spliced in after translation, so each language may put the mark where its grammar
// needs it, and a percent sign in the path is copied as it is.
std::string withPath(const char* utf8Pattern, const std::string& path) {
    const std::string pattern = tr(utf8Pattern);
    std::string text;
    const auto mark = pattern.find("%s");
    text = pattern.substr(0, mark) + path + pattern.substr(mark + 2);
    return text;
}

// Reads staffRollStage, so LoadStage must have set it for the new stage. That test comes first;
// outside it, stage 0 gives track 1, and special stages above 1 share track 7.
int musicTrack() {
    if (game->staffRollStage) return 8;
    if (game->specialMode && game->stage > 1) return 7;
    return game->stage + 1;
}

}  // namespace

// At Extra a Kasrin breaks into every stage that has no Kasrin of its own.
void AddExtraIntruder(bool hasKasrin) {
    // Dropped before the tests that can return, so a stage without an intruder does not keep the
    // pointer of the stage before.
    IntruderBoss = nullptr;
    if (game->difficulty != 4 || hasKasrin || game->specialMode) return;
    auto* intruder = new CKasrinEx();
    if (AddEnemy(intruder, -100, -100, "")) IntruderBoss = intruder;
}

int ReadStageFile(const std::string& path, std::string& backgroundName, bool& hasKasrin) {
    const auto bytes = platform::readFile(path, kStageFileLimit);
    if (!bytes) return -1;
    return ApplyStageBytes(*bytes, backgroundName, hasKasrin);
}

// A bad status returns before anything is written, so the map, the player and both output
// arguments keep their old values.
int ApplyStageBytes(std::span<const std::uint8_t> bytes, std::string& backgroundName, bool& hasKasrin) {
    const ParsedStage stage = ParseStageFile(bytes);
    if (stage.status == StageReadStatus::WrongVersion) return -2;
    if (stage.status == StageReadStatus::Truncated) return -3;
    backgroundName = stage.backgroundName;
    if (stageMap) stageMap->cells = stage.cells;
    if (player) {
        player->m_x = stage.startX;
        player->m_y = stage.startY;
    }
    hasKasrin = false;
    StageBossKind = -1;
    for (const StageRecord& record : stage.records) {
        if (record.type == StageKasrin || record.type == StageKasrinLast) hasKasrin = true;
        // The harder difficulties may hold more fuzzballs than the easier ones.
        if (record.type == StageKedama && game && !FuzzballPlacedAt(record.text, game->difficulty)) continue;
        // Every type the format allows has its class; a type beyond them ends the list, as in the file.
        CEnemy* enemy = CreateStageEnemy(record.type);
        // A refused enemy ends the list but not the load: the enemies placed so far stay and the
        // floor count is still returned.
        if (!enemy || !AddEnemy(enemy, record.x, record.y, record.text)) break;
        // The last record that is not a fuzzball wins, so a boss followed by ten fuzzballs still
        // leaves the boss's type here.
        if (record.type != StageKedama) StageBossKind = record.type;
    }
    return stage.floorCells;
}

void LoadStage() {
    ShowLoadingScreen();
    // The music time counts from here, not from the end of loading: a start at 10000 gives 11500,
    // however long the files take.
    const int startMs = platform::nowMs();
    int seed = platform::getRand(kSeedLimit);
    // A nonzero result ends the load while the old object tables are still untouched.
    if (StageStartHook(seed) != 0) return;
    // Seeded before any object is created, so random numbers drawn while the stage is set up
    // follow from the seed too.
    platform::seedRand(std::uint32_t(seed));

    game->slowMotion = false;
    game->updateTick = true;
    game->slowCounter = 0;
    game->slowFrames = 0;
    ClearObjectTables();
    // Mended: a freeze still holding when its stage ended would hold the last witch's
    // dash stars still for a whole later stage, and differ between a run and its replay.
    ResetFreeze();

    // Both branches go on to read a stage file; the staff roll only does without the title frames.
    if (isStaffRollStage()) {
        SetUpStaffRoll();
        StageBossKind = -1;
        IntruderBoss = nullptr;
        game->staffRollStage = true;
    } else {
        loadStageTitleFrames();
        game->staffRollStage = false;
    }

    const std::string path = StageFilePath(game->stage, game->specialMode);
    std::string background;
    bool hasKasrin = false;
    const int result = ReadStageFile(path, background, hasKasrin);
    game->cleanableCells = result;
    if (result == -2) {
        game->fatalError(withPath(trLater("マップファイル %s のバージョンが違います"), path), kErrorCaption);
        return;
    }
    if (result == -1) {
        game->fatalError(withPath(trLater("マップファイル %s が見つかりません"), path), kErrorCaption);
        return;
    }
    // mended: a file cut short used to be reported as of the wrong version.
    if (result == -3) {
        game->fatalError(withPath(trLater("マップファイル %s が壊れています"), path), kErrorCaption);
        return;
    }
    loadBackground(background);
    stageMap->prepare(game->difficulty, game->stage);
    AddExtraIntruder(hasKasrin);
    game->updateCleaning();

    game->markerStartFrame = 0;
    game->fps = 0;  // the frame rate is measured afresh for every stage
    game->itemsSinceMiss = 0;
    game->itemsBanked = 0;
    game->stageScoreGained = 0;
    game->gaugeSlide = 0;
    game->sceneryChangeTime = 0;
    // A live run outside practice keeps this mode unless StartDialog changes it; the other runs
    // are switched to StageTitle at the end.
    game->changeMode(GameMode::StageIntroDialog, true);

    game->buildSidePanel();
    platform::drawGraph(0, 0, game->images.blackScreen, false);
    // Has to come before StartDialog, or it would cut off the music a dialog starts.
    StopMusic();
    game->updateNextExtend();

    const int track = musicTrack();
    if (game->livePlay && !game->practice) {
        // A dialog starts its own music; the stage music follows when it ends.
        if (StartDialog(game->stage, false, game->difficulty >= 4, false)) return;
        PlayMusic(track, startMs + kMusicDelayMs);
        return;
    }
    PlayMusic(track, startMs + kMusicDelayMs);
    game->changeMode(GameMode::StageTitle, true);
}

// The index counts from zero.
void CGame::startStage(int index) {
    stage = index;
    LoadStage();
}
