// The weapons on a real stage with the shipped pictures, played through the
// stage start and the play mode and drawn as the game draws them: beams of
// both shapes and several tints over clean and dirty ground, the turning magic
// circles, mercury rings, spiral shots and reflecting bullets. The checks are
// about legibility (a beam stands out from the ground, its glow carries its
// tint, bullets stay on top of it). With KESMARU_LOOK_DIR set, the frames are
// also saved there as BMP files to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/config.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "objects/hansya.h"
#include "objects/mercury_poison.h"
#include "objects/non_directional.h"
#include "objects/turn_shot.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "support/pass_drawing.h"
#include "support/test_support.h"
#include "weapons_fixture.h"
#include "world/resources.h"
#include "world/stage_loader.h"

namespace objectstest {
namespace {

namespace fs = std::filesystem;

constexpr int kCleanRows = 12;  // rows 1-12 clean, the rest dirty

// Stage file 01.dat: the second stage's picture, clean top, dirty bottom; the
// player starts in the bottom-left corner; no enemies.
std::string lookStageFile() {
    std::string bytes = {2, 4, 'l', 'o', 'o', 'k', 10};
    bytes += "stage2.png";
    bytes += char(0);
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column)
            bytes += char(row == 0 ? CellWall : row <= kCleanRows ? CellClean : CellDirty);
    bytes += char(4);
    bytes += char(47);
    return bytes;
}

// Keeps a bullet where it is.
void hover(CTama&) {}

class WeaponsLook : public WeaponsTest {
protected:
    WeaponsLook() : folder_("weaponslook"), input_(std::array<std::int8_t, 3>{0, 1, 2}) {
        for (const char* entry : {"img", "wav", "font"})
            fs::create_directory_symlink(testsupport::dataDir() / entry, folder_ / entry);
        testsupport::writeFile(folder_ / "stage/01.dat", lookStageFile());
        testsupport::writeFile(folder_ / "stage/text.txt", "//stage2\n//break\n//stage2end\n//break\n");
        previous_ = fs::current_path();
        fs::current_path(folder_.path());
        platform::setVirtualClock(true);
        input = &input_;
        state_.livePlay = true;
        state_.difficulty = 2;
        state_.lives = 99;
    }
    ~WeaponsLook() override {
        input = nullptr;
        fs::current_path(previous_);
    }
    void pass(bool drawn) {
        state_.drawThisFrame = drawn;
        const testsupport::PassDrawing drawing(drawn);
        modeHandler(state_.mode)();
        ASSERT_FALSE(state_.fatalErrorRaised);
    }
    void startPlay() {
        LoadResources(false);
        platform::seedRand(5);
        state_.startStage(1);
        ASSERT_FALSE(state_.fatalErrorRaised);
        while (state_.mode == int(GameMode::StageTitle)) pass(false);
        ASSERT_EQ(state_.mode, int(GameMode::StagePlay));
        player->m_invulnerable = true;
        player->m_invulnerableTimer = 1 << 30;
    }
    // Saves the screen when looking is asked for.
    static void save(const char* name) {
        const char* dir = std::getenv("KESMARU_LOOK_DIR");
        if (!dir) return;
        const std::string path = (fs::path(dir) / name).string();
        EXPECT_TRUE(platform::saveScreenBmp(0, 0, 640, 480, platform::utf8ToSjis(path))) << path;
    }
    static std::uint32_t pixel(int x, int y) { return platform::screen().row(y)[x]; }
    static int luma(std::uint32_t p) { return int((p >> 16 & 255) * 3 + (p >> 8 & 255) * 6 + (p & 255)) / 10; }

    testsupport::HeadlessPictures headless_;  // first: before any picture is loaded
    testsupport::ScratchFolder folder_;
    fs::path previous_;
    CInput input_;
};

// A beam's middle against the same spot of the ground without it.
struct BeamSpot {
    const char* name;
    int x, y;
};

TEST_F(WeaponsLook, BeamsReadOnCleanAndDirtyGround) {
    startPlay();
    pass(true);
    const BeamSpot spots[] = {
        {"white beam over dirt", 300, 300},
        {"red centred beam over clean ground", 360, 110},
        {"green advancing beam over dirt", 150, 420},
        {"thin white beam over clean ground", 60, 158},
    };
    int before[std::size(spots)];
    for (std::size_t i = 0; i < std::size(spots); ++i) before[i] = luma(pixel(spots[i].x, spots[i].y));

    // Both shapes and several tints.
    AddBullet(new CLaser(nullptr, 0, 300, 120, 1024, 0, 20, 400, true, 255, 255, 128, nullptr, 0));
    AddBullet(new CLaser(nullptr, 360, 110, 150, 150, 0, 10, 400, false, 255, 0, 0, nullptr, 0));
    AddBullet(new CLaser(nullptr, 150, 420, 80, 60, -0.3, 10, 400, false, 0, 255, 0, nullptr, 0));
    AddBullet(new CLaser(nullptr, 20, 150, 5, 200, 0.2, 1, 400, true, 255, 255, 255, nullptr, 0));
    // Bullets lying on the white beam.
    for (int i = 0; i < 5; ++i) {
        auto* bullet = new CTama(380 + 20 * i, 300, 0, 0, hover, TamaSmall);
        bullet->SetAnim("red", false);
        AddBullet(bullet);
    }
    for (int software : {0, 1}) {
        SCOPED_TRACE(software ? "warped quads" : "textured triangles");
        config.softwareDrawing = std::int8_t(software);
        for (int i = 0; i < 15; ++i) pass(i == 14);
        save(software ? "beams_warped.bmp" : "beams.bmp");
        for (std::size_t i = 0; i < std::size(spots); ++i) {
            const int after = luma(pixel(spots[i].x, spots[i].y));
            EXPECT_GT(after, before[i] + 25) << spots[i].name << " does not stand out";
        }
        // The red beam's glow (beyond its white core, 60 from its axis) is red.
        const std::uint32_t glow = pixel(360, 110 + 52), core = pixel(360, 110);
        EXPECT_GT(int(glow >> 16 & 255), int(glow >> 8 & 255) + 30) << "glow of the red beam";
        EXPECT_GT(int(core >> 8 & 255), 230) << "core of the red beam";
        // A red bullet lying on the white beam is drawn over it: its rim (the core
        // is nearly white, like the beam's) shows red, 5 pixels left of its centre.
        const std::uint32_t onBullet = pixel(375, 300);
        EXPECT_GT(int(onBullet >> 16 & 255), int(onBullet >> 8 & 255) + 40) << "the bullet is hidden by the beam";
    }
    config.softwareDrawing = 0;
}

class Pivot : public CEnemy {
public:
    void Update() override {}
};

TEST_F(WeaponsLook, SpecialBulletsOnTheField) {
    startPlay();
    pass(true);
    const std::vector<std::uint32_t> ground = platform::screen().pixels;
    AddEnemy(new Pivot(), 240, 200, "");
    CEnemy& boss = *enemyTable[0];
    std::vector<CNon_Directional*> circles;
    for (int i = 0; i < 4; ++i) {
        circles.push_back(new CNon_Directional(boss, 20, 300, 0.4 + i * kPi / 2, i % 2 ? 0.01 : -0.01));
        AddBullet(circles.back());
    }
    auto* purple = new CMercuryPoison(120, 120, kPi / 2 + 0.5, 10, true, 2);
    AddBullet(purple);
    AddBullet(new CMercuryPoison(360, 120, kPi / 2 - 0.5, 8, false, 2));
    for (int i = 0; i < 10; ++i) {
        auto* shot = new CTurnShot(240, 380, 120, i * kPi / 5, 0.03, nullptr, TamaWedge);
        shot->SetAnimFull("blue", 0, 1, false);
        AddBullet(shot);
    }
    for (int i = 0; i < 6; ++i) {
        const double a = -kPi / 2 + i * 0.3;
        auto* bullet = new CHansya(60, 400, std::cos(a), std::sin(a), nullptr, TamaWedge);
        bullet->SetAnimFull(i % 2 ? "yellow" : "gray", a, 1, false);
        AddBullet(bullet);
    }
    for (int i = 0; i < 70; ++i) pass(i == 69);
    save("special.bmp");
    // Whether the 5 x 5 pixels around a point differ from the bare ground.
    auto changed = [&](double x, double y) {
        int differing = 0;
        for (int iy = int(y) - 2; iy <= int(y) + 2; ++iy)
            for (int ix = int(x) - 2; ix <= int(x) + 2; ++ix)
                differing += pixel(ix, iy) != ground[std::size_t(iy) * 640 + std::size_t(ix)] ? 1 : 0;
        return differing > 12;
    };
    // The turning circles and the ring bullets are drawn through their owners.
    for (CNon_Directional* circle : circles)
        EXPECT_TRUE(changed(circle->m_circle->m_x, circle->m_circle->CentreY())) << "a magic circle is not drawn";
    int ringShown = 0, ringOnField = 0;
    for (const auto& bullet : purple->m_ring) {
        if (bullet->m_state != 0 || bullet->m_x < 8 || bullet->m_x > 472 || bullet->CentreY() < 24 ||
            bullet->CentreY() > 472)
            continue;
        ++ringOnField;
        ringShown += changed(bullet->m_x, bullet->CentreY()) ? 1 : 0;
    }
    EXPECT_GT(ringOnField, 3);
    EXPECT_EQ(ringShown, ringOnField) << "ring bullets on the field that are not drawn";
}

}  // namespace
}  // namespace objectstest
