#include "play_scene.h"

#include <cmath>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/game.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "objects/bullet.h"
#include "objects/enemy_factory.h"
#include "objects/object_tables.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/timer.h"
#include "world/anim.h"
#include "world/resources.h"
#include "world/stage_map.h"
#include "world/world_objects.h"

namespace playscene {
namespace fs = std::filesystem;

namespace {

constexpr int kWarmUpPasses = 60;
constexpr double kOrbitX = 240, kOrbitY = 190;  // the bullets circle the upper field, clear of Tomeri

// Stage file: the first stage's picture, the top row wall, a fixed pattern of
// dirty and clean cells, Tomeri at (240, 440) and eight fuzzballs.
std::string stageFile() {
    std::string bytes = {2, 5, 's', 'c', 'e', 'n', 'e', 10};
    bytes += "stage1.png";
    bytes += char(0);
    for (int row = 0; row < StageMap::kRows; ++row)
        for (int column = 0; column < StageMap::kColumns; ++column)
            bytes += char(row == 0 ? CellWall : (column * 7 + row * 3) % 5 == 0 ? CellClean : CellDirty);
    bytes += char(24);
    bytes += char(44);
    for (int k = 0; k < kEnemySlots; ++k) bytes += std::string{char(StageKedama), char(4 + 5 * k), char(6 + 3 * (k % 3)), 0};
    return bytes;
}

void writeText(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Keeps a bullet on its circle round the upper field: it moves along the
// circle at its own speed, and a few turn as they go.
void circleOverField(CTama& bullet) {
    const double dx = bullet.m_x - kOrbitX, dy = bullet.CentreY() - kOrbitY;
    const double distance = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    const double speed = 1.0 + 0.25 * (bullet.m_slot % 7);
    const double pull = (bullet.m_param - distance) * 0.05;
    bullet.m_vx = -dy / distance * speed + dx / distance * pull;
    bullet.m_vy = dx / distance * speed + dy / distance * pull;
    if (bullet.m_slot % 16 == 5) bullet.GetAnim().setAngle(bullet.m_age * 0.05);
}

constexpr int kKinds[] = {TamaSmall, TamaBullet6, TamaBullet7, TamaCircle,  TamaLittleStar, TamaBig,
                          TamaStar,  TamaMiddle,  TamaBig20,   TamaWedge,   TamaDirt};
constexpr const char* kColours[] = {"red", "blue", "green", "aqua", "yellow", "orange", "purple", "white"};

CTama* makeBullet(int index) {
    const bool effect = index % 512 == 100;  // two large turning magic circles, as bosses show
    const int kind = effect ? TamaMagicCircle : kKinds[index % std::size(kKinds)];
    const double radius = 30 + (index * 37) % 140;
    const double angle = index * 2.399963229728653;
    auto* bullet = new CTama(kOrbitX + radius * std::cos(angle), kOrbitY + radius * std::sin(angle), 0, 0,
                             circleOverField, kind);
    bullet->m_param = radius;
    bullet->m_offMargin = 400;
    bullet->SetAnim(kColours[index % std::size(kColours)], index % 3 == 0);
    if (effect) {
        bullet->SetAnimScale(0.25);
        bullet->SetAnimBlend(int(AnimBlend::Add), 160);
        bullet->m_sweepable = false;
        bullet->SetCanHit(false);
    } else if (index % 8 == 3) {
        bullet->SetAnimBlend(int(AnimBlend::Add), 200);
    } else if (index % 8 == 6) {
        bullet->SetAnimBlend(int(AnimBlend::Alpha), 160);
    }
    if (index % 64 == 9) bullet->SetAnimScale(1.5);
    return bullet;
}

}  // namespace

struct PlayScene::State {
    fs::path folder;
    fs::path previousFolder;
    CGame game;
    CInput input{std::array<std::int8_t, 3>{0, 1, 2}};
    CGame* previousGame = nullptr;
    CInput* previousInput = nullptr;
    int made = 0;  // bullets made so far, so every top-up continues the pattern
};

PlayScene::PlayScene(const fs::path& dataDir) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.folder = fs::temp_directory_path() / ("kesmaru_play_scene_" + std::to_string(::getpid()));
    fs::remove_all(s.folder);
    fs::create_directories(s.folder);
    for (const char* entry : {"img", "wav", "font"}) fs::create_directory_symlink(fs::absolute(dataDir) / entry, s.folder / entry);
    writeText(s.folder / "stage/00.dat", stageFile());
    writeText(s.folder / "stage/text.txt", "//stage1\n//break\n//stage1end\n//break\n");
    s.previousFolder = fs::current_path();
    fs::current_path(s.folder);

    s.previousGame = game;
    s.previousInput = input;
    game = &s.game;
    input = &s.input;
    platform::setVirtualClock(true);
    platform::setTransColor(255, 255, 0);
    CreateWorldObjects();
    LoadResources(false);
    s.game.livePlay = true;
    s.game.practice = true;  // no dialog, no replay file
    s.game.difficulty = 3;
    s.game.lives = 5;
    platform::seedRand(20240611);
    s.game.startStage(0);
    platform::beginFrame(platform::DrawTarget::Nowhere);
    for (int pass = 0; pass < 400 && s.game.mode != int(GameMode::StagePlay) && !s.game.fatalErrorRaised; ++pass) {
        s.game.drawThisFrame = false;
        if (ModeHandler handler = modeHandler(s.game.mode)) handler();
    }
    platform::endFrame();
    ready_ = s.game.mode == int(GameMode::StagePlay) && !s.game.fatalErrorRaised && EnemyCount() == kEnemySlots;
    // A second of play: the dirt has faded in and the fuzzballs are under way.
    for (int pass = 0; ready_ && pass < kWarmUpPasses; ++pass) playPass(platform::DrawTarget::Nowhere);
}

PlayScene::~PlayScene() {
    State& s = *state_;
    ClearObjectTables();
    platform::endFrame();
    platform::setDrawBlendMode(platform::BlendMode::None, 255);
    game = s.previousGame;
    input = s.previousInput;
    std::error_code ignored;
    fs::current_path(s.previousFolder, ignored);
    fs::remove_all(s.folder, ignored);
}

void PlayScene::fillBulletTable() {
    while (LiveBulletCount() < kBulletSlots) {
        if (AddBullet(makeBullet(state_->made++)) < 0) break;
    }
}

void PlayScene::playPass(platform::DrawTarget target) {
    CGame& g = state_->game;
    platform::beginFrame(target);
    g.drawThisFrame = target != platform::DrawTarget::Nowhere;
    g.fpsShift = 0;
    if (ModeHandler handler = modeHandler(g.mode)) handler();
    // The picture of a drawn pass stays for whoever reads it.
    if (target != platform::DrawTarget::Screen) platform::endFrame();
    // Stray fuzzball shots may reach Tomeri: the scene must go on all the same.
    g.lives = 5;
    if (g.mode != int(GameMode::StagePlay)) g.changeMode(GameMode::StagePlay, false);
}

}  // namespace playscene
